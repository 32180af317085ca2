#pragma once
#include <cstdint>
#include <string>
#include <windows.h>

namespace show {

// A file chooser's question: filter in the chooser's double-NUL form; name
// is the caller's buffer, holding the initial name and taking the answer.
struct FileChoice {
  HWND owner;
  const char *filter;
  const char *title;
  char *name;
  int size;
  const char *defaultExtension; // save choosers only
};

// Everything the program asks the user in a box of the system's: message
// boxes and file choosers. Tests put their own answers in its place.
class Prompts {
public:
  virtual ~Prompts() = default;
  virtual void message(const char *text, const char *caption) = 0;
  // Whether the user confirmed a name.
  virtual bool chooseOpenFile(const FileChoice &choice) = 0;
  virtual bool chooseSaveFile(const FileChoice &choice) = 0;
};

// The program's prompts: the system's, unless replaced (null restores them).
Prompts &prompts();
void setPrompts(Prompts *replacement);

// A string resource of the program (empty when there is none).
std::string loadText(int number);

// Asks with the chooser whose title and filter are string resources (the
// filter in its "|" form); no owner window.
bool chooseFile(bool save, int titleString, int filterString, char *name, int size);

// Tests a mixer result: nonzero shows the error box with the text of the
// library's last error. True when the result was 0.
bool mixerSucceeded(uint32_t result);
// The error box alone.
void showMixerError();

} // namespace show
