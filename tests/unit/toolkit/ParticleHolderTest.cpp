// The self-removing particle holder: it moves under the running level and goes away with its effects once
// the last of them has finished.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/templates/Template.h"
#include "toolkit/ParticleSystemController.h"
#include "toolkit/ParticleSystemDestroy.h"
#include "toolkit/SpriteAnimationComponents.h"

using namespace engine;
using toolkit::ParticleSystemController;
using toolkit::ParticleSystemDestroy;

namespace {

// Runs a particle holder on a ticking world and watches when it destroys itself. Each test adds
// its effects to the holder's list first, calls Init with a position, then steps time with Run.
// The holder gets its parent from the static currentLevelTransform function, which SetUp points at
// a level made for the test. Ref handles tell afterwards whether the holder and its effects still
// exist.
struct ParticleHolderTest : ::testing::Test {
  World world;
  GameObject* level = nullptr;
  ParticleSystemController* holder = nullptr;

  void SetUp() override {
    level = GameObject::Create("Level");
    level->transform()->SetPosition({10, 0, 0});
    ParticleSystemController::currentLevelTransform = [this] { return level->transform(); };
    holder = GameObject::Create("Splash")->AddComponent<ParticleSystemController>();
  }
  // The function is static and its lambda captures this fixture, so it has to be cleared before
  // the fixture goes away.
  void TearDown() override { ParticleSystemController::currentLevelTransform = nullptr; }

  // A one-shot effect under the holder: emits for `duration` seconds, its particles live `lifetime` seconds.
  ParticleSystem* AddEffect(float duration, float lifetime) {
    GameObject* go = GameObject::Create("Effect", holder->transform());
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->loop = false;
    ps->duration = duration;
    ps->rateOverTime = 50;
    ps->startLifetime = {lifetime, lifetime};
    holder->list_ParticleSystemDestroy.push_back(go->AddComponent<ParticleSystemDestroy>());
    return ps;
  }
  void Run(double seconds) {
    // The 1e-9 margin absorbs the rounding in the summed steps, so Run(0.5) makes 25 ticks and not
    // a 26th.
    for (double t = 0; t < seconds - 1e-9; t += 0.02) world.Tick(0.02);
  }
};

TEST_F(ParticleHolderTest, InitMovesTheHolderUnderTheLevelToTheGivenPlace) {
  AddEffect(0.2f, 0.2f);
  holder->Init({1, 2, 3});
  EXPECT_EQ(holder->transform()->parent(), level->transform());
  EXPECT_EQ(holder->transform()->position(), Vector3(1, 2, 3));
  EXPECT_EQ(holder->_transform, holder->transform());
}

TEST_F(ParticleHolderTest, HolderRemovesItselfAfterTheLastParticleOfItsLastEffect) {
  // Held by Ref because these objects may be destroyed while the world ticks. A raw pointer would
  // dangle, while a Ref turns false.
  Ref<ParticleSystem> quick = AddEffect(0.1f, 0.1f);
  Ref<ParticleSystem> slow = AddEffect(0.3f, 0.5f);
  Ref<ParticleSystemController> self = holder;
  holder->Init({0, 0, 0});
  // At 0.5 s the quick effect is over, as its last particle ends by about 0.1 + 0.1 = 0.2 s. The
  // slow one stops emitting at 0.3 s, but its last particles live until about 0.8 s.
  Run(0.5);
  ASSERT_TRUE(quick);
  EXPECT_TRUE(quick->isStopped());
  EXPECT_TRUE(self) << "one effect still has particles in the air";
  EXPECT_EQ(holder->list_ParticleSystemDestroy.size(), 1u);
  ASSERT_GT(slow->particleCount(), 0);
  // The total is now 1.1 s, past the slow effect's end at about 0.8 s.
  Run(0.6);
  EXPECT_FALSE(self);
  EXPECT_FALSE(slow) << "the effects go with their holder";
  EXPECT_TRUE(level->transform()->childCount() == 0);
}

TEST_F(ParticleHolderTest, HolderWithNoEffectsStaysUntilDestroyedOtherwise) {
  Ref<ParticleSystemController> self = holder;
  holder->Init({0, 0, 0});
  Run(1.0);
  EXPECT_TRUE(self);
}

TEST_F(ParticleHolderTest, EffectDestroyedElsewhereDoesNotKeepTheHolderAlive) {
  AddEffect(0.1f, 0.1f);
  ParticleSystem* gone = AddEffect(5, 5);
  Ref<ParticleSystemController> self = holder;
  holder->Init({0, 0, 0});
  // Left alone this effect would last up to 5 + 5 = 10 s, so a holder gone at 0.5 s can't have
  // waited for it.
  Destroy(gone->gameObject());
  Run(0.5);
  EXPECT_FALSE(self);
}

TEST_F(ParticleHolderTest, WithoutARunningLevelTheHolderStaysInPlaceAndStillCleansUp) {
  ParticleSystemController::currentLevelTransform = [] { return static_cast<Transform*>(nullptr); };
  AddEffect(0.1f, 0.1f);
  Ref<ParticleSystemController> self = holder;
  holder->Init({4, 5, 0});
  EXPECT_EQ(holder->transform()->parent(), nullptr);
  EXPECT_EQ(holder->transform()->position(), Vector3(4, 5, 0));
  Run(0.5);
  EXPECT_FALSE(self);
}

TEST_F(ParticleHolderTest, HolderReadsItsEffectsFromATemplate) {
  toolkit::RegisterSpriteAnimationComponents();
  const TemplateRef t = TemplateLibrary::LoadFromText("HolderTest/Confetti", R"({"name": "Confetti",
      "components": [{"type": "ParticleSystemController", "list_ParticleSystemDestroy": [{"ref": "A"}, {"ref": "B"}]}],
      "children": [{"name": "A", "components": [{"type": "ParticleSystemDestroy"}]},
                   {"name": "B", "components": [{"type": "ParticleSystemDestroy"}]}]})");
  ASSERT_TRUE(t);
  auto* h = Instantiate(t)->GetComponent<ParticleSystemController>();
  ASSERT_NE(h, nullptr);
  ASSERT_EQ(h->list_ParticleSystemDestroy.size(), 2u);
  EXPECT_EQ(h->list_ParticleSystemDestroy[1]->gameObject()->name(), "B");
  TemplateLibrary::ClearCache();
}

}  // namespace
