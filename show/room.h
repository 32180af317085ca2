#pragma once
#include "hxwavemix.h"

namespace show {

constexpr int sourceCount = 8;

// The views show ±viewExtent/2 metres around the listener.
constexpr float viewExtent = 10.0f;

// Small, medium and large room, metres.
constexpr float roomSizes[3] = {5.0f, 7.0f, 10.0f};

// The room size of the whole program, shared by the frame and the views.
extern float roomSize;

// Where source i starts: a row from -5 m to +5 m, 5.1 m in front.
Vector3 initialSourcePosition(int source);

} // namespace show
