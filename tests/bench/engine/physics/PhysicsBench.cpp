// One frame of 500 moving colliders, 50 of them in trigger contact, against the bare Box2D work of the same
// frame: 500 body transform updates and a world step over the same bodies and contacts.
#include <box2d/box2d.h>

#include <cmath>
#include <vector>

#include "common/RatioMain.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsWorld2D.h"

using namespace engine;

namespace {
constexpr int kColliders = 500;
constexpr int kTriggerPairs = 50;
constexpr double kFrame = 1.0 / 60.0;

// Colliders on a grid 3 units apart; the first 2 x kTriggerPairs form pairs 0.2 apart (a trigger and a mover).
Vector2 Home(int i) {
  if (i < 2 * kTriggerPairs) return {3.0f * static_cast<float>(i / 2), (i % 2) * 0.2f};
  const int k = i - 2 * kTriggerPairs;
  return {3.0f * static_cast<float>(k % 20), 3.0f + 3.0f * static_cast<float>(k / 20)};
}
// Every collider sways a little each frame, never leaving its partner.
Vector2 At(int i, long long frame) {
  return Home(i) + Vector2(0.05f * std::sin(0.1f * static_cast<float>(frame) + static_cast<float>(i)), 0);
}

class Counter : public Component, public ITriggerReceiver2D {
 public:
  void OnTriggerStay2D(Collider2D*) override { ++stays; }
  long long stays = 0;
};

void BM_ColliderFrame(benchmark::State& state) {
  World world;
  std::vector<Transform*> transforms;
  Counter* counter = nullptr;
  for (int i = 0; i < kColliders; ++i) {
    GameObject* go = GameObject::Create("c");
    go->transform()->SetPosition(Home(i));
    auto* box = go->AddComponent<BoxCollider2D>();
    box->size = {0.5f, 0.5f};
    box->isTrigger = i < 2 * kTriggerPairs && i % 2 == 0;
    counter = go->AddComponent<Counter>();
    transforms.push_back(go->transform());
  }
  long long frame = 0;
  for (auto _ : state) {
    ++frame;
    for (int i = 0; i < kColliders; ++i) transforms[static_cast<size_t>(i)]->SetPosition(At(i, frame));
    world.Tick(kFrame);
  }
  if (PhysicsWorld2D::Get().contactCount() != kTriggerPairs) state.SkipWithError("the trigger pairs came apart");
  benchmark::DoNotOptimize(counter->stays);
}
BENCHMARK(BM_ColliderFrame)->Unit(benchmark::kMicrosecond);

// The part of BM_ColliderFrame that is not physics: moving 500 transforms and an empty frame.
void BM_TransformsOnly(benchmark::State& state) {
  World world;
  std::vector<Transform*> transforms;
  for (int i = 0; i < kColliders; ++i) transforms.push_back(GameObject::Create("c")->transform());
  long long frame = 0;
  for (auto _ : state) {
    ++frame;
    for (int i = 0; i < kColliders; ++i) transforms[static_cast<size_t>(i)]->SetPosition(At(i, frame));
    world.Tick(kFrame);
  }
}
BENCHMARK(BM_TransformsOnly)->Unit(benchmark::kMicrosecond);

void BM_Box2DBaseline(benchmark::State& state) {
  b2World world(b2Vec2(0, 0));
  std::vector<b2Body*> bodies;
  for (int i = 0; i < kColliders; ++i) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.gravityScale = 0;
    def.allowSleep = false;
    const Vector2 p = Home(i);
    def.position.Set(p.x * 10, p.y * 10);
    b2Body* body = world.CreateBody(&def);
    b2PolygonShape shape;
    shape.SetAsBox(2.5f, 2.5f);
    b2FixtureDef fixture;
    fixture.shape = &shape;
    fixture.isSensor = true;
    body->CreateFixture(&fixture);
    bodies.push_back(body);
  }
  long long frame = 0;
  for (auto _ : state) {
    ++frame;
    for (int i = 0; i < kColliders; ++i) {
      const Vector2 p = At(i, frame);
      bodies[static_cast<size_t>(i)]->SetTransform(b2Vec2(p.x * 10, p.y * 10), 0);
    }
    world.Step(0, 1, 1);
  }
  int touching = 0;
  for (b2Contact* c = world.GetContactList(); c; c = c->GetNext()) touching += c->IsTouching();
  if (touching != kTriggerPairs) state.SkipWithError("the pairs came apart");
}
BENCHMARK(BM_Box2DBaseline)->Unit(benchmark::kMicrosecond);
}  // namespace

LAVIMO_BENCH_RATIOS({"BM_ColliderFrame", "BM_Box2DBaseline"}, {"BM_TransformsOnly", "BM_Box2DBaseline"})
