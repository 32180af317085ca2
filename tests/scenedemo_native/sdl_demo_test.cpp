#include "scenedemo/program/native/sdl_demo.h"

#include "demo_scene.h"
#include "scenedemo/program/native/display_cover.h"
#include "tests/scenedemo_program/program_fixture.h"
#include "tests/support/test_env.h"

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif
#include <X11/Xlib.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace hxdemo::test {

namespace {

constexpr int rate = 22050;

// The program on SDL's dummy display, its sound written by OpenAL Soft's
// wave writer into a file of the test's own, its waves read from the
// generated assets as from the working directory.
class NativeDemo : public ::testing::Test {
protected:
  void SetUp() override {
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    recording_ = hx::test::scratchPath("hxdemo-" + name + ".wav");
    const std::string config = hx::test::scratchPath("hxdemo-" + name + ".conf");
    std::filesystem::remove(recording_);
    hx::test::writeFile(config, "[general]\ndrivers = wave\nchannels = "
                                "stereo\nsample-type = int16\nfrequency = " +
                                    std::to_string(rate) +
                                    "\nhrtf = false\ndither = false\n[wave]\nfile = " + recording_ + "\n");
    hx::test::setEnv("ALSOFT_CONF", config.c_str());
    hx::test::setEnv("SDL_VIDEODRIVER", "dummy");
    hx::test::setEnv("SDL_RENDER_DRIVER", "software");
    // No box of a real window system may wait for an answer here.
    hx::test::setEnv("DISPLAY", nullptr);
    hx::test::setEnv("WAYLAND_DISPLAY", nullptr);
    origin_ = std::filesystem::current_path();
    std::filesystem::current_path(HX_SCENE_ASSETS);
  }

  // The recording's two sides summed, from its data chunk.
  std::vector<float> recording() const {
    std::ifstream in(recording_, std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<float> out;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
      uint32_t size;
      std::memcpy(&size, &bytes[at + 4], 4);
      if (!std::memcmp(&bytes[at], "data", 4)) {
        const std::size_t end = std::min(bytes.size(), at + 8 + size);
        for (std::size_t i = at + 8; i + 4 <= end; i += 4) {
          int16_t left, right;
          std::memcpy(&left, &bytes[i], 2);
          std::memcpy(&right, &bytes[i + 2], 2);
          out.push_back((float(left) + float(right)) / 65536.0f);
        }
        break;
      }
      at += 8 + size + (size & 1);
    }
    return out;
  }

