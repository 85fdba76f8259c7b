// The menu level on the shipped game scene: the carousel at both ends of the catalogue, a random first car, the
// touch that picks a car (once), the panel shown on the first arrival, and back at any moment.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "car/ConfigGames.h"
#include "car/NCar_General.h"
#include "car/NCar_Move.h"
#include "car/NCarsManager.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/templates/Template.h"
#include "levels/menu/Menu_General.h"
#include "shell/LevelPrefabController.h"
#include "tests/unit/levels/GameSceneTest.h"
#include "touch/TouchObject.h"

namespace {

using levels::menu::Menu_CarController;
using levels::menu::Menu_General;
using OBJECT_STATE = toolkit::ObjectAnimation::OBJECT_STATE;
using shell::LEVEL_TYPE;

// Has to equal the number of cars in the shipped catalogue: the arrow test expects Left from car 0
// to land on kCars - 1.
constexpr int kCars = 8;

TEST(MenuCarouselNeighbour, WrapsAtBothEnds) {
  struct Case {
    int carid, dir, count, want;
  };
  // Stepping back from 0 is the delicate case, since a plain C++ remainder of -1 would be
  // negative; 7 is wanted. With a single car both directions lead back to it.
  const Case cases[] = {{0, -1, kCars, kCars - 1}, {kCars - 1, +1, kCars, 0}, {3, +1, kCars, 4}, {3, -1, kCars, 2},
                        {0, +1, 1, 0},             {0, -1, 1, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(Menu_CarController::GetCarID(c.carid, c.dir, c.count), c.want)
        << c.carid << " towards " << c.dir << " of " << c.count;
}

struct MenuLevelTest : levels_test::GameSceneTest<> {
  // The game scene with the menu running; startCarID is set before the carousel reads it.
  void Start(int startCarID = 0) {
    ASSERT_NE(engine::Instantiate(engine::TemplateLibrary::Load("Scenes/Game")), nullptr);
    // The level appears some frames after the scene is created. The wait ends on the first frame
    // that has the menu, which leaves time to set startCarID.
    ASSERT_TRUE(FramesUntil([] { return dynamic_cast<Menu_General*>(shell::GameMainClass::instance) != nullptr; }, 60));
    carousel()->startCarID = startCarID;
    // curCar is set while the car is still driving in, so its presence alone does not mean
    // arrival. A failed ASSERT here leaves only this helper; the test itself goes on.
    ASSERT_TRUE(FramesUntil([this] { return carousel()->curCar && carousel()->BothStopped(); }, 900))
        << "the first car never arrived";
  }
  Menu_General* menu() const { return dynamic_cast<Menu_General*>(shell::GameMainClass::instance); }
  Menu_CarController* carousel() const { return menu()->script_CarController.get(); }
  // Gives null for an unknown path, which Shown counts as not shown, so both can be polled before
  // a panel is ready.
  toolkit::ButtonGeneral* Button(const std::string& path) const {
    engine::Transform* t = menu()->transform()->Find(path);
    return t ? t->gameObject()->GetComponent<toolkit::ButtonGeneral>() : nullptr;
  }
  bool Shown(const std::string& path) const {
    toolkit::ButtonGeneral* b = Button(path);
    return b && b->ButtonState() == OBJECT_STATE::show;
  }
  // Presses a button as a completed tap does, once the button stands shown.
  void Press(const std::string& path) {
    // Besides waiting for the panel's animation, this guarantees that the button exists for the
    // call below: on a timeout the ASSERT returns first.
    ASSERT_TRUE(FramesUntil([&] { return Shown(path); }, 300)) << path << " never showed";
    Button(path)->OnClick_Complete();
  }
  // Waits until the carousel is idle in the car selection (both arrows shown again).
  void UntilIdle() {
    ASSERT_TRUE(FramesUntil([&] { return carousel()->BothStopped() && Shown("Panels/CarSelect/Left") &&
                                         Shown("Panels/CarSelect/Right"); }, 900));
  }
  // -1 is no valid car, so a missing car fails the comparisons instead of crashing.
  int ShownCarId() const { return carousel()->curCar ? carousel()->curCar->carId : -1; }
};

TEST_F(MenuLevelTest, FirstArrivalAfterStartShowsTheMainPanelAndPlayLeadsToTheCars) {
  Start();
  ASSERT_TRUE(FramesUntil([&] { return Shown("Panels/Main/Play"); }, 300));
  EXPECT_FALSE(Shown("Panels/CarSelect/Left"));
  EXPECT_TRUE(carousel()->curCar->script_TouchObject->IsLockToCheck()) << "the car answers touches on the main panel";
  Press("Panels/Main/Play");
  UntilIdle();
  EXPECT_FALSE(Shown("Panels/Main/Play"));
  // The same lock that was set on the main panel has to be released here, or the car could not be
  // picked.
  EXPECT_FALSE(carousel()->curCar->script_TouchObject->IsLockToCheck());
}

TEST_F(MenuLevelTest, ArrowsWrapAroundTheCatalogueAndTheShownCarIsTheSelectedOne) {
  struct Case {
    int start;
    const char* arrow;
    int want;
  };
  const Case cases[] = {{0, "Left", kCars - 1}, {kCars - 1, "Right", 0}, {4, "Right", 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.start) + " " + c.arrow);
    Start(c.start);
    EXPECT_EQ(ShownCarId(), c.start);
    Press("Panels/Main/Play");
    UntilIdle();
    Press(std::string("Panels/CarSelect/") + c.arrow);
    UntilIdle();
    EXPECT_EQ(ShownCarId(), c.want);
    EXPECT_EQ(car::ConfigGames::selectedCarID, c.want);
    EXPECT_EQ(carousel()->prevCar.get(), nullptr) << "the car that left is handed back once the next is cached";
    // Each case starts a whole scene of its own, so the old one and its cached templates go first;
    // TearDown would do this only after the last case.
    world.DestroyAll();
    engine::TemplateLibrary::ClearCache();
  }
}

TEST_F(MenuLevelTest, NegativeStartShowsARandomCarThatIsTheSelectedOne) {
  // Fixed seeds keep the random choice repeatable from run to run.
  for (uint64_t seed : {1u, 2u, 3u, 4u}) {
    engine::Random::InitState(seed);
    Start(-1);
    EXPECT_GE(ShownCarId(), 0);
    EXPECT_LT(ShownCarId(), kCars);
    // The draw has to reach the shared selection too, since the next level takes its car from
    // there.
    EXPECT_EQ(car::ConfigGames::selectedCarID, ShownCarId());
    world.DestroyAll();
    engine::TemplateLibrary::ClearCache();
  }
}

TEST_F(MenuLevelTest, TouchingTheCarPicksItOnceAndTheRoadFollows) {
  Start(2);
  Press("Panels/Main/Play");
  UntilIdle();
  car::NCar_General* picked = carousel()->curCar.get();
  int picks = 0;
  // The level's own handler is copied before the member is overwritten, and the wrapper still
  // calls it; otherwise the pick would be counted but the road would never follow.
  auto levelHandler = carousel()->OnCarController_CarSelect;
  carousel()->OnCarController_CarSelect = [&picks, levelHandler] {
    ++picks;
    levelHandler();
  };
  picked->OnCarGeneral_TouchDown(picked);
  // 30 frames are 0.5 s, well inside the 1.5 s between the pick and the end of the level.
  Frames(30);
  picked->OnCarGeneral_TouchDown(picked);  // a second touch during the 1.5 s changes nothing
  EXPECT_EQ(picks, 1);
  EXPECT_EQ(car::ConfigGames::selectedCarID, 2);
  EXPECT_EQ(menu()->levelToLoad, LEVEL_TYPE::None) << "the level ended before its 1.5 s";
  ASSERT_TRUE(FramesUntil([] { return shell::GameMainClass::instance &&
                                      shell::GameMainClass::instance->curentLevel == LEVEL_TYPE::Introduction; }, 600));
  // The selection has to survive the change of level.
  EXPECT_EQ(car::ConfigGames::selectedCarID, 2);
}

TEST_F(MenuLevelTest, TouchOnAMovingCarIsIgnored) {
  Start(0);
  Press("Panels/Main/Play");
  UntilIdle();
  Press("Panels/CarSelect/Right");
  // Makes sure that the car really is moving; a touch on a standing car would be a valid pick and
  // the test would say nothing.
  ASSERT_FALSE(carousel()->BothStopped());
  // Read after the arrow was pressed, so this is the car driving in and not the one leaving.
  car::NCar_General* arriving = carousel()->curCar.get();
  arriving->OnCarGeneral_TouchDown(arriving);
  // Two seconds, longer than the 1.5 s after which an accepted pick would have ended the level.
  Frames(120);
  EXPECT_EQ(menu()->levelToLoad, LEVEL_TYPE::None);
  EXPECT_EQ(shell::GameMainClass::instance->curentLevel, LEVEL_TYPE::Menu);
}

TEST_F(MenuLevelTest, ComingBackFromTheRoadGoesStraightToTheCars) {
  // Set before Start because the menu chooses its first panel by the previous level; SetUp has put
  // it back to None.
  shell::LevelPrefabController::prevLevelType = LEVEL_TYPE::Introduction;
  Start();
  UntilIdle();
  EXPECT_FALSE(Shown("Panels/Main/Play"));
}

TEST_F(MenuLevelTest, BackAtAnyMomentEndsCleanly) {
  // The moments run from the first frame, through loading and the first car's arrival, to more
  // than six seconds in. Nothing is compared in the loop: the verdict is TearDown's check that no
  // error was logged.
  for (int frame : {1, 10, 40, 120, 400}) {
    SCOPED_TRACE(frame);
    ASSERT_NE(engine::Instantiate(engine::TemplateLibrary::Load("Scenes/Game")), nullptr);
    Frames(frame);
    // At the early moments there may be no level yet, and then there is nothing to go back from.
    if (shell::GameMainClass* level = shell::GameMainClass::instance) level->OnBack();
    // Two more seconds let whatever back has started play out before the world is destroyed.
    Frames(120);
    world.DestroyAll();
    engine::TemplateLibrary::ClearCache();
    // Withdraws a quit that back may have asked for, so that it does not reach the next round.
    engine::Application::CancelQuit();
  }
}

}  // namespace
