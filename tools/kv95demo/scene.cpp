/*
 * Plays eight moving or fixed sources through one manually pumped library session and records what
 * the library reports about them. Listener and fly-by positions are plain functions of time, so
 * the calls that place things and the moments that describe them agree. For each tick the scene is
 * updated, a moment is read back, and then one pump renders the sound up to the next tick. The
 * scene object owns the opened waves and must be gone before the session is closed.
 */
#include "scene.h"

#include "scene_waves.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace kv95demo {

// The index is the channel number used in start, update and moment; reordering entries means
// changing those too.
const SourceInfo sources[sourceCount] = {
    {"chimes", "polar, circling at 1.5 m"},    {"drone", "polar, above left"},
    {"fly-by", "world, 20 m/s past, Doppler"}, {"arpeggio", "world, looping between loop points"},
    {"pulse pair", "world, dual-mono pair"},   {"blips", "pan steps, left to right"},
    {"horn", "world, cone towards the start"}, {"music box", "room position, stereo"},
};

namespace {

// The path picture takes every 25th moment as a full second, 25 * 0.04 = 1, so a new tick length
// must be matched there.
constexpr double tickSeconds = 0.04; // one pump: four 10 ms blocks
constexpr float pi = 3.14159265f;

struct ListenerPose {
  Vector3 position;
  Vector3 velocity;
  float heading;
};

// The velocity is the slope of the position, so change both together. At 6 s the listener is at x
// = 0 with heading 90.
ListenerPose listenerAt(double t) { return {{float(-3 + 0.5 * t), 0, 0}, {0.5f, 0, 0}, float(15 * t)}; }

// The slope of 20 m/s must equal the velocity that start sets once for channel 2.
Vector3 flyByAt(double t) { return {float(-100 + 20 * t), 5, 0}; }

// A polar position of the listener's frame in world coordinates.
Vector3 worldOf(const PolarPosition &p, const ListenerPose &pose) {
  // Azimuth is clockwise from the listener's front, so it adds to the heading. Elevation shortens
  // the horizontal part: range 3 at 40 degrees leaves about 2.3 m flat and 1.9 m of height.
  float a = (pose.heading + p.azimuth) * pi / 180, e = p.elevation * pi / 180;
  float flat = p.range * std::cos(e);
  return {pose.position.x + flat * std::sin(a), pose.position.y + flat * std::cos(a), p.range * std::sin(e)};
}

// Borrows the session but owns the waves in opened_, which is why copying is disabled: a copy
// would free them twice.
class Scene {
public:
  explicit Scene(HXSESSION session) : s_(session) {}
  ~Scene() {
    for (WaveData *wave : opened_)
      HXWaveMixFreeWave(s_, wave);
  }
  Scene(const Scene &) = delete;
  Scene &operator=(const Scene &) = delete;

  // Opens the waves and queues one play per channel; false on any refusal.
  bool start();
  void update(double t);
  Moment moment(double t) const;

private:
  WaveData *open(const SceneWave &wave) {
    // Numbers start at 1 and advance only when an open succeeds. A null result is returned but not
    // stored, so the destructor frees only real waves.
    WaveData *data = wave.open(uint16_t(opened_.size() + 1));
    if (data)
      opened_.push_back(data);
    return data;
  }
  bool play(int channel, WaveData *wave, int loops, MixPlayParams *params = nullptr) {
    // A wave that failed to open counts as a refused play, without a call to the library.
    return wave && HXWaveMixPlayEx(s_, channel, 0, wave, loops, params) == 0;
  }

