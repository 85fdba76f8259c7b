// The slab test: the ray is clipped by the three pairs of parallel faces in the box's own space, where the
// box is axis-aligned; the parameter along the ray is the same in both spaces.
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Transform.h"

namespace engine {

namespace {
float Axis(Vector3 v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }

float Determinant(const Matrix4x4& m) {
  return m.m[0][0] * (m.m[1][1] * m.m[2][2] - m.m[2][1] * m.m[1][2]) -
         m.m[1][0] * (m.m[0][1] * m.m[2][2] - m.m[2][1] * m.m[0][2]) +
         m.m[2][0] * (m.m[0][1] * m.m[1][2] - m.m[1][1] * m.m[0][2]);
}

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

bool Physics::RaycastBox(Vector3 rayOrigin, Vector3 rayDir, Vector3 boxCenter, Vector3 boxSize,
                         const Transform* transform, float* hitDistance, float maxDistance) {
  if (!Finite(rayOrigin) || !Finite(rayDir) || !Finite(boxCenter) || !Finite(boxSize)) return false;
  const float dirLength = rayDir.magnitude();
  if (!(dirLength > 0)) return false;
  Vector3 o = rayOrigin, d = rayDir;
  if (transform) {
    const Matrix4x4& m = transform->localToWorldMatrix();
    if (std::fabs(Determinant(m)) < 1e-12f) return false;  // scaled flat: no box to hit
    const Matrix4x4 inverse = m.inverseAffine();
    o = inverse.MultiplyPoint(rayOrigin);
    d = inverse.MultiplyVector(rayDir);
  }
  const Vector3 half(std::fabs(boxSize.x) * 0.5f, std::fabs(boxSize.y) * 0.5f, std::fabs(boxSize.z) * 0.5f);
  const Vector3 lo = boxCenter - half, hi = boxCenter + half;
  float enter = 0, leave = Mathf::Infinity;
  for (int i = 0; i < 3; ++i) {
    const float oi = Axis(o, i), di = Axis(d, i), loi = Axis(lo, i), hii = Axis(hi, i);
    if (di == 0) {
      if (oi < loi || oi > hii) return false;
      continue;
    }
    float t1 = (loi - oi) / di, t2 = (hii - oi) / di;
    if (t1 > t2) std::swap(t1, t2);
    enter = std::max(enter, t1);
    leave = std::min(leave, t2);
    if (enter > leave) return false;
  }
  const float distance = enter * dirLength;
  if (distance > maxDistance) return false;
  if (hitDistance) *hitDistance = distance;
  return true;
}

}  // namespace engine
