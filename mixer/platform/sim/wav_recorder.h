#pragma once
#include <cstdint>
#include <cstdio>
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
  void lose();

  std::FILE *file_ = nullptr;
  std::string path_;
  bool lost_ = false;
  WaveFormat format_{};
  uint32_t headerBytes_ = 0;
  uint32_t dataBytes_ = 0;
  bool atDataEnd_ = false;
};

} // namespace hx
