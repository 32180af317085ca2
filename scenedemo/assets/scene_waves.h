#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The eight looping sounds of the scene's objects, synthesised: every
// partial and every modulation completes whole cycles in the loop, so the
// loops join without a click.
namespace scene {

struct SceneWave {
  std::string name;             // the file name the program reads
  std::vector<int16_t> samples; // mono
};

constexpr int sceneWaveRate = 22050;

std::vector<SceneWave> sceneWaves();
// A RIFF/WAVE file of 16-bit mono PCM.
std::vector<uint8_t> waveFile(const std::vector<int16_t> &samples, int rate);

} // namespace scene
