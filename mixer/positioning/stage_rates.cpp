/*
 * Checks sample rates against a fixed table and keeps the last refused one in a single atomic,
 * where 0 means none, so that the error text can be built later on any thread.
 */
#include "mixer/positioning/stage_rates.h"

#include <algorithm>
#include <atomic>
#include <iterator>

namespace hx {

namespace {
// Sessions are made on any thread.
std::atomic<int> refusedRate{0};
} // namespace

bool stagesServeRate(int sampleRate) {
  return std::find(std::begin(kStageRates), std::end(kStageRates), sampleRate) != std::end(kStageRates);
}

void noteRefusedRate(int sampleRate) { refusedRate.store(sampleRate, std::memory_order_relaxed); }

void clearRefusedRate() { noteRefusedRate(0); }

std::string refusedRateReason() {
  const int rate = refusedRate.load(std::memory_order_relaxed);
  if (rate == 0)
    return std::string();
  std::string served;
  const int count = int(std::size(kStageRates));
  for (int i = 0; i < count; ++i) {
    served += std::to_string(kStageRates[i]);
    // Of four rates, the first two are followed by a comma, the third by "and", the last by
    // nothing.
    served += i == count - 1 ? "" : i == count - 2 ? " and " : ", ";
  }
  return " The output stages cannot mix at " + std::to_string(rate) + " Hz, only at " + served + " Hz.";
}

} // namespace hx
