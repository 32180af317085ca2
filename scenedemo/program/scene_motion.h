#pragma once
#include "scenedemo/program/scene_graphics.h"
#include "scenedemo/program/scene_objects.h"
#include "scenedemo/program/scene_sounds.h"

// The objects' setup and per-frame animation, and the camera on the keyboard.
namespace hxdemo {

// Background, the landscape's texture (the "TEXTURE" resource), and the
// eight objects with their sounds, colours, spins and parked fliers.
void buildObjects(SceneApp &app, SceneObjects &objects, SceneSounds &sounds, SceneWindow &window);
// The colour steps were made for a frame loop of this many passes a
// second; each pass takes its share of them, so the cubes and saucers pulse
// alike at any frame rate.
constexpr float colourPassRate = 30;

// Colours pulse by the step's share of colour passes, fliers leave the
// square and are launched again.
void moveObjects(SceneApp &app, SceneObjects &objects, SceneSounds &sounds, float step);

// Each sets the camera's whole velocity (moving, climbing) or its whole
// rotation (turning, pitching).
void resetCamera(scene::Frame &camera);
void moveCamera(scene::Frame &camera, float speed);
// height: the camera's last height the listener saw.
void climbCamera(scene::Frame &camera, int height, float speed);
void turnCamera(scene::Frame &camera, float rate);
void pitchCamera(scene::Frame &camera, float rate);

} // namespace hxdemo