  std::string recording_;
  std::filesystem::path origin_; // the test's own folder
};

using Span = std::vector<float>;

Span window(const Span &s, double from, double to) {
  const std::size_t a = std::min(s.size(), std::size_t(from * rate)), b = std::min(s.size(), std::size_t(to * rate));
  return Span(s.begin() + std::ptrdiff_t(a), s.begin() + std::ptrdiff_t(b));
}

double rms(const Span &s) {
  double sum = 0;
  for (float v : s)
    sum += double(v) * v;
  return s.empty() ? 0 : std::sqrt(sum / double(s.size()));
}

// The share of the energy below 400 Hz (two Butterworth sections), where
// the cubes' hums lie and the blue saucer's tone does not.
double lowShare(const Span &s) {
  const double w = std::tan(M_PI * 400 / rate), q = M_SQRT1_2, norm = 1 / (1 + w / q + w * w);
  const double b0 = w * w * norm, b1 = 2 * b0, a1 = 2 * (w * w - 1) * norm, a2 = (1 - w / q + w * w) * norm;
  double x1[2] = {}, x2[2] = {}, y1[2] = {}, y2[2] = {}, low = 0, all = 0;
  for (float v : s) {
    double x = v;
    for (int k = 0; k < 2; ++k) {
      double y = b0 * x + b1 * x1[k] + b0 * x2[k] - a1 * y1[k] - a2 * y2[k];
      x2[k] = x1[k], x1[k] = x, y2[k] = y1[k], y1[k] = y, x = y;
    }
    low += x * x;
    all += double(v) * v;
  }
  return all > 0 ? low / all : 0;
}

// The strongest frequency between from and to Hz, to a twentieth of a hertz.
double peakFrequency(const Span &s, double from, double to) {
  auto power = [&](double f) {
    double re = 0, im = 0;
    const double n = double(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
      const double hann = 0.5 - 0.5 * std::cos(2 * M_PI * double(i) / n), phase = 2 * M_PI * f * double(i) / rate;
      re += s[i] * hann * std::cos(phase);
      im += s[i] * hann * std::sin(phase);
    }
    return re * re + im * im;
  };
  double best = from, bestPower = -1;
  for (double f = from; f <= to; f += 1)
    if (double p = power(f); p > bestPower)
      best = f, bestPower = p;
  const double coarse = best;
  for (double f = coarse - 1; f <= coarse + 1; f += 0.05)
    if (double p = power(f); p > bestPower)
      best = f, bestPower = p;
  return best;
}

// The pitch factor OpenAL gives the blue saucer at x (flying toward -x at
// 500, at height 250 and 1000 ahead of the listener at the origin) with
// the program's Doppler factor 0.02 and 343.3 units per second.
double predictedPitch(double x) {
  const double r = std::sqrt(x * x + 250.0 * 250 + 1000.0 * 1000), toward = 500 * x / r * 0.02;
  return 343.3 / (343.3 - toward);
}

SDL_Event keyEvent(SDL_Keycode key, uint32_t type, uint16_t mod = KMOD_NONE) {
  SDL_Event e{};
  e.type = type;
  e.key.type = type;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = key;
  e.key.keysym.mod = mod;
  return e;
}

void press(SDL_Keycode key, uint16_t mod = KMOD_NONE) {
  SDL_Event down = keyEvent(key, SDL_KEYDOWN, mod), up = keyEvent(key, SDL_KEYUP, mod);
  SDL_PushEvent(&down);
  SDL_PushEvent(&up);
}

// What the window shows, as ARGB pixels of the renderer's output.
struct Shown {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  explicit Shown(SDL_Renderer *renderer) {
    SDL_GetRendererOutputSize(renderer, &width, &height);
    pixels.resize(std::size_t(width) * std::size_t(height));
    SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), width * 4);
  }
  // The share of the pixels of the rectangle that have the colour.
  double share(int left, int top, int right, int bottom, uint32_t colour) const {
    int hits = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x)
        hits += pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)] == colour;
    return double(hits) / double((right - left) * (bottom - top));
  }
};

constexpr uint32_t black = 0xFF000000u, white = 0xFFFFFFFFu, green = 0xFF00FF00u;

} // namespace

