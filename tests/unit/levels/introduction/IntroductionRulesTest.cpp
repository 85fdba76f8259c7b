// The road's rules on their own: the pedals' speed and the needle, the dirt each puddle adds at each speed, the
// thinning of a road piece's puddles, and leaf piles and stars that react once and come back whole.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "levels/introduction/Introduction_Dirty.h"
#include "levels/introduction/Introduction_RoadItems.h"
#include "levels/introduction/Introduction_UI.h"

namespace {

using levels::introduction::Introduction_Dirty;
using levels::introduction::Introduction_Leaf;
using levels::introduction::Introduction_RoadController;
using levels::introduction::Introduction_Star;
using levels::introduction::Introduction_UI;
using shell::LEVEL_TYPE;

// x is the lowest speed and y the highest, equally far from the normal speed 1.
const engine::Vector2 kBorder{0.25f, 1.75f};

TEST(IntroductionSpeed, NeedleFollowsTheSpeedAcrossItsRange) {
  struct Case {
    float speed, angle;
  };
  // The angle falls in a straight line from 85 to -85: 0.625 is a quarter of the way from 0.25 to
  // 1.75, so 85 - 170 / 4 = 42.5. Speeds outside the borders, 0 and 3, stay at the end marks.
  const Case cases[] = {{0.25f, 85}, {1.0f, 0}, {1.75f, -85}, {0.0f, 85}, {3.0f, -85}, {0.625f, 42.5f}};
  for (const Case& c : cases) EXPECT_NEAR(Introduction_UI::NeedleAngle(c.speed, kBorder), c.angle, 1e-4) << c.speed;
  // Equal borders leave no range to divide by; the needle then rests at the slow end.
  EXPECT_EQ(Introduction_UI::NeedleAngle(1.0f, {1, 1}), 85.0f) << "equal borders";
}

TEST(IntroductionSpeed, PedalsMoveTheSpeedWithinItsBordersAndReleaseBringsItBackToOne) {
  // Held for 3 s the speed stops at the border, never beyond.
  float slow = 1, fast = 1;
  for (int i = 0; i < 180; ++i) {
    slow = Introduction_UI::NextSpeed(slow, -1, 1.0f / 60, 1, 1, kBorder);
    fast = Introduction_UI::NextSpeed(fast, +1, 1.0f / 60, 1, 1, kBorder);
    ASSERT_GE(slow, kBorder.x);
    ASSERT_LE(fast, kBorder.y);
  }
  EXPECT_FLOAT_EQ(slow, kBorder.x);
  EXPECT_FLOAT_EQ(fast, kBorder.y);
  // Released, both drift back and land on exactly 1 once within 0.01 of it.
  for (float* s : {&slow, &fast}) {
    int frames = 0;
    // The frame limit turns a speed that never lands on 1 into a failure below instead of an
    // endless loop.
    while (*s != 1.0f && frames < 1200) {
      const float before = *s;
      *s = Introduction_UI::NextSpeed(*s, 0, 1.0f / 60, 1, 1, kBorder);
      // Each frame has to bring the speed strictly closer, which rules out both standing still and
      // swinging past 1 to an equal or greater distance.
      ASSERT_LT(std::fabs(*s - 1.0f), std::fabs(before - 1.0f)) << "the speed moved away from 1";
      ++frames;
    }
    EXPECT_EQ(*s, 1.0f);
    EXPECT_GT(frames, 60) << "the return to 1 is a drift, not a jump";
  }
}

TEST(IntroductionDirt, EachPuddleAddsMoreDirtTheFasterTheCarDrives) {
  struct Case {
    float speed, perSecond;
  };
  // Defaults: nothing at 0.5 or below, half of 0.85 at the normal speed, 0.85 from 1.5 up.
  const Case cases[] = {{0.25f, 0}, {0.5f, 0}, {0.75f, 0.2125f}, {1.0f, 0.425f}, {1.5f, 0.85f}, {1.75f, 0.85f}};
  // The last argument is one second, so the step equals the rate. At 0.75 the share is (0.75 -
  // 0.5) / (1.5 - 0.5) = 0.25, and 0.25 * 0.85 = 0.2125.
  for (const Case& c : cases)
    EXPECT_NEAR(Introduction_Dirty::DirtStep(c.speed, {0.5f, 1.5f}, 0.85f, 1.0f), c.perSecond, 1e-5) << c.speed;
  // Equal bounds have no width to take a share of, and the answer is no dirt.
  EXPECT_EQ(Introduction_Dirty::SpeedShare(1.0f, {1, 1}), 0.0f) << "equal bounds";
}

// A road piece at x with puddles at the given offsets.
struct RoadPiece : ::testing::Test {
  engine::World world;
  Introduction_RoadController* road = nullptr;
  std::vector<engine::GameObject*> puddles;

