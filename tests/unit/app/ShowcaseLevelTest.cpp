// The stand-in menu and workshop, made from their shipped templates on every screen shape from a phone held
// upright to an ultra-wide window: the background covers the view, and what a child must see lies inside it,
// with nothing on top of anything else.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/RuntimeSetup.h"
#include "app/ShowcaseLevel.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"
#include "engine/templates/Template.h"

namespace {

using namespace engine;

struct Shape {
  const char* name;
  int width, height;
  bool narrow;  // the menu's column instead of its wide arrangement (below 1.3:1)
};

const Shape kShapes[] = {
    {"portrait_9_21", 450, 1050, true},  {"portrait_2_5", 400, 1000, true},   {"portrait_9_16", 720, 1280, true},
    {"tablet_3_4", 720, 960, true},      {"square", 800, 800, true},          {"tablet_4_3", 960, 720, false},
    {"landscape_16_9", 1280, 720, false}, {"landscape_2_1", 1440, 720, false}, {"ultrawide_21_9", 1680, 720, false},
};

std::string ShapeName(const ::testing::TestParamInfo<Shape>& info) { return info.param.name; }

struct ShowcaseLevelTest : ::testing::TestWithParam<Shape> {
  static void SetUpTestSuite() {
    AudioDevice::Open(AudioMode::Silent);
    app::RegisterRuntime();
    app::ShowcaseLevel::Register();
  }
  World world;
  Camera* camera = nullptr;
  GameObject* level = nullptr;

  void SetUp() override {
    Screen::NotifySize(GetParam().width, GetParam().height);
    GameObject* cam = GameObject::Create("Main Camera");
    cam->transform()->SetPosition({0, 0, -10});
    camera = cam->AddComponent<Camera>();
    camera->orthographicSize = 1;
  }
  void TearDown() override {
    world.DestroyAll();
    TemplateLibrary::ClearCache();
    Resources::ClearCache();
    Screen::NotifySize(1280, 720);
  }

  // Makes the level (it lays itself out when it starts) and plays 2.5 s so that its play button has popped in.
  void Make(const std::string& path) {
    level = Instantiate(TemplateLibrary::Load(path));
    ASSERT_NE(level, nullptr) << path;
    ASSERT_NE(level->GetComponent<app::ShowcaseLevel>(), nullptr);
    for (int i = 0; i < 150; ++i) world.Tick(1.0 / 60);
  }
  Bounds BoundsOf(const std::string& path) const {
    Transform* t = level->transform()->Find(path);
    EXPECT_NE(t, nullptr) << path;
    Renderer* r = t ? t->gameObject()->GetComponent<Renderer>() : nullptr;
    EXPECT_NE(r, nullptr) << path;
    return r ? r->bounds() : Bounds{};
  }
  void ExpectInView(const std::string& path, const Bounds& b) const {
    const Bounds view = camera->visibleBounds();
    constexpr float kEps = 1e-4f;
    EXPECT_GT(b.size().x, 0) << path << " has nothing to show";
    EXPECT_GE(b.min().x, view.min().x - kEps) << path << " sticks out on the left";
    EXPECT_LE(b.max().x, view.max().x + kEps) << path << " sticks out on the right";
    EXPECT_GE(b.min().y, view.min().y - kEps) << path << " sticks out at the bottom";
    EXPECT_LE(b.max().y, view.max().y + kEps) << path << " sticks out at the top";
  }
  void ExpectCovers(const std::vector<std::string>& paths) const {
    const Bounds view = camera->visibleBounds();
    Bounds all = BoundsOf(paths[0]);
    for (const std::string& p : paths) all.Encapsulate(BoundsOf(p));
    // Tiles lie edge to edge, so the union of their boxes is what they cover.
    EXPECT_LE(all.min().x, view.min().x);
    EXPECT_GE(all.max().x, view.max().x);
    EXPECT_LE(all.min().y, view.min().y);
    EXPECT_GE(all.max().y, view.max().y);
  }
};

TEST_P(ShowcaseLevelTest, MenuBackgroundCoversTheView) {
  Make("Levels/Menu");
  ExpectCovers({"Background", "Background/Left", "Background/Right"});
}

TEST_P(ShowcaseLevelTest, MenuShowsEverythingWholeAndApart) {
  Make("Levels/Menu");
  const auto* showcase = level->GetComponent<app::ShowcaseLevel>();
  EXPECT_EQ(showcase->IsNarrow(camera->aspect()), GetParam().narrow);

  const std::vector<std::string> parts = {"Layout/Title", "Layout/Greetings", "Layout/Play/Idle/Container",
                                          "Layout/Car1/Hopping", "Layout/Car5", "Layout/Car3"};
  std::vector<Bounds> boxes;
  for (const std::string& p : parts) {
    boxes.push_back(BoundsOf(p));
    ExpectInView(p, boxes.back());
  }
  for (size_t i = 0; i < parts.size(); ++i) {
    for (size_t j = i + 1; j < parts.size(); ++j) {
      const bool apart = boxes[i].max().x <= boxes[j].min().x || boxes[j].max().x <= boxes[i].min().x ||
                         boxes[i].max().y <= boxes[j].min().y || boxes[j].max().y <= boxes[i].min().y;
      EXPECT_TRUE(apart) << parts[i] << " lies on " << parts[j];
    }
  }
  // Large enough for a small finger: at least an eighth of the screen's shorter side.
  const Bounds view = camera->visibleBounds();
  const float shorter = std::min(view.size().x, view.size().y);
  EXPECT_GE(std::min(boxes[2].size().x, boxes[2].size().y), shorter / 8);
}

TEST_P(ShowcaseLevelTest, WorkshopRoomCoversTheViewAndTheCarLiesInside) {
  Make("Levels/Workshop");
  ExpectCovers({"Room"});
  ExpectInView("Car/Body", BoundsOf("Car/Body"));
}

INSTANTIATE_TEST_SUITE_P(Shapes, ShowcaseLevelTest, ::testing::ValuesIn(kShapes), ShapeName);

}  // namespace
