/*
 * Opens a wave from any of the supported origins and turns it into a wave record. openWave sends
 * the name to one opener through openSource; what name points to depends on the kind. The opener
 * fills an Opened with the source and, except for MMIO, a name. openWave then applies the checks
 * common to all origins and hands the source to makeWaveRecord. Until then Opened owns the source,
 * so an early return releases it.
 */
#include "mixer/wave/open_wave.h"

#include "mixer/platform/file_mapping.h"
#include "mixer/platform/file_stream.h"
#include "mixer/platform/mmio_stream.h"
#include "mixer/platform/wave_resource.h"
#include "mixer/wave/buffer_wave_source.h"
#include "mixer/wave/extensible_format.h"
#include "mixer/wave/mapped_wave_source.h"
#include "mixer/wave/riff_wave.h"
#include "mixer/wave/stream_wave_source.h"
#include "mixer/wave/wave_name.h"
#include "mixer/wave/wave_record.h"

#include <cstring>
#include <new>

namespace hx {

namespace {

struct Opened {
  std::unique_ptr<WaveSource> source;
  WaveName name;
};

int openFile(const char *name, Opened &opened) {
  FileStream file;
  if (!name[0] || !file.open(name))
    return HXMixError_CannotOpen;
  opened.name = tailName(name);
  // The stream closes when this function returns, so the source cannot go on reading from it.
  return copyRiffWave(file, opened.source);
}

int openMmio(void *mmioInfo, Opened &opened) {
  MmioStream stream;
  if (!stream.open(mmioInfo))
    return HXMixError_CannotOpen;
  return copyRiffWave(stream, opened.source);
}

int openResource(const void *name, void *module, Opened &opened) {
  const uint8_t *bytes = nullptr;
  uint32_t size = 0;
  if (!findWaveResource(module, name, &bytes, &size))
    return HXMixError_ResourceNotFound;
  // Only the low 16 bits of the name value go into the label, so resource number 101 is labelled
  // with 101.
  opened.name = numberedName("res#", unsigned(reinterpret_cast<uintptr_t>(name) & 0xFFFF));
  return riffWaveInPlace(bytes, size, opened.source);
}

int openMappedFile(const char *name, Opened &opened) {
  FileStream file;
  if (!name[0] || !file.open(name))
    return HXMixError_CannotOpen;
  RiffReader reader(file);
  RiffWaveHead head;
  RiffChunk data;
  // The head and the data chunk are located through the stream before anything is mapped, so a
  // file with a bad layout fails without a view being made.
  if (int error = readRiffWaveHead(reader, head))
    return error;
  if (int error = findDataInPlace(reader, file, head, data))
    return error;
  FileMapping mapping;
  if (!mapping.map(file))
    return HXMixError_CannotOpen;
  // The file may have shrunk since it was read.
  if (data.end() > mapping.size())
    return HXMixError_BadRiff;
  char fullPath[512];
  // If the full path cannot be had, for instance because it does not fit the buffer, the wave
  // opens all the same with no drive bit.
  uint32_t driveMask = fullPathName(name, fullPath, sizeof fullPath) ? driveMaskOfPath(fullPath) : 0;
  opened.name = tailName(name);
  opened.source.reset(new (std::nothrow) MappedWaveSource(std::move(mapping), data.dataOffset, data.size,
                                                          head.factCount, std::move(head.format), driveMask));
  return opened.source ? 0 : HXMixError_NoMemory;
}

int openMemory(const WaveMemoryDesc *desc, Opened &opened) {
  WaveMemoryDesc d;
  std::memcpy(&d, desc, sizeof d);
  if (!d.format)
    return HXMixError_NoMemory;
  FormatBlock format = copyWaveFormat(d.format);
  if (!format)
    return HXMixError_NoMemory;
  opened.name = numberedName("mem#", d.id);
  // The descriptor and format are copied, but the samples are borrowed and must outlive the wave.
  // The origin count of 0 leaves the frame count to be worked out from the byte length.
  return borrowingSource(static_cast<const uint8_t *>(d.data), d.byteCount, 0, std::move(format), opened.source);
}

int openStream(const WaveStreamDesc *desc, Opened &opened) {
  WaveStreamDesc d;
  std::memcpy(&d, desc, sizeof d);
  if (!d.format)
    return HXMixError_NoMemory;
  FormatBlock format = copyWaveFormat(d.format);
  // This buffer passes to the source, which keeps it together with the caller's fill and user
  // values. It starts zeroed.
  std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[d.bufferSize]());
  if (!format || !buffer)
    return HXMixError_NoMemory;
  opened.name = numberedName("istr#", d.id);
  opened.source.reset(new (std::nothrow)
                          StreamWaveSource(std::move(buffer), d.bufferSize, std::move(format), d.fill, d.user));
  return opened.source ? 0 : HXMixError_NoMemory;
}

int openSource(const void *name, void *module, uint32_t kind, Opened &opened) {
  switch (kind) {
  case HXWaveOpen_File:
    return openFile(static_cast<const char *>(name), opened);
  case HXWaveOpen_Resource:
    return openResource(name, module, opened);
  case HXWaveOpen_Mmio:
    return openMmio(const_cast<void *>(name), opened);
  case HXWaveOpen_Memory:
    return openMemory(static_cast<const WaveMemoryDesc *>(name), opened);
  case HXWaveOpen_MappedFile:
    return openMappedFile(static_cast<const char *>(name), opened);
  case HXWaveOpen_Stream:
    return openStream(static_cast<const WaveStreamDesc *>(name), opened);
  default:
    return HXMixError_NotSupported;
  }
}

} // namespace

// Beyond this rate the pitch steps derived from it, Doppler shift included,
// would no longer fit their 32 bits.
constexpr uint32_t maxWaveRate = 384000;

// Returns 0 or an error number. *wave is written only once the source has passed the checks, so
// after an earlier error it still holds what the caller had there.
int openWave(const void *name, void *module, uint32_t flags, WaveData **wave) {
  Opened opened;
  // Only the low byte of flags selects the kind of origin; the higher bits are not looked at here.
  if (int error = openSource(name, module, flags & 0xFF, opened))
    return error;
  // Extensible layouts the readers can never play are refused now, with
  // their own error, rather than at every play.
  if (int error = checkExtensibleFormat(opened.source->format()))
    return error;
  if (opened.source->format().head().samplesPerSec > maxWaveRate)
    return HXMixError_BadValue;
  *wave = makeWaveRecord(std::move(opened.source), opened.name);
  return *wave ? 0 : HXMixError_NoMemory;
}

} // namespace hx