// Sounds off for a second; Space with the other fliers turned off (6 to
// 8); a second of cubes and the blue saucer; 1 to 4 turn the cubes off;
// the blue saucer crosses in front of the listener until Esc.
TEST_F(NativeDemo, SoundStartsWithSpaceAndTheBlueSaucerPassesWithDoppler) {
  int fps = 0;
  // The recording begins when the sound opens, the program's time when the
  // scene loads, after it: times below are the program's.
  uint32_t opening = 0, start = 0;
  bool started = false;
  {
    SdlDemo demo;
    demo.clock = [&] {
      const uint32_t now = SDL_GetTicks();
      if (!started)
        start = now, started = true;
      return now;
    };
    opening = SDL_GetTicks();
    ASSERT_TRUE(demo.create());
    int stage = 0;
    while (demo.runPass()) {
      const uint32_t at = SDL_GetTicks() - start;
      if (stage == 0 && at >= 1000) {
        EXPECT_EQ(demo.statusText().substr(0, 16), "Solid  Sound: of");
        for (SDL_Keycode key : {SDLK_SPACE, SDLK_6, SDLK_7, SDLK_8})
          press(key);
        ++stage;
      } else if (stage == 1 && at >= 2000) {
        EXPECT_NE(demo.statusText().find("Sound: 1 2 3 4 5  FPS"), std::string::npos) << demo.statusText();
        for (SDL_Keycode key : {SDLK_1, SDLK_2, SDLK_3, SDLK_4})
          press(key);
        ++stage;
      } else if (stage == 2 && at >= 7000) {
        EXPECT_NE(demo.statusText().find("Sound: 5  FPS"), std::string::npos) << demo.statusText();
        fps = demo.program().frameRate().rate;
        press(SDLK_ESCAPE);
        ++stage;
      }
    }
    EXPECT_EQ(stage, 3);
    EXPECT_EQ(demo.exitCode, 0);
  }
  const Span recorded = recording();
  const double offset = (start - opening) / 1000.0;
  auto window = [&](double from, double to) { return hxdemo::test::window(recorded, from + offset, to + offset); };
  ASSERT_GT(double(recorded.size()), (6.5 + offset) * rate);
  EXPECT_EQ(rms(window(0.1, 0.9)), 0.0) << "silent before Space";
  const Span withCubes = window(1.2, 1.9), saucerAlone = window(2.3, 6.3);
  EXPECT_GT(rms(withCubes), 1e-3) << "sound after Space";
  const double shareBefore = lowShare(withCubes), shareAfter = lowShare(saucerAlone);
  EXPECT_GT(shareBefore, 0.3);
  EXPECT_LT(shareAfter, shareBefore / 5);

  // Launched at x = 2000 toward -x at 500: nearest four seconds in.
  const double nearing = rms(window(2.3, 2.7)), nearest = rms(window(3.8, 4.2)), leaving = rms(window(5.3, 5.7));
  EXPECT_GT(nearest, 1.8 * nearing);
  EXPECT_GT(nearest, 1.8 * leaving);

  const double coming = peakFrequency(window(2.3, 3.3), 620, 700) / 660,
               going = peakFrequency(window(5.3, 6.3), 620, 700) / 660;
  const double comingWanted = predictedPitch(2000 - 500 * 2.8), goingWanted = predictedPitch(2000 - 500 * 5.8);
  EXPECT_NEAR(coming, comingWanted, 0.004);
  EXPECT_NEAR(going, goingWanted, 0.004);
  std::printf("blue saucer's 660 Hz: %.1f Hz nearing (predicted %.1f), %.1f Hz leaving (predicted %.1f); "
              "levels %.1f, %.1f, %.1f dBFS; low-band share %.2f with the cubes, %.3f without; "
              "%d frames a second\n",
              coming * 660, comingWanted * 660, going * 660, goingWanted * 660, 20 * std::log10(nearing),
              20 * std::log10(nearest), 20 * std::log10(leaving), shareBefore, shareAfter, fps);
}

// A second of frames at 25 a second on the program's clock reads back from
// the window as the scene renderer draws the same moment, above the status
// line.
TEST_F(NativeDemo, PresentedFrameIsTheRenderersPicture) {
  uint32_t now = 0;
  SdlDemo demo;
  demo.clock = [&] { return now; };
  ASSERT_TRUE(demo.create());
  constexpr int passes = 25, width = 480, height = 360;
  for (int i = 0; i < passes; ++i) {
    now += 40;
    ASSERT_TRUE(demo.runPass());
  }
  std::vector<uint32_t> shown(std::size_t(width * height));
  ASSERT_EQ(SDL_RenderReadPixels(demo.renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, shown.data(), width * 4), 0)
      << SDL_GetError();

  scenerender::DemoScene reference;
  ASSERT_TRUE(scenerender::loadDemoScene(HX_SCENE_ASSETS, reference));
  scenerender::DemoView view(reference, width, height);
  for (int i = 0; i < passes; ++i) {
    scenerender::moveObjects(reference, float(40u) * 0.001f);
    reference.root.move(float(40u) * 0.001f);
  }
  view.viewport.clear();
  view.viewport.render(reference.root);
  view.device.update();

  const int sceneRows = height - 11; // the status line below
  int differing = 0, lit = 0;
  for (int i = 0; i < width * sceneRows; ++i) {
    const scene::PaletteEntry &e = view.device.palette().entries()[view.device.pixels()[i]];
    const uint32_t wanted = 0xFF000000u | uint32_t(e.red) << 16 | uint32_t(e.green) << 8 | e.blue;
    differing += shown[std::size_t(i)] != wanted;
    lit += wanted != 0xFF000000u;
  }
  EXPECT_EQ(differing, 0);
  EXPECT_GT(lit, width * sceneRows / 2);
  EXPECT_EQ(demo.statusText(), "Solid  Sound: off  FPS: 24");
}

