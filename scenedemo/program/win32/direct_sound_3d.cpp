/*
 * Carries out the Sound3D calls on DirectSound's COM objects. The steps build on each other:
 * create gives the device that makes buffers, the primary buffer gives the listener, and the
 * listener takes the 3D settings, so a caller goes on only after the step before has succeeded.
 * The opening steps return the HRESULT as an unsigned number, 0 being DS_OK, while createBuffer
 * returns an object or null. References taken here are given back in close or by the buffer
 * object.
 */
#include "scenedemo/program/win32/direct_sound_3d.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace hxdemo {

namespace {

// Deferred settings wait until commitDeferredSettings, so that a frame's changes to listener and
// buffers take effect together; immediate ones are worked out at once.
DWORD applyOf(Apply apply) { return apply == Apply::deferred ? DS3D_DEFERRED : DS3D_IMMEDIATE; }

// Clearing the pointer makes a second call harmless, so close may be called by hand and again by
// the destructor.
template <class T> void release(T *&object) {
  if (object)
    object->Release();
  object = nullptr;
}

// Takes over one reference to each interface and releases both. They are two views of one sound:
// buffer_ plays it and control_ places it in space.
class DirectSoundBuffer3D : public SoundBuffer3D {
public:
  DirectSoundBuffer3D(IDirectSoundBuffer *buffer, IDirectSound3DBuffer *control) : buffer_(buffer), control_(control) {}
  ~DirectSoundBuffer3D() override {
    release(control_);
    release(buffer_);
  }
  DirectSoundBuffer3D(const DirectSoundBuffer3D &) = delete;
  DirectSoundBuffer3D &operator=(const DirectSoundBuffer3D &) = delete;

  void stop() override { buffer_->Stop(); }
  void setCurrentPosition(uint32_t position) override { buffer_->SetCurrentPosition(position); }
  void setVolume(int32_t volume) override { buffer_->SetVolume(LONG(volume)); }
  void playLooping() override { buffer_->Play(0, 0, DSBPLAY_LOOPING); }
  void setMinDistance(float d, Apply a) override { control_->SetMinDistance(d, applyOf(a)); }
  void setMaxDistance(float d, Apply a) override { control_->SetMaxDistance(d, applyOf(a)); }
  void setPosition(scene::Vec3 p, Apply a) override { control_->SetPosition(p.x, p.y, p.z, applyOf(a)); }
  void setVelocity(scene::Vec3 v, Apply a) override { control_->SetVelocity(v.x, v.y, v.z, applyOf(a)); }

private:
  IDirectSoundBuffer *buffer_;
  IDirectSound3DBuffer *control_;
};

// Copies the wave data into the buffer. Lock may hand the range back in two pieces if it wraps
// round the buffer's end; second is null when there is just one.
bool fill(IDirectSoundBuffer *buffer, const WaveImage &wave) {
  void *first = nullptr, *second = nullptr;
  DWORD firstSize = 0, secondSize = 0;
  if (FAILED(buffer->Lock(0, wave.dataSize, &first, &firstSize, &second, &secondSize, 0)))
    return false;
  std::memcpy(first, wave.data, firstSize);
  if (second)
    std::memcpy(second, wave.data + firstSize, secondSize);
  // Unlock needs the very pointers and sizes that Lock gave.
  buffer->Unlock(first, firstSize, second, secondSize);
  return true;
}

} // namespace

uint32_t DirectSound3D::create() { return uint32_t(DirectSoundCreate(nullptr, &sound_, nullptr)); }

uint32_t DirectSound3D::setPriorityLevel() { return uint32_t(sound_->SetCooperativeLevel(window_, DSSCL_PRIORITY)); }

uint32_t DirectSound3D::createPrimaryBuffer() {
  DSBUFFERDESC1 description{};
  description.dwSize = sizeof description; // the 20 bytes of the first description
  // A primary buffer must be described with no size and no format, as the zeroed fields do;
  // setPrimaryFormat gives the format afterwards.
  description.dwFlags = DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRL3D;
  return uint32_t(sound_->CreateSoundBuffer(reinterpret_cast<DSBUFFERDESC *>(&description), &primary_, nullptr));
}

