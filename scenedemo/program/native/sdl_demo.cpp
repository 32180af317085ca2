/*
 * Runs the demo in an SDL window: create() starts SDL, the graphics and the sound and loads the
 * scene, then run() repeats runPass() until a quit. Each pass reads the waiting events, turns keys
 * into camera moves or commands, and hands the clock to the scene program. Frames come back to
 * present() or presentFullScreen(), and both go through show(), which turns palette pixels into
 * 32-bit ones and adds text and boxes. checked_, fillPosition_ and shownRate_ feed the status
 * line, while quitAsked_ carries a quit from a command or a box to the frame loop.
 */
#include "scenedemo/program/native/sdl_demo.h"

#include "scenedemo/program/commands.h"
#include "scenedemo/program/native/display_cover.h"
#include "scenedemo/program/native/scene_resources.h"
#include "scenedemo/program/native/status_text.h"

#include <algorithm>
#include <cstdio>
#include <type_traits>

namespace hxdemo {

namespace {

// Alpha is in the top byte, to match the ARGB8888 texture that show() fills.
constexpr uint32_t white = 0xFFFFFFFF, black = 0xFF000000, green = 0xFF00FF00;
// Eleven rows: present() starts the text two rows down, so the seven-row glyphs keep two black
// rows above and below.
constexpr int bandHeight = glyphHeight + 4;

constexpr const char *aboutCaption = "About 3D Sound Demo", *aboutText = "Kavrel95 scene with DirectSound3D";
constexpr uint32_t aboutMilliseconds = 5000;

const char *const fillNames[3] = {"Points", "Wireframe", "Solid"};
// The order is that of the scene's objects. Both the digit keys and the numbers in the status line
// depend on it: key 3 picks entry 2, the magenta cube.
constexpr int soundItems[objectCount] = {IDM_RED_CUBE, IDM_BLUE_CUBE, IDM_MAGENTA_CUBE, IDM_CYAN_CUBE,
                                         IDM_BLUE_UFO, IDM_GREEN_UFO, IDM_RED_UFO,      IDM_HELICOPTER};

// Leaves out untouched when it returns false, so the caller may read it only after true.
bool cameraKeyOf(SDL_Keycode key, CameraKey &out) {
  switch (key) {
  case SDLK_UP:
    out = CameraKey::up;
    return true;
  case SDLK_DOWN:
    out = CameraKey::down;
    return true;
  case SDLK_LEFT:
    out = CameraKey::left;
    return true;
  case SDLK_RIGHT:
    out = CameraKey::right;
    return true;
  case SDLK_PAGEUP:
    out = CameraKey::pageUp;
    return true;
  case SDLK_PAGEDOWN:
    out = CameraKey::pageDown;
    return true;
  case SDLK_KP_PLUS:
    out = CameraKey::add;
    return true;
  case SDLK_KP_MINUS:
    out = CameraKey::subtract;
    return true;
  default:
    return false;
  }
}

// The command of a key as the Windows accelerators have it: Esc, Home,
// Space and 1 to 8 without a modifier, P, W, S and F with Ctrl alone; 0
// for none.
int commandOf(const SDL_Keysym &key) {
  // Only these modifiers count; Caps Lock and Num Lock don't block a command.
  const bool ctrl = key.mod & KMOD_CTRL, other = key.mod & (KMOD_SHIFT | KMOD_ALT | KMOD_GUI);
  if (other)
    return 0;
  if (ctrl) {
    switch (key.sym) {
    case SDLK_p:
      return IDM_POINTS;
    case SDLK_w:
      return IDM_WIREFRAME;
    case SDLK_s:
      return IDM_SOLID;
    case SDLK_f:
      return IDM_FULL_SCREEN;
    default:
      return 0;
    }
  }
  if (key.sym >= SDLK_1 && key.sym <= SDLK_8)
    return soundItems[key.sym - SDLK_1];
  switch (key.sym) {
  case SDLK_ESCAPE:
    return IDM_EXIT;
  case SDLK_HOME:
    return IDM_RESET_CAMERA;
  case SDLK_SPACE:
    return IDM_ALL_SOUNDS;
  case SDLK_F1:
    return IDM_ABOUT;
  default:
    return 0;
  }
}

// A box's text, one entry a line.
std::vector<std::string> linesOf(const std::string &text) {
  // An empty text gives one empty line, and a text ending in a newline gives an empty last line,
  // so a box has at least one row.
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (std::size_t end; (end = text.find('\n', from)) != std::string::npos; from = end + 1)
    lines.push_back(text.substr(from, end - from));
  lines.push_back(text.substr(from));
  return lines;
}

} // namespace

SdlDemo::~SdlDemo() {
  // This must run while the window and renderer exist, because SceneGraphics::releaseAll() calls
  // endFullScreen() when the display is still full screen. The SDL objects then go in the reverse
  // order of their making.
  releaseAll();
  if (texture_)
    SDL_DestroyTexture(texture_);
  if (renderer_)
    SDL_DestroyRenderer(renderer_);
  if (window_)
    SDL_DestroyWindow(window_);
  if (sdlStarted_)
    SDL_Quit();
}

bool SdlDemo::create(Sound3D *sound) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "hxdemo: %s\n", SDL_GetError());
    return false;
  }
  sdlStarted_ = true;
  window_ = SDL_CreateWindow("Halvix: DirectSound Demo", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 480, 360,
                             SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
  // Presenting waits for the display where it can; frameWait covers the rest.
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "1");
  // SDL reads the hint when it makes the renderer, so the hint has to be set before this call. A
  // failed window leaves renderer_ null too, and the one test below catches both.
  renderer_ = window_ ? SDL_CreateRenderer(window_, -1, 0) : nullptr;
  if (!renderer_) {
    std::fprintf(stderr, "hxdemo: %s\n", SDL_GetError());
    return false;
  }
  // The 256-colour requirement holds by construction: the device draws
  // 8-bit pixels through a palette of 256 entries, which present() converts.
  static_assert(std::is_same_v<std::remove_cvref_t<decltype(*std::declval<scene::Device>().pixels())>, uint8_t> &&
                std::tuple_size_v<scene::PaletteEntries> == 256);
  // The device gets the size the window really has, which may differ from the one asked for.
  int width = 0, height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  if (!program_.initGraphics(width, height))
    return false;
  // A sound passed in stays the caller's; only the fallback made here is owned, through openAl_.
  if (!sound) {
    openAl_ = std::make_unique<OpenAlSound3D>();
    sound = openAl_.get();
  }
  if (!program_.initSound(*sound)) {
    program_.graphics().releaseAll();
    return false;
  }
  SDL_ShowWindow(window_);
  program_.loadScene(clock());
  return true;
}