// The Windows accelerators' keys with their modifiers, and the camera keys
// held over a second of the program's clock.
TEST_F(NativeDemo, KeysReachTheCommandsAndTheCamera) {
  uint32_t now = 0;
  SdlDemo demo;
  demo.clock = [&] { return now; };
  ASSERT_TRUE(demo.create());
  auto pass = [&](int count) {
    for (int i = 0; i < count; ++i) {
      now += 40;
      ASSERT_TRUE(demo.runPass());
    }
  };
  pass(1);
  const struct {
    SDL_Keycode key;
    uint16_t mod;
    const char *status;
  } cases[] = {
      {SDLK_w, KMOD_LCTRL, "Wireframe  Sound: off"},
      {SDLK_p, KMOD_RCTRL, "Points  Sound: off"},
      {SDLK_s, KMOD_NONE, "Points  Sound: off"},
      {SDLK_s, KMOD_LCTRL | KMOD_LSHIFT, "Points  Sound: off"},
      {SDLK_s, KMOD_LCTRL, "Solid  Sound: off"},
      {SDLK_SPACE, KMOD_LSHIFT, "Solid  Sound: off"},
      {SDLK_SPACE, KMOD_NONE, "Solid  Sound: 1 2 3 4 5 6 7 8"},
      {SDLK_2, KMOD_LCTRL, "Solid  Sound: 1 2 3 4 5 6 7 8"},
      {SDLK_2, KMOD_NONE, "Solid  Sound: 1 3 4 5 6 7 8"},
      {SDLK_KP_2, KMOD_NONE, "Solid  Sound: 1 3 4 5 6 7 8"},
      {SDLK_SPACE, KMOD_NONE, "Solid  Sound: off"},
  };
  for (const auto &c : cases) {
    press(c.key, c.mod);
    pass(1);
    EXPECT_EQ(demo.statusText().substr(0, std::strlen(c.status)), c.status)
        << SDL_GetKeyName(c.key) << " with modifiers " << c.mod;
  }

  scene::Frame &camera = *demo.program().graphics().app().camera, &root = *demo.program().graphics().app().scene;
  SDL_Event down = keyEvent(SDLK_UP, SDL_KEYDOWN), up = keyEvent(SDLK_UP, SDL_KEYUP);
  SDL_PushEvent(&down);
  pass(25);
  SDL_PushEvent(&up);
  pass(2);
  EXPECT_NEAR(camera.getPosition(root).z, 600, 30) << "a second ahead at 600";
  const scene::Vec3 before = camera.getPosition(root);
  pass(5);
  EXPECT_EQ(camera.getPosition(root).z, before.z) << "still once Up is up";
  down = keyEvent(SDLK_KP_PLUS, SDL_KEYDOWN);
  up = keyEvent(SDLK_KP_PLUS, SDL_KEYUP);
  SDL_PushEvent(&down);
  pass(5);
  SDL_PushEvent(&up);
  pass(1);
  EXPECT_GT(camera.getPosition(root).y, 50) << "climbed with keypad +";
  press(SDLK_HOME);
  pass(1);
  EXPECT_EQ(camera.getPosition(root).x, 0);
  EXPECT_EQ(camera.getPosition(root).y, 0);
  EXPECT_EQ(camera.getPosition(root).z, 0);
  // Without a box of the window system the About texts show in the
  // picture for five seconds.
  auto blackInTheMiddle = [&] {
    std::vector<uint32_t> shown(480 * 360);
    SDL_RenderReadPixels(demo.renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, shown.data(), 480 * 4);
    int black = 0;
    for (int y = 170; y < 190; ++y)
      for (int x = 150; x < 330; ++x)
        black += shown[std::size_t(y * 480 + x)] == 0xFF000000u;
    return double(black) / (20 * 180);
  };
  EXPECT_LT(blackInTheMiddle(), 0.1);
  press(SDLK_F1);
  pass(1);
  EXPECT_GT(blackInTheMiddle(), 0.7);
  pass(125);
  EXPECT_LT(blackInTheMiddle(), 0.1);

  press(SDLK_ESCAPE);
  int passes = 1;
  for (; passes < 5 && demo.runPass(); ++passes)
    now += 40;
  EXPECT_EQ(passes, 1);
}

