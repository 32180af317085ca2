/*
 * Runs a SceneProgram against a sound device and a window that write down what is asked of them,
 * so a test can compare the requests with what it expects. RecordingSound and the buffers it makes
 * share one CallLog, which keeps the order of calls across them; RecordingWindow keeps lists of
 * its own. ProgramTest joins the parts: start() opens graphics and sound and loads the scene, then
 * pass() moves a clock the test owns, so no real time is waited for. The program keeps references
 * to the recorders, so they have to outlive it.
 */
#pragma once
#include "scenedemo/program/commands.h"
#include "scenedemo/program/scene_program.h"

#include "tests/support/test_env.h"
#include "tests/support/wav_builder.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace hxdemo::test {

// Every call of the sound interface, as one line of text, in order.
struct CallLog {
  // Open to the tests, which clear it to look only at the calls made after some point.
  std::vector<std::string> calls;
  void add(std::string call) { calls.push_back(std::move(call)); }
  // The calls that begin with prefix.
  std::vector<std::string> starting(const std::string &prefix) const {
    std::vector<std::string> out;
    // rfind from position 0 can match only at the beginning, so this tests for a prefix: "buffer0
    // play" finds "buffer0 play looping" but not "buffer0 stop".
    for (const std::string &c : calls)
      if (c.rfind(prefix, 0) == 0)
        out.push_back(c);
    return out;
  }
};

// %g drops trailing zeros, so a whole velocity reads (200,0,0), the form the expected strings use.
// A negative zero would read -0 and no longer equal 0 as text.
inline std::string vec(scene::Vec3 v) {
  char text[64];
  std::snprintf(text, sizeof text, "(%g,%g,%g)", double(v.x), double(v.y), double(v.z));
  return text;
}

inline const char *when(Apply apply) { return apply == Apply::deferred ? "deferred" : "now"; }

// Heads each line with the buffer's name, so CallLog::starting can pick out the life of a single
// buffer. The log is held by reference and is written to even on destruction, so it must outlive
// the last buffer.
class RecordingBuffer : public SoundBuffer3D {
public:
  RecordingBuffer(CallLog &log, std::string name) : log_(log), name_(std::move(name)) {}
  ~RecordingBuffer() override { log_.add(name_ + " release"); }
  void stop() override { log_.add(name_ + " stop"); }
  void setCurrentPosition(uint32_t position) override { log_.add(name_ + " position " + std::to_string(position)); }
  void setVolume(int32_t volume) override { log_.add(name_ + " volume " + std::to_string(volume)); }
  void playLooping() override { log_.add(name_ + " play looping"); }
  // The distance is cut to a whole number to keep the text plain: 500.0f is logged as "min 500".
  void setMinDistance(float d, Apply a) override { log_.add(name_ + " min " + std::to_string(int(d)) + " " + when(a)); }
  void setMaxDistance(float d, Apply a) override { log_.add(name_ + " max " + std::to_string(int(d)) + " " + when(a)); }
  void setPosition(scene::Vec3 p, Apply a) override { log_.add(name_ + " at " + vec(p) + " " + when(a)); }
  void setVelocity(scene::Vec3 v, Apply a) override { log_.add(name_ + " velocity " + vec(v) + " " + when(a)); }

private:
  CallLog &log_;
  std::string name_;
};

// A sound device whose opening steps give the results a test sets.
class RecordingSound : public Sound3D {
public:
  explicit RecordingSound(CallLog &log) : log_(log) {}
  uint32_t create() override { return step("create"); }
  uint32_t setPriorityLevel() override { return step("priority"); }
  uint32_t createPrimaryBuffer() override { return step("primary"); }
  void setPrimaryFormat(uint32_t rate) override { log_.add("primary format " + std::to_string(rate)); }
  uint32_t createListener() override { return step("listener"); }
  void close() override { log_.add("close"); }
  void setListenerFactors(float doppler, float distance, float rolloff) override {
    char text[96];
    std::snprintf(text, sizeof text, "listener factors %g %g %g", double(doppler), double(distance), double(rolloff));
    log_.add(text);
  }
  void setListener(scene::Vec3 p, scene::Vec3 front, scene::Vec3 top, scene::Vec3 v, Apply a) override {
    log_.add("listener " + vec(p) + " " + vec(front) + " " + vec(top) + " " + vec(v) + " " + when(a));
  }
  void commitDeferredSettings() override { log_.add("commit"); }
  // The number counts the buffers made, not the scene's objects. When a wave fails to load no
  // buffer is made for it, and the objects after it get names one lower than their index.
  std::unique_ptr<SoundBuffer3D> createBuffer(const WaveImage &wave) override {
    std::string name = "buffer" + std::to_string(buffers++);
    log_.add(name + " create " + std::to_string(wave.dataSize) + " bytes");
    return std::make_unique<RecordingBuffer>(log_, name);
  }

  std::map<std::string, std::vector<uint32_t>> results; // per step, consumed in order
  int buffers = 0;

private:
  // Logs the step, then takes the next result queued for it; with nothing queued it answers 0,
  // success. One queued failure therefore fails the first opening and lets a second one through.
  uint32_t step(const std::string &name) {
    log_.add(name);
    std::vector<uint32_t> &queue = results[name];
    if (queue.empty())
      return 0;
    uint32_t result = queue.front();
    queue.erase(queue.begin());
    return result;
  }
  CallLog &log_;
};