  // Builds the piece by hand, wiring the container, the range and the puddle list that the scene
  // would otherwise supply. Offsets are local, so a puddle stands at x + dx in the world. Puddles
  // are appended to the fixture's list, so a test that calls this twice has to clear the list
  // first.
  void Make(float x, const std::vector<float>& offsets, engine::Vector2 range) {
    engine::GameObject* piece = engine::GameObject::Create("Road");
    piece->transform()->SetPosition({x, 0, 0});
    engine::GameObject* container = engine::GameObject::Create("Puddles", piece->transform());
    road = piece->AddComponent<Introduction_RoadController>();
    road->containerGO = container;
    road->objectCountRange = range;
    for (float dx : offsets) {
      engine::GameObject* p = engine::GameObject::Create("Puddle", container->transform());
      p->transform()->SetLocalPosition({dx, 0, 0});
      puddles.push_back(p);
      road->list_Objects.emplace_back(p);
    }
  }
  // Counts each puddle's own active flag, which stays set even when the container above it is
  // switched off.
  int Shown() const {
    int n = 0;
    for (engine::GameObject* p : puddles) n += p->activeSelf();
    return n;
  }
};

TEST_F(RoadPiece, KeepsAtMostTheDrawnCountAheadOfTheCarAndAllWhenFewer) {
  struct Case {
    const char* name;
    float x;
    int count;
    engine::Vector2 range;
    int wantShown;
  };
  // Equal ends of a range fix the drawn count, so the outcome does not depend on chance. In the
  // last case the piece at 0.05 puts the puddles at -0.95 to 0.8 in steps of 0.25; the four from
  // 0.05 on are ahead of 0 and stay, though 8 were allowed.
  const Case cases[] = {
      {"eight ahead, thinned to 3", 10, 8, {3, 3}, 3},
      {"four ahead, fewer than the drawn 5 to 8", 10, 4, {5, 8}, 4},
      {"half behind the car's middle", 0.05f, 8, {8, 8}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<float> offsets;
    for (int i = 0; i < c.count; ++i) offsets.push_back(-1.0f + 0.25f * i);
    // The pointers still refer to objects of the previous case, destroyed at the end of the loop.
    puddles.clear();
    Make(c.x, offsets, c.range);
    road->Activate(LEVEL_TYPE::Menu);
    EXPECT_EQ(Shown(), c.wantShown);
    for (engine::GameObject* p : puddles) {
      if (p->activeSelf()) {
        EXPECT_GT(p->transform()->position().x, 0) << "a puddle behind the car stayed";
      }
    }
    world.DestroyAll();
  }
}

TEST_F(RoadPiece, PuddlesStayAwayWhenTheRoadWasNotEnteredFromTheMenuAndComeBackForTheNextUse) {
  Make(10, {0, 0.5f}, {5, 8});
  // Coming from any level but the menu is tried here with the workshop: the whole container is
  // hidden, not the single puddles.
  road->Activate(LEVEL_TYPE::Workshop);
  EXPECT_FALSE(road->containerGO->activeSelf());
  road->gameObject()->SetActive(false);  // the piece goes back to the landscape's pool
  // Switching the piece off already restores the container, so a later use from the menu does not
  // inherit the hidden state.
  EXPECT_TRUE(road->containerGO->activeSelf());
  road->Activate(LEVEL_TYPE::Menu);
  EXPECT_TRUE(road->containerGO->activeSelf());
  // Two puddles are fewer than the least draw of 5, so both stay.
  EXPECT_EQ(Shown(), 2);
}

TEST(RoadTreats, LeafPilesAndStarsReactOnceAndComeBackWholeWhenReused) {
  engine::World world;
  engine::GameObject* other = engine::GameObject::Create("Car");
  // Only serves as the argument of the trigger calls below, which are made directly, with no
  // physics contact needed.
  auto* otherCollider = other->AddComponent<engine::BoxCollider2D>();

  engine::GameObject* leafGO = engine::GameObject::Create("Leaf");
  auto* leaf = leafGO->AddComponent<Introduction_Leaf>();
  leaf->spritesGO = engine::GameObject::Create("Sprites", leafGO->transform());
  leaf->leafCollider = leafGO->AddComponent<engine::BoxCollider2D>();
  leaf->particles = leafGO->AddComponent<engine::ParticleSystem>();
  // Without this the particles could be playing before any touch, and the check after the touches
  // would prove nothing.
  leaf->particles->playOnAwake = false;

  engine::GameObject* starGO = engine::GameObject::Create("Star");
  auto* star = starGO->AddComponent<Introduction_Star>();
  star->spriteRenderer = starGO->AddComponent<engine::SpriteRenderer>();
  star->starCollider = starGO->AddComponent<engine::BoxCollider2D>();
  world.Tick(1.0 / 60);

  // The second touch must leave the state of the first as it is.
  for (int touch = 0; touch < 2; ++touch) {
    leaf->OnTriggerEnter2D(otherCollider);
    star->OnTriggerEnter2D(otherCollider);
  }
  EXPECT_TRUE(leaf->isCollision);
  EXPECT_FALSE(leaf->spritesGO->activeSelf());
  EXPECT_FALSE(leaf->leafCollider->enabled());
  EXPECT_TRUE(leaf->particles->isPlaying());
  EXPECT_FALSE(star->spriteRenderer->enabled());
  EXPECT_FALSE(star->starCollider->enabled());

  // Switching off and on again is how a pooled piece is reused; this alone has to undo the touch,
  // with no other reset call.
  for (engine::GameObject* go : {leafGO, starGO}) {
    go->SetActive(false);
    go->SetActive(true);
  }
  EXPECT_FALSE(leaf->isCollision);
  EXPECT_TRUE(leaf->spritesGO->activeSelf());
  EXPECT_TRUE(leaf->leafCollider->enabled());
  EXPECT_FALSE(leaf->particles->isPlaying());
  EXPECT_FALSE(star->isCollision);
  EXPECT_TRUE(star->spriteRenderer->enabled());
  EXPECT_TRUE(star->starCollider->enabled());
}

}  // namespace