// Ctrl+F on a display that grants it: the 640 x 480 picture fills the
// display with the rate in green at (560, 460) and no status line; Ctrl+F
// again gives the window back as it was.
TEST_F(NativeDemo, FullScreenShowsTheWholePictureWithItsRate) {
  uint32_t now = 0;
  SdlDemo demo;
  demo.clock = [&] { return now; };
  ASSERT_TRUE(demo.create());
  auto pass = [&](int count) {
    for (int i = 0; i < count; ++i) {
      now += 40;
      ASSERT_TRUE(demo.runPass());
    }
  };
  pass(2);
  press(SDLK_f, KMOD_LCTRL);
  pass(30);
  ASSERT_TRUE(demo.program().fullScreen());
  EXPECT_TRUE(SDL_GetWindowFlags(demo.window()) & SDL_WINDOW_FULLSCREEN_DESKTOP);
  EXPECT_TRUE(coversItsDisplay(demo.window()));
  const scene::Device &device = *demo.program().graphics().app().device;
  EXPECT_EQ(device.getWidth(), 640);
  EXPECT_EQ(device.getHeight(), 480);
  {
    const Shown shown(demo.renderer());
    const double x = shown.width / 640.0, y = shown.height / 480.0;
    EXPECT_GT(shown.share(int(560 * x), int(460 * y), int(620 * x), int(467 * y), green), 0.15) << "FPS: 25";
    EXPECT_EQ(shown.share(0, int(470 * y), int(300 * x), shown.height, white), 0.0) << "no status line";
    EXPECT_GT(1 - shown.share(0, 0, shown.width, int(440 * y), black), 0.5) << "the scene";
  }
  press(SDLK_f, KMOD_LCTRL);
  pass(2);
  EXPECT_FALSE(demo.program().fullScreen());
  int width = 0, height = 0;
  SDL_GetWindowSize(demo.window(), &width, &height);
  EXPECT_EQ(width, 480);
  EXPECT_EQ(height, 360);
  EXPECT_EQ(demo.program().graphics().app().device->getWidth(), 480);
  EXPECT_EQ(demo.statusText().rfind("Solid  Sound: off  FPS: ", 0), 0u) << demo.statusText();
}

// Where the window system shows no boxes, the program's boxes stand in the
// picture and take their keys: the warning of a sound card that does not
// open with Enter, then Abort, Retry or Ignore; other keys are not taken.
TEST_F(NativeDemo, BoxesStandInThePictureAndTakeTheirKeys) {
  const struct {
    const char *name;
    std::vector<SDL_Keycode> keys;
    bool started;
    std::size_t openings;
  } cases[] = {
      {"abort", {SDLK_RETURN, SDLK_a}, false, 1},
      {"retry, then ignore", {SDLK_RETURN, SDLK_x, SDLK_r, SDLK_RETURN, SDLK_i}, true, 2},
      {"Enter ignores", {SDLK_RETURN, SDLK_RETURN}, true, 1},
  };
  for (const auto &c : cases) {
    CallLog log;
    RecordingSound sound{log};
    sound.results["create"] = {0x88780078, 0x88780078}; // "No sound driver available"
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
    for (SDL_Keycode key : c.keys)
      press(key);
    SdlDemo demo;
    EXPECT_EQ(demo.create(&sound), c.started) << c.name;
    EXPECT_EQ(log.starting("create").size(), c.openings) << c.name;
    EXPECT_FALSE(demo.program().sounds().hasSound()) << c.name;
    // The last box, as the window shows it: its green caption and white
    // text amid the picture, on black.
    const Shown shown(demo.renderer());
    EXPECT_GT(shown.share(200, 150, 280, 175, green), 0.02) << c.name;
    EXPECT_GT(shown.share(120, 170, 360, 210, white), 0.05) << c.name;
    SDL_PumpEvents();
    EXPECT_EQ(SDL_PeepEvents(nullptr, 1, SDL_PEEKEVENT, SDL_KEYDOWN, SDL_KEYDOWN), 0) << c.name << ": every key taken";
  }
}

// A wave that cannot be read: its box in the picture until Enter, and the
// program goes on with the other seven.
TEST_F(NativeDemo, AMissingWaveIsReportedInThePictureUntilEnter) {
  std::filesystem::current_path(origin_);
  WaveFolder folder;
  std::filesystem::remove(folder.path / "heli.wav");
  CallLog log;
  RecordingSound sound{log};
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
  press(SDLK_SPACE); // not the box's
  press(SDLK_RETURN);
  SdlDemo demo;
  ASSERT_TRUE(demo.create(&sound));
  EXPECT_EQ(sound.buffers, 7);
  const Shown shown(demo.renderer());
  EXPECT_GT(shown.share(200, 150, 280, 175, green), 0.02);
  ASSERT_TRUE(demo.runPass());
  EXPECT_NE(demo.statusText().find("Sound: off"), std::string::npos) << "Space went to the box";
}

