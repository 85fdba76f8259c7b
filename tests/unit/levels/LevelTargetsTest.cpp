// The real menu and road on the shipped game scene, on every screen shape from a phone held upright to an
// ultra-wide window: every button and both pedals are large enough for a small finger, inside the view, apart
// from each other and from the car a child touches, and above the bottom strip that a hand holding the device
// covers; the car shown stands inside the view.
#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "car/NCar_General.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/templates/Template.h"
#include "levels/introduction/Introduction_General.h"
#include "levels/menu/Menu_General.h"
#include "tests/unit/levels/GameSceneTest.h"
#include "toolkit/ButtonGeneral.h"

namespace {

using engine::Bounds;
using levels::introduction::Introduction_General;
using levels::menu::Menu_General;
using OBJECT_STATE = toolkit::ObjectAnimation::OBJECT_STATE;

struct Shape {
  const char* name;
  int width, height;
};

const Shape kShapes[] = {
    {"portrait_9_21", 450, 1050}, {"portrait_9_16", 720, 1280},   {"tablet_3_4", 720, 960},
    {"square", 800, 800},         {"tablet_4_3", 960, 720},       {"landscape_16_9", 1280, 720},
    {"landscape_2_1", 1440, 720}, {"ultrawide_21_9", 1680, 720},
};

std::string ShapeName(const ::testing::TestParamInfo<Shape>& info) { return info.param.name; }
void PrintTo(const Shape& shape, std::ostream* os) { *os << shape.name; }

// The boxes of the pictures under an object whose name starts with one of the prefixes (all when none is given):
// the buttons' breathing idle pictures at their size of the moment, a car's body and wheels. Particles (exhaust
// puffs, mud drops) fly where they like and are left out.
Bounds BoxOf(engine::Transform* t, const std::vector<std::string>& prefixes = {}) {
  Bounds all;
  bool any = false;
  for (engine::Renderer* r : t->gameObject()->GetComponentsInChildren<engine::Renderer>()) {
    if (dynamic_cast<engine::ParticleSystem*>(r)) continue;
    const std::string& name = r->gameObject()->name();
    bool named = prefixes.empty();
    for (const std::string& p : prefixes) named = named || name.rfind(p, 0) == 0;
    if (!named) continue;
    const Bounds b = r->bounds();
    if (b.size().x <= 0 || b.size().y <= 0) continue;
    if (any) {
      all.Encapsulate(b);
    } else {
      all = b;
      any = true;
    }
  }
  return all;
}
// A car as a child sees it: its body and its wheels.
Bounds CarBox(engine::Component* car) { return BoxOf(car->transform(), {"Body", "Wheel"}); }

std::string Text(const Bounds& b) {
  std::ostringstream out;
  out << "[" << b.min().x << ", " << b.min().y << " .. " << b.max().x << ", " << b.max().y << "]";
  return out.str();
}

bool Apart(const Bounds& a, const Bounds& b) {
  return a.max().x <= b.min().x || b.max().x <= a.min().x || a.max().y <= b.min().y || b.max().y <= a.min().y;
}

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

  // Every target large enough, inside the view, above the bottom strip, and apart from every other one.
  void ExpectReachable(const std::vector<std::pair<std::string, Bounds>>& targets) const {
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    const Bounds view = camera->visibleBounds();
    const float height = view.size().y;
    constexpr float kEps = 1e-3f;
    for (const auto& [name, b] : targets) {
      SCOPED_TRACE(name + " " + Text(b) + " in the view " + Text(view));
      EXPECT_GE(b.size().x, height / 8) << "narrower than an eighth of the screen's height";
      EXPECT_GE(b.size().y, height / 8) << "lower than an eighth of the screen's height";
      EXPECT_GE(b.min().x, view.min().x - kEps) << "sticks out on the left";
      EXPECT_LE(b.max().x, view.max().x + kEps) << "sticks out on the right";
      EXPECT_LE(b.max().y, view.max().y + kEps) << "sticks out at the top";
      EXPECT_GE(b.min().y, view.min().y + 0.06f * height - kEps) << "reaches into the bottom 6 % of the screen";
    }
    for (size_t i = 0; i < targets.size(); ++i)
      for (size_t j = i + 1; j < targets.size(); ++j)
        EXPECT_TRUE(Apart(targets[i].second, targets[j].second))
            << targets[i].first << " " << Text(targets[i].second) << " lies on " << targets[j].first << " "
            << Text(targets[j].second);
  }
  static std::pair<std::string, Bounds> Target(const std::string& path) {
    engine::Transform* t = Level()->transform()->Find(path + "/Idle/Container");
    EXPECT_NE(t, nullptr) << path;
    return {path, t ? BoxOf(t) : Bounds{}};
  }
  static void ExpectInView(const std::string& what, const Bounds& b) {
    const Bounds view = engine::Camera::main()->visibleBounds();
    constexpr float kEps = 1e-3f;
    SCOPED_TRACE(what + " " + Text(b) + " in the view " + Text(view));
    EXPECT_GT(b.size().x, 0) << what << " has nothing to show";
    EXPECT_GE(b.min().x, view.min().x - kEps) << what << " sticks out on the left";
    EXPECT_LE(b.max().x, view.max().x + kEps) << what << " sticks out on the right";
    EXPECT_GE(b.min().y, view.min().y - kEps) << what << " sticks out at the bottom";
    EXPECT_LE(b.max().y, view.max().y + kEps) << what << " sticks out at the top";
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
    std::vector<std::pair<std::string, Bounds>> targets;
    for (const std::string& p : mainPanel) targets.push_back(Target(p));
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
    std::vector<std::pair<std::string, Bounds>> targets;
    for (const std::string& p : carSelect) targets.push_back(Target(p));
    // The shown car is touched to pick it: it is a target of its own.
    targets.emplace_back("the shown car", CarBox(carouselCar()));
    ExpectReachable(targets);
    ExpectInView("the shown car", targets.back().second);
  }

  car::NCar_General* picked = carouselCar();
  picked->OnCarGeneral_TouchDown(picked);
  const std::vector<std::string> road = {"UI/Back", "UI/PedalSlow", "UI/PedalFast"};
  ASSERT_TRUE(FramesUntil([&] { return dynamic_cast<Introduction_General*>(Level()) && AllShown(road); }, 1500))
      << "the road's controls never showed";
  {
    SCOPED_TRACE("road");
    std::vector<std::pair<std::string, Bounds>> targets;
    for (const std::string& p : road) targets.push_back(Target(p));
    ExpectReachable(targets);
    auto* level = dynamic_cast<Introduction_General*>(Level());
    ASSERT_NE(level->curCar.get(), nullptr);
    ExpectInView("the car on the road", CarBox(level->curCar.get()));
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, LevelTargetsTest, ::testing::ValuesIn(kShapes), ShapeName);

}  // namespace
