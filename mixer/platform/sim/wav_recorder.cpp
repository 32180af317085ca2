/*
 * Records sample data as a WAV file whose header is rewritten in place as the data grows. start()
 * opens the file and has complete() write a header for no data yet; append() gathers bytes in
 * memory, and writeData() moves them to the file and counts what arrived. complete() empties the
 * buffer before it works out the sizes. The first failure sets lost_, after which append() ignores
 * its data.
 */
#include "mixer/platform/sim/wav_recorder.h"

#include <cstring>
#include <new>

#include "mixer/platform/debug_output.h"

namespace hx {

namespace {

// Low byte first, as RIFF wants, whatever the host's own order: 0x1234 is stored as 34 12.
void put16(unsigned char *at, uint32_t value) {
  at[0] = uint8_t(value);
  at[1] = uint8_t(value >> 8);
}

void put32(unsigned char *at, uint32_t value) {
  put16(at, value & 0xFFFF);
  put16(at + 2, value >> 16);
}

// Offsets stay within what fseek's long can reach on every target.
constexpr uint32_t maxDataBytes = 0x7FFFFFFFu - 64;

} // namespace

WavRecorder::~WavRecorder() {
  if (!file_)
    return;
  complete();
  std::fclose(file_);
}

bool WavRecorder::start(const std::string &path, const WaveFormat &format) {
  if (file_)
    return false;
  file_ = std::fopen(path.c_str(), "wb+");
  if (!file_)
    return false;
  std::setvbuf(file_, nullptr, _IONBF, 0);
  // Without a buffer every append is written as it comes.
  pending_.reset(new (std::nothrow) uint8_t[bufferBytes]);
  pendingBytes_ = 0;
  path_ = path;
  lost_ = false;
  format_ = format;
  dataBytes_ = 0;
  // PCM carries the 16-byte format record; other tags the full 18 bytes.
  uint32_t formatBytes = format.formatTag == formatTagPcm ? 16 : 18;
  headerBytes_ = 12 + 8 + formatBytes + 8;
  complete();
  return true;
}

void WavRecorder::lose() {
  if (lost_)
    return;
  lost_ = true;
  std::clearerr(file_);
  char text[400];
  std::snprintf(text, sizeof text, "Kavrel:  cannot write the recording file %.300s; the recording ends here.\n",
                path_.c_str());
  debugOutput(text);
}

// Only a write after complete() seeks: consecutive writes run on.
bool WavRecorder::writeData(const void *data, uint32_t bytes) {
  if (!atDataEnd_ && std::fseek(file_, long(headerBytes_ + dataBytes_), SEEK_SET) != 0) {
    lose();
    return false;
  }
  const std::size_t written = std::fwrite(data, 1, bytes, file_);
  // A short write still counts the bytes that arrived, so the header sizes match the file.
  dataBytes_ += uint32_t(written);
  atDataEnd_ = written == bytes;
  if (!atDataEnd_)
    lose();
  return atDataEnd_;
}

bool WavRecorder::writePending() {
  const uint32_t bytes = pendingBytes_;
  pendingBytes_ = 0;
  return bytes == 0 || writeData(pending_.get(), bytes);
}

void WavRecorder::append(const void *data, uint32_t bytes) {
  if (!file_ || lost_)
    return;
  // Stored and waiting bytes together stay within the limit, so this subtraction cannot wrap.
  if (bytes > maxDataBytes - dataBytes_ - pendingBytes_)
    return lose();
  // Waiting bytes go out first to keep the order. With 60000 waiting, 10000 more exceed the 5536
  // left: the buffer is written, then takes them. A block over 65536 bytes goes straight to the
  // file.
  if (pending_ && bytes > bufferBytes - pendingBytes_ && !writePending())
    return;
  if (pending_ && bytes <= bufferBytes - pendingBytes_) {
    std::memcpy(pending_.get() + pendingBytes_, data, bytes);
    pendingBytes_ += bytes;
  } else {
    writeData(data, bytes);
  }
}

void WavRecorder::complete() {
  if (!file_)
    return;
  if (!lost_)
    writePending();
  pendingBytes_ = 0;
  unsigned char header[12 + 8 + 18 + 8] = {};
  uint32_t formatBytes = headerBytes_ - 28;
  // Chunks are padded to even length; the pad counts in the RIFF size but not in the data size.
  // Five PCM bytes give 36 + 5 + 1 = 42 and 5. The next append overwrites the pad.
  uint32_t pad = dataBytes_ & 1;
  std::memcpy(header, "RIFF", 4);
  put32(header + 4, headerBytes_ - 8 + dataBytes_ + pad);
  std::memcpy(header + 8, "WAVE", 4);
  std::memcpy(header + 12, "fmt ", 4);
  put32(header + 16, formatBytes);
  put16(header + 20, format_.formatTag);
  put16(header + 22, format_.channels);
  put32(header + 24, format_.samplesPerSec);
  put32(header + 28, format_.avgBytesPerSec);
  put16(header + 32, format_.blockAlign);
  put16(header + 34, format_.bitsPerSample);
  if (formatBytes == 18)
    put16(header + 36, format_.extraSize);
  unsigned char *data = header + 20 + formatBytes;
  std::memcpy(data, "data", 4);
  put32(data + 4, dataBytes_);
  // Writing the header moves the file position, so the next writeData() must seek.
  atDataEnd_ = false;
  bool written = std::fseek(file_, 0, SEEK_SET) == 0 && std::fwrite(header, 1, headerBytes_, file_) == headerBytes_;
  if (written && pad)
    written = std::fseek(file_, long(headerBytes_ + dataBytes_), SEEK_SET) == 0 && std::fputc(0, file_) != EOF;
  if (!written)
    lose();
}

} // namespace hx
