#include "tools/rate_rows/rate_fit.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace hx {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDbPerNeper = 10.0 / 2.302585092994046; // 10 log10(q) = kDbPerNeper ln(q)
constexpr int kLowPoints = 60;
constexpr double kLowestHz = 20.0, kKneeHz = 1000.0, kHighestHz = 20500.0, kHighStepHz = 100.0;
constexpr int kMostIterations = 200;
constexpr int kWeighingRounds = 12;
constexpr double kSettle = 1e-10;
// A vanished half of a section joins the fit from here: the freedom it adds
// takes up what the others cannot.
constexpr double kFreedHz = 20000.0, kFreedRadius = 0.05;

// One conjugate pair: angle theta at its rate, radius exp(-exp(logRho)) so
// that every fitted radius stays inside the unit circle. Zeros add their
// level, poles take it away.
struct Pair {
  double theta, logRho;
  double sign;
};

struct Fit {
  std::vector<Pair> pairs;
  double gainDb = 0.0;
};

// 10 log10 |1 - 2 r cos(theta) z + r^2 z^2|^2 at z = exp(-jw), with its
// derivatives by theta and by logRho.
struct PairLevel {
  double level, byTheta, byLogRho;
};

PairLevel pairLevel(const Pair &p, double w) {
  const double rho = std::exp(p.logRho), r = std::exp(-rho);
  PairLevel out{0.0, 0.0, 0.0};
  for (double psi : {p.theta - w, p.theta + w}) {
    const double q = 1.0 - 2.0 * r * std::cos(psi) + r * r;
    out.level += kDbPerNeper * std::log(q);
    out.byTheta += kDbPerNeper * 2.0 * r * std::sin(psi) / q;
    // dr/dlogRho = -r rho
    out.byLogRho += kDbPerNeper * (2.0 * r - 2.0 * std::cos(psi)) / q * (-r * rho);
  }
  out.level *= p.sign;
  out.byTheta *= p.sign;
  out.byLogRho *= p.sign;
  return out;
}

// The measured levels at the angles of the grid, each with the weight of its
// error in the fit.
struct Target {
  std::vector<double> w, level, weight;
};

// Weighted residuals (fitted minus target level) and, when jacobian is
// given, their derivatives row by row: two per pair, then the gain.
double residuals(const Fit &fit, const Target &target, std::vector<double> *residual, std::vector<double> *jacobian) {
  const int columns = 2 * int(fit.pairs.size()) + 1;
  double cost = 0.0;
  for (std::size_t i = 0; i < target.w.size(); ++i) {
    const double scale = std::sqrt(target.weight[i]);
    double level = fit.gainDb;
    for (std::size_t k = 0; k < fit.pairs.size(); ++k) {
      const PairLevel p = pairLevel(fit.pairs[k], target.w[i]);
      level += p.level;
      if (jacobian) {
        (*jacobian)[i * columns + 2 * k] = scale * p.byTheta;
        (*jacobian)[i * columns + 2 * k + 1] = scale * p.byLogRho;
      }
    }
    if (jacobian)
      (*jacobian)[i * columns + columns - 1] = scale;
    const double e = scale * (level - target.level[i]);
    if (residual)
      (*residual)[i] = e;
    cost += e * e;
  }
  return cost;
}

// Solves a x = b in place (a is n by n); false when singular.
bool solve(std::vector<double> a, std::vector<double> &b, int n) {
  for (int c = 0; c < n; ++c) {
    int pivot = c;
    for (int r = c + 1; r < n; ++r)
      if (std::fabs(a[r * n + c]) > std::fabs(a[pivot * n + c]))
        pivot = r;
    if (a[pivot * n + c] == 0.0)
      return false;
    if (pivot != c) {
      for (int k = 0; k < n; ++k)
        std::swap(a[c * n + k], a[pivot * n + k]);
      std::swap(b[c], b[pivot]);
    }
    for (int r = c + 1; r < n; ++r) {
      const double f = a[r * n + c] / a[c * n + c];
      for (int k = c; k < n; ++k)
        a[r * n + k] -= f * a[c * n + k];
      b[r] -= f * b[c];
    }
  }
  for (int c = n - 1; c >= 0; --c) {
    for (int k = c + 1; k < n; ++k)
      b[c] -= a[c * n + k] * b[k];
    b[c] /= a[c * n + c];
  }
  return true;
}