bool SdlDemo::runPass() {
  bool quit = false;
  SDL_Event event;
  // A quit asked for while the events are handled ends this pass's events,
  // as the quit message does on Windows (SDL would hold a pushed one over
  // to the next pass).
  while (!quit && !quitAsked_ && SDL_PollEvent(&event)) {
    switch (event.type) {
    case SDL_QUIT:
      quit = true;
      exitCode = 0;
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      onKey(event.key);
      break;
    // In full screen the device has a fixed size, and resizeView() would overwrite the windowed
    // size that endFullScreen() restores, so size changes are passed on only in the window.
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && !program_.fullScreen())
        program_.graphics().resizeView(event.window.data1, event.window.data2);
      break;
    default:
      break;
    }
  }
  // The flag can also be set outside the event loop, by requestClose() or by a box in the picture
  // during the last pass, so it is tested even when no event was read.
  if (quitAsked_) {
    quit = true;
    exitCode = 0;
  }
  // The program gets its pass even in the round that quits.
  program_.pass(clock());
  return !quit;
}

int SdlDemo::run() {
  for (;;) {
    const uint32_t began = clock();
    if (!runPass())
      break;
    SDL_Delay(frameWait(began, clock()));
  }
  releaseAll();
  return exitCode;
}

void SdlDemo::releaseAll() {
  // Both run() and the destructor come here, and the second call must do nothing. The program is
  // released before openAl_, since it was set up with that sound.
  if (released_)
    return;
  released_ = true;
  program_.releaseAll();
  openAl_.reset();
}

