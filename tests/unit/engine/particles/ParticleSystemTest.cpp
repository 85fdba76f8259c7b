#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/core/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/templates/Template.h"

using namespace engine;

namespace {
constexpr double kStep = 0.1;

struct StopListener : Component, IParticleStoppedReceiver {
  int stops = 0;
  void OnParticleSystemStopped() override { ++stops; }
};

struct ParticleFixture : ::testing::Test {
  World world;
  GameObject* go = GameObject::Create("fx");
  ParticleSystem* ps = go->AddComponent<ParticleSystem>();
  StopListener* listener = go->AddComponent<StopListener>();
  ParticleFixture() { Random::InitState(1); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Tick(kStep);
  }
};
}  // namespace

TEST_F(ParticleFixture, EmitsAtItsRateAndBursts) {
  ps->rateOverTime = 20;  // 2 a frame
  ps->startLifetime = {10, 10};
  ps->bursts = {{0.25f, 7}};
  ps->duration = 5;
  Frames(5);  // five frames of 0.1 s emit 10 (the first frame starts and then steps the system); the burst adds 7
  EXPECT_EQ(ps->particleCount(), 17);
  ps->emissionEnabled = false;
  Frames(3);
  EXPECT_EQ(ps->particleCount(), 17);
}

TEST_F(ParticleFixture, StoppedNoticeComesOnceAfterTheLastParticle) {
  int callbacks = 0;
  ps->onStopped = [&] { ++callbacks; };
  ps->rateOverTime = 10;
  ps->startLifetime = {0.5f, 0.5f};
  Frames(4);
  ASSERT_GT(ps->particleCount(), 0);
  ps->Stop();
  EXPECT_FALSE(ps->isPlaying());
  Frames(4);  // 0.4 s: the youngest particles are still alive
  EXPECT_EQ(callbacks, 0);
  EXPECT_FALSE(ps->isStopped());
  Frames(3);
  EXPECT_TRUE(ps->isStopped());
  EXPECT_EQ(callbacks, 1);
  EXPECT_EQ(listener->stops, 1);
  Frames(5);
  EXPECT_EQ(callbacks, 1);
}

TEST_F(ParticleFixture, NonLoopingSystemStopsAfterItsDurationAndClearStopsAtOnce) {
  ps->loop = false;
  ps->duration = 0.3f;
  ps->rateOverTime = 10;
  ps->startLifetime = {0.2f, 0.2f};
  Frames(10);
  EXPECT_TRUE(ps->isStopped());
  EXPECT_EQ(listener->stops, 1);

  ps->loop = true;
  ps->Play();
  Frames(3);
  ps->Stop(/*clearParticles=*/true);
  EXPECT_TRUE(ps->isStopped());
  EXPECT_EQ(listener->stops, 2);
}

TEST_F(ParticleFixture, GravityPullsAndWorldSpaceParticlesStayBehindAMovingEmitter) {
  ps->playOnAwake = false;
  ps->startSpeed = {0, 0};
  ps->startLifetime = {10, 10};
  ps->gravity = 2;
  ps->simulationSpace = SimulationSpace::World;
  Frames(1);
  ps->Emit(1);
  go->transform()->SetPosition({5, 0, 0});
  ps->Simulate(1.0f);
  const Bounds b = ps->bounds();  // encloses the emitter (now at x 5) and the particle
  EXPECT_NEAR(b.min().x, -0.1f, 1e-3f);  // the particle stayed at x 0 (size 0.1)
  EXPECT_NEAR(b.min().y, -2.1f, 1e-3f);  // fell by gravity * t^2 with one step: 2 * 1 * 1
}

TEST(ParticleTemplate, BurstCountsAndRangesBeyondTheirTypesAreRefused) {
  RegisterParticleComponents();
  struct Case {
    const char* name;
    const char* field;  // "name": value inside the component
    const char* detail;
  };
  const Case kCases[] = {
      {"burst count beyond an int", R"("bursts": [[0, 1e20]])", "a burst's count must be 0 to 100000"},
      {"negative burst count", R"("bursts": [[0, -3]])", "a burst's count must be 0 to 100000"},
      {"speed beyond a float", R"("startSpeed": 1e300)", "number out of range"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    const std::string text = std::string(R"({"name": "Sparks", "components": [{"type": "ParticleSystem", )") + c.field + "}]}";
    EXPECT_EQ(TemplateLibrary::LoadFromText("Fx/Sparks", text), nullptr);
    EXPECT_TRUE(log.Contains(c.detail)) << log.text();
  }
  EXPECT_NE(TemplateLibrary::LoadFromText("Fx/Sparks", R"({"components": [{"type": "ParticleSystem",
      "bursts": [[0, 100000]], "startSpeed": [1, 2]}]})"), nullptr);
}