Fit stepped(const Fit &fit, const std::vector<double> &delta) {
  Fit next = fit;
  for (std::size_t k = 0; k < next.pairs.size(); ++k) {
    next.pairs[k].theta = std::clamp(next.pairs[k].theta + delta[2 * k], 1e-6, kPi - 1e-6);
    next.pairs[k].logRho += delta[2 * k + 1];
  }
  next.gainDb += delta.back();
  return next;
}

// Levenberg-Marquardt on the log-magnitude residuals.
void refine(Fit &fit, const Target &target) {
  const int n = 2 * int(fit.pairs.size()) + 1, points = int(target.w.size());
  std::vector<double> e(points), jac(std::size_t(points) * n);
  double cost = residuals(fit, target, &e, &jac);
  double lambda = 1e-3;
  for (int iteration = 0; iteration < kMostIterations && lambda < 1e12; ++iteration) {
    std::vector<double> normal(std::size_t(n) * n, 0.0), gradient(n, 0.0);
    for (int i = 0; i < points; ++i)
      for (int a = 0; a < n; ++a) {
        gradient[a] -= jac[i * n + a] * e[i];
        for (int b = 0; b < n; ++b)
          normal[a * n + b] += jac[i * n + a] * jac[i * n + b];
      }
    for (;;) {
      std::vector<double> damped = normal, delta = gradient;
      for (int a = 0; a < n; ++a)
        damped[a * n + a] += lambda * std::max(normal[a * n + a], 1e-12);
      Fit next;
      double nextCost = cost;
      if (solve(damped, delta, n)) {
        next = stepped(fit, delta);
        nextCost = residuals(next, target, nullptr, nullptr);
      }
      if (nextCost < cost) {
        const bool settled = cost - nextCost < kSettle * cost;
        fit = next;
        cost = residuals(fit, target, &e, &jac);
        lambda = std::max(lambda / 3.0, 1e-9);
        if (settled)
          return;
        break;
      }
      lambda *= 4.0;
      if (lambda >= 1e12)
        return;
    }
  }
}

// The measured levels at the frequencies the responses are matched at:
// log-spaced below 1 kHz, every 100 Hz above, where they differ most.
template <typename Level> Target measure(int rate, Level level) {
  Target target;
  auto add = [&](double f) {
    target.w.push_back(2.0 * kPi * f / rate);
    target.level.push_back(level(f));
    target.weight.push_back(1.0);
  };
  for (int i = 0; i < kLowPoints; ++i)
    add(kLowestHz * std::pow(kKneeHz / kLowestHz, double(i) / kLowPoints));
  for (double f = kKneeHz; f <= kHighestHz; f += kHighStepHz)
    add(f);
  return target;
}

// The largest error in dB over the grid.
double worstError(const Fit &fit, const Target &target) {
  Target plain = target;
  std::fill(plain.weight.begin(), plain.weight.end(), 1.0);
  std::vector<double> e(target.w.size());
  residuals(fit, plain, &e, nullptr);
  double worst = 0.0;
  for (double x : e)
    worst = std::max(worst, std::fabs(x));
  return worst;
}

// Least squares first, then rounds that weigh each frequency by its error
// so far (Lawson's way toward the smallest largest error); the fit with the
// smallest largest error wins.
void fitLevels(Fit &fit, Target target) {
  refine(fit, target);
  Fit best = fit;
  double bestWorst = worstError(fit, target);
  std::vector<double> e(target.w.size());
  for (int round = 0; round < kWeighingRounds; ++round) {
    Target plain = target;
    std::fill(plain.weight.begin(), plain.weight.end(), 1.0);
    residuals(fit, plain, &e, nullptr);
    double total = 0.0;
    for (std::size_t i = 0; i < e.size(); ++i)
      total += target.weight[i] *= std::fabs(e[i]) + 1e-9;
    for (double &weight : target.weight)
      weight *= double(e.size()) / total;
    refine(fit, target);
    const double worst = worstError(fit, target);
    if (worst < bestWorst) {
      best = fit;
      bestWorst = worst;
    }
  }
  fit = best;
}

