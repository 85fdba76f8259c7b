// Which way a breathing button leans first: after a side the centre step takes the other one; from rest it
// draws 0..99 and leans tall (y) from 51 up, wide (x) below, so 49 : 51; a random start draws centre, wide or
// tall with equal chance. The draws come from the seeded generator, so a seed fixes every choice.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "toolkit/ButtonGeneral_IdleAnimation.h"

using toolkit::ButtonGeneral_IdleAnimation;
using Side = ButtonGeneral_IdleAnimation::IDLE_SIDE;

namespace {

class ButtonIdleSideTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::GameObject* go = engine::GameObject::Create("Idle");
    idle = go->AddComponent<ButtonGeneral_IdleAnimation>();
    idle->idleTransform = go->transform();
    idle->Init();  // idleSideStart none: at rest, heading for the centre
  }
  // Back to rest: the stop tween heads for the centre.
  void Calm() { idle->IdleStop(); }

  engine::World world;
  ButtonGeneral_IdleAnimation* idle = nullptr;
};

// The side a centre step takes from rest when the generator's next draw out of 0..99 is r.
Side FromRest(int r) { return r >= 51 ? Side::y : Side::x; }

TEST_F(ButtonIdleSideTest, CentreStepAfterASideTakesTheOtherWhateverTheDraw) {
  struct Case {
    const char* name;
    Side start;    // the breathing starts here...
    Side heading;  // ...and heads for this side
    Side next;     // where the centre step then goes
  };
  const Case kCases[] = {{"heading wide", Side::y, Side::x, Side::y}, {"heading tall", Side::x, Side::y, Side::x}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    for (uint64_t seed = 1; seed <= 50; ++seed) {
      engine::Random::InitState(seed);
      idle->IdleStart(c.start);
      ASSERT_EQ(idle->idleSideTo, c.heading);
      idle->IdleStart(Side::center);
      EXPECT_EQ(idle->idleSideTo, c.next) << "seed " << seed;
    }
  }
}

TEST_F(ButtonIdleSideTest, CentreStepFromRestLeansTallFrom51UpAndWideBelow) {
  std::set<int> draws;
  std::set<Side> sides;
  int tall = 0;
  constexpr int kSeeds = 3000;
  for (uint64_t seed = 1; seed <= kSeeds; ++seed) {
    engine::Random::InitState(seed);
    const int r = engine::Random::Range(0, 100);
    Calm();
    engine::Random::InitState(seed);
    idle->IdleStart(Side::center);
    ASSERT_EQ(idle->idleSideTo, FromRest(r)) << "seed " << seed << " draws " << r;
    EXPECT_TRUE(idle->isAnimation);
    draws.insert(r);
    sides.insert(idle->idleSideTo);
    tall += idle->idleSideTo == Side::y;
  }
  EXPECT_TRUE(draws.count(50) && draws.count(51)) << "both sides of the threshold were drawn";
  EXPECT_EQ(sides, (std::set<Side>{Side::x, Side::y}));
  EXPECT_NEAR(tall / static_cast<double>(kSeeds), 0.49, 0.03);
}

TEST_F(ButtonIdleSideTest, RandomStartDrawsCentreWideOrTallAlike) {
  std::set<int> starts;
  std::set<Side> sides;
  for (uint64_t seed = 1; seed <= 300; ++seed) {
    engine::Random::InitState(seed);
    const int start = engine::Random::Range(0, 3);  // 0 centre, 1 wide, 2 tall
    const int r = engine::Random::Range(0, 100);    // drawn only by a centre start
    // A wide start heads for the tall side, a tall one for the wide side, a centre one as from rest.
    const Side expected = start == 1 ? Side::y : start == 2 ? Side::x : FromRest(r);
    Calm();
    engine::Random::InitState(seed);
    idle->IdleStart(Side::random);
    ASSERT_EQ(idle->idleSideTo, expected) << "seed " << seed;
    starts.insert(start);
    sides.insert(idle->idleSideTo);
  }
  EXPECT_EQ(starts, (std::set<int>{0, 1, 2}));
  EXPECT_EQ(sides, (std::set<Side>{Side::x, Side::y}));
}

}  // namespace
