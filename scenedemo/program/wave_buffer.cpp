/*
 * Turns a named wave into a sound buffer without copying the image itself. On Windows a resource
 * is tried first and then a mapped file; elsewhere only the file. Either way bufferOf parses the
 * image in place and hands pointers into it to createBuffer, so the image must stay readable until
 * that call returns.
 */
#include "scenedemo/program/wave_image.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace hxdemo {

namespace {

std::unique_ptr<SoundBuffer3D> bufferOf(Sound3D &sound, const uint8_t *image, std::size_t size) {
  WaveImage wave;
  if (!parseWaveImage(image, size, &wave.format, &wave.formatSize, &wave.data, &wave.dataSize))
    return nullptr;
  return sound.createBuffer(wave);
}

} // namespace

#ifdef _WIN32

std::unique_ptr<SoundBuffer3D> loadWaveBuffer(Sound3D &sound, const char *name) {
  HMODULE module = GetModuleHandleA(nullptr);
  if (HRSRC found = FindResourceA(module, name, "WAVE")) {
    HGLOBAL loaded = LoadResource(module, found);
    const void *image = loaded ? LockResource(loaded) : nullptr;
    // A resource that is found but cannot be loaded gives null; the file is not tried then.
    // Resource memory needs no unlocking.
    return image ? bufferOf(sound, static_cast<const uint8_t *>(image), SizeofResource(module, found)) : nullptr;
  }
  HANDLE file = CreateFileA(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return nullptr;
  DWORD size = GetFileSize(file, nullptr);
  // An empty file cannot be mapped, so size 0 is treated as a failure.
  HANDLE mapping = size == INVALID_FILE_SIZE || size == 0
                       ? nullptr
                       : CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
  const void *view = mapping ? MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0) : nullptr;
  // The view keeps the mapping alive, so both handles can be closed before it is read.
  if (mapping)
    CloseHandle(mapping);
  CloseHandle(file);
  if (!view)
    return nullptr;
  std::unique_ptr<SoundBuffer3D> buffer = bufferOf(sound, static_cast<const uint8_t *>(view), size);
  UnmapViewOfFile(view);
  return buffer;
}

#else

std::unique_ptr<SoundBuffer3D> loadWaveBuffer(Sound3D &sound, const char *name) {
  int file = open(name, O_RDONLY);
  if (file < 0)
    return nullptr;
  struct stat info {};
  // mmap refuses a length of 0 and reports failure as MAP_FAILED, not null.
  void *view = fstat(file, &info) == 0 && info.st_size > 0
                   ? mmap(nullptr, std::size_t(info.st_size), PROT_READ, MAP_PRIVATE, file, 0)
                   : MAP_FAILED;
  // The mapping outlasts its descriptor.
  close(file);
  if (view == MAP_FAILED)
    return nullptr;
  std::unique_ptr<SoundBuffer3D> buffer =
      bufferOf(sound, static_cast<const uint8_t *>(view), std::size_t(info.st_size));
  munmap(view, std::size_t(info.st_size));
  return buffer;
}

#endif

} // namespace hxdemo
