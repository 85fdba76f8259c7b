#include <gtest/gtest.h>

#include "Recorder.h"
#include "engine/core/World.h"

using engine::Destroy;
using engine::GameObject;
using engine::Ref;
using engine::World;
using test::Journal;
using test::Recorder;
using Lines = std::vector<std::string>;

namespace {
constexpr double kStep = 1.0 / 60.0;

GameObject* Make(Journal& j, const char* name, engine::Transform* parent = nullptr) {
  GameObject* go = GameObject::Create(name, parent);
  go->AddComponent<Recorder>(j);
  return go;
}
}  // namespace

TEST(Lifecycle, TreeGetsAwakeEnableThenStartBeforeFirstUpdate) {
  Journal j;  // outlives the world: destroying the world still writes to it
  World world;
  GameObject* root = Make(j, "root");
  Make(j, "child", root->transform());
  EXPECT_EQ(j.Take(), (Lines{"root.Awake", "root.OnEnable", "child.Awake", "child.OnEnable"}));

  world.Tick(kStep);
  EXPECT_EQ(j.Take(), (Lines{"root.Start", "child.Start", "root.Update", "child.Update", "root.LateUpdate",
                             "child.LateUpdate"}));
  world.Tick(kStep);
  EXPECT_EQ(j.Take(), (Lines{"root.Update", "child.Update", "root.LateUpdate", "child.LateUpdate"}));
}

TEST(Lifecycle, ObjectCreatedDuringUpdateStartsNextFrame) {
  Journal j;  // outlives the world: destroying the world still writes to it
  World world;
  GameObject* spawner = Make(j, "spawner");
  bool spawned = false;
  spawner->GetComponent<Recorder>()->onUpdate = [&] {
    if (spawned) return;
    spawned = true;
    Make(j, "late");
  };
  j.Take();
  world.Tick(kStep);
  EXPECT_EQ(j.Take(), (Lines{"spawner.Start", "spawner.Update", "late.Awake", "late.OnEnable", "spawner.LateUpdate"}));
  world.Tick(kStep);
  EXPECT_EQ(j.Take(), (Lines{"late.Start", "spawner.Update", "late.Update", "spawner.LateUpdate", "late.LateUpdate"}));
}

TEST(Lifecycle, DestroyDuringUpdateIsDeferredToEndOfFrame) {
  Journal j;  // outlives the world: destroying the world still writes to it
  World world;
  GameObject* killer = Make(j, "killer");
  GameObject* victim = Make(j, "victim");
  Make(j, "victimChild", victim->transform());
  world.Tick(kStep);
  j.Take();

  killer->GetComponent<Recorder>()->onUpdate = [&] { Destroy(victim); };
  Ref<GameObject> victimRef = victim;
  world.Tick(kStep);
  // The victim still updates in the frame it was destroyed in, then goes with its child.
  EXPECT_EQ(j.Take(), (Lines{"killer.Update", "victim.Update", "victimChild.Update", "killer.LateUpdate",
                             "victim.LateUpdate", "victimChild.LateUpdate", "victim.OnDisable",
                             "victimChild.OnDisable", "victim.OnDestroy", "victimChild.OnDestroy"}));
  EXPECT_FALSE(victimRef);
  EXPECT_EQ(world.objectCount(), 1u);
}

TEST(Lifecycle, InactiveObjectIsNotAwokenUntilActivated) {
  Journal j;  // outlives the world: destroying the world still writes to it
  World world;
  GameObject* parent = GameObject::Create("parent");
  parent->SetActive(false);
  Make(j, "child", parent->transform());
  world.Tick(kStep);
  EXPECT_TRUE(j.Take().empty());

  parent->SetActive(true);
  EXPECT_EQ(j.Take(), (Lines{"child.Awake", "child.OnEnable"}));
  world.Tick(kStep);
  EXPECT_EQ(j.Take(), (Lines{"child.Start", "child.Update", "child.LateUpdate"}));

  parent->SetActive(false);
  EXPECT_EQ(j.Take(), (Lines{"child.OnDisable"}));
  world.Tick(kStep);
  EXPECT_TRUE(j.Take().empty());
}

TEST(Lifecycle, NeverAwokenObjectGetsNoOnDestroy) {
  Journal j;  // outlives the world: destroying the world still writes to it
  World world;
  GameObject* parent = GameObject::Create("parent");
  parent->SetActive(false);
  Make(j, "sleeper", parent->transform());
  Destroy(parent);
  world.Tick(kStep);
  EXPECT_TRUE(j.Take().empty());
  EXPECT_EQ(world.objectCount(), 0u);
}

TEST(Lifecycle, DisabledComponentSkipsUpdateAndStartWaitsForEnable) {
  Journal j;  // outlives the world: destroying the world still writes to it
  World world;
  GameObject* go = GameObject::Create("go");
  auto* r = go->AddComponent<Recorder>(j);
  r->SetEnabled(false);
  j.Take();
  EXPECT_EQ(j.Take(), Lines{});
  world.Tick(kStep);
  EXPECT_EQ(j.Take(), (Lines{}));
  r->SetEnabled(true);
  EXPECT_EQ(j.Take(), (Lines{"go.OnEnable"}));
  world.Tick(kStep);
  EXPECT_EQ(j.Take(), (Lines{"go.Start", "go.Update", "go.LateUpdate"}));
}

TEST(Lifecycle, DestroyingAComponentKeepsItsObject) {
  Journal j;  // outlives the world: destroying the world still writes to it
  World world;
  GameObject* go = Make(j, "go");
  Ref<Recorder> ref = go->GetComponent<Recorder>();
  Destroy(ref.get());
  world.Tick(kStep);
  EXPECT_FALSE(ref);
  EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(world.objectCount(), 1u);
}

TEST(Lifecycle, DelayedDestroyWaitsForGameTime) {
  World world;
  GameObject* go = GameObject::Create("timed");
  Ref<GameObject> ref = go;
  Destroy(go, 0.5f);
  for (int i = 0; i < 29; ++i) world.Tick(kStep);
  EXPECT_TRUE(ref);
  for (int i = 0; i < 2; ++i) world.Tick(kStep);
  EXPECT_FALSE(ref);
}

TEST(Lifecycle, DestroyCallbackThatDestroysMoreIsHandledInTheSameFrame) {
  Journal j;  // outlives the world: destroying the world still writes to it
  World world;
  GameObject* a = Make(j, "a");
  GameObject* b = Make(j, "b");
  struct DestroyOther : engine::Component {
    GameObject* other = nullptr;
    void OnDestroy() override { Destroy(other); }
  };
  a->AddComponent<DestroyOther>()->other = b;
  Ref<GameObject> refB = b;
  Destroy(a);
  world.Tick(kStep);
  EXPECT_FALSE(refB);
  EXPECT_EQ(world.objectCount(), 0u);
}