// A pair of the measured filter at the new rate, its frequency and bandwidth
// kept in Hz.
Pair moved(double frequency, double radius, int fromRate, int rate, double sign) {
  const double rho = -std::log(radius) * fromRate / rate;
  return {2.0 * kPi * frequency / rate, std::log(rho), sign};
}

bool fittable(double radius) { return radius > 0.0 && radius < 1.0; }

double levelAt(double gain, const std::vector<Pair> &pairs, double w) {
  double level = 20.0 * std::log10(std::fabs(gain));
  for (const Pair &p : pairs)
    level += pairLevel(p, w).level;
  return level;
}

// The fitted pairs back as frequency and radius.
void unpack(const Pair &p, int rate, float *frequency, float *radius) {
  *frequency = float(p.theta * rate / (2.0 * kPi));
  *radius = float(std::exp(-std::exp(p.logRho)));
}

} // namespace

double poleZeroLevel(const PoleZeroSpec &spec, double frequency) {
  std::vector<Pair> pairs;
  for (int s = 0; s < spec.sectionCount; ++s) {
    const PoleZeroSection &section = spec.sections[s];
    if (section.poleRadius != 0.0f)
      pairs.push_back(moved(section.poleFrequency, section.poleRadius, spec.designRate, spec.designRate, -1.0));
    if (section.zeroRadius != 0.0f)
      pairs.push_back(moved(section.zeroFrequency, section.zeroRadius, spec.designRate, spec.designRate, 1.0));
  }
  return levelAt(spec.gain, pairs, 2.0 * kPi * frequency / spec.designRate);
}

double resonatorLevel(const ResonatorSpec &spec, double frequency) {
  std::vector<Pair> pairs;
  for (int s = 0; s < spec.count; ++s)
    if (spec.poles[s].radius != 0.0f)
      pairs.push_back(moved(spec.poles[s].frequency, spec.poles[s].radius, spec.designRate, spec.designRate, -1.0));
  return levelAt(spec.gain, pairs, 2.0 * kPi * frequency / spec.designRate);
}

bool fitPoleZero(const PoleZeroSpec &from, int rate, FittedPoleZero *out) {
  if (!from.sections || from.sectionCount < 0 || from.sectionCount > kMaxPoleZeroSections || from.designRate <= 0 ||
      rate <= 0)
    return false;
  const Target target = measure(rate, [&](double f) { return poleZeroLevel(from, f); });
  Fit fit;
  fit.gainDb = 20.0 * std::log10(std::fabs(from.gain));
  std::vector<int> slots; // section * 2 + (1 for the zero)
  for (int s = 0; s < from.sectionCount; ++s) {
    const PoleZeroSection &section = from.sections[s];
    if (fittable(section.poleRadius)) {
      fit.pairs.push_back(moved(section.poleFrequency, section.poleRadius, from.designRate, rate, -1.0));
      slots.push_back(2 * s);
    } else {
      fit.pairs.push_back(moved(kFreedHz, kFreedRadius, rate, rate, -1.0));
      slots.push_back(2 * s);
    }
    if (fittable(section.zeroRadius)) {
      fit.pairs.push_back(moved(section.zeroFrequency, section.zeroRadius, from.designRate, rate, 1.0));
      slots.push_back(2 * s + 1);
    } else {
      fit.pairs.push_back(moved(kFreedHz, kFreedRadius, rate, rate, 1.0));
      slots.push_back(2 * s + 1);
    }
  }
  fitLevels(fit, target);
  out->rate = rate;
  out->gain = float(std::copysign(std::pow(10.0, fit.gainDb / 20.0), from.gain));
  out->count = from.sectionCount;
  for (int s = 0; s < from.sectionCount; ++s)
    out->sections[s] = from.sections[s];
  for (std::size_t k = 0; k < slots.size(); ++k) {
    PoleZeroSection &section = out->sections[slots[k] / 2];
    if (slots[k] % 2)
      unpack(fit.pairs[k], rate, &section.zeroFrequency, &section.zeroRadius);
    else
      unpack(fit.pairs[k], rate, &section.poleFrequency, &section.poleRadius);
  }
  return true;
}

} // namespace hx
