#pragma once
#include "scenedemo/program/native/openal_sound_3d.h"
#include "scenedemo/program/scene_program.h"

#include <SDL2/SDL.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hxdemo {

// hxdemo's main window through SDL, around the scene program: startup, the
// frame loop with the program's keys, and shutdown. What the Windows menu
// shows (the fill mode and which sounds are on) and the frame rate appear
// in a status line at the bottom of the picture; F1 shows the About texts
// (in a box of the window system, else for a few seconds in the picture).
// Where the window system shows no boxes, the program's boxes stand in the
// picture and wait for the keys of their choices.
class SdlDemo : public SceneWindow {
public:
  SdlDemo() = default;
  ~SdlDemo() override;
  SdlDemo(const SdlDemo &) = delete;
  SdlDemo &operator=(const SdlDemo &) = delete;

  // Startup from the window to the loaded scene; false when the program
  // must end with -1. Without a sound of its own the window opens OpenAL.
  bool create(Sound3D *sound = nullptr);
  // One pass of the frame loop; false once the quit event was seen.
  bool runPass();
  // Runs until the quit event and shuts down; the exit code.
  int run();
  void releaseAll();

  SceneProgram &program() { return program_; }
  SDL_Window *window() { return window_; }
  SDL_Renderer *renderer() { return renderer_; }
  // The millisecond clock of the frame loop.
  std::function<uint32_t()> clock = [] { return SDL_GetTicks(); };
  std::string statusText() const;
  int exitCode = 0;

  // SceneWindow
  void message(const char *text, const char *caption, BoxIcon icon) override;
  BoxAnswer askAbortRetryIgnore(const char *text, const char *caption) override;
  void requestClose() override;
  void checkCommand(int id, bool checked) override;
  void checkRendererItem(int position, bool checked) override;
  void showFps(int rate) override;
  ResourceBytes resource(const char *type, int number) override;
  void present(const scene::Device &device) override;
  bool beginFullScreen(int width, int height) override;
  void endFullScreen() override;
  void presentFullScreen(const scene::Device &device, int rate) override;
  void showCursor(bool shown) override;

private:
  // A box drawn amid the picture: its caption and lines of text.
  struct PictureBox {
    std::string caption;
    std::vector<std::string> lines;
  };
  // A key of a box in the picture and the choice it makes.
  struct BoxKey {
    SDL_Keycode key;
    BoxAnswer answer;
  };

  void onKey(const SDL_KeyboardEvent &key);
  void onCommand(int id);
  // Shows the box in the picture until one of its keys is pressed; closing
  // the window answers onQuit and ends the program after the box.
  BoxAnswer askInPicture(PictureBox box, const std::vector<BoxKey> &keys, BoxAnswer onQuit);
  // The last frame again, with the box in the picture.
  void redraw();
  void drawBox(const PictureBox &box, int width, int height);
  // The device's picture through its palette into the window.
  void show(const scene::Device &device, const std::string &text, int textX, int textY, uint32_t colour, bool band);

  SceneProgram program_{*this};
  std::unique_ptr<OpenAlSound3D> openAl_;
  SDL_Window *window_ = nullptr;
  SDL_Renderer *renderer_ = nullptr;
  SDL_Texture *texture_ = nullptr;
  int textureWidth_ = 0, textureHeight_ = 0;
  std::vector<uint32_t> picture_;
  std::map<int, bool> checked_; // the sound items
  int fillPosition_ = 2;        // solid
  int shownRate_ = 0;
  uint32_t aboutUntil_ = 0;          // the clock's time until which the About texts show
  std::optional<PictureBox> asking_; // the box in the picture awaiting its key
  bool sdlStarted_ = false, released_ = false, quitAsked_ = false;
};

} // namespace hxdemo