  HXSESSION s_;
  std::vector<WaveData *> opened_;
  SceneWave waves_[9];
};

bool Scene::start() {
  static const double notes[4] = {523.25, 659.25, 783.99, 1046.5};
  waves_[0] = chimes(sceneRate, 2.0);
  waves_[1] = drone(sceneRate, 2.0, 110);
  waves_[2] = engine(sceneRate, 2.0, 400);
  waves_[3] = arpeggio(sceneRate, notes, 0.25);
  waves_[4] = pulses(sceneRate, 1.8, 300, 0.6);
  waves_[5] = pulses(sceneRate, 1.8, 450, 0.45);
  waves_[6] = blips(sceneRate, 1.0, 1600, 0.25);
  waves_[7] = drone(sceneRate, 2.0, 220);
  waves_[8] = stereoTune(sceneRate, 1.6);
  for (int c = 0; c < sourceCount; ++c)
    if (HXWaveMixOpenChannel(s_, c, HXMixOpen_Channel) != 0)
      return false;
  HXWaveMixSetRoomSize(s_, 10, 0);
  // Well above the default volume of 10000, which leaves a quiet mix.
  HXWaveMixSetVolume(s_, 0, HXMix_AllChannels, 30000);
  // Pan steps keep the range of the last polar position.
  PolarPosition leftOfListener{-90, 2, 0};
  // Must come before update(0) below, which makes the first pan step on this channel.
  HXWaveMixSetPolarPosition(s_, 5, 0, &leftOfListener);

  PolarPosition above{-60, 3, 40};
  HXWaveMixSetPolarPosition(s_, 1, 0, &above);
  // The fly-by is out of range until it comes close and again once it is gone.
  DistanceMapping near{HXDistanceMapping_Size, 2, 40, 1};
  HXWaveMixSetDistanceMapping(s_, 2, 0, &near);
  Vector3 flyVelocity{20, 0, 0}, arpeggioAt{-4, 3, 0}, pairAt{3, -3, 0}, hornAt{0, 4, 0};
  HXWaveMixSetSourceVelocity(s_, 2, 0, &flyVelocity);
  HXWaveMixSetSourcePosition(s_, 3, 0, &arpeggioAt);
  HXWaveMixSetSourcePosition(s_, 4, 0, &pairAt);
  // A unit vector. Seen from the horn at (0, 4), it points about 8 degrees away from the
  // listener's start at (-3, 0).
  Vector3 hornAxis{-0.7071f, -0.7071f, 0};
  HXWaveMixSetSourcePosition(s_, 6, 0, &hornAt);
  HXWaveMixSetSourceCone(s_, 6, 0, &hornAxis, 60, 20);
  RoomPosition behindRight{150, 16000, 0};
  HXWaveMixSetPosition(s_, 7, 0, &behindRight);
  // Puts the listener and the moving sources in place before the first play is queued.
  update(0);

  // The wave holds four notes. Any remainder of the division stays after the loop, with the last
  // note.
  int noteFrames = waves_[3].frames() / 4;
  // The first note, then the second and third twenty times, then the rest.
  MixPlayParams loopPoints{HXMixPlayParams_Size, nullptr, nullptr, nullptr, 0, 0, noteFrames, 3 * noteFrames, 0};
  // The second wave of the pair is opened here, ahead of the others; play checks only the first,
  // so the chain below tests rightWave itself.
  MixPlayParams pair{HXMixPlayParams_ShortSize, open(waves_[5]), nullptr, nullptr, 0, 0, 0, 0, 0};
  constexpr int forever = HXMixLoop_Forever;
  return play(0, open(waves_[0]), forever) && play(1, open(waves_[1]), forever) && play(2, open(waves_[2]), forever) &&
         play(3, open(waves_[3]), 20, &loopPoints) && pair.rightWave && play(4, open(waves_[4]), forever, &pair) &&
         play(5, open(waves_[6]), forever) && play(6, open(waves_[7]), forever) && play(7, open(waves_[8]), forever);
}

void Scene::update(double t) {
  ListenerPose pose = listenerAt(t);
  float h = pose.heading * pi / 180;
  Vector3 front{std::sin(h), std::cos(h), 0}, up{0, 0, 1};
  HXWaveMixSetListenerPosition(s_, &pose.position, 0);
  HXWaveMixSetListenerVelocity(s_, &pose.velocity, 0);
  HXWaveMixSetListenerOrientation(s_, &front, &up, 0);
  // The azimuth wraps to stay below 360: at 12 s, 30 * 12 gives 0 again.
  PolarPosition circling{float(std::fmod(30 * t, 360.0)), 1.5f, 0};
  HXWaveMixSetPolarPosition(s_, 0, 0, &circling);
  Vector3 fly = flyByAt(t);
  HXWaveMixSetSourcePosition(s_, 2, 0, &fly);
  // The pan runs from 0 to 30 over the scene, with 15 at half time.
  HXWaveMixSetPan(s_, 5, 0, int(std::lround(t / sceneSeconds * 30)));
}

Moment Scene::moment(double t) const {
  Moment m;
  ListenerPose pose = listenerAt(t);
  m.seconds = t;
  m.listener = pose.position;
  m.heading = pose.heading;
  // True for the channels that start places with a world position. The others are converted from
  // their polar position with the pose of the same time, so update(t) must come first.
  static const bool world[sourceCount] = {false, false, true, true, true, false, true, false};
  for (int c = 0; c < sourceCount; ++c) {
    HXWaveMixGetPolarPosition(s_, c, &m.polar[c]);
    if (world[c])
      HXWaveMixGetSourcePosition(s_, c, &m.world[c]);
    else
      m.world[c] = worldOf(m.polar[c], pose);
    DistanceMapping range{HXDistanceMapping_Size, 0, 0, 0};
    HXWaveMixGetDistanceMapping(s_, c, &range);
    // Done wins over distance, and only world sources can be out of range. At 3 s the fly-by is at
    // x = -40 and the listener at -1.5, about 38.8 m apart and inside the limit of 40; at 2 s it
    // is still outside.
    m.state[c] = HXWaveMixIsChannelDone(s_, c) == 1                 ? Done
                 : world[c] && m.polar[c].range > range.maxDistance ? OutOfRange
                                                                    : Playing;
  }
  return m;
}

// Reads the library's last error, so call it before any further library call.
std::string failure(const char *what) {
  char text[160];
  std::snprintf(text, sizeof text, "%s failed (library error %u)", what, unsigned(HXWaveMixGetLastError()));
  return text;
}

} // namespace

