#include "mixer/output/wave_out_device.h"

#include <algorithm>
#include <new>

#include "mixer/base/numeric.h"
#include "mixer/output/latency_probe.h"

namespace hx {

namespace {

constexpr int errorNoMemory = 4;
constexpr int errorWaveOutOpen = 29;
constexpr int errorWaveOutClose = 31;

// Block data beyond this would overflow the headers' 32-bit lengths.
constexpr int64_t maxBlockBytes = 0x7FFFFFFF / WaveOutDevice::blockCountDefault;

// Runs on the thread that owns the callback window. The running flag is
// checked again under the lock: on a thread stand-in a silence stop may have
// cleared it while this handler waited for the lock. Leaving may destroy the
// device (a callback closed its session).
void onBlockDone(WaveHeader *header) {
  auto *device = reinterpret_cast<WaveOutDevice *>(header->user);
  if (!device->running || !device->enterPump())
    return;
  if (device->running)
    device->pump();
  device->leavePump();
}

} // namespace

int WaveOutDevice::create(std::unique_ptr<WaveOutApi> api, const WaveFormat &format, uint32_t flags,
                          int latencyMs, int deviceId, void *module, std::unique_ptr<WaveOutDevice> &device) {
  std::unique_ptr<WaveOutDevice> created(new (std::nothrow) WaveOutDevice);
  if (!created || !api)
    return errorNoMemory;
  created->format = format;
  created->flags = flags;
  created->deviceId = deviceId;
  // A latency below 4 ms still gets blocks of 1 ms: blocks of none would
  // never play.
  created->blockLength = latencyMs > 0 ? mulDivRound(std::max(latencyMs / 4, 1), int32_t(format.samplesPerSec), 1000)
                                       : detectBlockLength(*api, deviceId, format);
  int64_t blockBytes = int64_t(created->blockLength) * format.blockAlign;
  if (blockBytes < 0 || blockBytes > maxBlockBytes)
    return errorNoMemory;
  for (int i = 0; i < created->blockCount; ++i) {
    created->blocks_[i].reset(new (std::nothrow) char[std::size_t(blockBytes)]());
    if (!created->blocks_[i])
      return errorNoMemory;
    WaveHeader &header = created->headers[i];
    header.data = created->blocks_[i].get();
    header.bufferLength = uint32_t(blockBytes);
    header.user = reinterpret_cast<uintptr_t>(created.get());
    header.flags = waveHeaderFlag::done;
  }
  if (!(flags & waveOutFlag::manualPump)) {
    created->callbackWindow.reset(CallbackWindow::create(module, onBlockDone));
    if (!created->callbackWindow)
      return errorNoMemory;
  }
  created->api = std::move(api);
  device = std::move(created);
  return 0;
}

// The window goes before the blocks, so no completion still queued for it
// can reach a freed header.
WaveOutDevice::~WaveOutDevice() {
  lock();
  setActive(0);
  unlock();
  callbackWindow.reset();
}

int WaveOutDevice::open() {
  silentRun = 0;
  if (api->open(waveOut, deviceId, format, callbackWindow.get()) != 0) {
    waveOut = nullptr;
    return errorWaveOutOpen;
  }
  for (WaveHeader &header : headers) {
    if (api->prepare(waveOut, header) != 0) {
      close();
      return errorWaveOutOpen;
    }
    setHeaderFlags(header, headerFlags(header) | waveHeaderFlag::done);
  }
  return 0;
}

// Releases everything even when a step fails, so the device can be opened
// again; the first failure is the result.
int WaveOutDevice::close() {
  if (!waveOut)
    return 0;
  int result = api->reset(waveOut) == 0 ? 0 : errorWaveOutClose;
  for (WaveHeader &header : headers)
    if ((headerFlags(header) & waveHeaderFlag::prepared) && api->unprepare(waveOut, header) != 0)
      result = errorWaveOutClose;
  api->close(waveOut);
  waveOut = nullptr;
  return result;
}

// The silence stop counts silent blocks across pumps: once the last
// blockCount blocks written were silent, everything queued is silence and a
// reset loses nothing. Completions return blocks one at a time, so a count
// within one pump would only ever stop a device that never played.
void WaveOutDevice::pump() {
  if (!active)
    return;
  if (profile)
    profile->beginPass();
  bool started = false;
  for (WaveHeader &header : headers) {
    if (!(headerFlags(header) & waveHeaderFlag::done))
      continue;
    int audible = renderInto(header.data, int(header.bufferLength));
    if (profile)
      profile->markMix();
    if (!running) {
      // Writing while paused lets all blocks of this pass start together.
      if (api->pause(waveOut) != 0)
        break;
      running = 1;
      started = true;
    }
    if (api->write(waveOut, header) != 0)
      break;
    if (profile)
      profile->markWrite();
    if (flags & waveOutFlag::keepRunning)
      continue;
    silentRun = audible ? 0 : silentRun + 1;
    // Four silent blocks decide the stop: rendering more would only be reset.
    if (silentRun >= blockCount)
      break;
  }
  if (silentRun >= blockCount) {
    api->reset(waveOut);
    running = 0;
    silentRun = 0;
  } else if (started) {
    api->restart(waveOut);
    if (profile)
      profile->markWrite();
  }
  if (profile)
    profile->endPass();
  if (renderClient)
    renderClient->deliverNotifications();
}

} // namespace hx
