// Writes the scene's assets into a folder: the scene file in its binary
// form (and its text form, which tests compare), the landscape's texture as
// a run-length encoded bitmap, and the eight looping waves.
#include "scenedemo/assets/landscape_picture.h"
#include "scenedemo/assets/scene_model.h"
#include "scenedemo/assets/scene_waves.h"
#include "scenedemo/files/bitmap_file.h"
#include "scenedemo/files/x_file.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace {

bool writeFile(const std::string &path, const std::vector<uint8_t> &bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
  if (out.flush())
    return true;
  std::fprintf(stderr, "make_scene_assets: cannot write %s\n", path.c_str());
  return false;
}

} // namespace

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_scene_assets FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  scene::Frame holder;
  scene::buildSceneModel(holder);
  bool ok = writeFile(folder + "/landscape.x", scene::writeXFile(holder, scene::XFormat::binary)) &&
            writeFile(folder + "/landscape-text.x", scene::writeXFile(holder, scene::XFormat::text)) &&
            writeFile(folder + "/" + scene::landscapeTextureName,
                      scene::writeBitmap(scene::landscapePicture(), scene::BitmapCompression::rle8));
  for (const scene::SceneWave &wave : scene::sceneWaves())
    ok = ok && writeFile(folder + "/" + wave.name, scene::waveFile(wave.samples, scene::sceneWaveRate));
  return ok ? 0 : 1;
}