namespace {

// An emitter at the origin under a chain of scaled parents (outermost first).
struct ScaledEmitter {
  ParticleSystem* ps = nullptr;
  GameObject* outer = nullptr;
  ScaledEmitter(const std::vector<Vector3>& parentScales, SimulationSpace space) {
    Transform* parent = nullptr;
    for (const Vector3& s : parentScales) {
      GameObject* p = GameObject::Create("parent", parent);
      p->transform()->SetLocalScale(s);
      if (!outer) outer = p;
      parent = p->transform();
    }
    ps = GameObject::Create("fx", parent)->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->simulationSpace = space;
    ps->startLifetime = {10, 10};
    ps->startSize = {0.2f, 0.2f};
    ps->direction = 0;  // to the right
    ps->spread = 0;
  }
};

struct ScaleCase {
  const char* name;
  std::vector<Vector3> parentScales;
  float factor;
};

const ScaleCase kScaleCases[] = {
    {"unscaled", {{1, 1, 1}}, 1.0f},
    {"half", {{0.5f, 0.5f, 1}}, 0.5f},
    {"nested_halves", {{0.5f, 0.5f, 1}, {0.5f, 0.5f, 1}}, 0.25f},
    {"car_facing_left_at_0_6", {{-0.6f, 0.6f, 1}}, 0.6f},
};

}  // namespace

TEST(ParticleScale, SizeSpeedAndShapeFollowTheWorldScaleInBothSpaces) {
  for (const SimulationSpace space : {SimulationSpace::Local, SimulationSpace::World}) {
    for (const ScaleCase& c : kScaleCases) {
      SCOPED_TRACE(std::string(c.name) + (space == SimulationSpace::World ? " world" : " local"));
      World world;
      Random::InitState(3);
      ScaledEmitter e(c.parentScales, space);
      // One particle of size 0.2 flying 1 unit a second for one second: at scale f it lies f from the emitter
      // (which the bounds enclose too) and is 0.2 f big, so the bounds span 1.2 f by 0.4 f.
      e.ps->startSpeed = {1, 1};
      e.ps->Emit(1);
      e.ps->Simulate(1.0f);
      EXPECT_NEAR(e.ps->bounds().size().x, 1.2f * c.factor, 1e-4f);
      EXPECT_NEAR(e.ps->bounds().size().y, 0.4f * c.factor, 1e-4f);

      // Standing particles born within a circle of radius 1: all within f (plus their size), most near its rim.
      e.ps->Clear();
      e.ps->startSpeed = {0, 0};
      e.ps->startSize = {0, 0};
      e.ps->shapeRadius = 1;
      e.ps->Emit(300);
      const Bounds b = e.ps->bounds();
      EXPECT_LE(b.extents.x, c.factor + 1e-4f);
      EXPECT_GE(b.extents.x, 0.9f * c.factor);
    }
  }
}

TEST(ParticleScale, WorldParticlesKeepTheirBirthScaleAndLocalOnesFollowTheParent) {
  struct Case {
    const char* name;
    SimulationSpace space;
    float heightAfterRescale;  // the particle's size 0.2 born at scale 0.5, parent then set to scale 1
  };
  const Case kCases[] = {{"world", SimulationSpace::World, 2 * 0.2f * 0.5f},
                         {"local", SimulationSpace::Local, 2 * 0.2f * 1.0f}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    World world;
    ScaledEmitter e({{0.5f, 0.5f, 1}}, c.space);
    e.ps->startSpeed = {0, 0};
    e.ps->Emit(1);
    EXPECT_NEAR(e.ps->bounds().size().y, 2 * 0.2f * 0.5f, 1e-5f);
    e.outer->transform()->SetLocalScale({1, 1, 1});
    e.ps->Simulate(0.1f);
    EXPECT_NEAR(e.ps->bounds().size().y, c.heightAfterRescale, 1e-5f);
  }
}
