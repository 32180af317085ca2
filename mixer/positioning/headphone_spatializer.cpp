#include "mixer/positioning/headphone_spatializer.h"

#include <algorithm>
#include <cstring>

#include "mixer/base/numeric.h"
#include "mixer/dsp/sample_ops.h"
#include "mixer/positioning/gain_tables.h"
#include "mixer/positioning/position_indices.h"

namespace hx {

namespace {

// The room model: a standard room of 5 m, gain inversely proportional to the
// room size, rising towards sources nearer than the minimum distance and
// falling beyond it.
constexpr float kRoomScale = 1.0f;
constexpr float kDiffuseScale = 1.0f;
constexpr float kRoomExponent = -1.0f;
constexpr float kStandardRoomSize = 5.0f;
constexpr float kNearRollup = 1.0f;
constexpr float kFarRolloff = -0.7f;

constexpr int kMono = 1;
constexpr int kStereo = 2;

// Pairs whose buses carry the interaural delays.
constexpr bool kDelayedPair[kHeadphoneBusPairs] = {true, true, false, false, true, true, false};

int maxDelayFor(int sampleRate) { return roundToInt(double(sampleRate) * kMaxInterauralDelay); }

} // namespace

float headphoneDirectGain() {
  static const float gain = dbToGain(-4.0f);
  return gain;
}

float centerPanGain() {
  static const float gain = dbToGain(-2.0f);
  return gain;
}

HeadphoneSpatializer::HeadphoneSpatializer(const BusPlan &plan, int sampleRate)
    : rampLength_(sampleRate / 30), sampleRate_(sampleRate), plan_(plan) {
  for (int b = 0; b < kHeadphoneBuses; ++b) {
    buses_[b] = plan[b].buffer;
    lines_[b] = {(b % 2 ? ramps_[b / 2].right : ramps_[b / 2].left).state(), &plan[b]};
  }
  allocateHistory();
  computeGains();
}

void HeadphoneSpatializer::allocateHistory() {
  int length = maxDelayFor(sampleRate_);
  if (history_.data() && history_.size() == length)
    return;
  // Without memory the old history (or none, and with it no delays) stays.
  history_.allocate(length);
  for (DelayGlide &glide : glides_)
    glide.setHistory(history_.data(), history_.size());
  regroup_ = true;
}

void HeadphoneSpatializer::clearHistory() {
  if (history_.data())
    zeroInt16(history_.data(), history_.size());
}

void HeadphoneSpatializer::computeGains() {
  // A range below 0 counts as 0: the factor stays in 0..1 and with it every
  // index and delay derived from it.
  nearFactor_ = range_ < kHeadRadius ? std::max(range_, 0.0f) / kHeadRadius : 1.0f;
  directGain_ = volume_ * nearFactor_;
  // A minimum distance of 0 would divide by zero: such a source is not
  // attenuated by distance.
  if (rolloff_ != 0.0f && minDistance_ > 0.0f && range_ > minDistance_) {
    float attenuation =
        rolloff_ == 1.0f ? minDistance_ / range_ : 1.0f / ((range_ / minDistance_ - 1.0f) * rolloff_ + 1.0f);
    directGain_ = attenuation * volume_ * nearFactor_;
  }
  centerGain_ = (1.0f - nearFactor_) * volume_;
  roomGain_ = 0;
  if ((flags_ & HXMixEnable_Range) && roomSize_ != 0.0f && range_ > kHeadRadius && roomFactor_ != 0.0f &&
      minDistance_ > 0.0f) {
    float d = gainToDb(range_ / minDistance_);
    float exponent = d < 0 ? kNearRollup : kFarRolloff;
    roomGain_ = dbToGain(d * exponent) * volume_ * roomFactor_;
  }
}

void HeadphoneSpatializer::setFlags(int flags) {
  flags_ = flags;
  computeGains();
  dirty_ = true;
}

void HeadphoneSpatializer::setVolume(float volume) {
  volume_ = volume;
  computeGains();
  dirty_ = true;
}

void HeadphoneSpatializer::setPairGains(float left, float right) {
  pairLeft_ = left;
  pairRight_ = right;
  pairMode_ = true;
  dirty_ = true;
}

void HeadphoneSpatializer::setAzimuth(float degrees) {
  int n = wrapDegrees(degrees);
  if (pairMode_) {
    pairMode_ = false;
    dirty_ = true;
  }
  if (n == azimuth_)
    return;
  azimuth_ = n;
  lateral_ = lateralAngle(n);

  // The far ear hears the source later and up to 3.5 dB quieter.
  int side = lateral_ < 0 ? -lateral_ : lateral_;
  int delay = roundToInt(float(sampleRate_) * float(side) * kMaxInterauralDelay * 0.011111111f);
  float level = dbToGain(float(side) * -0.03888889f);
  itdLeft_ = lateral_ > 0 ? delay : 0;
  itdRight_ = lateral_ < 0 ? delay : 0;
  ildLeft_ = lateral_ > 0 ? level : 1.0f;
  ildRight_ = lateral_ < 0 ? level : 1.0f;

  // Behind the ear axis the source fades over to the rear bus, which the
  // stage filters; within 15 degrees of straight behind it is rear only.
  if (n >= 165 && n <= 195) {
    front_ = 0;
    rear_ = 1.0f;
  } else if ((n >= 91 && n <= 164) || (n >= 196 && n <= 269)) {
    int m = (n <= 180 ? n : 360 - n) - 90;
    int e = mulDivRound(m, 90, 75);
    front_ = sinDeg(90 - e);
    rear_ = sinDeg(e);
  } else {
    front_ = 1.0f;
    rear_ = 0;
  }
  dirty_ = true;
}

void HeadphoneSpatializer::setRolloff(float minDistance, float rolloff) {
  minDistance_ = minDistance;
  rolloff_ = rolloff;
  computeGains();
  dirty_ = true;
}

void HeadphoneSpatializer::setRange(float metres) {
  range_ = metres;
  computeGains();
  dirty_ = true;
}

void HeadphoneSpatializer::setElevation(float degrees) {
  elevationIndex_ = headphoneElevationIndex(degrees);
  dirty_ = true;
}

void HeadphoneSpatializer::setRampLength(int samples) { rampLength_ = samples; }

void HeadphoneSpatializer::markDirty() { dirty_ = true; }

void HeadphoneSpatializer::reset() {
  resetPending_ = true;
  dirty_ = true;
}

void HeadphoneSpatializer::setRoomSize(float metres) {
  roomSize_ = metres;
  // A room of no size has no reflections (and would divide by zero).
  roomFactor_ = metres > 0.0f ? power(metres / kStandardRoomSize, kRoomExponent) * kRoomScale : 0.0f;
  allocateHistory();
  computeGains();
  dirty_ = true;
}

void HeadphoneSpatializer::update(int mode) {
  int steps = rampLength_;
  if (mode != mode_ || resetPending_) {
    steps = 0;
    clearHistory();
  }
  const float positionless = directGain_ * headphoneDirectGain();

  auto silenceFrom = [&](int firstPair) {
    for (int k = firstPair; k < kHeadphoneBusPairs; ++k)
      ramps_[k].setBoth(0, steps);
  };

  if (mode == kStereo) {
    ramps_[kHeadphoneDirect].setBoth(positionless, steps);
    silenceFrom(1);
  } else {
    int delayLeft = roundToInt(float(itdLeft_) * nearFactor_);
    int delayRight = roundToInt(float(itdRight_) * nearFactor_);
    for (int k = 0; k < kHeadphoneBusPairs; ++k) {
      if (!kDelayedPair[k])
        continue;
      glides_[2 * k].setTarget(delayLeft, steps);
      glides_[2 * k + 1].setTarget(delayRight, steps);
    }

    if (pairMode_) {
      const float gains[2] = {pairLeft_, pairRight_};
      ramps_[kHeadphoneDirect].setFromPair(gains, positionless, steps);
      silenceFrom(1);
    } else if (!(flags_ & HXMixEnable_Positioning)) {
      ramps_[kHeadphoneDirect].setFromPair(headphonePlainPan()[azimuth_ / 3].data(), positionless, steps);
      silenceFrom(1);
    } else {
      // The part of a source inside the head is not positioned: it sits in
      // the middle, moving out towards the side as the source leaves the head.
      float centreLeft = 0, centreRight = 0;
      if (centerGain_ != 0.0f) {
        int p = roundToInt(float(lateral_) * nearFactor_);
        const std::array<float, 2> &row = headphonePlainPan()[(180 - p) / 3];
        centreLeft = row[0] * centerPanGain() * centerGain_;
        centreRight = row[1] * centerPanGain() * centerGain_;
      }
      const ElevationRow &e = elevationTable()[(flags_ & HXMixEnable_Elevation) ? elevationIndex_ : kElevationLevel];
      float d0 = e[0] * directGain_;
      GainRampPair &direct = ramps_[kHeadphoneDirect];
      if (centerGain_ != 0.0f) {
        direct.left.set(ildLeft_ * d0 + centreLeft, steps);
        direct.right.set(ildRight_ * d0 + centreRight, steps);
        ramps_[kHeadphoneRear].setBoth(0, steps);
      } else {
        direct.left.set(ildLeft_ * front_ * d0, steps);
        direct.right.set(ildRight_ * front_ * d0, steps);
        ramps_[kHeadphoneRear].left.set(ildLeft_ * rear_ * d0, steps);
        ramps_[kHeadphoneRear].right.set(ildRight_ * rear_ * d0, steps);
      }
      const float ild[2] = {ildLeft_, ildRight_};
      ramps_[kHeadphoneUpper].setFromPair(ild, e[1] * directGain_, steps);
      ramps_[kHeadphoneLower].setFromPair(ild, e[2] * directGain_, steps);
      ramps_[kHeadphoneRoomFront].setFromPair(ild, front_ * roomGain_, steps);
      ramps_[kHeadphoneRoomRear].setFromPair(ild, rear_ * roomGain_, steps);
      ramps_[kHeadphoneDiffuse].setFromPair(ild, kDiffuseScale * roomGain_, steps);
    }
  }
  mode_ = mode;
  resetPending_ = false;
  dirty_ = false;
  regroup_ = true;
}

void HeadphoneSpatializer::keepHistory(const SampleSpan *src, int count) {
  int length = history_.size();
  if (!history_.data() || length == 0)
    return;
  int16_t *history = history_.data();
  if (count >= length && src->kind == SampleKind::Signed16) {
    std::memcpy(history, static_cast<const int16_t *>(src->data) + (count - length), size_t(length) * sizeof *history);
  } else if (count >= length) {
    spanToInt16(advanceSpan(*src, count - length), history, length);
  } else {
    copyInt16(history, history + count, length - count);
    spanToInt16(*src, history + length - count, count);
  }
}

// Buses whose delays take the same course read the same samples: they share
// passes over the source and the history. The glides of a course move
// together, and only update and a new history change a course, so the
// grouping holds until then; a ramp that has since settled at 0 is skipped by
// the kernel.
void HeadphoneSpatializer::groupCourses() {
  courseCount_ = 0;
  for (int b = 0; b < kHeadphoneBuses; ++b) {
    const MixRamp &ramp = *lines_[b].ramp;
    // A silent bus with a standing delay has nothing to mix and nothing to
    // move.
    if (ramp.stepsLeft == 0 && ramp.current == 0.0f && glides_[b].current() == glides_[b].target())
      continue;
    int c = 0;
    while (c < courseCount_ && !glides_[b].sameCourse(*courses_[c].glides[0]))
      ++c;
    if (c == courseCount_)
      courses_[courseCount_++].n = 0;
    Course &course = courses_[c];
    course.glides[course.n] = &glides_[b];
    course.lines[course.n++] = lines_[b];
  }
  regroup_ = false;
}

void HeadphoneSpatializer::renderMono(const SampleSpan *src, int count) {
  if (count <= 0)
    return;
  if (dirty_ || mode_ != kMono)
    update(kMono);
  if (regroup_)
    groupCourses();
  for (int c = 0; c < courseCount_; ++c)
    DelayGlide::renderMany(courses_[c].glides, courses_[c].lines, courses_[c].n, plan_.kernel(), src, count,
                           blockPosition_);
  keepHistory(src, count);
  blockPosition_ += count;
}

void HeadphoneSpatializer::renderPair(const SampleSpan *first, const SampleSpan *, int count) {
  renderMono(first, count);
}

void HeadphoneSpatializer::renderStereo(const SampleSpan *left, const SampleSpan *right, int count) {
  if (count <= 0)
    return;
  if (dirty_ || mode_ != kStereo)
    update(kStereo);
  ramps_[kHeadphoneDirect].mixStereo(left, right, &buses_[0], count, blockPosition_);
  blockPosition_ += count;
}

void HeadphoneSpatializer::endBlock() {
  if (blockPosition_ == 0) {
    resetPending_ = true;
    clearHistory();
  } else {
    blockPosition_ = 0;
  }
}

} // namespace hx