// An Xvfb of the test's own, without a window manager, on a display number
// of its own choice: servers of other programs on the machine may hold the
// low numbers, and a number that turns out taken is given up for another.
struct PrivateXServer {
  std::string display; // empty when none would start
  pid_t pid = -1;

  PrivateXServer() {
    std::srand(unsigned(getpid()));
    for (int attempt = 0; attempt < 5 && display.empty(); ++attempt) {
      const std::string name = ":" + std::to_string(200 + std::rand() % 700);
      pid = fork();
      if (pid == 0) {
        if (int quiet = open("/dev/null", O_WRONLY); quiet >= 0)
          dup2(quiet, 1), dup2(quiet, 2);
        execlp("Xvfb", "Xvfb", name.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp", nullptr);
        _exit(127);
      }
      // Up, ours (it has not ended) and letting clients in within 5 s.
      for (int wait = 0; wait < 100 && display.empty(); ++wait) {
        if (waitpid(pid, nullptr, WNOHANG) != 0) {
          pid = -1; // ended: the number was taken
          break;
        }
        if (Display *x = XOpenDisplay(name.c_str())) {
          XCloseDisplay(x);
          display = name;
        } else {
          SDL_Delay(50);
        }
      }
      if (display.empty())
        stop();
    }
  }
  ~PrivateXServer() { stop(); }
  void stop() {
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
    pid = -1;
  }
};

// On an X server of the test's own, without a window manager, nothing
// grants a full-screen request although SDL reports success: the program
// sees it refused and stays in its window, at its size, with its status
// line.
TEST_F(NativeDemo, FullScreenRefusedOnXStaysInTheWindowIntact) {
  PrivateXServer server;
  ASSERT_FALSE(server.display.empty()) << "no Xvfb of our own";
  hx::test::setEnv("DISPLAY", server.display.c_str());
  hx::test::setEnv("SDL_VIDEODRIVER", "x11");
  // The software renderer's pixels straight to X, not through GL.
  hx::test::setEnv("SDL_FRAMEBUFFER_ACCELERATION", "0");

  uint32_t now = 0;
  CallLog log;
  RecordingSound sound{log};
  {
#ifdef __SANITIZE_ADDRESS__
    // What the X and D-Bus libraries that SDL loads keep at exit is theirs.
    struct LeaksIgnored {
      LeaksIgnored() { __lsan_disable(); }
      ~LeaksIgnored() { __lsan_enable(); }
    } ignored;
#endif
    SdlDemo demo;
    demo.clock = [&] { return now; };
    ASSERT_TRUE(demo.create(&sound));
    auto pass = [&](int count) {
      for (int i = 0; i < count; ++i) {
        now += 40;
        ASSERT_TRUE(demo.runPass());
      }
    };
    pass(2);
    press(SDLK_f, KMOD_LCTRL);
    pass(30);
    EXPECT_FALSE(demo.program().fullScreen());
    EXPECT_FALSE(coversItsDisplay(demo.window()));
    int width = 0, height = 0;
    SDL_GetWindowSize(demo.window(), &width, &height);
    EXPECT_EQ(width, 480);
    EXPECT_EQ(height, 360);
    const scene::Device &device = *demo.program().graphics().app().device;
    EXPECT_EQ(device.getWidth(), 480);
    EXPECT_EQ(device.getHeight(), 360);
    const Shown shown(demo.renderer());
    ASSERT_EQ(shown.width, 480);
    EXPECT_GT(shown.share(0, 350, 200, 360, white), 0.05) << "the status line";
    EXPECT_GT(1 - shown.share(0, 0, 480, 340, black), 0.5) << "the scene";
    EXPECT_EQ(demo.statusText().rfind("Solid  Sound: off  FPS: ", 0), 0u) << demo.statusText();
  }
  hx::test::setEnv("DISPLAY", nullptr);
  hx::test::setEnv("SDL_FRAMEBUFFER_ACCELERATION", nullptr);
}

} // namespace hxdemo::test
