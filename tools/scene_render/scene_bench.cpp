// Frames per second of the whole demonstration scene in each fill mode,
// and the span loops against their references.
#include "demo_scene.h"
#include "scenedemo/render/span_kernels.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

void wholeFrames(benchmark::State &state) {
  // The order matches the fill argument registered below: 0 points, 1 wireframe, 2 solid.
  const uint32_t fills[] = {scene::fillPoints, scene::fillWireframe, scene::fillSolid};
  scenerender::DemoScene demo;
  if (!scenerender::loadDemoScene(HX_SCENE_ASSETS, demo)) {
    state.SkipWithError("no scene assets");
    return;
  }
  scenerender::DemoView view(demo, int(state.range(1)), int(state.range(2)));
  view.device.setQuality((view.device.getQuality() & ~scene::fillMask) | fills[state.range(0)]);
  // Into the scene a little, so that the fliers are out.
  for (int i = 0; i < 150; ++i) {
    scenerender::moveObjects(demo, 1.0f / 30);
    demo.root.move(1.0f / 30);
  }
  for (auto _ : state) {
    // A tenth of a normal frame's step keeps the scene in motion while its content changes slowly:
    // 300 iterations advance it by one second.
    scenerender::moveObjects(demo, 1.0f / 300);
    demo.root.move(1.0f / 300);
    view.viewport.clear();
    view.viewport.render(demo.root);
    view.device.update();
    benchmark::DoNotOptimize(view.device.pixels()[0]);
  }
  // The rate flag divides the iteration count by the elapsed time, which gives frames per second
  // because each iteration draws one frame.
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
// Each product is expanded by itself, so there are three fills at 480x360 and three at 640x480,
// six runs, and the two sizes are not crossed.
BENCHMARK(wholeFrames)
    ->ArgNames({"fill", "width", "height"})
    ->ArgsProduct({{0, 1, 2}, {480}, {360}})
    ->ArgsProduct({{0, 1, 2}, {640}, {480}})
    ->Unit(benchmark::kMicrosecond);

// A 640-pixel row in front of a cleared depth buffer.
template <bool textured, bool reference> void spans(benchmark::State &state) {
  // The two flags choose one of four loops at compile time. All of them get the same span and the
  // same buffer contents, so a loop and its reference can be compared directly.
  std::vector<uint8_t> pixels(640), texels(256 * 256), shades(16 * 256), ramp(8);
  // Repeatable scattered texels: the product is formed before the shift, and the cast keeps its
  // bits 24 to 31. For i = 1 that is 158.
  for (std::size_t i = 0; i < texels.size(); ++i)
    texels[i] = uint8_t(i * 2654435761u >> 24);
  for (std::size_t i = 0; i < shades.size(); ++i)
    shades[i] = uint8_t(i);
  std::vector<float> depth(640);
  scene::TexelShades texture{texels.data(), 8, 255, 255, shades.data(), 15};
  scene::Span span{640, 0.001f, 1e-7f, 3.5f, 0.01f, 0.05f, 0.0003f, 0.2f, 0.0001f};
  for (auto _ : state) {
    // Each pass must start from the same depths, or it would be measured against what the previous
    // pass left. The fill is timed too, equally for all four loops.
    std::fill(depth.begin(), depth.end(), 0.0f);
    if (textured)
      (reference ? scene::textureSpanReference : scene::textureSpan)(span, texture, pixels.data(), depth.data());
    else
      (reference ? scene::colourSpanReference : scene::colourSpan)(span, ramp.data(), 7, pixels.data(), depth.data());
    benchmark::DoNotOptimize(pixels.data());
  }
  // One item is one pixel, so the reported rate is pixels per second.
  state.SetItemsProcessed(state.iterations() * 640);
}
BENCHMARK(spans<false, false>)->Name("colourSpan");
BENCHMARK(spans<false, true>)->Name("colourSpanReference");
BENCHMARK(spans<true, false>)->Name("textureSpan");
BENCHMARK(spans<true, true>)->Name("textureSpanReference");

} // namespace

BENCHMARK_MAIN();
