/*
 * Takes a dying spatializer off its stage's list, unless the stage went first and cleared stage_.
 */
#include "mixer/positioning/spatializer.h"

#include "mixer/positioning/output_stage.h"

namespace hx {

Spatializer::~Spatializer() {
  if (stage_)
    stage_->detachSpatializer(this);
}

} // namespace hx
