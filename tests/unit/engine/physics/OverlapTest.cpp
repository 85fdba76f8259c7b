/*
 * Checks the 2D queries by point, area and ray, and the bounds of colliders, against outlines
 * worked out by hand. A typical test makes a World, places boxes or a polygon in it through their
 * transforms, and then asks the global query, the collider itself, or both. Many tests query
 * without ticking first, so a query has to reflect the current transform and fields rather than
 * the state of the last frame. The order of results matters as well: front to back for overlaps,
 * near to far for rays.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/templates/Template.h"

using namespace engine;

namespace {
// A point in world space and whether the collider under test should contain it.
struct Probe {
  Vector2 point;
  bool inside;
};

// Asks each probe of the whole world and of the collider alone, so the two ways have to agree. The
// world query returns only the front-most collider, so a probe marked inside fails if another
// collider covers it. The tests that use this have a single collider.
void ExpectProbes(Collider2D* collider, const std::vector<Probe>& probes) {
  for (const Probe& p : probes) {
    SCOPED_TRACE(testing::Message() << "(" << p.point.x << ", " << p.point.y << ")");
    EXPECT_EQ(Physics2D::OverlapPoint(p.point) == collider, p.inside);
    EXPECT_EQ(collider->OverlapPoint(p.point), p.inside);
  }
}

// The position is a Vector3 because z decides which of several overlapping boxes is in front. The
// collider is returned rather than its object, since the queries hand back colliders and the tests
// compare pointers.
BoxCollider2D* MakeBox(const char* name, Vector3 position, Vector2 size = {1, 1}) {
  GameObject* go = GameObject::Create(name);
  go->transform()->SetPosition(position);
  auto* box = go->AddComponent<BoxCollider2D>();
  box->size = size;
  return box;
}
}  // namespace

// Each case's world outline is worked out by hand in its comment.
TEST(OverlapPoint, RotatedScaledBox) {
  World world;
  // Size (2, 1), offset (0.5, 0): x -0.5..1.5, y -0.5..0.5; scale (2, 3): x -1..3, y -1.5..1.5;
  // turned 90 degrees counter-clockwise, (x, y) -> (-y, x): x -1.5..1.5, y -1..3; moved to (10, 5):
  // x 8.5..11.5, y 4..8.
  BoxCollider2D* box = MakeBox("box", {10, 5, 0}, {2, 1});
  box->offset = {0.5f, 0};
  box->transform()->SetLocalScale({2, 3, 1});
  box->transform()->SetEulerAngles({0, 0, 90});
  world.Tick(1.0 / 60);
  ExpectProbes(box, {{{10, 7.9f}, true},
                     {{11.4f, 4.1f}, true},
                     {{8.6f, 7.9f}, true},
                     {{11.5f, 6}, true},  // on the edge
                     {{10, 3.9f}, false},
                     {{10, 8.1f}, false},
                     {{11.6f, 6}, false},
                     {{12.5f, 5}, false}});  // inside the box as it would lie unturned
}

TEST(OverlapPoint, BoxTurned45IsADiamond) {
  World world;
  // A 2 x 2 box turned 45 degrees: |x| + |y| <= sqrt(2) = 1.414.
  BoxCollider2D* box = MakeBox("diamond", {0, 0, 0}, {2, 2});
  // Nothing ticks between this turn and the probes, so the query itself has to pick up the
  // rotation.
  box->transform()->SetEulerAngles({0, 0, 45});
  // The probes lie close to the edge: 0.7 + 0.7 = 1.4 is just within 1.414, and 1.0 + 0.5 = 1.5 is
  // just outside.
  ExpectProbes(box, {{{1.3f, 0}, true},
                     {{0, -1.4f}, true},
                     {{0.7f, 0.7f}, true},
                     {{1.0f, 0.5f}, false},
                     {{0.95f, 0.95f}, false},  // inside the unturned square
                     {{-1.5f, 0}, false}});
}

TEST(OverlapPoint, BoxUnderScaledParentIsSheared) {
  World world;
  // Parent scale (2, 1) over a child turned 45 degrees: the unit square's diamond (0.707 to each corner)
  // stretched in x: |x| / 1.414 + |y| / 0.707 <= 1.
  GameObject* parent = GameObject::Create("parent");
  parent->transform()->SetLocalScale({2, 1, 1});
  BoxCollider2D* box = MakeBox("child", {0, 0, 0});
  // The child's own scale has to stay 1, so that the parent's stretch is applied after the child's
  // turn. That order shears the square, which no single turn and scale of the box could reproduce.
  box->transform()->SetParent(parent->transform(), false);
  box->transform()->SetLocalEulerAngles({0, 0, 45});
  // At (0.6, 0.3) the sum is 0.42 + 0.42 = 0.85, inside. At (0.6, 0.5) it is 0.42 + 0.71 = 1.13,
  // outside.
  ExpectProbes(box, {{{1.2f, 0}, true}, {{0.6f, 0.3f}, true}, {{0.6f, 0.5f}, false}, {{0, 0.8f}, false}});
}

TEST(OverlapPoint, ConcavePolygonTurnedAndScaled) {
  World world;
  // The U x 0..6, y 0..4 with its notch x 2..4, y 2..4; scale 0.5: x 0..3, y 0..2, notch x 1..2, y 1..2;
  // turned 180 degrees: x -3..0, y -2..0, notch x -2..-1, y -2..-1; moved to (-2, 0): x -5..-2, y -2..0,
  // notch x -4..-3, y -2..-1.
  GameObject* go = GameObject::Create("cup");
  go->transform()->SetPosition({-2, 0, 0});
  go->transform()->SetLocalScale({0.5f, 0.5f, 1});
  go->transform()->SetEulerAngles({0, 0, 180});
  auto* cup = go->AddComponent<PolygonCollider2D>();
  cup->points = {{0, 0}, {6, 0}, {6, 4}, {4, 4}, {4, 2}, {2, 2}, {2, 4}, {0, 4}};
  // To trace a probe back, undo the move, the turn and the scale: (-3.5, -1.5) becomes (-1.5,
  // -1.5), then (1.5, 1.5), then (3, 3), which is in the notch. A test against the convex hull
  // would wrongly accept it.
  ExpectProbes(cup, {{{-3.5f, -0.5f}, true},
                     {{-4.5f, -1.5f}, true},
                     {{-2.5f, -1.9f}, true},
                     {{-3.5f, -1.5f}, false},  // in the notch
                     {{-1.9f, -0.5f}, false},
                     {{-3.5f, 0.1f}, false}});
}

TEST(OverlapPoint, FollowsChangesMadeThisFrame) {
  World world;
  BoxCollider2D* box = MakeBox("box", {0, 0, 0});
  // Lets the world see the box at the origin first. Without this tick there would be no earlier
  // state for the queries below to return by mistake.
  world.Tick(1.0 / 60);
  box->transform()->SetPosition({5, 0, 0});
  // Each query would fail on the state before its change. Moved to x 5 the box ends at 5.5,
  // widened to 3 it ends at 6.5, and flattened to 0.1 it is only 0.05 high on each side, so y 0.2
  // misses.
  EXPECT_EQ(Physics2D::OverlapPoint({5.4f, 0}), box);
  box->size = {3, 1};
  EXPECT_EQ(Physics2D::OverlapPoint({6.4f, 0}), box);
  box->transform()->SetLocalScale({1, 0.1f, 1});
  EXPECT_EQ(Physics2D::OverlapPoint({5, 0.2f}), nullptr);
}

TEST(OverlapPoint, FrontMostByZThenNewest) {
  World world;
  BoxCollider2D* back = MakeBox("back", {0, 0, 5});
  BoxCollider2D* frontOld = MakeBox("frontOld", {0, 0, -1});
  BoxCollider2D* frontNew = MakeBox("frontNew", {0, 0, -1});
  BoxCollider2D* middle = MakeBox("middle", {0, 0, 0});
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), frontNew);
  // A smaller z is nearer the front. The two boxes at z -1 tie, and the one created later comes
  // first.
  EXPECT_EQ(Physics2D::OverlapPointAll({0, 0}), (std::vector<Collider2D*>{frontNew, frontOld, middle, back}));

  // A disabled collider and a deactivated object both drop out of the query at once, with no tick
  // in between.
  frontNew->SetEnabled(false);
  frontOld->gameObject()->SetActive(false);
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), middle);
  // This layer is left out when no mask is given, but a mask that names it still finds the box.
  middle->gameObject()->SetLayer(Physics2D::IgnoreRaycastLayer);
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), back);
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}, 1 << Physics2D::IgnoreRaycastLayer), middle);
}

TEST(OverlapPoint, DegenerateCollidersHoldNothing) {
  World world;
  BoxCollider2D* flat = MakeBox("flat", {0, 0, 0}, {2, 0});
  GameObject* go = GameObject::Create("line");
  // Three points on one line enclose no area.
  go->AddComponent<PolygonCollider2D>()->points = {{0, 0}, {1, 1}, {2, 2}};
  MakeBox("zeroScale", {0, 0, 0})->transform()->SetLocalScale({0, 0, 1});
  world.Tick(1.0 / 60);
  // (0.5, 0) lies on the flat box's line and (1, 1) on the polygon's. A point on the edge of a
  // proper box counts as inside, so shapes without area need a rule of their own.
  EXPECT_TRUE(Physics2D::OverlapPointAll({0.5f, 0}).empty());
  EXPECT_TRUE(Physics2D::OverlapPointAll({1, 1}).empty());
  EXPECT_FALSE(flat->OverlapPoint({0, 0}));
}

TEST(OverlapPoint, SelfCrossingOutlineIsLoggedAndUsesItsHull) {
  World world;
  LogCapture log;
  GameObject* go = GameObject::Create("bowtie");
  auto* bowtie = go->AddComponent<PolygonCollider2D>();
  // The edges cross at (2, 2), leaving one wing on the left and one on the right. The hull is the
  // whole square 0..4, so (2, 3.5) lies in the gap above the crossing.
  bowtie->points = {{0, 0}, {4, 4}, {4, 0}, {0, 4}};
  world.Tick(1.0 / 60);
  EXPECT_TRUE(log.Contains("bowtie")) << log.text();
  EXPECT_EQ(Physics2D::OverlapPoint({2, 3.5f}), bowtie);  // inside the hull, outside both wings
}

TEST(OverlapArea, FindsCollidersTouchingTheRectangle) {
  World world;
  BoxCollider2D* left = MakeBox("left", {0, 0, 0});
  BoxCollider2D* right = MakeBox("right", {3, 0, 0});
  right->transform()->SetEulerAngles({0, 0, 45});  // reaches x 3 - 0.707 = 2.293
  EXPECT_EQ(Physics2D::OverlapAreaAll({0.4f, -0.1f}, {2.2f, 0.1f}), (std::vector<Collider2D*>{left}));
  // The corners come in the opposite order and must give the same kind of rectangle. Its side at x
  // 2.4 now passes the tip at 2.293, and both boxes have z 0, so the newer one comes first.
  EXPECT_EQ(Physics2D::OverlapAreaAll({2.4f, 0.1f}, {0.4f, -0.1f}), (std::vector<Collider2D*>{right, left}));
  EXPECT_EQ(Physics2D::OverlapArea({10, 10}, {11, 11}), nullptr);
}

TEST(Bounds, BoxOfTheWorldOutline) {
  World world;
  BoxCollider2D* box = MakeBox("box", {10, 5, 2}, {2, 1});
  box->offset = {0.5f, 0};
  box->transform()->SetLocalScale({2, 3, 1});
  box->transform()->SetEulerAngles({0, 0, 90});
  const Bounds b = box->bounds();  // x 8.5..11.5, y 4..8 as worked out above
  EXPECT_NEAR(b.center.x, 10, 1e-5);
  // The offset 0.5 is scaled to 1 and turned to point up, so the centre is at y 5 + 1 = 6 and x
  // stays 10.
  EXPECT_NEAR(b.center.y, 6, 1e-5);
  EXPECT_NEAR(b.center.z, 2, 1e-5);
  EXPECT_NEAR(b.size().x, 3, 1e-5);
  EXPECT_NEAR(b.size().y, 4, 1e-5);
  EXPECT_EQ(b.size().z, 0);
}

TEST(Raycast, NearestFirstAndStartingInside) {
  World world;
  BoxCollider2D* start = MakeBox("start", {0, 0, 0});
  BoxCollider2D* near = MakeBox("near", {3, 0, 0});
  BoxCollider2D* far = MakeBox("far", {6, 0, 0});
  // The direction has length 2, but distances are expected in world units: the near box begins at
  // 3 - 0.5 = 2.5, not 1.25.
  const std::vector<RaycastHit2D> hits = Physics2D::RaycastAll({0, 0}, {2, 0});
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].collider, start);
  // The ray starts inside this box, which counts as a hit at distance 0.
  EXPECT_EQ(hits[0].distance, 0);
  EXPECT_EQ(hits[1].collider, near);
  EXPECT_NEAR(hits[1].distance, 2.5f, 1e-4);
  EXPECT_NEAR(hits[1].point.x, 2.5f, 1e-4);
  EXPECT_NEAR(hits[1].normal.x, -1, 1e-4);
  EXPECT_EQ(hits[2].collider, far);
  EXPECT_NEAR(hits[2].distance, 5.5f, 1e-4);

  EXPECT_FALSE(Physics2D::Raycast({0, 2}, {1, 0}));
  // With a reach of 4, the box around the origin and the one at 2.5 remain.
  EXPECT_EQ(Physics2D::RaycastAll({0, 0}, {1, 0}, 4).size(), 2u);  // far lies beyond
  EXPECT_EQ(Physics2D::Raycast({-3, 0}, {1, 0}).collider, start);
}

TEST(Raycast, ZeroDirectionTestsTheOrigin) {
  World world;
  BoxCollider2D* box = MakeBox("box", {3, 0, 0});
  // A zero direction has no line to follow, so the ray becomes a point test: 3.2 is within
  // 2.5..3.5, while x 1 below is not.
  EXPECT_EQ(Physics2D::Raycast({3.2f, 0.2f}, {0, 0}).collider, box);
  EXPECT_FALSE(Physics2D::Raycast({1, 0}, {0, 0}));
}

TEST(PhysicsTemplates, CollidersTakeTheirFieldsFromTemplates) {
  World world;
  // Comes before the load, because the template names the collider types as text.
  RegisterPhysicsComponents();
  const TemplateRef t = TemplateLibrary::LoadFromText("Test/Colliders", R"({
    "name": "root", "position": [1, 0, 0],
    "components": [{"type": "BoxCollider2D", "size": [4, 2], "offset": [1, 0], "isTrigger": true}],
    "children": [{"name": "wedge", "components": [
      {"type": "PolygonCollider2D", "points": [[10, 0], [12, 0], [10, 2]]}]}]
  })");
  // Stops the test here if the load failed, before the template is instantiated.
  ASSERT_TRUE(t);
  GameObject* root = Instantiate(t);
  auto* box = root->GetComponent<BoxCollider2D>();
  ASSERT_TRUE(box);
  EXPECT_TRUE(box->isTrigger);
  EXPECT_EQ(Physics2D::OverlapPoint({3.9f, 0.9f}), box);  // x 0..4 around 1 + 1
  // The child moves with the root's x of 1, so its corners are (11, 0), (13, 0) and (11, 2). The
  // slanted side is x + y = 13, and 11.4 + 0.4 is below that.
  EXPECT_EQ(Physics2D::OverlapPoint({11.4f, 0.4f}), root->transform()->Find("wedge")->GetComponent<Collider2D>());
}
