// Renders a test signal through the speaker or headphone stage at a list of
// positions into a WAV file, for listening and for later comparisons.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "mixer/dsp/voice_engine.h"
#include "mixer/positioning/output_stage.h"
#include "test_signal.h"
#include "wav_file.h"

namespace {

// Largest number of frames rendered in one go. The stage is created for it and the 16-bit stack
// buffer in main is sized by it, so both depend on n staying within it.
constexpr int kBlock = 256;

struct Position {
  float azimuth, elevation, range;
};

struct Options {
  int placement = HXMixPlacement_Headphones;
  int rate = 22050;
  int bits = 16;
  std::string signal = "noise";
  float seconds = 1.0f;
  float room = 0;
  int flags = HXMixEnable_Positioning | HXMixEnable_Range | HXMixEnable_Elevation;
  int stageOptions = 3;
  std::string out;
  std::vector<Position> positions;
};

void usage() {
  std::fprintf(stderr, "usage: render_positions [options] OUT.wav AZIMUTH,ELEVATION,RANGE...\n"
                       "  --stage speakers|headphones   output stage (headphones)\n"
                       "  --rate HZ                     11025, 22050 or 44100 (22050)\n"
                       "  --bits 8|16                   sample size (16)\n"
                       "  --signal tone|clicks|noise    test signal (noise)\n"
                       "  --seconds S                   time at each position (1)\n"
                       "  --room METRES                 headphone room size, 0 for none (0)\n"
                       "  --flags N                     positioning bits: 1 3D, 4 range, 8 elevation (13)\n"
                       "  --options N                   speaker options: 1 rear, 2 crossover, 4 swap (3)\n");
}

bool parse(int argc, char **argv, Options *o) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // Taking a value advances i, so the loop does not see that argument again. At the end of the
    // list the result is null and parsing fails.
    auto value = [&]() -> const char * { return i + 1 < argc ? argv[++i] : nullptr; };
    if (arg.rfind("--", 0) == 0) {
      const char *v = value();
      if (!v)
        return false;
      // An unknown stage name matches none of the later tests either, since arg is still --stage,
      // and so ends at the final return false.
      if (arg == "--stage" && std::strcmp(v, "speakers") == 0)
        o->placement = HXMixPlacement_Speakers;
      else if (arg == "--stage" && std::strcmp(v, "headphones") == 0)
        o->placement = HXMixPlacement_Headphones;
      else if (arg == "--rate")
        o->rate = std::atoi(v);
      else if (arg == "--bits")
        o->bits = std::atoi(v);
      else if (arg == "--signal")
        o->signal = v;
      else if (arg == "--seconds")
        o->seconds = float(std::atof(v));
      else if (arg == "--room")
        o->room = float(std::atof(v));
      else if (arg == "--flags")
        o->flags = std::atoi(v);
      else if (arg == "--options")
        o->stageOptions = std::atoi(v);
      else
        return false;
    } else if (o->out.empty()) {
      o->out = arg;
    } else {
      // Fields left out keep these defaults: "90" becomes 90,0,1 and "90,10" becomes 90,10,1. A
      // negative azimuth such as -90 starts with a single dash, so it is not taken for an option.
      Position p{0, 0, 1};
      if (std::sscanf(arg.c_str(), "%f,%f,%f", &p.azimuth, &p.elevation, &p.range) < 1)
        return false;
      o->positions.push_back(p);
    }
  }
  // The rate and the signal name are not checked here; main learns of a bad one from
  // createOutputStage or makeTestSignal.
  return !o->out.empty() && !o->positions.empty() && (o->bits == 8 || o->bits == 16) && o->seconds > 0 &&
         o->seconds <= 600;
}

} // namespace

int main(int argc, char **argv) {
  Options o;
  if (!parse(argc, argv, &o)) {
    usage();
    return 2;
  }
  hx::OutputStage *raw = nullptr;
  if (int result = hx::createOutputStage(o.placement, &raw, hx::floatEngine(), o.rate, kBlock)) {
    std::fprintf(stderr, "render_positions: no stage at %d Hz (error %d)\n", o.rate, result);
    return 1;
  }
  std::unique_ptr<hx::OutputStage> stage(raw);
  stage->setOptions(o.stageOptions);
  if (o.room > 0)
    stage->setRoomSize(o.room);
  // Declared after the stage, so it is destroyed before the stage that created it.
  std::unique_ptr<hx::Spatializer> source(stage->createSpatializer());
  if (!source) {
    std::fprintf(stderr, "render_positions: out of memory\n");
    return 1;
  }
  source->setFlags(o.flags);

  // The fraction is dropped: 0.5 s at 11025 Hz gives 5512 frames. A time shorter than one frame
  // gives none; the signal is then empty and the loop below, which divides by perPosition, does
  // not run.
  const int perPosition = int(o.seconds * float(o.rate));
  std::vector<int16_t> signal;
  if (!hx::tool::makeTestSignal(o.signal, o.rate, perPosition * int(o.positions.size()), &signal)) {
    usage();
    return 2;
  }
  const int bytesPerFrame = 2 * o.bits / 8;
  std::vector<uint8_t> data(signal.size() * bytesPerFrame);
  // done counts frames. The signal is mono, so it indexes samples as well, while data takes
  // bytesPerFrame bytes for each: 4 at 16 bits, 2 at 8.
  for (size_t done = 0; done < signal.size();) {
    const Position &p = o.positions[done / perPosition];
    source->setAzimuth(p.azimuth);
    source->setElevation(p.elevation);
    source->setRange(p.range);
    // Blocks never straddle a change of position.
    size_t untilNext = perPosition - done % perPosition;
    // With 22050 frames per position this gives 86 blocks of 256 and a last one of 34, after which
    // done / perPosition selects the next position.
    int n = int(std::min<size_t>({size_t(kBlock), signal.size() - done, untilNext}));
    hx::SampleSpan span{signal.data() + done, hx::SampleKind::Signed16};
    source->renderMono(&span, n);
    uint8_t *frames = data.data() + done * bytesPerFrame;
    if (o.bits == 16) {
      int16_t block[2 * kBlock];
      stage->render16(block, n);
      std::memcpy(frames, block, size_t(n) * bytesPerFrame); // little-endian, as WAV wants
    } else {
      stage->render8(frames, n);
    }
    done += n;
  }
  if (!hx::tool::writeStereoWav(o.out, o.rate, o.bits, data)) {
    std::fprintf(stderr, "render_positions: cannot write %s\n", o.out.c_str());
    return 1;
  }
  return 0;
}
