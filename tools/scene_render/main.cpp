// Renders the demonstration's scene at given moments into PNG files:
// scene_render ASSETS OUT [--size WxH] [--fill solid|wireframe|points] SECONDS...
// The scene runs at 30 frames a second from the start, as the program
// would on a machine of that speed.
#include "demo_scene.h"
#include "tools/picture/png_file.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// Exits with 2 for a bad command line and with 1 when the scene can't be loaded or a picture can't
// be written. Pictures already written before a failure stay on disk.
int main(int argc, char **argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: scene_render ASSETS OUT [--size WxH] [--fill solid|wireframe|points] SECONDS...\n");
    return 2;
  }
  const std::string assets = argv[1], out = argv[2];
  int width = 640, height = 480;
  uint32_t fill = scene::fillSolid;
  std::string fillName = "solid";
  std::vector<double> moments;
  for (int i = 3; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--size") && i + 1 < argc) {
      // The index moves on to the value before it is parsed, so the message below names the value
      // and not the option. The limits keep width times height at 16,777,216 or less, well inside
      // an int.
      if (std::sscanf(argv[++i], "%dx%d", &width, &height) != 2 || width < 16 || height < 16 || width > 4096 ||
          height > 4096) {
        std::fprintf(stderr, "scene_render: bad size %s\n", argv[i]);
        return 2;
      }
    } else if (!std::strcmp(argv[i], "--fill") && i + 1 < argc) {
      fillName = argv[++i];
      // A name other than points or wireframe selects solid.
      fill = fillName == "points"      ? scene::fillPoints
             : fillName == "wireframe" ? scene::fillWireframe
                                       : scene::fillSolid;
    } else {
      moments.push_back(std::atof(argv[i]));
    }
  }
  scenerender::DemoScene demo;
  if (!scenerender::loadDemoScene(assets, demo))
    return 1;
  scenerender::DemoView view(demo, width, height);
  // Only the fill bits are replaced; the other quality bits stay as the view set them.
  view.device.setQuality((view.device.getQuality() & ~scene::fillMask) | fill);
  const double step = 1.0 / 30;
  double now = 0;
  // All moments share one scene and one clock that only runs forward, so they must be given in
  // ascending order. An earlier one shows the scene as it already stands.
  for (double moment : moments) {
    // The half step stops at the frame nearest the moment and absorbs rounding in the running sum.
    // For 1.0 s, now is about 0.967 after 29 steps, and 0.983 is still below 1, so a 30th step
    // follows and the loop ends.
    while (now + step / 2 < moment) {
      scenerender::moveObjects(demo, float(step));
      demo.root.move(float(step));
      now += step;
    }
    view.viewport.clear();
    view.viewport.render(demo.root);
    view.device.update();
    picture::Picture shot(width, height, {0, 0, 0});
    const scene::PaletteEntries &palette = view.device.palette().entries();
    for (int i = 0; i < width * height; ++i) {
      // The device holds palette indices, not colours, so each pixel is looked up in the palette
      // as it stands after this render.
      const scene::PaletteEntry &e = palette[view.device.pixels()[i]];
      shot.pixels[std::size_t(i)] = {e.red, e.green, e.blue};
    }
    char name[64];
    // The seconds are padded to four characters, so 2.5 gives "02.5" and names sort by time up to
    // 99.9. Moments that round to the same tenth share a name, and the later picture replaces the
    // earlier.
    std::snprintf(name, sizeof name, "/hxdemo-%s-%04.1fs.png", fillName.c_str(), moment);
    if (!picture::writePng(out + name, shot)) {
      std::fprintf(stderr, "scene_render: cannot write %s%s\n", out.c_str(), name);
      return 1;
    }
    std::string flying;
    for (const scenerender::ObjectState &o : demo.objects)
      if (o.speed != 0 && o.active) {
        char at[96];
        std::snprintf(at, sizeof at, "%s %s at x %.0f", flying.empty() ? "" : ",", o.frame->name().c_str(),
                      double(o.frame->getPosition(demo.root).x));
        flying += at;
      }
    std::printf("%s%s: hxdemo's scene at %.1f s (%dx%d, %s): the four cubes turning;%s\n", out.c_str(), name, moment,
                width, height, fillName.c_str(), flying.empty() ? " nothing flying" : flying.c_str());
  }
  return 0;
}
