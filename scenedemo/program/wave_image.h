#pragma once
#include "scenedemo/program/sound_3d.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace hxdemo {

// Finds the "fmt " and "data" chunks of a whole RIFF/WAVE image in memory.
// A null output is not wanted. False for an image that is not RIFF/WAVE, a
// format chunk under 14 bytes, or a wanted chunk that is missing. Chunks
// are read only as far as the image goes, whatever its sizes say.
bool parseWaveImage(const uint8_t *image, std::size_t size, const uint8_t **format, uint32_t *formatSize,
                    const uint8_t **data, uint32_t *dataSize);

// The named wave as a buffer of the sound: a "WAVE" resource of the program
// of that name, else the file of that name in the working directory. Null
// when neither can be read, parsed or made into a buffer.
std::unique_ptr<SoundBuffer3D> loadWaveBuffer(Sound3D &sound, const char *name);

} // namespace hxdemo
