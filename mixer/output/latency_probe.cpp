/*
 * Plays a queue of silent one-millisecond blocks on a waveOut device and turns the burst in which
 * they come back into a block length in frames. detectBlockLength sizes the blocks, opens the
 * device and cleans up, while countReturnedBlocks runs the queue and counts. A failed step leaves
 * the 75 ms fallback in the result.
 */
#include "mixer/output/latency_probe.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "mixer/base/numeric.h"
#include "mixer/platform/debug_output.h"

namespace hx {

namespace {

constexpr int probeBlocks = 250;

// Opens, queues and counts; false when any step fails.
bool countReturnedBlocks(WaveOutApi &api, WaveOutHandle handle, WaveHeader *headers, int &count) {
  for (int i = 0; i < probeBlocks; ++i)
    if (api.prepare(handle, headers[i]) != 0)
      return false;
  // Playback is held until all blocks are queued, or early ones could finish while later ones are
  // still being written.
  if (api.pause(handle) != 0)
    return false;
  for (int i = 0; i < probeBlocks; ++i)
    if (api.write(handle, headers[i]) != 0)
      return false;
  if (api.restart(handle) != 0)
    return false;
  uint32_t start = api.now();
  while (!(headerFlags(headers[0]) & waveHeaderFlag::done)) {
    // The unsigned difference stays right when the millisecond clock wraps.
    if (api.now() - start >= probeWaitLimitMs)
      return false;
    api.wait(1);
  }
  count = 0;
  for (int i = 0; i < probeBlocks; ++i)
    if (headerFlags(headers[i]) & waveHeaderFlag::done)
      ++count;
  return true;
}

} // namespace

int detectBlockLength(WaveOutApi &api, int deviceId, const WaveFormat &format) {
  int bytesPerMs = mulDivRound(int32_t(format.avgBytesPerSec), 1, 1000);
  int result = mulDivRound(75, int32_t(format.samplesPerSec), 1000);
  bool detected = false;

  std::unique_ptr<char[]> block(new (std::nothrow) char[std::size_t(bytesPerMs > 0 ? bytesPerMs : 0)]);
  std::unique_ptr<WaveHeader[]> headers(new (std::nothrow) WaveHeader[probeBlocks]());
  if (block && headers && bytesPerMs > 0 && format.blockAlign > 0) {
    std::memset(block.get(), format.bitsPerSample == 8 ? 0x80 : 0, std::size_t(bytesPerMs));
    for (int i = 0; i < probeBlocks; ++i) {
      headers[i].data = block.get();
      headers[i].bufferLength = uint32_t(bytesPerMs);
    }
    WaveOutHandle handle = nullptr;
    if (api.open(handle, deviceId, format, nullptr) == 0) {
      int count = 0;
      if (countReturnedBlocks(api, handle, headers.get(), count)) {
        // At 48000 Hz, 16-bit stereo, a block is 192 bytes; 49 returned blocks give 192 * 50 / 4 =
        // 2400 frames, or 50 ms.
        result = bytesPerMs * (count + 1) / format.blockAlign;
        detected = true;
      }
      // Reset returns blocks still queued, which could not be unprepared otherwise; this runs
      // after a failed count too.
      api.reset(handle);
      for (int i = 0; i < probeBlocks; ++i)
        api.unprepare(handle, headers[i]);
      api.close(handle);
    }
  }

  char text[80];
  if (detected)
    std::snprintf(text, sizeof text, "Kavrel:  (FYI) detected DMA buffer size = %d ms\n",
                  mulDivRound(result, 1000, int32_t(format.samplesPerSec)));
  else
    std::snprintf(text, sizeof text, "Kavrel:  Latency auto-detection failed.\n");
  debugOutput(text);
  return result;
}

} // namespace hx