void SdlDemo::onKey(const SDL_KeyboardEvent &key) {
  CameraKey camera;
  // Camera keys are tried first and report both press and release, with auto-repeats and modifiers
  // let through. Commands act on the first press only, so holding Space does not switch the sounds
  // again and again.
  if (cameraKeyOf(key.keysym.sym, camera)) {
    key.type == SDL_KEYDOWN ? program_.keyDown(camera) : program_.keyUp(camera);
    return;
  }
  if (key.type == SDL_KEYDOWN && !key.repeat)
    if (int id = commandOf(key.keysym))
      onCommand(id);
}

void SdlDemo::onCommand(int id) {
  switch (id) {
  case IDM_ABOUT:
    // Where the window system shows no box, the texts stand in the picture
    // for a while; the scene goes on meanwhile.
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, aboutCaption, aboutText, window_) != 0)
      aboutUntil_ = clock() + aboutMilliseconds;
    return;
  case IDM_EXIT:
    quitAsked_ = true;
    return;
  default:
    program_.command(id);
  }
}

void SdlDemo::showCursor(bool shown) { SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE); }

std::string SdlDemo::statusText() const {
  // With the red cube and the green UFO on at 30 frames, the text is "Solid  Sound: 1 6  FPS: 30".
  // A fill position outside 0 to 2 reads as Solid, and an item never reported counts as off.
  std::string text = fillNames[fillPosition_ >= 0 && fillPosition_ < 3 ? fillPosition_ : 2];
  text += "  Sound:";
  auto all = checked_.find(IDM_ALL_SOUNDS);
  if (all == checked_.end() || !all->second) {
    text += " off";
  } else {
    bool any = false;
    for (int i = 0; i < objectCount; ++i)
      if (auto item = checked_.find(soundItems[i]); item != checked_.end() && item->second) {
        text += ' ';
        text += std::to_string(i + 1);
        any = true;
      }
    if (!any)
      text += " none";
  }
  return text + "  FPS: " + std::to_string(shownRate_);
}

void SdlDemo::message(const char *text, const char *caption, BoxIcon icon) {
  std::fprintf(stderr, "hxdemo: %s: %s\n", caption, text);
  // Zero means the system showed the box, and then there is nothing more to do. Otherwise the same
  // text is asked in the picture, where every accepted key means OK.
  if (SDL_ShowSimpleMessageBox(icon == BoxIcon::error ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_WARNING, caption, text,
                               window_) == 0)
    return;
  PictureBox box{caption, linesOf(text)};
  box.lines.push_back("Enter: OK");
  askInPicture(std::move(box),
               {{SDLK_RETURN, BoxAnswer::ok},
                {SDLK_KP_ENTER, BoxAnswer::ok},
                {SDLK_ESCAPE, BoxAnswer::ok},
                {SDLK_SPACE, BoxAnswer::ok},
                {SDLK_o, BoxAnswer::ok}},
               BoxAnswer::ok);
}

BoxAnswer SdlDemo::askAbortRetryIgnore(const char *text, const char *caption) {
  std::fprintf(stderr, "hxdemo: %s: %s\n", caption, text);
  // The button ids are the BoxAnswer values themselves, so the id SDL reports can be cast straight
  // back.
  const SDL_MessageBoxButtonData buttons[] = {
      {0, int(BoxAnswer::abort), "Abort"},
      {0, int(BoxAnswer::retry), "Retry"},
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, int(BoxAnswer::ignore), "Ignore"}};
  const SDL_MessageBoxData box{SDL_MESSAGEBOX_WARNING, window_, caption, text, 3, buttons, nullptr};
  // A negative id means no button was chosen; like a failed call, it leads on to the box in the
  // picture.
  int pressed = -1;
  if (SDL_ShowMessageBox(&box, &pressed) == 0 && pressed >= 0)
    return BoxAnswer(pressed);
  // Return is the default, as in the window system's box; closing the
  // window ends the program.
  PictureBox inPicture{caption, linesOf(text)};
  inPicture.lines.push_back("A: Abort  R: Retry  I: Ignore");
  return askInPicture(std::move(inPicture),
                      {{SDLK_a, BoxAnswer::abort},
                       {SDLK_r, BoxAnswer::retry},
                       {SDLK_i, BoxAnswer::ignore},
                       {SDLK_RETURN, BoxAnswer::ignore},
                       {SDLK_KP_ENTER, BoxAnswer::ignore}},
                      BoxAnswer::abort);
}

