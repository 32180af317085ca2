/*
 * Puts the system's message boxes and file choosers behind a Prompts object that can be swapped,
 * and builds the program's own questions on it. chooseFile and showMixerError call prompts() each
 * time they ask, so a swap through setPrompts takes effect at the next question.
 */
#include "show/prompts.h"

#include "show/file_filter.h"

#include "hxwavemix.h"

#include <commdlg.h>
#include <string>

namespace show {

namespace {

class SystemPrompts : public Prompts {
public:
  void message(const char *text, const char *caption) override { MessageBoxA(nullptr, text, caption, MB_OK); }
  bool chooseOpenFile(const FileChoice &choice) override {
    OPENFILENAMEA question = dialogOf(choice);
    question.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_SHOWHELP | OFN_HIDEREADONLY;
    return GetOpenFileNameA(&question) != 0;
  }
  bool chooseSaveFile(const FileChoice &choice) override {
    OPENFILENAMEA question = dialogOf(choice);
    question.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_SHOWHELP;
    question.lpstrDefExt = choice.defaultExtension;
    return GetSaveFileNameA(&question) != 0;
  }

private:
  static OPENFILENAMEA dialogOf(const FileChoice &choice) {
    OPENFILENAMEA question{};
    question.lStructSize = sizeof question;
    question.hwndOwner = choice.owner;
    question.lpstrFilter = choice.filter;
    question.nFilterIndex = 1;
    question.lpstrFile = choice.name;
    question.nMaxFile = DWORD(choice.size);
    question.lpstrTitle = choice.title;
    return question;
  }
};

SystemPrompts systemPrompts;
Prompts *current = &systemPrompts;

} // namespace

Prompts &prompts() { return *current; }

// Only the pointer is kept: the replacement must outlive its use and is not deleted here.
void setPrompts(Prompts *replacement) { current = replacement ? replacement : &systemPrompts; }

std::string loadText(int number) {
  char text[256];
  int length = LoadStringA(GetModuleHandleA(nullptr), UINT(number), text, sizeof text);
  // The length is passed explicitly because text is uninitialised when no string was found.
  return std::string(text, length > 0 ? std::size_t(length) : 0);
}

bool chooseFile(bool save, int titleString, int filterString, char *name, int size) {
  std::string filterText = loadText(filterString), title = loadText(titleString);
  std::string filter = chooserFilter(filterText), extension = defaultExtension(filterText);
  // These pointers reach into the local strings, which live until the chooser returns. The
  // filter's closing bar is already a NUL, and c_str() supplies the second one that ends the list.
  FileChoice choice{nullptr, filter.c_str(), title.c_str(), name, size, extension.c_str()};
  return save ? prompts().chooseSaveFile(choice) : prompts().chooseOpenFile(choice);
}

void showMixerError() {
  char text[256];
  HXWaveMixGetErrorText(int(HXWaveMixGetLastError()), text, sizeof text);
  prompts().message(text, "Kavrel95 Error");
}

bool mixerSucceeded(uint32_t result) {
  if (result != 0)
    showMixerError();
  return result == 0;
}

} // namespace show
