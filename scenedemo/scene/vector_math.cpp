/*
 * Does the arithmetic behind the frames: vector lengths, rotation matrices and rigid transforms on
 * row vectors, so a product applies its left factor first. Rotations are built from sinCos. The
 * inverse holds only while the rows of a rotation stay orthonormal, which orthonormalized restores
 * after repeated turns.
 */
#include "scenedemo/scene/vector_math.h"

#include <cmath>

namespace scene {

float length(Vec3 a) { return std::sqrt(dot(a, a)); }

bool normalize(Vec3 &a) {
  float n = length(a);
  // The test is negated so that NaN, which is not greater than zero either, is refused along with
  // a zero length.
  if (!(n > 0.0f) || !std::isfinite(n))
    return false;
  a = a * (1.0f / n);
  return true;
}

void sinCos(float angle, float &sine, float &cosine) {
  // Reduce to [-pi/4, pi/4] around a multiple of pi/2, then Taylor
  // polynomials that are accurate to a float there.
  constexpr double halfPi = 1.57079632679489661923;
  // For an angle of 2, q is 1 and x about 0.429; case 1 then gives the sine as cos(0.429), about
  // 0.909.
  double q = std::nearbyint(double(angle) / halfPi);
  double x = double(angle) - q * halfPi;
  double x2 = x * x;
  double s = x * (1 - x2 / 6 * (1 - x2 / 20 * (1 - x2 / 42 * (1 - x2 / 72 * (1 - x2 / 110)))));
  double c = 1 - x2 / 2 * (1 - x2 / 12 * (1 - x2 / 30 * (1 - x2 / 56 * (1 - x2 / 90 * (1 - x2 / 132)))));
  // fmod keeps the sign of q, so 4 is added before the last remainder: q = -1 gives case 3, not a
  // negative number.
  switch (int(std::fmod(q, 4.0) + 4) % 4) {
  case 0:
    sine = float(s), cosine = float(c);
    break;
  case 1:
    sine = float(c), cosine = float(-s);
    break;
  case 2:
    sine = float(-s), cosine = float(-c);
    break;
  default:
    sine = float(-c), cosine = float(s);
    break;
  }
}

Matrix3 identity3() { return {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}; }

Matrix3 operator*(const Matrix3 &a, const Matrix3 &b) { return {{a.row[0] * b, a.row[1] * b, a.row[2] * b}}; }

Matrix3 transposed(const Matrix3 &m) {
  return {{{m.row[0].x, m.row[1].x, m.row[2].x},
           {m.row[0].y, m.row[1].y, m.row[2].y},
           {m.row[0].z, m.row[1].z, m.row[2].z}}};
}

Matrix3 rotation(Vec3 a, float angle) {
  float s, c;
  sinCos(angle, s, c);
  float t = 1.0f - c;
  // Row i is the image of axis i: v cos + (a x v) sin + a (a.v)(1 - cos).
  return {{{t * a.x * a.x + c, t * a.x * a.y + s * a.z, t * a.x * a.z - s * a.y},
           {t * a.x * a.y - s * a.z, t * a.y * a.y + c, t * a.y * a.z + s * a.x},
           {t * a.x * a.z + s * a.y, t * a.y * a.z - s * a.x, t * a.z * a.z + c}}};
}

Matrix3 orthonormalized(const Matrix3 &m) {
  Vec3 z = m.row[2], y = m.row[1];
  if (!normalize(z))
    return identity3();
  y = y - z * dot(y, z);
  if (!normalize(y))
    return identity3();
  return {{cross(y, z), y, z}};
}

Transform identityTransform() { return {identity3(), {0, 0, 0}}; }

Transform operator*(const Transform &a, const Transform &b) {
  return {a.rotation * b.rotation, apply(a.translation, b)};
}

Transform inverse(const Transform &t) {
  // Solving q = p * R + t for p gives (q - t) * transposed R, hence the new translation of -t *
  // transposed R.
  Matrix3 r = transposed(t.rotation);
  return {r, (t.translation * r) * -1.0f};
}

} // namespace scene
