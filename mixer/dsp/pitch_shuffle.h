#pragma once
#include <cstdint>

// Mono 16-bit pitch stepping without a glide by byte shuffles: eight outputs
// (sixteen where the processor has eight-wide integer vectors) from one
// 16-byte load of the source, for steps below about 0.93 of a frame, which
// covers waves at half or a quarter of the output rate, Doppler included.
// The same bits as the one-frame-at-a-time walk.
namespace hx {

// How wide the mono 16-bit pitch kernels may go; each form gives the same bits.
enum class PitchVectors { Pairs, Shuffle, WideShuffle };

// The widest form this processor runs.
PitchVectors widestPitchVectors();

// True when step lets eight outputs and the next frame of each halfway one
// come from one load of eight frames.
constexpr bool shuffleSteps(uint32_t step) { return 7 * uint64_t(step) + 0xFFFF < 15u << 15; }

// Writes outputs at positions at, at + step, ... (16.16, the index in the
// high half) in groups while every frame a group reads lies below available,
// up to count outputs; moves at past them and returns how many it wrote.
// Needs shuffleSteps(step) and every position below 2^32.
int resampleShuffleMono16(const int16_t *src, int available, int16_t *dst, int count, uint32_t &at, uint32_t step,
                          PitchVectors form);

} // namespace hx
