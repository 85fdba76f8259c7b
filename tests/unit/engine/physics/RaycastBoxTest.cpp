/*
 * Checks a 3D ray against a box given by centre and size, placed by an optional transform, for hit
 * or miss and for the distance from the ray's origin.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/physics/Physics.h"

using namespace engine;

TEST(RaycastBox, TableOfRays) {
  World world;
  // A box 2 x 2 x 0 (flat, as the service layer's blockers are) turned 90 degrees about z and stretched
  // by (3, 1): it covers x -1..1, y -3..3 at z 5.
  GameObject* go = GameObject::Create("blocker");
  go->transform()->SetPosition({0, 0, 5});
  go->transform()->SetLocalScale({3, 1, 1});
  go->transform()->SetEulerAngles({0, 0, 90});
  struct Case {
    const char* name;
    Vector3 origin, direction;
    const Transform* transform;
    bool hit;
    float distance;
  };
  // Distances are in world units whatever the direction's length: from z -10 to 5 is 15 in both
  // straight cases. The slanted ray climbs 4 in z at 0.8 a unit, so it travels 5 and reaches y -2
  // + 3 = 1. The last one needs 5 / 0.6 = 8.33 and arrives at y 6.67, beyond the edge at 3.
  const Case cases[] = {
      {"straight in", {0.5f, 2.5f, -10}, {0, 0, 1}, go->transform(), true, 15},
      {"straight in, long direction", {0.5f, 2.5f, -10}, {0, 0, 4}, go->transform(), true, 15},
      {"beside it", {1.5f, 0, -10}, {0, 0, 1}, go->transform(), false, 0},
      {"beside it unturned", {2.5f, 0, -10}, {0, 0, 1}, nullptr, false, 0},
      {"away from it", {0, 0, -10}, {0, 0, -1}, go->transform(), false, 0},
      {"slanted", {0, -2, 1}, {0, 0.6f, 0.8f}, go->transform(), true, 5},  // meets z 5 at y 1
      {"slanted past the end", {0, 0, 0}, {0, 0.8f, 0.6f}, go->transform(), false, 0},  // at y 6.7
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    float distance = -1;
    EXPECT_EQ(Physics::RaycastBox(c.origin, c.direction, {0, 0, 0}, {2, 2, 0}, c.transform, &distance), c.hit);
    if (c.hit) {
      EXPECT_NEAR(distance, c.distance, 1e-4);
    }
  }
}

TEST(RaycastBox, SolidBoxFromInsideAndWithinReach) {
  float distance = -1;
  // Without a transform the centre and size are taken as world values, so no World is needed.
  EXPECT_TRUE(Physics::RaycastBox({0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {2, 2, 2}, nullptr, &distance));
  EXPECT_EQ(distance, 0);
  // The last argument is the reach. The face at x -1 is 4 away from -5: a reach of 4 still hits,
  // 3.9 does not.
  EXPECT_TRUE(Physics::RaycastBox({-5, 0, 0}, {1, 0, 0}, {0, 0, 0}, {2, 2, 2}, nullptr, &distance, 4.0f));
  EXPECT_NEAR(distance, 4, 1e-5);
  EXPECT_FALSE(Physics::RaycastBox({-5, 0, 0}, {1, 0, 0}, {0, 0, 0}, {2, 2, 2}, nullptr, nullptr, 3.9f));
  EXPECT_FALSE(Physics::RaycastBox({-5, 0, 0}, {0, 0, 0}, {0, 0, 0}, {2, 2, 2}, nullptr));
}
