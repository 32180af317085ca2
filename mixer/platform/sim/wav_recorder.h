#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "mixer/platform/wave_format.h"

namespace hx {

// Appends sample data to a RIFF/WAVE file. The chunk sizes are written by
// complete(), so the file is a valid WAV file after every complete() and
// more data may follow. A write that fails (a full disk, a file size
// limit) ends the recording: a debug text says so, nothing more is
// appended, and the header still describes what the file holds.
class WavRecorder {
public:
  WavRecorder() = default;
  WavRecorder(const WavRecorder &) = delete;
  WavRecorder &operator=(const WavRecorder &) = delete;
  ~WavRecorder();

  // Creates (or truncates) path. False when it cannot be written.
  bool start(const std::string &path, const WaveFormat &format);
  bool started() const { return file_ != nullptr; }
  const WaveFormat &format() const { return format_; }

  void append(const void *data, uint32_t bytes);
  void complete();
  // True once some of what was appended could not be written.
  bool lost() const { return lost_; }

private:
  // Appends go through a buffer of our own to a stream without one, so a
  // write that fails says at once how much of it reached the file, and the
  // header can tell no more than that.
  static constexpr uint32_t bufferBytes = 65536;
  bool writeData(const void *data, uint32_t bytes);
  bool writePending();
  void lose();

  std::FILE *file_ = nullptr;
  std::string path_;
  bool lost_ = false;
  std::unique_ptr<uint8_t[]> pending_;
  uint32_t pendingBytes_ = 0;
  WaveFormat format_{};
  uint32_t headerBytes_ = 0;
  uint32_t dataBytes_ = 0;
  bool atDataEnd_ = false;
};

} // namespace hx