BoxAnswer SdlDemo::askInPicture(PictureBox box, const std::vector<BoxKey> &keys, BoxAnswer onQuit) {
  // Startup asks before the window is shown.
  SDL_ShowWindow(window_);
  // While asking_ is set, show() draws the box over every frame, so redraw() needs no argument for
  // it.
  asking_ = std::move(box);
  std::optional<BoxAnswer> answer;
  while (!answer) {
    redraw();
    // Only keys and the close reach the box; the window's other events stay
    // for the frame loop.
    SDL_PumpEvents();
    SDL_Event event;
    // Closing is looked for before the keys and therefore wins over them. quitAsked_ stays set, so
    // the frame loop ends after the caller has its answer.
    while (!answer && SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_QUIT, SDL_QUIT) == 1) {
      quitAsked_ = true;
      answer = onQuit;
    }
    // Releases are taken from the queue too, but answer nothing. Skipping repeats keeps a key held
    // since before the box from answering it; Shift is let through, Ctrl, Alt and GUI are not.
    while (!answer && SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_KEYDOWN, SDL_KEYUP) == 1)
      if (event.type == SDL_KEYDOWN && !event.key.repeat)
        for (const BoxKey &k : keys)
          if (k.key == event.key.keysym.sym && !(event.key.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)))
            answer = k.answer;
    // The pause keeps the wait from using a whole processor while the box is still redrawn often.
    if (!answer)
      SDL_Delay(20);
  }
  asking_.reset();
  return *answer;
}

void SdlDemo::redraw() {
  // Shows the device's existing pixels without going through renderFrame(), so the scene stands
  // still while a box waits.
  const SceneApp &app = program_.graphics().app();
  if (!app.device)
    return;
  if (app.fullScreen)
    presentFullScreen(*app.device, program_.frameRate().rate);
  else
    present(*app.device);
}

void SdlDemo::requestClose() { quitAsked_ = true; }

void SdlDemo::checkCommand(int id, bool checked) { checked_[id] = checked; }

void SdlDemo::checkRendererItem(int position, bool checked) {
  // Unchecking needs no work, because setFillMode() checks the new position right after it
  // unchecks the old one.
  if (checked)
    fillPosition_ = position;
}

void SdlDemo::showFps(int rate) { shownRate_ = rate; }

ResourceBytes SdlDemo::resource(const char *type, int number) {
  // Made a string so that == compares the characters and not the pointers.
  const std::string kind = type;
  if (kind == "XFILE" && number == IDR_SCENE)
    return sceneFile();
  if (kind == "TEXTURE" && number == IDR_TEXTURE)
    return sceneTexture();
  return {};
}

void SdlDemo::show(const scene::Device &device, const std::string &text, int textX, int textY, uint32_t colour,
                   bool band) {
  const int width = device.getWidth(), height = device.getHeight();
  // The texture is kept from frame to frame and made anew only when the picture's size changes. If
  // making it fails, the null pointer brings the next frame here again.
  if (!texture_ || width != textureWidth_ || height != textureHeight_) {
    if (texture_)
      SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
    textureWidth_ = width;
    textureHeight_ = height;
    if (!texture_)
      return;
  }
  const scene::PaletteEntries &palette = device.palette().entries();
  // Each entry is packed once per frame, so a pixel costs one lookup: red 255, green 128, blue 0
  // becomes 0xFFFF8000. The table is rebuilt every time, so palette changes show in the next
  // frame.
  uint32_t colours[256];
  for (int i = 0; i < 256; ++i) {
    const scene::PaletteEntry &e = palette[std::size_t(i)];
    colours[i] = 0xFF000000u | uint32_t(e.red) << 16 | uint32_t(e.green) << 8 | e.blue;
  }
  picture_.resize(std::size_t(width) * std::size_t(height));
  // The loop runs over the picture as one block and so relies on the device's rows following each
  // other without padding.
  const uint8_t *pixels = device.pixels();
  for (std::size_t i = 0; i < picture_.size(); ++i)
    picture_[i] = colours[pixels[i]];
  // In a picture of 360 rows this blackens rows 349 to 359; a picture lower than the band is
  // blackened whole.
  if (band)
    for (int y = height - bandHeight < 0 ? 0 : height - bandHeight; y < height; ++y)
      for (int x = 0; x < width; ++x)
        picture_[std::size_t(y) * std::size_t(width) + std::size_t(x)] = black;
  drawText(picture_.data(), width, height, textX, textY, text, colour);
  // A waiting box takes precedence over the About texts. The signed difference bears the wrap of
  // the 32-bit clock: asked for at 4294967000, the end is 4704, and the subtraction still gives
  // 5000.
  if (asking_)
    drawBox(*asking_, width, height);
  else if (int32_t(aboutUntil_ - clock()) > 0)
    drawBox({aboutCaption, {aboutText}}, width, height);
  // The last argument is the length of a row in bytes, 1920 for a width of 480.
  SDL_UpdateTexture(texture_, nullptr, picture_.data(), width * int(sizeof(uint32_t)));
  // Clearing to black also covers the borders left when the logical size and the display differ in
  // shape.
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
}

