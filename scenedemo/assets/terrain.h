#pragma once

namespace scene {

// The landscape's height above its ground level: flat where the objects
// move (within 2500 of the origin), rising to hills and mountains beyond.
float terrainHeight(float x, float z);
// Smooth noise from -1 to 1 over a lattice of the given spacing; with a
// period (in lattice cells) it repeats, so that a picture of it tiles.
float valueNoise(float x, float z, float spacing, unsigned seed, int period = 0);

} // namespace scene
