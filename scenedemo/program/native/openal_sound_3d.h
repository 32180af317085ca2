#pragma once
#include "scenedemo/program/sound_3d.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

namespace hxdemo {

// The 3D sound through OpenAL: the default output device, a context at the
// primary format's rate, and one looping source per static buffer.
class OpenAlSound3D : public Sound3D {
public:
  OpenAlSound3D() = default;
  ~OpenAlSound3D() override { close(); }
  OpenAlSound3D(const OpenAlSound3D &) = delete;
  OpenAlSound3D &operator=(const OpenAlSound3D &) = delete;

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

  // A deferred setting holds every setting from then on until the commit
  // (the only order the program uses: its deferred settings come together
  // and are committed at once).
  void defer(Apply apply);

private:
  ALCdevice *device_ = nullptr;
  ALCcontext *context_ = nullptr;
  LPALDEFERUPDATESSOFT deferUpdates_ = nullptr;
  LPALPROCESSUPDATESSOFT processUpdates_ = nullptr;
  bool deferring_ = false;
  float rolloff_ = 1.0f;
};

} // namespace hxdemo
