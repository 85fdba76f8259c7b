/*
 * Checks how objects in a tree are placed and found: local values are combined through the parents
 * into world values, cached results follow a moved ancestor, and reparenting keeps either the
 * world placement or the local numbers. Objects are created in the world declared just before
 * them. Positions are compared with a tolerance because rotations leave small float residues.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

using namespace engine;

namespace {
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Transform, WorldPositionOfNestedRotatedScaledChild) {
  struct Case {
    const char* name;
    Vector3 parentPos;
    float parentRotZ;
    Vector3 parentScale;
    Vector3 childLocal;
    Vector3 expectedWorld;  // worked out by hand
  };
  // The order is scale, rotate, move. In the last row (1,0,0) is scaled to (2,0,0), turned by 180
  // degrees to (-2,0,0) and moved by (0,1,0) to (-2,1,0).
  const Case cases[] = {
      {"translate only", {1, 2, 3}, 0, {1, 1, 1}, {1, 1, 1}, {2, 3, 4}},
      {"rotate 90 about z", {0, 0, 0}, 90, {1, 1, 1}, {1, 0, 0}, {0, 1, 0}},
      {"scale then move", {1, 0, 0}, 0, {2, 3, 1}, {1, 1, 5}, {3, 3, 5}},
      {"rotate 180 and scale", {0, 1, 0}, 180, {2, 2, 1}, {1, 0, 0}, {-2, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    GameObject* parent = GameObject::Create("parent");
    parent->transform()->SetLocalPosition(c.parentPos);
    parent->transform()->SetLocalEulerAngles({0, 0, c.parentRotZ});
    parent->transform()->SetLocalScale(c.parentScale);
    GameObject* child = GameObject::Create("child", parent->transform());
    child->transform()->SetLocalPosition(c.childLocal);
    ExpectNear(child->transform()->position(), c.expectedWorld);
    // An object's own position is the origin of its local space, whatever its parents do.
    ExpectNear(child->transform()->InverseTransformPoint(child->transform()->position()), {0, 0, 0});
    // Setting the world position back gives the same local position.
    child->transform()->SetPosition(c.expectedWorld);
    // SetPosition has to undo the parent in reverse order: (-2,1,0) loses the offset, turns back
    // to (2,0,0) and is halved to (1,0,0).
    ExpectNear(child->transform()->localPosition(), c.childLocal);
  }
}

TEST(Transform, MovingParentMovesCachedChildPosition) {
  World world;
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b", a->transform());
  GameObject* c = GameObject::Create("c", b->transform());
  c->transform()->SetLocalPosition({1, 0, 0});
  ExpectNear(c->transform()->position(), {1, 0, 0});  // caches the matrices
  // The change is two levels above the cached object, so marking just the direct children as stale
  // would leave the old position in place.
  a->transform()->SetLocalPosition({0, 5, 0});
  ExpectNear(c->transform()->position(), {1, 5, 0});
  b->transform()->SetLocalEulerAngles({0, 0, 90});
  // The turn of the middle object takes (1,0,0) to (0,1,0), and the top object's offset (0,5,0)
  // makes it (0,6,0).
  ExpectNear(c->transform()->position(), {0, 6, 0});
}

TEST(Transform, SetParentKeepsWorldPlacementOrLocalValues) {
  World world;
  GameObject* parent = GameObject::Create("parent");
  parent->transform()->SetLocalPosition({10, 0, 0});
  // Equal on all axes: with the rotation below, an uneven scale would produce a shear that
  // position, rotation and scale cannot express.
  parent->transform()->SetLocalScale({2, 2, 2});
  parent->transform()->SetLocalEulerAngles({0, 0, 30});

  GameObject* kept = GameObject::Create("kept");
  kept->transform()->SetLocalPosition({1, 2, 3});
  // With true the local values are recomputed to cancel the parent, here to a scale of 0.5 and a
  // turn of -30 degrees.
  kept->transform()->SetParent(parent->transform(), true);
  ExpectNear(kept->transform()->position(), {1, 2, 3});
  ExpectNear(kept->transform()->lossyScale(), {1, 1, 1});
  EXPECT_NEAR(kept->transform()->eulerAngles().z, 0.0f, 1e-3f);

  GameObject* local = GameObject::Create("local");
  local->transform()->SetLocalPosition({1, 0, 0});
  // With false the local numbers stay and the object jumps in the world, here to about (11.73, 1,
  // 0).
  local->transform()->SetParent(parent->transform(), false);
  ExpectNear(local->transform()->localPosition(), {1, 0, 0});
  ExpectNear(local->transform()->position(), parent->transform()->TransformPoint({1, 0, 0}));

  // A cycle is refused.
  parent->transform()->SetParent(kept->transform());
  // The other object is already a child of this one, so the refused call leaves this one a root.
  EXPECT_EQ(parent->transform()->parent(), nullptr);
}

TEST(Transform, FindByNameAndPath) {
  World world;
  GameObject* root = GameObject::Create("Root");
  GameObject* panel = GameObject::Create("Panel", root->transform());
  GameObject* play = GameObject::Create("Play", panel->transform());
  GameObject::Create("Other", root->transform());
  struct Case {
    const char* path;
    GameObject* expected;
  };
  // Each path segment names a direct child, so "Play" alone is not found from the root, being a
  // grandchild. A ".." segment climbs one level.
  const Case cases[] = {{"Panel", panel}, {"Panel/Play", play}, {"Panel/Missing", nullptr},
                        {"Play", nullptr}, {"", root},        {"Panel/../Other/..", root}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    Transform* t = root->transform()->Find(c.path);
    EXPECT_EQ(t ? t->gameObject() : nullptr, c.expected);
  }
  // Unlike the lookup on a transform, the global one finds a plain name at any depth, and its
  // paths start with the root's own name.
  EXPECT_EQ(GameObject::Find("Play"), play);
  EXPECT_EQ(GameObject::Find("Root/Panel/Play"), play);
  panel->SetActive(false);
  EXPECT_EQ(GameObject::Find("Play"), nullptr);  // global lookup sees active objects only
  EXPECT_EQ(play->transform()->GetPath(), "Root/Panel/Play");
}

TEST(Transform, EulerAnglesRoundTrip) {
  const Vector3 cases[] = {{0, 0, 0}, {0, 0, 90}, {0, 0, 270}, {30, 0, 0}, {0, 45, 0}, {10, 20, 30}, {0, 180, 0}};
  for (Vector3 e : cases) {
    SCOPED_TRACE(testing::Message() << e.x << "," << e.y << "," << e.z);
    const Quaternion q = Quaternion::Euler(e);
    const Quaternion back = Quaternion::Euler(q.eulerAngles());
    // Rotations are compared instead of angles because different triples can mean the same turn:
    // (0,180,0) equals (180,0,180).
    EXPECT_LT(Quaternion::Angle(q, back), 0.01f);
  }
}
