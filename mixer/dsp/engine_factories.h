#pragma once
#include "mixer/dsp/filter_node.h"
#include "mixer/dsp/sample_buffer.h"

#include <new>

// What every engine's factory slots share: a new buffer or node of the
// engine's own kind, or null when it cannot be made or configured, with
// nothing half-built left behind.
namespace hx {

template <typename Buffer, typename... Args> SampleBuffer *newBuffer(int capacity, Args... args) {
  auto *buffer = new (std::nothrow) Buffer(capacity, args...);
  if (buffer && buffer->isBad()) {
    delete buffer;
    return nullptr;
  }
  return buffer;
}

template <typename Node, typename Spec> FilterNode *newConfigured(const Spec *spec) {
  Node *node = new (std::nothrow) Node;
  if (!node)
    return nullptr;
  if (!spec || node->configure(spec) != kConfigured) {
    delete node;
    return nullptr;
  }
  node->reset();
  return node;
}

template <typename Node> FilterNode *newHighPass(int sampleRate) {
  if (sampleRate <= 0)
    return nullptr;
  FilterNode *node = new (std::nothrow) Node(sampleRate);
  if (node)
    node->reset();
  return node;
}

} // namespace hx
