/*
 * Checks what a world postpones to its tick and what happens at once. Scene loads, posted
 * functions and destruction are requested first, seen to have had no effect yet, and checked again
 * after Tick. Pause, focus and screen events instead reach their receivers through the Notify
 * calls without a tick.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Application.h"
#include "engine/core/Dispatcher.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"

using namespace engine;

TEST(World, SceneLoadKeepsOnlyObjectsMarkedToSurvive) {
  World world;
  std::vector<int> built;
  world.SetSceneBuilder(0, [&] {
    built.push_back(0);
    GameObject::Create("bootThing");
    DontDestroyOnLoad(GameObject::Create("service"));
  });
  world.SetSceneBuilder(1, [&] {
    built.push_back(1);
    GameObject::Create("level");
  });
  world.LoadScene(0);
  world.Tick(0.01);
  ASSERT_NE(GameObject::Find("bootThing"), nullptr);
  // Taken before the switch, and the second scene builds no service, so a reference that is still
  // set afterwards proves that the same object survived.
  Ref<GameObject> service = GameObject::Find("service");

  world.LoadScene(1);
  EXPECT_NE(GameObject::Find("bootThing"), nullptr);  // the load waits for the end of the frame
  world.Tick(0.01);
  EXPECT_EQ(GameObject::Find("bootThing"), nullptr);
  EXPECT_TRUE(service);
  EXPECT_NE(GameObject::Find("level"), nullptr);
  EXPECT_EQ(world.activeSceneIndex(), 1);
  EXPECT_EQ(built, (std::vector<int>{0, 1}));

  LogCapture log;
  // An unknown index is reported by the call itself, with no tick in between.
  world.LoadScene(7);
  EXPECT_TRUE(log.Contains("no scene with build index 7"));
}

TEST(World, DispatcherRunsPostedWorkOnTheMainThreadInOrder) {
  World world;
  std::vector<int> order;
  const auto mainId = std::this_thread::get_id();
  bool allOnMain = true;
  std::thread worker([&] {
    for (int i = 0; i < 100; ++i)
      MainThreadDispatcher::Post([&, i] {
        // The index is captured by value because the loop has ended by the time this runs.
        order.push_back(i);
        allOnMain = allOnMain && std::this_thread::get_id() == mainId;
      });
  });
  // Joining first guarantees that all 100 functions are queued before the tick, which must then
  // run them all. It also lets the main thread read the results without a lock.
  worker.join();
  EXPECT_TRUE(order.empty());
  world.Tick(0.01);
  ASSERT_EQ(order.size(), 100u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(order[i], i);
  EXPECT_TRUE(allOnMain);
}

TEST(World, ApplicationEventsReachComponentsAndListeners) {
  World world;
  struct Listener : Component {
    std::vector<std::string> seen;
    void OnApplicationPause(bool p) override { seen.push_back(p ? "pause" : "resume"); }
    void OnApplicationFocus(bool f) override { seen.push_back(f ? "focus" : "blur"); }
  };
  auto* l = GameObject::Create("l")->AddComponent<Listener>();
  int sizeEvents = 0;
  std::vector<ScreenOrientation> orientations;
  const int sizeId = Screen::onSizeChanged().Add([&](int, int) { ++sizeEvents; });
  const int orientId = Screen::onOrientationChanged().Add([&](ScreenOrientation o) { orientations.push_back(o); });
  Screen::NotifySize(1280, 720);
  Application::NotifyPause(true);
  Application::NotifyPause(true);  // repeated: no second event
  Application::NotifyPause(false);
  Application::NotifyFocus(false);
  Application::NotifyFocus(true);
  // A width below the height gives Portrait, and swapping them back gives LandscapeLeft. The first
  // landscape size above adds no orientation event.
  Screen::NotifySize(720, 1280);
  Screen::NotifySize(1280, 720);
  EXPECT_EQ(l->seen, (std::vector<std::string>{"pause", "resume", "blur", "focus"}));
  EXPECT_EQ(orientations, (std::vector<ScreenOrientation>{ScreenOrientation::Portrait,
                                                          ScreenOrientation::LandscapeLeft}));
  // The turn to portrait and back are two sure changes; the lower bound leaves open whether the
  // first size counts as one.
  EXPECT_GE(sizeEvents, 2);
  // The listeners refer to locals of this test, so one left registered would write to dead
  // variables at a later event.
  Screen::onSizeChanged().Remove(sizeId);
  Screen::onOrientationChanged().Remove(orientId);
}

TEST(World, RefReadsNullOnlyAfterDestruction) {
  World world;
  GameObject* go = GameObject::Create("go");
  Ref<GameObject> ref = go;
  Ref<Transform> tref = go->transform();
  Destroy(go);
  EXPECT_TRUE(ref);  // still alive until the end of the frame
  // The raw pointer may still be used here, but not after the tick below, which frees the object.
  EXPECT_TRUE(go->IsDestroying());
  world.Tick(0.01);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(tref);
  EXPECT_EQ(ref.get(), nullptr);
  Ref<GameObject> empty;
  EXPECT_FALSE(empty);
}

TEST(World, RandomIsRepeatableForASeedAndStaysInRange) {
  Random::InitState(42);
  std::vector<int> first;
  for (int i = 0; i < 20; ++i) first.push_back(Random::Range(0, 100));
  Random::InitState(42);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(Random::Range(0, 100), first[i]);
  for (int i = 0; i < 1000; ++i) {
    // The integer range excludes its upper bound, giving -3 to 2, while the float range is allowed
    // to reach its own.
    const int v = Random::Range(-3, 3);
    EXPECT_GE(v, -3);
    EXPECT_LT(v, 3);
    const float f = Random::Range(0.25f, 0.5f);
    EXPECT_GE(f, 0.25f);
    EXPECT_LE(f, 0.5f);
  }
  // Equal bounds leave no value to choose from, and the lower bound is returned.
  EXPECT_EQ(Random::Range(5, 5), 5);
}
