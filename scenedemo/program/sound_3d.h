#pragma once
#include "scenedemo/scene/vector_math.h"

#include <cstdint>
#include <memory>

// The 3D sound the scene's objects carry, shaped like DirectSound3D: a
// device with a primary buffer and a listener, and static looping buffers
// placed in space. Settings are applied at once or deferred until the
// listener commits them.
namespace hxdemo {

enum class Apply { immediate, deferred };

// A wave's format block (the "fmt " chunk) and its samples.
struct WaveImage {
  const uint8_t *format = nullptr;
  uint32_t formatSize = 0;
  const uint8_t *data = nullptr;
  uint32_t dataSize = 0;
};

// A static buffer with 3D control, filled with its wave.
class SoundBuffer3D {
public:
  virtual ~SoundBuffer3D() = default;
  virtual void stop() = 0;
  virtual void setCurrentPosition(uint32_t position) = 0;
  virtual void setVolume(int32_t volume) = 0;
  virtual void playLooping() = 0;
  virtual void setMinDistance(float distance, Apply apply) = 0;
  virtual void setMaxDistance(float distance, Apply apply) = 0;
  virtual void setPosition(scene::Vec3 position, Apply apply) = 0;
  virtual void setVelocity(scene::Vec3 velocity, Apply apply) = 0;
};

// Opening runs in steps, each giving the platform's result, so that the
// program reports every one; a failed step leaves what came before for close.
class Sound3D {
public:
  virtual ~Sound3D() = default;
  virtual uint32_t create() = 0;
  virtual uint32_t setPriorityLevel() = 0;
  virtual uint32_t createPrimaryBuffer() = 0;
  // 16-bit stereo PCM at the rate.
  virtual void setPrimaryFormat(uint32_t rate) = 0;
  virtual uint32_t createListener() = 0;
  // Releases the listener, the primary buffer and the device, whichever exist.
  virtual void close() = 0;

  // Listener settings, applied at once.
  virtual void setListenerFactors(float doppler, float distance, float rolloff) = 0;
  virtual void setListener(scene::Vec3 position, scene::Vec3 front, scene::Vec3 top, scene::Vec3 velocity,
                           Apply apply) = 0;
  virtual void commitDeferredSettings() = 0;
  // A buffer holding the wave, or null when it cannot be made, filled or
  // given 3D control.
  virtual std::unique_ptr<SoundBuffer3D> createBuffer(const WaveImage &wave) = 0;
};

} // namespace hxdemo
