// rate_rows RATE: the rows of the stages' filter tables for RATE, fitted
// from the 44100 Hz rows, as C++ to paste into the tables, each filter with
// the largest difference of its response from the measured one. Delays of
// the room taps scale with the rate. Where the speakers' cross-talk filter
// has a measured row for RATE, its difference from the 44100 Hz row.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "mixer/positioning/headphone_filter_tables.h"
#include "mixer/positioning/speaker_filter_tables.h"
#include "tools/rate_rows/rate_fit.h"

namespace {

using namespace hx;

constexpr int kFrom = 44100;

double worstDifference(const PoleZeroSpec &from, const PoleZeroSpec &to) {
  double worst = 0.0;
  for (double f = 20.0; f <= 20000.0; f *= 1.01)
    worst = std::max(worst, std::fabs(poleZeroLevel(to, f) - poleZeroLevel(from, f)));
  return worst;
}

void printFitted(const std::string &name, const PoleZeroSpec &from, int rate) {
  FittedPoleZero fitted;
  if (!fitPoleZero(from, rate, &fitted)) {
    std::fprintf(stderr, "%s cannot be fitted\n", name.c_str());
    std::exit(1);
  }
  std::printf("// %s: gain %.9g, within %.3f dB\n", name.c_str(), fitted.gain, worstDifference(from, fitted.spec()));
  std::printf("constexpr PoleZeroSection k%d[] = {\n", rate);
  for (int s = 0; s < fitted.count; ++s) {
    const PoleZeroSection &c = fitted.sections[s];
    std::printf("    {%.9gf, %.9gf, %.9gf, %.9gf},\n", c.poleFrequency, c.poleRadius, c.zeroFrequency, c.zeroRadius);
  }
  std::printf("};\n");
}

void printTaps(const std::string &name, const DelayTapSet &from, int rate) {
  std::printf("// %s\n", name.c_str());
  for (int t = 0; t < from.count; ++t)
    std::printf("{%ld, %.9gf}, ", std::lround(double(from.taps[t].delay) * rate / kFrom), from.taps[t].gain);
  std::printf("\n");
}

void printVirtualizerDifference(int rate) {
  const VirtualizerRow *from = findVirtualizerRow(kFrom), *to = findVirtualizerRow(rate);
  if (!to)
    return;
  for (int c = 0; c < 2; ++c) {
    double worst = 0.0;
    for (double f = 20.0; f <= 5000.0; f *= 1.01)
      worst = std::max(worst, std::fabs(resonatorLevel(to->side[c], f) - resonatorLevel(from->side[c], f)));
    std::printf("// cross-talk filter, side %d: its measured row within %.3f dB of 44100 Hz's up to 5 kHz\n", c, worst);
  }
}

} // namespace

int main(int argc, char **argv) {
  const int rate = argc == 2 ? std::atoi(argv[1]) : 0;
  if (rate <= 0) {
    std::fprintf(stderr, "usage: rate_rows RATE\n");
    return 2;
  }
  printVirtualizerDifference(rate);
  printFitted("speaker upper", kSpeakerUpperFilter[2], rate);
  printFitted("speaker lower", kSpeakerLowerFilter[2], rate);
  const char *side[2] = {"left", "right"};
  for (int c = 0; c < 2; ++c) {
    const int row = 2 * 2 + c;
    printFitted(std::string("headphone rear ") + side[c], kHeadphoneRearFilter[row], rate);
    printFitted(std::string("headphone upper ") + side[c], kHeadphoneUpperFilter[row], rate);
    printFitted(std::string("headphone lower ") + side[c], kHeadphoneLowerFilter[row], rate);
    printTaps(std::string("front reflections ") + side[c], kHeadphoneFrontReflections[row], rate);
    printTaps(std::string("rear reflections ") + side[c], kHeadphoneRearReflections[row], rate);
    printTaps(std::string("diffuse tail ") + side[c], kHeadphoneDiffuseTail[row], rate);
  }
  return 0;
}
