/*
 * Supplies the defaults a node inherits: handing over the gain does nothing, and each configure
 * overload refuses until a subclass overrides it.
 */
#include "mixer/dsp/filter_node.h"

namespace hx {

FilterNode::~FilterNode() = default;

void FilterNode::absorbGain(SampleBuffer *) {}
void FilterNode::releaseGain(SampleBuffer *) {}
int FilterNode::configure(const BiquadSpec *) { return kConfigureFailed; }
int FilterNode::configure(const ResonatorSpec *) { return kConfigureFailed; }
int FilterNode::configure(int) { return kConfigureFailed; }

} // namespace hx
