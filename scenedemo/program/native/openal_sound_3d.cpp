#include "scenedemo/program/native/openal_sound_3d.h"

#include <cmath>

namespace hxdemo {

namespace {

// DirectSound's results for what OpenAL cannot do.
constexpr uint32_t noDriver = 0x88780078, undetermined = 0x80004005;

// The scene's axes are left-handed (x right, y up, z ahead), OpenAL's
// right-handed (z behind): mirroring z keeps right on the right, and every
// distance and speed toward the listener as it was.
void put3(ALfloat out[3], scene::Vec3 v) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = -v.z;
}

class OpenAlBuffer3D : public SoundBuffer3D {
public:
  OpenAlBuffer3D(OpenAlSound3D &sound, ALuint buffer, ALuint source)
      : sound_(sound), buffer_(buffer), source_(source) {}
  ~OpenAlBuffer3D() override {
    alDeleteSources(1, &source_);
    alDeleteBuffers(1, &buffer_);
  }
  OpenAlBuffer3D(const OpenAlBuffer3D &) = delete;
  OpenAlBuffer3D &operator=(const OpenAlBuffer3D &) = delete;

  void stop() override { alSourceStop(source_); }
  void setCurrentPosition(uint32_t position) override { alSourcei(source_, AL_BYTE_OFFSET, ALint(position)); }
  // Hundredths of a decibel, 0 for full level.
  void setVolume(int32_t volume) override { alSourcef(source_, AL_GAIN, std::pow(10.0f, float(volume) / 2000.0f)); }
  void playLooping() override {
    alSourcei(source_, AL_LOOPING, AL_TRUE);
    alSourcePlay(source_);
  }
  void setMinDistance(float distance, Apply apply) override {
    sound_.defer(apply);
    alSourcef(source_, AL_REFERENCE_DISTANCE, distance);
  }
  void setMaxDistance(float distance, Apply apply) override {
    sound_.defer(apply);
    alSourcef(source_, AL_MAX_DISTANCE, distance);
  }
  void setPosition(scene::Vec3 position, Apply apply) override {
    sound_.defer(apply);
    ALfloat v[3];
    put3(v, position);
    alSourcefv(source_, AL_POSITION, v);
  }
  void setVelocity(scene::Vec3 velocity, Apply apply) override {
    sound_.defer(apply);
    ALfloat v[3];
    put3(v, velocity);
    alSourcefv(source_, AL_VELOCITY, v);
  }

private:
  OpenAlSound3D &sound_;
  ALuint buffer_, source_;
};

// Little-endian fields of the format block.
uint32_t field(const uint8_t *at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i)
    v = v << 8 | at[i];
  return v;
}

} // namespace

uint32_t OpenAlSound3D::create() {
  device_ = alcOpenDevice(nullptr);
  return device_ ? 0 : noDriver;
}

// OpenAL has no cooperative levels, and its mix is its own primary buffer.
uint32_t OpenAlSound3D::setPriorityLevel() { return 0; }
uint32_t OpenAlSound3D::createPrimaryBuffer() { return 0; }

void OpenAlSound3D::setPrimaryFormat(uint32_t rate) {
  const ALCint attributes[] = {ALC_FREQUENCY, ALCint(rate), 0};
  context_ = alcCreateContext(device_, attributes);
}

uint32_t OpenAlSound3D::createListener() {
  if (!context_ || !alcMakeContextCurrent(context_))
    return undetermined;
  if (alIsExtensionPresent("AL_SOFT_deferred_updates")) {
    deferUpdates_ = reinterpret_cast<LPALDEFERUPDATESSOFT>(alGetProcAddress("alDeferUpdatesSOFT"));
    processUpdates_ = reinterpret_cast<LPALPROCESSUPDATESSOFT>(alGetProcAddress("alProcessUpdatesSOFT"));
  }
  return 0;
}

void OpenAlSound3D::close() {
  if (context_) {
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
  }
  if (device_)
    alcCloseDevice(device_);
  context_ = nullptr;
  device_ = nullptr;
  deferUpdates_ = nullptr;
  processUpdates_ = nullptr;
  deferring_ = false;
}

// The listener's factors as DirectSound3D means them:
// - Doppler: OpenAL's factor scales the real-world shift as DirectSound's does.
// - Distance factor, metres per unit: OpenAL's speed of sound is in units
//   per second, so 343.3 m/s becomes 343.3 / factor.
// - Rolloff: DirectSound's factor multiplies the real-world 6 dB per doubling
//   of distance beyond a buffer's minimum distance, gain = (d / min)^-rolloff.
//   That is OpenAL's exponent model with the reference distance as the
//   minimum; its clamped form keeps full level inside the reference distance
//   and stops attenuating beyond the maximum distance, as DirectSound's
//   minimum and maximum distances do. DirectSound's rolloff is the
//   listener's and OpenAL's each source's, so every source takes it.
void OpenAlSound3D::setListenerFactors(float doppler, float distance, float rolloff) {
  alDopplerFactor(doppler);
  alSpeedOfSound(343.3f / distance);
  alDistanceModel(AL_EXPONENT_DISTANCE_CLAMPED);
  rolloff_ = rolloff;
}

void OpenAlSound3D::defer(Apply apply) {
  if (apply == Apply::deferred && !deferring_ && deferUpdates_) {
    deferUpdates_();
    deferring_ = true;
  }
}

void OpenAlSound3D::setListener(scene::Vec3 position, scene::Vec3 front, scene::Vec3 top, scene::Vec3 velocity,
                                Apply apply) {
  defer(apply);
  ALfloat v[3], orientation[6];
  put3(v, position);
  alListenerfv(AL_POSITION, v);
  put3(orientation, front);
  put3(orientation + 3, top);
  alListenerfv(AL_ORIENTATION, orientation);
  put3(v, velocity);
  alListenerfv(AL_VELOCITY, v);
}

void OpenAlSound3D::commitDeferredSettings() {
  if (deferring_)
    processUpdates_();
  deferring_ = false;
}

std::unique_ptr<SoundBuffer3D> OpenAlSound3D::createBuffer(const WaveImage &wave) {
  if (!context_ || wave.formatSize < 16 || field(wave.format, 2) != 1) // PCM only
    return nullptr;
  const uint32_t channels = field(wave.format + 2, 2), rate = field(wave.format + 4, 4),
                 bits = field(wave.format + 14, 2);
  ALenum format = 0;
  if (channels == 1)
    format = bits == 8 ? AL_FORMAT_MONO8 : bits == 16 ? AL_FORMAT_MONO16 : 0;
  else if (channels == 2)
    format = bits == 8 ? AL_FORMAT_STEREO8 : bits == 16 ? AL_FORMAT_STEREO16 : 0;
  const uint32_t frame = channels * bits / 8;
  if (!format || rate == 0 || wave.dataSize < frame)
    return nullptr;
  alGetError();
  ALuint buffer = 0, source = 0;
  alGenBuffers(1, &buffer);
  alBufferData(buffer, format, wave.data, ALsizei(wave.dataSize / frame * frame), ALsizei(rate));
  alGenSources(1, &source);
  alSourcei(source, AL_BUFFER, ALint(buffer));
  alSourcef(source, AL_ROLLOFF_FACTOR, rolloff_);
  if (alGetError() != AL_NO_ERROR) {
    alDeleteSources(1, &source);
    alDeleteBuffers(1, &buffer);
    return nullptr;
  }
  return std::make_unique<OpenAlBuffer3D>(*this, buffer, source);
}

} // namespace hxdemo