void SdlDemo::drawBox(const PictureBox &box, int width, int height) {
  std::size_t longest = box.caption.size();
  for (const std::string &line : box.lines)
    longest = std::max(longest, line.size());
  constexpr int row = glyphHeight + 6;
  // The About box has a longest line of 33 characters and one line below its caption: 33 * 6 + 16
  // = 214 wide and 8 + 2 * 13 = 34 high. In a 480 by 360 picture its corner is at (133, 163).
  const int boxWidth = int(longest) * glyphAdvance + 16, boxHeight = 8 + int(box.lines.size() + 1) * row;
  const int left = (width - boxWidth) / 2, top = (height - boxHeight) / 2;
  // A box larger than the picture has a negative left or top, so the loops are clamped to the
  // picture; drawText() clips for itself.
  for (int y = std::max(top, 0); y < std::min(top + boxHeight, height); ++y)
    for (int x = std::max(left, 0); x < std::min(left + boxWidth, width); ++x) {
      const bool edge = y == top || y == top + boxHeight - 1 || x == left || x == left + boxWidth - 1;
      picture_[std::size_t(y) * std::size_t(width) + std::size_t(x)] = edge ? white : black;
    }
  const int captionX = (width - int(box.caption.size()) * glyphAdvance) / 2;
  drawText(picture_.data(), width, height, captionX, top + 6, box.caption, green);
  for (std::size_t i = 0; i < box.lines.size(); ++i)
    drawText(picture_.data(), width, height, left + 8, top + 6 + int(i + 1) * row, box.lines[i], white);
}

void SdlDemo::present(const scene::Device &device) {
  show(device, statusText(), 4, device.getHeight() - bandHeight + 2, white, true);
}

bool SdlDemo::beginFullScreen(int width, int height) {
  if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
    return false;
  // SDL's success alone is not relied on; the window must also be found to cover its display.
  if (!coversItsDisplay(window_)) {
    // Refused after all: the window as it was, without the sizes SDL
    // announced for the display it did not get.
    endFullScreen();
    SDL_PumpEvents();
    SDL_FlushEvent(SDL_WINDOWEVENT);
    return false;
  }
  // The display keeps its own mode; the picture is scaled into it.
  SDL_RenderSetLogicalSize(renderer_, width, height);
  return true;
}

void SdlDemo::endFullScreen() {
  SDL_SetWindowFullscreen(window_, 0);
  // A logical size of zero turns the scaling off, so the window is again drawn at its own size.
  SDL_RenderSetLogicalSize(renderer_, 0, 0);
  // Asked again: without a window manager the desktop's size may reach us
  // after the window's own, which would leave the scene drawn at that size.
  const SceneApp &app = program_.graphics().app();
  SDL_SetWindowSize(window_, app.width, app.height);
}

void SdlDemo::presentFullScreen(const scene::Device &device, int rate) {
  // The position is meant for the 640 by 480 picture: from column 560 there is room for 13
  // characters.
  show(device, "FPS: " + std::to_string(rate), 560, 460, green, false);
}

} // namespace hxdemo
