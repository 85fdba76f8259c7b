// Butterflies resting and flying between points, and clouds taking a random picture and size.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "ParallaxFixture.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "parallax/Common_Butterfly.h"
#include "parallax/Common_ButterflyController.h"
#include "parallax/Common_ParalaxItem_Clouds.h"

using namespace engine;
using parallax::Common_Butterfly;
using parallax::Common_ButterflyController;
using parallax::Common_ParalaxItem_Clouds;

namespace {

// The fixture's camera: half-height 1 on a 16:9 screen, so the view is 2 × 16/9 wide around x = 0.
constexpr float kHalfViewWidth = 16.0f / 9.0f;

// Builds the small scenes of these tests on top of the shared parallax fixture. Points,
// butterflies and the controller are separate objects joined just through the controller's two
// lists, so a test can hand out fewer points than butterflies, or use a butterfly with no
// controller at all.
struct AmbientTest : parallax_test::ParallaxFixture {
  Transform* Point(float x, float y) {
    GameObject* go = GameObject::Create("Point");
    go->transform()->SetPosition({x, y, 0});
    return go->transform();
  }
  // The default speed and rests are chosen for many flights in little time. The longest hop in the
  // four-point scene, about 3 units from x = -1.5 to 1.5, takes 3 / 20 = 0.15 seconds, and a rest
  // lasts 0.3 seconds at most.
  Common_Butterfly* Butterfly(Vector2 speed = {20, 20}, Vector2 sit = {0.05f, 0.3f}) {
    auto* bf = GameObject::Create("Butterfly")->AddComponent<Common_Butterfly>();
    bf->flySpeedRange = speed;
    bf->sitTimeRange = sit;
    return bf;
  }
  // Fills the lists without starting anything: a test that wants the butterflies placed must run
  // frames afterwards, once its setup is complete.
  Common_ButterflyController* Controller(const std::vector<Transform*>& points,
                                         const std::vector<Common_Butterfly*>& butterflies) {
    auto* c = GameObject::Create("Butterflies")->AddComponent<Common_ButterflyController>();
    for (auto* p : points) c->list_FlyPoints.emplace_back(p);
    for (auto* b : butterflies) c->list_Butterfly.emplace_back(b);
    return c;
  }
  // Depth is left out on purpose: the points lie at z = 0 while a resting butterfly sits at z =
  // -5.
  static bool Near(Vector3 a, Transform* p) {
    return std::abs(a.x - p->position().x) < 1e-4f && std::abs(a.y - p->position().y) < 1e-4f;
  }
};

// With every byte at 255 the picture is opaque white. Its rows are w * 4 bytes long, four bytes to
// a pixel.
SpritePtr Picture(int w, int h) {
  std::vector<unsigned char> px(static_cast<size_t>(w * h * 4), 255);
  return Sprite::Create(Texture::FromPixels(w, h, px.data(), w * 4), {0.5f, 0.5f}, 100.0f);
}

// Three butterflies on four points leave exactly one point free. Ownership is checked in flight as
// well as at rest, so a point that two butterflies hold for even one sampled frame fails the test.
TEST_F(AmbientTest, ThreeButterfliesOnFourPointsNeverShareAndVisitEveryPoint) {
  std::vector<Transform*> points = {Point(-1.5f, 0), Point(-0.5f, 0.5f), Point(0.5f, -0.5f), Point(1.5f, 0.2f)};
  std::vector<Common_Butterfly*> bfs = {Butterfly(), Butterfly(), Butterfly()};
  auto* controller = Controller(points, bfs);
  Frames(1);

  std::set<Transform*> visited;
  std::set<float> flightDepths;
  int takeOffs = 0;
  std::vector<bool> wasFlying(bfs.size(), false);
  for (int frame = 0; frame < 60 * 20; ++frame) {
    std::set<Transform*> owned;
    for (size_t i = 0; i < bfs.size(); ++i) {
      Common_Butterfly* bf = bfs[i];
      Transform* p = bf->FlyPointTransform();
      ASSERT_NE(p, nullptr);
      EXPECT_TRUE(owned.insert(p).second) << "two butterflies own one point at frame " << frame;
      const float z = bf->transform()->position().z;
      if (bf->IsFly()) {
        // Rounding to one decimal makes the exact comparison below possible: -5.1 * 10 rounds to
        // -51, and -51 / 10 gives the same float as the literal -5.1f.
        flightDepths.insert(std::round(z * 10) / 10);
        // Counts the change from resting to flying, so a flight lasting several frames adds one.
        if (!wasFlying[i]) ++takeOffs;
      } else {
        EXPECT_FLOAT_EQ(z, -5.0f);
        EXPECT_TRUE(Near(bf->transform()->position(), p)) << "a resting butterfly sits on its own point";
        visited.insert(p);
      }
      wasFlying[i] = bf->IsFly();
    }
    // Every point is either owned by one butterfly or free, never both.
    ASSERT_EQ(controller->list_FlyPoints.size(), 1u);
    // The list holds one point here, so looking up its single entry covers the whole free side.
    EXPECT_EQ(owned.count(controller->list_FlyPoints[0].get()), 0u);
    Frames(1);
  }
  EXPECT_EQ(visited.size(), 4u);
  EXPECT_GT(takeOffs, 20);
  // Depths of flight: −5.1 for the first to leave, −5.0 and −4.9 for the next while it is still in the air.
  for (float z : flightDepths) EXPECT_TRUE(z == -5.1f || z == -5.0f || z == -4.9f) << z;
  EXPECT_TRUE(flightDepths.count(-5.1f));
  EXPECT_TRUE(errors.empty());
}

// GetFlyPoint takes the point it returns out of the list, so the list is refilled before each draw
// and is one shorter after it. The x values lie 0.01 either side of the border at 1.778, and
// twenty draws keep a lucky pick from passing: an even draw among four points would hit the right
// one twenty times with odds of 1 in 4^20.
TEST_F(AmbientTest, FlyPointIsDrawnOnlyInsideTheViewWidthAroundZero) {
  struct Case {
    const char* name;
    std::vector<float> xs;
    float expectedX;
  };
  const Case kCases[] = {
      {"only one inside", {-5, kHalfViewWidth - 0.01f, 7, 9}, kHalfViewWidth - 0.01f},
      {"all outside: the first after 1000 draws", {kHalfViewWidth + 0.01f, -4, 6}, kHalfViewWidth + 0.01f},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    std::vector<Transform*> points;
    for (float x : c.xs) points.push_back(Point(x, 0));
    auto* controller = Controller(points, {});
    for (int draw = 0; draw < 20; ++draw) {
      controller->list_FlyPoints.clear();
      for (auto* p : points) controller->list_FlyPoints.emplace_back(p);
      Transform* got = controller->GetFlyPoint();
      ASSERT_NE(got, nullptr);
      EXPECT_FLOAT_EQ(got->position().x, c.expectedX);
      EXPECT_EQ(controller->list_FlyPoints.size(), points.size() - 1);
    }
  }
}

TEST_F(AmbientTest, FlightTurnsTowardsThePointEasesAndLandsThere) {
  Transform* start = Point(0, 0);
  Transform* right = Point(1, 0);
  auto* bf = Butterfly({2, 2}, {100, 100});  // rests long: only the flight started here happens
  bf->Init(start);
  EXPECT_FALSE(bf->IsFly());
  // The sign is ignored, so a mirrored butterfly passes as long as its size is unchanged.
  EXPECT_FLOAT_EQ(std::abs(bf->transform()->localScale().x), 1.0f);

  // The second argument shifts the flight depth from the resting one: -5 - 0.1 = -5.1.
  bf->SetPoint(right, -0.1f);
  EXPECT_TRUE(bf->IsFly());
  EXPECT_FLOAT_EQ(bf->transform()->position().z, -5.1f);
  // Heading right is 270 degrees counter-clockwise from up, then a wobble of −30..29 degrees.
  const float angle = bf->transform()->localEulerAngles().z;
  // The wobble gives 270 - 30 = 240 up to 270 + 29 = 299. The 0.01 allows for rounding in the
  // angle at the lower end.
  EXPECT_GE(angle, 240.0f - 0.01f);
  EXPECT_LT(angle, 300.0f);

  // Distance 1 at speed 2: half a second, sine in-out, so halfway in space at a quarter second.
  Frames(15, 1.0f / 60.0f);
  // The easing is fastest here, about 0.05 units a frame, so a flight that is a whole frame early
  // or late falls outside the tolerance.
  EXPECT_NEAR(bf->transform()->position().x, 0.5f, 0.04f);
  EXPECT_TRUE(bf->IsFly());
  // This makes 35 frames in all, five more than the 30 that the flight needs.
  Frames(20, 1.0f / 60.0f);
  EXPECT_FALSE(bf->IsFly());
  EXPECT_TRUE(Near(bf->transform()->position(), right));
  EXPECT_FLOAT_EQ(bf->transform()->position().z, -5.0f);
}

// Two butterflies take the two points and the third gets none. No point is left free to fly to, so
// even the two that have a place stay on it, although their rests are short.
TEST_F(AmbientTest, TooFewPointsIsLoggedAndButterfliesKeepResting) {
  std::vector<Transform*> points = {Point(-1, 0), Point(1, 0)};
  std::vector<Common_Butterfly*> bfs = {Butterfly(), Butterfly(), Butterfly()};
  Controller(points, bfs);
  Frames(60 * 3);
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors[0].find("more points than butterflies"), std::string::npos) << errors[0];
  EXPECT_TRUE(Near(bfs[0]->transform()->position(), bfs[0]->FlyPointTransform()));
  EXPECT_TRUE(Near(bfs[1]->transform()->position(), bfs[1]->FlyPointTransform()));
  EXPECT_NE(bfs[0]->FlyPointTransform(), bfs[1]->FlyPointTransform());
  EXPECT_EQ(bfs[2]->FlyPointTransform(), nullptr);
  for (auto* bf : bfs) EXPECT_FALSE(bf->IsFly());
}

