/*
 * Sets the 7 m starting room and spaces neighbouring sources 10/7 m apart.
 */
#include "show/room.h"

namespace show {

float roomSize = roomSizes[1];

Vector3 initialSourcePosition(int source) {
  return {source * viewExtent / 7 - viewExtent / 2, viewExtent / 2 + 0.1f, 0.0f};
}

} // namespace show