void DirectSound3D::setPrimaryFormat(uint32_t rate) {
  WAVEFORMATEX format{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = 2;
  format.nSamplesPerSec = rate;
  format.wBitsPerSample = 16;
  // Two channels of 16 bits make 4 bytes a frame, so a rate of 22050 needs 88200 bytes a second.
  format.nBlockAlign = 4;
  format.nAvgBytesPerSec = rate * 4;
  primary_->SetFormat(&format);
}

uint32_t DirectSound3D::createListener() {
  return uint32_t(primary_->QueryInterface(IID_IDirectSound3DListener, reinterpret_cast<void **>(&listener_)));
}

// Goes backwards through creation: the listener came from the primary buffer, and that from the
// device.
void DirectSound3D::close() {
  release(listener_);
  release(primary_);
  release(sound_);
}

void DirectSound3D::setListenerFactors(float doppler, float distance, float rolloff) {
  listener_->SetDopplerFactor(doppler, DS3D_IMMEDIATE);
  listener_->SetDistanceFactor(distance, DS3D_IMMEDIATE);
  listener_->SetRolloffFactor(rolloff, DS3D_IMMEDIATE);
}

void DirectSound3D::setListener(scene::Vec3 p, scene::Vec3 front, scene::Vec3 top, scene::Vec3 v, Apply apply) {
  listener_->SetPosition(p.x, p.y, p.z, applyOf(apply));
  listener_->SetOrientation(front.x, front.y, front.z, top.x, top.y, top.z, applyOf(apply));
  listener_->SetVelocity(v.x, v.y, v.z, applyOf(apply));
}

void DirectSound3D::commitDeferredSettings() { listener_->CommitDeferredSettings(); }

std::unique_ptr<SoundBuffer3D> DirectSound3D::createBuffer(const WaveImage &wave) {
  // The format block as DirectSound reads it: a PCM chunk of 16 bytes has
  // no size of extra bytes, and a larger one keeps only the extra bytes it holds.
  std::vector<uint8_t> format(std::max<std::size_t>(wave.formatSize, sizeof(WAVEFORMATEX)), 0);
  std::memcpy(format.data(), wave.format, wave.formatSize);
  auto *header = reinterpret_cast<WAVEFORMATEX *>(format.data());
  // The size test comes first because the subtraction is unsigned and would wrap for a 16-byte
  // block. A 20-byte block has room for 2 extra bytes: a cbSize of 2 stays, one of 22 becomes 0.
  if (wave.formatSize < sizeof(WAVEFORMATEX) || header->cbSize > wave.formatSize - sizeof(WAVEFORMATEX))
    header->cbSize = 0;
  DSBUFFERDESC1 description{};
  description.dwSize = sizeof description;
  description.dwFlags =
      DSBCAPS_STATIC | DSBCAPS_CTRL3D | DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLVOLUME | DSBCAPS_STICKYFOCUS; // 0x40B2
  description.dwBufferBytes = wave.dataSize;
  description.lpwfxFormat = header;
  IDirectSoundBuffer *buffer = nullptr;
  if (FAILED(sound_->CreateSoundBuffer(reinterpret_cast<DSBUFFERDESC *>(&description), &buffer, nullptr)))
    return nullptr;
  IDirectSound3DBuffer *control = nullptr;
  // Until the wrapper exists the buffer is owned here, so either failure must release it.
  if (!fill(buffer, wave) ||
      FAILED(buffer->QueryInterface(IID_IDirectSound3DBuffer, reinterpret_cast<void **>(&control)))) {
    buffer->Release();
    return nullptr;
  }
  return std::make_unique<DirectSoundBuffer3D>(buffer, control);
}

} // namespace hxdemo