TEST_F(AmbientTest, CloudTakesAUniformScaleInRangeAndAPictureOfItsList) {
  GameObject* go = GameObject::Create("Cloud");
  auto* renderer = go->AddComponent<SpriteRenderer>();
  auto* cloud = go->AddComponent<Common_ParalaxItem_Clouds>();
  cloud->list_Clouds = {Picture(40, 20), Picture(30, 16), Picture(24, 12)};
  Frames(1);
  std::set<Sprite*> shown;
  // Both start outside the range 0.5 to 1, so the first draw replaces them.
  float lo = 2, hi = 0;
  // Enough draws to reach near both ends: if scales are spread evenly, the chance that none of 300
  // falls below 0.55 is 0.9^300, about 2 in 10^14.
  for (int i = 0; i < 300; ++i) {
    cloud->Init();
    const Vector3 s = go->transform()->localScale();
    EXPECT_FLOAT_EQ(s.x, s.y);
    EXPECT_FLOAT_EQ(s.z, 1.0f);
    lo = std::min(lo, s.x);
    hi = std::max(hi, s.x);
    shown.insert(renderer->sprite.get());
  }
  EXPECT_GE(lo, 0.5f);
  EXPECT_LE(hi, 1.0f);
  EXPECT_LT(lo, 0.55f);
  EXPECT_GT(hi, 0.95f);
  EXPECT_EQ(shown.size(), 3u);
  // Together with the count of three, this shows that the pictures seen are the three of the list
  // and not two of them plus an empty one.
  EXPECT_EQ(shown.count(nullptr), 0u);
}

// The cloud gets a frame and two more Init calls, yet one message is expected in all, and the
// picture set beforehand must survive them.
TEST_F(AmbientTest, CloudWithoutPicturesIsLoggedOnceAndKeepsItsPicture) {
  GameObject* go = GameObject::Create("Cloud");
  auto* renderer = go->AddComponent<SpriteRenderer>();
  SpritePtr own = Picture(10, 10);
  renderer->sprite = own;
  auto* cloud = go->AddComponent<Common_ParalaxItem_Clouds>();
  Frames(1);
  cloud->Init();
  cloud->Init();
  EXPECT_EQ(renderer->sprite, own);
  EXPECT_EQ(errors.size(), 1u);
}

}  // namespace
