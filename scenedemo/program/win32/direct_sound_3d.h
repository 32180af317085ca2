#pragma once
#include "scenedemo/program/sound_3d.h"

#include <windows.h>

#include <dsound.h>

namespace hxdemo {

// The 3D sound through the platform's DirectSound: the default device at
// priority level, a primary buffer with 3D control and its listener, and
// static buffers with 3D, frequency and volume control and sticky focus.
class DirectSound3D : public Sound3D {
public:
  explicit DirectSound3D(HWND window) : window_(window) {}
  ~DirectSound3D() override { close(); }
  DirectSound3D(const DirectSound3D &) = delete;
  DirectSound3D &operator=(const DirectSound3D &) = delete;

  uint32_t create() override;
  uint32_t setPriorityLevel() override;
  uint32_t createPrimaryBuffer() override;
  void setPrimaryFormat(uint32_t rate) override;
  uint32_t createListener() override;
  void close() override;
  void setListenerFactors(float doppler, float distance, float rolloff) override;
  void setListener(scene::Vec3 position, scene::Vec3 front, scene::Vec3 top, scene::Vec3 velocity,
                   Apply apply) override;
  void commitDeferredSettings() override;
  std::unique_ptr<SoundBuffer3D> createBuffer(const WaveImage &wave) override;

private:
  HWND window_;
  IDirectSound *sound_ = nullptr;
  IDirectSoundBuffer *primary_ = nullptr;
  IDirectSound3DListener *listener_ = nullptr;
};

} // namespace hxdemo
