#pragma once
// Vectors and rigid transforms of the scene: left-handed, y up, row vectors
// (a point p of a frame is p * rotation + translation in its parent), as the
// scene files and the Retained Mode calls they mirror assume.

namespace scene {

struct Vec3 {
  float x, y, z;
};

inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
float length(Vec3 a);
// The unit vector along a; false (and a unchanged) when a has no length.
bool normalize(Vec3 &a);

// Sine and cosine of our own, so that both targets turn frames by the same bits.
void sinCos(float angle, float &sine, float &cosine);

// Rows are the frame's x, y and z axes in its parent.
struct Matrix3 {
  Vec3 row[3];
};

Matrix3 identity3();
Matrix3 operator*(const Matrix3 &a, const Matrix3 &b);
inline Vec3 operator*(Vec3 v, const Matrix3 &m) { return m.row[0] * v.x + m.row[1] * v.y + m.row[2] * v.z; }
Matrix3 transposed(const Matrix3 &m);
// Rotation by angle radians about a unit axis; positive turns z toward x about y.
Matrix3 rotation(Vec3 axis, float angle);
// Rows made orthonormal again, z first, so that many small turns do not skew a frame.
Matrix3 orthonormalized(const Matrix3 &m);

struct Transform {
  Matrix3 rotation;
  Vec3 translation;
};

Transform identityTransform();
inline Vec3 apply(Vec3 p, const Transform &t) { return p * t.rotation + t.translation; }
// First a, then b: a frame's transform followed by its parent's.
Transform operator*(const Transform &a, const Transform &b);
// The inverse of a rigid transform (orthonormal rotation).
Transform inverse(const Transform &t);

} // namespace scene
