#pragma once
#include <array>
#include <cstddef>
#include <utility>

#include "mixer/dsp/processor_probe.h"

// How the kernel families' tables come about: one table per instruction set,
// each in the file named after its set, picked by set, and the rows of the
// many-bus kernels built from one template.
namespace hx {

// The most destinations one many-bus kernel takes.
constexpr int kMaxManyBuses = 8;

// The table of set from the accessors of the four sets' tables, narrowest
// first (a set this build lacks answers with the widest one it has).
template <typename Table> const Table &tableOf(InstructionSet set, const std::array<const Table &(*)(), 4> &tables) {
  return tables[std::size_t(set)]();
}

// A row of a many-bus kernel: entry b - 1 the form for b destinations, as
// form.template operator()<kAdd, b>() names it.
template <bool kAdd, typename Form> constexpr auto busRow(Form form) {
  return [form]<std::size_t... k>(std::index_sequence<k...>) {
    return std::array{form.template operator()<kAdd, int(k) + 1>()...};
  }
  (std::make_index_sequence<kMaxManyBuses>());
}

} // namespace hx