Rendering renderScene(int placement, const std::string &wavPath) {
  Rendering out;
  std::remove(wavPath.c_str()); // no file of an earlier run is taken for this one's
  // The final 1 replaces an existing value, so the second pass does not keep the first one's path.
  setenv("HXWAVEMIX_AUDIO", ("offline:" + wavPath).c_str(), 1);
  MixConfig config{};
  config.size = HXMixConfig_Size;
  config.flags = HXMix_ManualPump;
  config.samplesPerSec = sceneRate;
  config.channelCount = sourceCount;
  config.latencyMs = 40;
  config.output = HXMixOutput_WaveOut; // one pump renders its four 10 ms blocks
  config.math = HXMixMath_Float;
  HXSESSION s = HXWaveMixInitEx(&config);
  if (!s) {
    out.error = failure("opening the session");
    return out;
  }
  {
    // The inner block ends the scene, and frees its waves, while the session is still open.
    Scene scene(s);
    if (HXWaveMixSetSpeakerPlacement(s, placement) != 0)
      out.error = failure("choosing the speaker placement");
    else if (!scene.start())
      out.error = failure("starting the scene");
    else if (HXWaveMixActivate(s, 1) != 0)
      out.error = failure("activating the session");
    int ticks = int(std::lround(sceneSeconds / tickSeconds));
    // The last tick is recorded but not pumped: one second would give 26 moments and 25 pumps.
    // This keeps the recording at the scene's length. After an error no tick runs, but the session
    // is still closed.
    for (int tick = 0; out.error.empty() && tick <= ticks; ++tick) {
      double t = tick * tickSeconds;
      scene.update(t);
      out.moments.push_back(scene.moment(t));
      if (tick < ticks)
        HXWaveMixPump();
    }
    HXWaveMixActivate(s, 0); // completes the recording
  }
  HXWaveMixCloseSession(s);
  return out;
}

} // namespace kv95demo
