/*
 * Moves points between world and listener coordinates, turns the listener's axes and converts
 * points to and from polar form. A world point has to go through toListener before polarForm or
 * positionText can describe it relative to the listener. Each turn copies the axes and applies
 * rotate to two of the three.
 */
#include "show/listener_frame.h"

#include <cmath>
#include <cstdio>

namespace show {

namespace {

constexpr double degree = 3.14159265358979323846 / 180.0;

Vector3 operator+(const Vector3 &a, const Vector3 &b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vector3 operator-(const Vector3 &a, const Vector3 &b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vector3 operator*(float k, const Vector3 &a) { return {k * a.x, k * a.y, k * a.z}; }
float dot(const Vector3 &a, const Vector3 &b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// a' = c·a − s·b, b' = s·a + c·b: the one rotation every turn is made of.
void rotate(Vector3 &a, Vector3 &b, float degrees) {
  float c = float(std::cos(degrees * degree)), s = float(std::sin(degrees * degree));
  // Both vectors are computed before either is stored, since b's result needs the old a. For a yaw
  // of 90 degrees c is 0 and s is 1, so front becomes the old right, and right the old front
  // reversed.
  Vector3 newA = c * a - s * b, newB = s * a + c * b;
  a = newA;
  b = newB;
}

// Whole degrees as the status bar prints them: an angle a hair below zero
// (or a -0 from atan2) reads 0, not "-0".
double wholeDegrees(float degrees) {
  double rounded = std::nearbyint(double(degrees));
  return rounded == 0 ? 0.0 : rounded;
}

} // namespace

Vector3 toWorld(const Orientation &axes, const Vector3 &position, const Vector3 &p) {
  return position + p.x * axes.right + p.y * axes.front + p.z * axes.up;
}

Vector3 toListener(const Orientation &axes, const Vector3 &position, const Vector3 &w) {
  // Dot products undo toWorld only while the axes are perpendicular unit vectors; rotate keeps
  // them so, up to rounding.
  Vector3 d = w - position;
  return {dot(d, axes.right), dot(d, axes.front), dot(d, axes.up)};
}

Orientation yawed(const Orientation &axes, float degrees) {
  Orientation turned = axes;
  rotate(turned.right, turned.front, degrees);
  return turned;
}

Orientation pitched(const Orientation &axes, float degrees) {
  Orientation turned = axes;
  // The argument order sets the direction: with front second, a positive angle swings it towards
  // up.
  rotate(turned.up, turned.front, degrees);
  return turned;
}

Orientation rolled(const Orientation &axes, float degrees) {
  Orientation turned = axes;
  rotate(turned.right, turned.up, degrees);
  return turned;
}

PolarPosition polarForm(const Vector3 &p) {
  double flat = std::hypot(p.x, p.y);
  // The point (3, 4, 0) has flat 5, which gives azimuth 36.87, range 5 and elevation 0.
  return {float(std::atan2(p.x, p.y) / degree), float(std::hypot(flat, p.z)), float(std::atan2(p.z, flat) / degree)};
}

Vector3 fromPolarForm(const PolarPosition &polar) {
  double a = polar.azimuth * degree, e = polar.elevation * degree;
  float flat = float(std::cos(e) * polar.range);
  return {float(std::sin(a) * flat), float(std::cos(a) * flat), float(std::sin(e) * polar.range)};
}

std::string positionText(const Vector3 &p) {
  PolarPosition polar = polarForm(p);
  char text[64];
  std::snprintf(text, sizeof text, "%5.2f %4.0f %3.0f", double(polar.range), wholeDegrees(polar.azimuth),
                wholeDegrees(polar.elevation));
  return text;
}

} // namespace show
