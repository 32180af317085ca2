// Draws what the two output stages do to a source at each azimuth, from
// real renders through the public interface: the level of each side for
// speakers and for headphones, and the interaural delay of the headphones.
//
//   stage_pictures DIR     writes DIR/speakers-levels.png,
//                          DIR/headphones-levels.png, DIR/headphones-delay.png
#include "chart.h"
#include "hxwavemix.h"
#include "sweep.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

using namespace stage_pictures;

namespace {

constexpr picture::Rgb leftColour{90, 170, 255}, rightColour{255, 110, 90}, delayColour{120, 220, 120};
const Axis azimuthAxis{-180, 180, 45, "azimuth (deg)"};

bool save(const std::string &path, const picture::Picture &p) {
  if (picture::writePng(path, p)) {
    std::printf("%s\n", path.c_str());
    return true;
  }
  std::fprintf(stderr, "stage_pictures: cannot write %s\n", path.c_str());
  return false;
}

Series levels(const Sweep &sweep, bool leftSide) {
  Series s{leftSide ? "left (db)" : "right (db)", leftSide ? leftColour : rightColour, {}, {}};
  for (const Direction &d : sweep.directions) {
    s.x.push_back(d.azimuth);
    s.y.push_back(leftSide ? d.left : d.right);
  }
  return s;
}

void printTable(const char *name, const Sweep &sweep) {
  std::printf("%s: azimuth, left dB, right dB, left lags right by us\n", name);
  for (const Direction &d : sweep.directions)
    if (d.azimuth % 30 == 0)
      std::printf("  %5d %7.1f %7.1f %7.0f\n", d.azimuth, d.left, d.right, d.lagUs);
}

} // namespace

int main(int argc, char **argv) {
  std::string dir = argc > 1 ? argv[1] : ".";
  std::error_code made;
  std::filesystem::create_directories(dir, made);
  // Defaults only: a configuration file of this machine must not change the renders.
  setenv("HXWAVEMIX_CONFIG", (dir + "/no-configuration.ini").c_str(), 1);
  const float range = 1; // the default minimum distance: no distance gain
  Sweep speakers = sweepAzimuth(HXMixPlacement_Speakers, 5, range, dir + "/speakers-sweep.wav");
  Sweep headphones = sweepAzimuth(HXMixPlacement_Headphones, 5, range, dir + "/headphones-sweep.wav");
  for (const Sweep *sweep : {&speakers, &headphones})
    if (!sweep->error.empty()) {
      std::fprintf(stderr, "stage_pictures: %s\n", sweep->error.c_str());
      return 1;
    }
  printTable("speakers", speakers);
  printTable("headphones", headphones);
  const Axis speakerLevels{-30, 6, 6, ""}, headphoneLevels{-12, 6, 3, ""};
  const Axis delayAxis{-800, 800, 200, ""};
  Series delay{"left ear lags the right (microseconds)", delayColour, {}, {}};
  for (const Direction &d : headphones.directions) {
    delay.x.push_back(d.azimuth);
    delay.y.push_back(d.lagUs);
  }
  bool ok =
      save(dir + "/speakers-levels.png", drawChart("speakers: level of each side for noise at 1 m", azimuthAxis,
                                                   speakerLevels, {levels(speakers, true), levels(speakers, false)})) &&
      save(dir + "/headphones-levels.png",
           drawChart("headphones: level of each ear for noise at 1 m", azimuthAxis, headphoneLevels,
                     {levels(headphones, true), levels(headphones, false)})) &&
      save(dir + "/headphones-delay.png",
           drawChart("headphones: interaural delay for noise at 1 m", azimuthAxis, delayAxis, {delay}));
  return ok ? 0 : 1;
}
