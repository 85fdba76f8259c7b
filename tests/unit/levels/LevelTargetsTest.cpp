// The real menu and road on the shipped game scene, on every screen shape from a phone held upright to an
// ultra-wide window: every button and both pedals are large enough for a small finger, inside the view, apart
// from each other and from the car a child touches, and above the bottom strip that a hand holding the device
// covers; the car shown stands inside the view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "car/NCar_General.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/templates/Template.h"
#include "levels/introduction/Introduction_General.h"
#include "levels/menu/Menu_General.h"
#include "tests/unit/levels/GameSceneTest.h"
#include "tests/unit/levels/ScreenTargets.h"
#include "toolkit/ButtonGeneral.h"

namespace {

using levels::introduction::Introduction_General;
using levels::menu::Menu_General;
using levels_test::CarBox;
using levels_test::ExpectInView;
using levels_test::ExpectReachable;
using levels_test::kShapes;
using levels_test::Shape;
using levels_test::ShapeName;
using levels_test::Target;
using OBJECT_STATE = toolkit::ObjectAnimation::OBJECT_STATE;

struct LevelTargetsTest : levels_test::GameSceneTest<::testing::TestWithParam<Shape>> {
  void SetUp() override { Prepare(GetParam().width, GetParam().height); }

  static shell::GameMainClass* Level() { return shell::GameMainClass::instance; }
  static toolkit::ButtonGeneral* Button(const std::string& path) {
    engine::Transform* t = Level() ? Level()->transform()->Find(path) : nullptr;
    return t ? t->gameObject()->GetComponent<toolkit::ButtonGeneral>() : nullptr;
  }
  static bool Shown(const std::string& path) {
    toolkit::ButtonGeneral* b = Button(path);
    return b && b->ButtonState() == OBJECT_STATE::show;
  }
  static bool AllShown(const std::vector<std::string>& paths) {
    for (const std::string& p : paths)
      if (!Shown(p)) return false;
    return true;
  }

  static Target ButtonTarget(const std::string& path) {
    engine::Transform* t = Level()->transform()->Find(path + "/Idle/Container");
    EXPECT_NE(t, nullptr) << path;
    return {path, t ? levels_test::BoxOf(t) : engine::Bounds{}};
  }

  Menu_General* menu() const { return dynamic_cast<Menu_General*>(Level()); }
  car::NCar_General* carouselCar() const {
    Menu_General* m = menu();
    return m && m->script_CarController ? m->script_CarController->curCar.get() : nullptr;
  }
};

TEST_P(LevelTargetsTest, MenuAndRoadTargetsAreLargeApartAndWithinReach) {
  ASSERT_NE(engine::Instantiate(engine::TemplateLibrary::Load("Scenes/Game")), nullptr);
  ASSERT_TRUE(FramesUntil([this] { return menu() != nullptr; }, 60));
  menu()->script_CarController->startCarID = 0;

  const std::vector<std::string> mainPanel = {"Panels/Main/Play", "Panels/Main/Exit", "Panels/Main/Settings"};
  ASSERT_TRUE(FramesUntil([&] { return AllShown(mainPanel); }, 900)) << "the main panel never showed";
  {
    SCOPED_TRACE("main panel");
    std::vector<Target> targets;
    for (const std::string& p : mainPanel) targets.push_back(ButtonTarget(p));
    ExpectReachable(targets);
    ExpectInView("the first car", CarBox(carouselCar()));
  }

  Button("Panels/Main/Play")->OnClick_Complete();
  const std::vector<std::string> carSelect = {"Panels/CarSelect/Back", "Panels/CarSelect/Left",
                                              "Panels/CarSelect/Right"};
  ASSERT_TRUE(FramesUntil([&] { return AllShown(carSelect) && menu()->script_CarController->BothStopped(); }, 900))
      << "the car selection never showed";
  {
    SCOPED_TRACE("car selection");
    std::vector<Target> targets;
    for (const std::string& p : carSelect) targets.push_back(ButtonTarget(p));
    // The shown car is touched to pick it: it is a target of its own.
    targets.push_back({"the shown car", CarBox(carouselCar())});
    ExpectReachable(targets);
    ExpectInView("the shown car", targets.back().box);
  }

  car::NCar_General* picked = carouselCar();
  picked->OnCarGeneral_TouchDown(picked);
  const std::vector<std::string> road = {"UI/Back", "UI/PedalSlow", "UI/PedalFast"};
  ASSERT_TRUE(FramesUntil([&] { return dynamic_cast<Introduction_General*>(Level()) && AllShown(road); }, 1500))
      << "the road's controls never showed";
  {
    SCOPED_TRACE("road");
    std::vector<Target> targets;
    for (const std::string& p : road) targets.push_back(ButtonTarget(p));
    ExpectReachable(targets);
    auto* level = dynamic_cast<Introduction_General*>(Level());
    ASSERT_NE(level->curCar.get(), nullptr);
    ExpectInView("the car on the road", CarBox(level->curCar.get()));
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, LevelTargetsTest, ::testing::ValuesIn(kShapes), ShapeName);

}  // namespace
