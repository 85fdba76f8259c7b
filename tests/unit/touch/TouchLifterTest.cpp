// The lifter: glide speed and curve, the release result, and lifts that interrupt each other.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "touch/TouchObject_Lifter.h"

using engine::Vector2;
using engine::Vector3;
using touch::TouchObject_Lifter;

namespace {

// Members are built in declaration order, so the world exists before the container is created and
// the lifter is added to it.
struct LifterFixture : ::testing::Test {
  engine::World world;
  engine::GameObject* container = engine::GameObject::Create("Container");
  TouchObject_Lifter* lifter = container->AddComponent<TouchObject_Lifter>();

  LifterFixture() { lifter->transformContainer = container->transform(); }
  ~LifterFixture() override { world.DestroyAll(); }
  // Rounds to the nearest whole number of 0.05 s ticks. Without the added 0.5, a quotient that
  // lands just under 12 for 0.6 s would be cut to 11 ticks.
  void Run(double seconds) {
    for (int i = 0, n = static_cast<int>(seconds / 0.05 + 0.5); i < n; ++i) world.Tick(0.05);
  }
  Vector3 local() const { return container->transform()->localPosition(); }
};

// easeInOutSine(t) = (1 - cos(pi t)) / 2.
double InOutSine(double t) { return (1 - std::cos(3.14159265358979 * t)) / 2; }

}  // namespace

TEST_F(LifterFixture, ALiftToWhereTheContainerIsPlacesItAtOnceWithLocalZZero) {
  container->transform()->SetLocalPosition({0.2f, 0.1f, 0.5f});
  lifter->OnTouch_Down({0.2f, 0.1f, 0.5f});
  EXPECT_EQ(local(), (Vector3{0.2f, 0.1f, 0}));
}

TEST_F(LifterFixture, GlidesAtHalfAUnitASecondOnAnInOutSineCurveKeepingItsDepth) {
  container->transform()->SetLocalPosition({0, 0, 0.3f});
  // The z of 7 plays no part: neither the 3 s duration nor the depth of 0.3 changes with it. A
  // quarter of the way in time, at 0.75 s, the curve gives 0.146, so x is about 0.22 rather than
  // the 0.375 of a linear glide.
  lifter->OnTouch_Down({1.5f, 0, 7});  // 1.5 units away: 3 s
  const struct {
    double at;
    double x;
  } kSteps[] = {{0.75, 1.5 * InOutSine(0.25)}, {1.5, 0.75}, {3.0, 1.5}, {3.5, 1.5}};
  double now = 0;
  for (const auto& s : kSteps) {
    SCOPED_TRACE(s.at);
    Run(s.at - now);
    now = s.at;
    EXPECT_NEAR(local().x, s.x, 2e-3);
    EXPECT_EQ(local().y, 0);
    EXPECT_EQ(local().z, 0.3f);
  }
}

TEST_F(LifterFixture, AReleaseMidGlideReturnsTheLiftSoFarAndEndsTheGlide) {
  lifter->OnTouch_Down({1.5f, 0, 0});
  Run(1.5);
  // The release does three things at once: it returns the offset from rest, puts the container
  // back at rest and stops the glide. The further 2 s would show a glide that was still running.
  const Vector3 lift = lifter->OnTouch_Up();
  EXPECT_NEAR(lift.x, 0.75f, 2e-3f);
  EXPECT_EQ(lift.y, 0);
  EXPECT_EQ(lift.z, 0);
  EXPECT_EQ(local(), Vector3::zero());
  Run(2);
  EXPECT_EQ(local(), Vector3::zero()) << "the glide does not go on";
}

TEST_F(LifterFixture, AReleaseWithoutALiftReturnsNothing) {
  container->transform()->SetLocalPosition({0.4f, -0.2f, 0});
  EXPECT_EQ(lifter->OnTouch_Up(), Vector3::zero());
  EXPECT_EQ(local(), (Vector3{0.4f, -0.2f, 0}));
}

TEST_F(LifterFixture, TheRestPositionIsTheOneOfTheFirstUse) {
  container->transform()->SetLocalPosition({0.5f, 0, 0});
  lifter->OnTouch_Down({0.5f, 0.5f, 0});
  Run(2);
  container->transform()->SetLocalPosition({1, 1, 0});  // moved by someone else
  EXPECT_NEAR(lifter->OnTouch_Up().x, 0.5f, 1e-5f) << "measured from the rest captured at first use";
  EXPECT_EQ(local(), (Vector3{0.5f, 0, 0}));
}

TEST_F(LifterFixture, ASecondLiftMidGlideStartsWhereTheContainerIsAndAimsUnderTheNewPoint) {
  lifter->OnTouch_Down({1.5f, 0, 0});
  Run(1.5);  // at x 0.75
  // The new glide takes its length from the current spot, (0.75, 0) to (0.75, 0.5), so y is
  // halfway at 0.5 s. A start from rest would pull x back below 0.75.
  lifter->OnTouch_Down({0.75f, 0.5f, 0});  // 0.5 away: 1 s
  Run(0.5);
  EXPECT_NEAR(local().x, 0.75f, 2e-3f) << "not from rest";
  EXPECT_NEAR(local().y, 0.25f, 2e-3f);
  Run(0.6);
  EXPECT_NEAR(local().x, 0.75f, 2e-3f);
  EXPECT_NEAR(local().y, 0.5f, 2e-3f);
}

TEST_F(LifterFixture, LiftsInTheParentSpaceWithTheTapShift) {
  engine::GameObject* parent = engine::GameObject::Create("Parent");
  parent->transform()->SetPosition({1, 0, 0});
  parent->transform()->SetLocalScale({2, 2, 1});
  container->transform()->SetParent(parent->transform(), false);
  lifter->tapPostionShift = {0, 0.1f};
  // The shift is added after the conversion to parent space; added in world units it would give a
  // local y of 0.55. Speed counts in local units too: the distance is about 0.78, which takes 1.56
  // s and fits in the 2 s run.
  lifter->OnTouch_Down({2, 1, 0});  // (0.5, 0.5) in the parent, shifted to (0.5, 0.6)
  Run(2);
  EXPECT_NEAR(local().x, 0.5f, 1e-4f);
  EXPECT_NEAR(local().y, 0.6f, 1e-4f);
  EXPECT_NEAR(container->transform()->position().y, 1.2f, 1e-4f);
}

TEST_F(LifterFixture, ALifterBesideItsContainerStillStopsItsGlide) {
  engine::GameObject* other = engine::GameObject::Create("Lifter");
  auto* beside = other->AddComponent<TouchObject_Lifter>();
  // The glide moves an object other than the one that holds the lifter, so the release has to stop
  // it on the container.
  beside->transformContainer = container->transform();
  beside->OnTouch_Down({1.5f, 0, 0});
  Run(0.5);
  beside->OnTouch_Up();
  Run(1);
  EXPECT_EQ(local(), Vector3::zero());
}
