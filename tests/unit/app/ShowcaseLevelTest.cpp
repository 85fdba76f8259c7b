// The stand-in workshop, made from its shipped template on every screen shape from a phone held upright to an
// ultra-wide window: the room covers the view and the car lies inside it.
#include <gtest/gtest.h>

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

// The name becomes the last part of the test's name, so it must be unique in the table and hold
// only letters, digits and underscores, which is what GoogleTest accepts there.
struct Shape {
  const char* name;
  int width, height;
};

// Width divided by height runs from 0.4 (400 x 1000) to about 2.33 (1680 x 720), so a room that
// fits only the middle shapes fails at one end of the table.
const Shape kShapes[] = {
    {"portrait_9_21", 450, 1050},  {"portrait_2_5", 400, 1000},   {"portrait_9_16", 720, 1280},
    {"tablet_3_4", 720, 960},      {"square", 800, 800},          {"tablet_4_3", 960, 720},
    {"landscape_16_9", 1280, 720}, {"landscape_2_1", 1440, 720}, {"ultrawide_21_9", 1680, 720},
};

std::string ShapeName(const ::testing::TestParamInfo<Shape>& info) { return info.param.name; }

// SetUp fixes the screen and camera, Make builds the level against them, and the two Expect
// helpers compare renderer boxes with the camera's visible box. BoundsOf reads through level, so
// Make must come first.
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
    // The size is set before the level exists, because the level lays itself out once it starts
    // and would otherwise use the previous shape.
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
    // The screen size is static and outlives the fixture, so it is put back for whatever test runs
    // next in the process.
    Screen::NotifySize(1280, 720);
  }

  // Makes the level (it lays itself out when it starts) and plays 2.5 s.
  void Make(const std::string& path) {
    level = Instantiate(TemplateLibrary::Load(path));
    ASSERT_NE(level, nullptr) << path;
    ASSERT_NE(level->GetComponent<app::ShowcaseLevel>(), nullptr);
    for (int i = 0; i < 150; ++i) world.Tick(1.0 / 60);
  }
  // The path is relative to the level's root. A missing object or renderer records a failure and
  // yields a default box; ASSERT cannot be used here because it needs a function returning void.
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
    // A box of no width inside the view would pass the four edge checks below, so the width is
    // checked on its own.
    EXPECT_GT(b.size().x, 0) << path << " has nothing to show";
    EXPECT_GE(b.min().x, view.min().x - kEps) << path << " sticks out on the left";
    EXPECT_LE(b.max().x, view.max().x + kEps) << path << " sticks out on the right";
    EXPECT_GE(b.min().y, view.min().y - kEps) << path << " sticks out at the bottom";
    EXPECT_LE(b.max().y, view.max().y + kEps) << path << " sticks out at the top";
  }
  void ExpectCovers(const std::vector<std::string>& paths) const {
    const Bounds view = camera->visibleBounds();
    // Starting from the first box, not from a default one, keeps the origin from being counted as
    // covered. The list must therefore hold at least one path.
    Bounds all = BoundsOf(paths[0]);
    for (const std::string& p : paths) all.Encapsulate(BoundsOf(p));
    // Tiles lie edge to edge, so the union of their boxes is what they cover.
    EXPECT_LE(all.min().x, view.min().x);
    EXPECT_GE(all.max().x, view.max().x);
    EXPECT_LE(all.min().y, view.min().y);
    EXPECT_GE(all.max().y, view.max().y);
  }
};

TEST_P(ShowcaseLevelTest, WorkshopRoomCoversTheViewAndTheCarLiesInside) {
  Make("Levels/Workshop");
  ExpectCovers({"Room"});
  ExpectInView("Car/Body", BoundsOf("Car/Body"));
}

INSTANTIATE_TEST_SUITE_P(Shapes, ShowcaseLevelTest, ::testing::ValuesIn(kShapes), ShapeName);

}  // namespace
