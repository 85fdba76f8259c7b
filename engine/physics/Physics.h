// 3D picking against boxes, standing in for 3D box colliders hit along a camera ray.
#pragma once

#include "engine/core/Math.h"

namespace engine {

class Transform;

class Physics {
 public:
  // Whether the ray from rayOrigin along rayDir (any length but zero) meets the box of boxSize centred on
  // boxCenter in the transform's local space (world space when transform is null), within maxDistance.
  // A box may be flat (size 0 on an axis). On a hit, *hitDistance (if given) is the world distance from the
  // origin to where the ray enters the box, 0 when it starts inside. Only hits ahead of the origin count.
  static bool RaycastBox(Vector3 rayOrigin, Vector3 rayDir, Vector3 boxCenter, Vector3 boxSize,
                         const Transform* transform, float* hitDistance = nullptr,
                         float maxDistance = Mathf::Infinity);
};

}  // namespace engine
