/*
 * Runs coroutines on a component in a ticking world and checks in which frame each part executes.
 * The coroutines append lines tagged with the frame count to their host's log, and the tests
 * compare the whole log after a number of fixed steps. Starting a routine runs its first part at
 * once, in frame 0 for a fresh fixture, while later parts run inside Tick.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

using namespace engine;

namespace {
constexpr double kStep = 0.1;  // fixed step: ten frames a second

struct Host : Component {
  std::vector<std::string> log;

  // The tag is taken by value because the coroutine frame must own it across suspensions. The wait
  // follows the push, so a count of 3 needs a third resume to leave the loop and finish.
  Routine Ticker(std::string tag, int count) {
    for (int i = 0; i < count; ++i) {
      log.push_back(tag + std::to_string(i) + "@" + std::to_string(Time::frameCount()));
      co_await NextFrame{};
    }
  }
  Routine Waiter(float seconds) {
    log.push_back("wait@" + std::to_string(Time::frameCount()));
    co_await Seconds{seconds};
    log.push_back("done@" + std::to_string(Time::frameCount()));
  }
  Routine RealWaiter(float seconds) {
    co_await SecondsRealtime{seconds};
    log.push_back("real@" + std::to_string(Time::frameCount()));
  }
  Routine StopsItself() {
    log.push_back("before");
    // The routine stops itself while it is executing, so its frame has to stay usable until the
    // next co_await, from which it is not resumed. The name must match the one given to
    // StartRoutine.
    StopRoutine("self");
    co_await NextFrame{};
    log.push_back("after");  // never reached
  }
};

struct RoutineFixture : ::testing::Test {
  World world;
  // Declared after the world because members are initialised in order and the object is created in
  // that world.
  GameObject* go = GameObject::Create("host");
  Host* host = go->AddComponent<Host>();
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Tick(kStep);
  }
};
}  // namespace

TEST_F(RoutineFixture, FirstPartRunsAtStartThenOncePerFrame) {
  host->StartRoutine("tick", host->Ticker("t", 3));
  EXPECT_EQ(host->log, (std::vector<std::string>{"t0@0"}));
  Frames(3);
  EXPECT_EQ(host->log, (std::vector<std::string>{"t0@0", "t1@1", "t2@2"}));
  // The third tick logs nothing: it resumes past the last wait and ends the loop.
  EXPECT_FALSE(host->IsRoutineRunning("tick"));
}

TEST_F(RoutineFixture, GameSecondsFollowTimeScaleRealSecondsDoNot) {
  Time::SetTimeScale(0.5f);
  host->StartRoutine("wait", host->Waiter(0.5f));    // 0.5 game s = 10 frames at half speed
  host->StartRoutine("real", host->RealWaiter(0.5f));  // 0.5 real s = 5 frames
  Frames(12);
  EXPECT_EQ(host->log, (std::vector<std::string>{"wait@0", "real@5", "done@10"}));
}

TEST_F(RoutineFixture, StopByNameStopsOnlyThatName) {
  host->StartRoutine("a", host->Ticker("a", 10));
  host->StartRoutine("b", host->Ticker("b", 10));
  Frames(1);
  host->StopRoutine("a");
  Frames(2);
  EXPECT_EQ(host->log, (std::vector<std::string>{"a0@0", "b0@0", "a1@1", "b1@1", "b2@2", "b3@3"}));
}

TEST_F(RoutineFixture, RestartIsStopThenStart) {
  host->StartRoutine("w", host->Waiter(0.3f));
  Frames(2);
  host->StopRoutine("w");
  host->StartRoutine("w", host->Waiter(0.3f));
  // These frames run to frame 7, well past frame 3 where the stopped wait would have ended, so a
  // survivor would show up as an extra line.
  Frames(5);
  // The first wait never completes; the second completes 3 frames after its start.
  EXPECT_EQ(host->log, (std::vector<std::string>{"wait@0", "wait@2", "done@5"}));
}

TEST_F(RoutineFixture, RoutineCanStopItself) {
  host->StartRoutine("self", host->StopsItself());
  Frames(3);
  EXPECT_EQ(host->log, (std::vector<std::string>{"before"}));
  EXPECT_FALSE(host->IsRoutineRunning("self"));
}

TEST_F(RoutineFixture, RoutinesDieWithTheirComponentAndWithDeactivation) {
  // Locals of a stopped routine are destroyed: a shared_ptr captured in the frame is released.
  auto token = std::make_shared<int>(1);
  std::weak_ptr<int> watch = token;
  // The pointer is a parameter, not a capture, so it lives in the coroutine frame and is released
  // when that frame is destroyed.
  auto holder = [](std::shared_ptr<int> keep) -> Routine {
    while (true) co_await NextFrame{};
    (void)keep;
  };
  // Moving the token leaves the coroutine as sole owner, which makes the weak pointer a direct
  // probe of the frame's lifetime.
  host->StartRoutine("hold", holder(std::move(token)));
  Frames(2);
  EXPECT_FALSE(watch.expired());
  go->SetActive(false);
  EXPECT_TRUE(watch.expired());
  EXPECT_FALSE(host->IsRoutineRunning("hold"));

  go->SetActive(true);
  host->StartRoutine("tick", host->Ticker("t", 100));
  Destroy(go);
  Frames(1);
  // Destroyed with the component: nothing resumed after the frame of destruction, nothing leaked (ASan).
  Frames(3);
  EXPECT_EQ(world.objectCount(), 0u);
}

TEST_F(RoutineFixture, StartOnInactiveObjectIsRefused) {
  // On an inactive object not even the first part runs, although StartRoutine normally executes it
  // immediately.
  go->SetActive(false);
  host->StartRoutine("tick", host->Ticker("t", 3));
  Frames(3);
  EXPECT_TRUE(host->log.empty());
}