// A file that cannot be opened gives an empty vector, not an error. Binary mode keeps line-end
// bytes in the data from being translated.
inline std::vector<uint8_t> readFile(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A window that notes what it is asked and holds the generated scene files
// as its resources.
class RecordingWindow : public SceneWindow {
public:
  // In ProgramTest this runs after WaveFolder has changed the working directory, so a relative
  // HX_SCENE_ASSETS would be looked up inside the test's own folder.
  RecordingWindow()
      : scene_(readFile(std::string(HX_SCENE_ASSETS) + "/landscape.x")),
        texture_(readFile(std::string(HX_SCENE_ASSETS) + "/landscape.bmp")) {}
  void message(const char *text, const char *caption, BoxIcon) override { messages.push_back({text, caption}); }
  // Answers come from the front of the queue, one a box. An empty queue says ignore, so a box the
  // test did not plan for cannot cause endless retries.
  BoxAnswer askAbortRetryIgnore(const char *text, const char *caption) override {
    messages.push_back({text, caption});
    BoxAnswer answer = answers.empty() ? BoxAnswer::ignore : answers.front();
    if (!answers.empty())
      answers.erase(answers.begin());
    return answer;
  }
  void requestClose() override { ++closeRequests; }
  void checkCommand(int id, bool checked) override { commandChecks[id] = checked; }
  void checkRendererItem(int position, bool checked) override { rendererChecks[position] = checked; }
  void showFps(int rate) override { fps.push_back(rate); }
  // Type and number must both match; any other request gets a null pointer and size 0. The pointer
  // leads into this window's own vectors and is good only while the window lives.
  ResourceBytes resource(const char *type, int number) override {
    const std::vector<uint8_t> &bytes = std::string(type) == "XFILE" && number == IDR_SCENE       ? scene_
                                        : std::string(type) == "TEXTURE" && number == IDR_TEXTURE ? texture_
                                                                                                  : none_;
    return {bytes.empty() ? nullptr : bytes.data(), bytes.size()};
  }
  void present(const scene::Device &) override { ++presented; }
  bool beginFullScreen(int, int) override { return fullScreenGranted; }
  void endFullScreen() override {}
  void presentFullScreen(const scene::Device &, int) override { ++presentedFullScreen; }
  void showCursor(bool shown) override { cursorShown.push_back(shown); }

  std::vector<std::pair<std::string, std::string>> messages;
  std::vector<BoxAnswer> answers;
  int closeRequests = 0;
  // The last state set for each item. Reading an item that was never set through [] gives false,
  // the same as one that was unchecked.
  std::map<int, bool> commandChecks, rendererChecks;
  std::vector<int> fps;
  int presented = 0, presentedFullScreen = 0;
  // Full screen is refused unless a test sets this.
  bool fullScreenGranted = false;
  std::vector<bool> cursorShown;

private:
  std::vector<uint8_t> scene_, texture_, none_;
};

// A folder of the test's own holding the eight waves (short tones), the
// working directory while it lives.
class WaveFolder {
public:
  // Needs a running test, since current_test_info() is null outside one.
  WaveFolder() {
    const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
    previous_ = std::filesystem::current_path();
    path = previous_ / (std::string(info->test_suite_name()) + "." + info->name());
    // The destructor leaves the folder on disk, so files of an earlier run are cleared here.
    std::filesystem::remove_all(path);
    // The name of a parameterized test holds slashes, as in Square/CameraMove, so the path can be
    // several folders deep.
    std::filesystem::create_directories(path);
    hx::test::Bytes wave = hx::test::pcmWave(1, 22050, 16, hx::test::rampSamples16(100));
    for (const ObjectSlot &slot : objectSlots())
      hx::test::writeFile((path / slot.name).string(), std::string(wave.begin(), wave.end()));
    std::filesystem::current_path(path);
  }
  ~WaveFolder() { std::filesystem::current_path(previous_); }
  WaveFolder(const WaveFolder &) = delete;
  WaveFolder &operator=(const WaveFolder &) = delete;

  std::filesystem::path path;

private:
  std::filesystem::path previous_;
};

// The program started as its entry does, in a folder of its own, with the
// sound recorded.
class ProgramTest : public ::testing::Test {
protected:
  void TearDown() override { program.releaseAll(); }

  // Startup: graphics, sound, the scene file and the objects.
  void start() {
    // A failed ASSERT here leaves only start(); the calling test goes on with its next line.
    ASSERT_TRUE(program.initGraphics(480, 340));
    ASSERT_TRUE(program.initSound(sound));
    program.loadScene(now);
  }
  // One pass of the frame loop, ms after the previous one.
  void pass(uint32_t ms = 33) {
    now += ms;
    program.pass(now);
  }
  SceneApp &app() { return program.graphics().app(); }
  // The same index serves objects, slots and frames: 0 to 3 are the cubes, 4 to 6 the saucers and
  // 7 the helicopter.
  SceneObject &object(int i) { return program.objects().objects[std::size_t(i)]; }
  ObjectSlot &slot(int i) { return program.objects().slots[std::size_t(i)]; }
  scene::Vec3 position(int i) { return program.objects().frames[std::size_t(i)]->getPosition(*app().scene); }
  scene::Vec3 velocity(int i) { return program.objects().frames[std::size_t(i)]->getVelocity(*app().scene, false); }

  // Declaration order matters: sound takes the log and program the window, and destruction runs
  // backwards, so program goes first and the working directory is restored last.
  WaveFolder folder;
  CallLog log;
  RecordingSound sound{log};
  RecordingWindow window;
  SceneProgram program{window};
  // loadScene gets this same value in start(), so a first pass(0) sees no time gone at all.
  uint32_t now = 100000;
};

} // namespace hxdemo::test
