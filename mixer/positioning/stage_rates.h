#pragma once
#include <string>

// The rates the output stages mix at, and the last one they were asked for
// and could not serve, for the error text of the refusal.
namespace hx {

constexpr int kStageRates[] = {11025, 22050, 44100, 48000};

bool stagesServeRate(int sampleRate);

// A stage refused sampleRate; a stage made at a served rate clears it.
void noteRefusedRate(int sampleRate);
void clearRefusedRate();
// " The output stages cannot mix at 12000 Hz, only at 11025, 22050, 44100
// and 48000 Hz." for the last refused rate; empty when none is noted.
std::string refusedRateReason();

} // namespace hx
