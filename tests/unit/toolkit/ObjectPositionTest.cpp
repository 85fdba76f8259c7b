// Where panels sit when shown and wait when hidden: every edge, corner and the centre on landscape, square-ish,
// portrait and very wide screens, with and without an ad banner, the camera each placement follows, and
// local placement.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/World.h"
#include "view/CameraController.h"
#include "view/ObjecAutoScaler.h"
#include "tests/unit/toolkit/ToolkitTestWorld.h"
#include "toolkit/ObjectPosition.h"
#include "toolkit/ToolkitComponents.h"

using namespace toolkittest;
using toolkit::ObjectPosition;
using MT = ObjectPosition::MARGIN_TYPE;

namespace {

constexpr float kTol = 1e-4f;

// The pixels matter through their ratio: the view is 2 high on each screen, so the size decides
// how wide it is.
struct Screen {
  const char* name;
  int width, height;
};
// Half widths in world units are about 1.78, 1.33, 0.56 and 2.33, so on the portrait screen the
// side edges lie closer to the centre than the top and bottom.
const Screen kScreens[] = {{"16x9", 1920, 1080}, {"4x3", 1024, 768}, {"9x16", 1080, 1920}, {"21x9", 2520, 1080}};

struct PlacementParam {
  Screen screen;
  float banner;  // share of the screen height
};

class PlacementTest : public ::testing::TestWithParam<PlacementParam> {
 protected:
  // The source is a static member read by the placement, so it is set before a test initialises
  // one. The lambda holds its own copy of the share.
  void SetUp() override {
    ObjectPosition::bannerHeightSource = [b = GetParam().banner] { return b; };
  }
  void TearDown() override {
    // Being static, the source would outlast this test and raise the bottom controls of later
    // ones.
    ObjectPosition::bannerHeightSource = nullptr;
    world.DestroyAll();
  }
  // A 0.4 x 0.2 picture whose pivot sits a quarter in from its left and bottom edges: it reaches 0.1 to the
  // left, 0.3 to the right, 0.05 down and 0.15 up.
  ObjectPosition* Placed(MT show, MT hide) {
    shell::objectSizeGetter* size = MeasuredObject("Panel", {0.3f, 0.2f, 5}, {0.4f, 0.2f}, {0.25f, 0.25f});
    auto* p = size->gameObject()->AddComponent<ObjectPosition>();
    p->script_objectSizeGetter = size;
    p->showMarginType = show;
    p->hideMarginType = hide;
    // The four offsets all differ, so a swap of x with y, or of show with hide, changes the
    // result.
    p->showOffset = {0.05f, 0.02f};
    p->hideOffset = {0.1f, 0.04f};
    return p;
  }
  engine::World world;
};

// Runs ten margins on each screen and banner setting, using one margin for both places. The
// expected numbers are worked out here apart from the placement code.
TEST_P(PlacementTest, EveryMarginAnchorsTheBoxToTheScreenEdges) {
  MakeMainCamera(GetParam().screen.width, GetParam().screen.height);
  // Half the width of the view, since half its height is 1: 1920 / 1080 gives 1.778, so the edges
  // are at -1.778 and 1.778.
  const float a = static_cast<float>(GetParam().screen.width) / static_cast<float>(GetParam().screen.height);
  const float banner = GetParam().banner * 2;  // in world units: the view is 2 high
  // Worked out by hand from the reaches above and the view from -a..a by -1..1.
  const float showLeft = -a + 0.1f + 0.05f, hideLeft = -a - 0.3f - 0.1f;
  const float showRight = a - 0.1f - 0.05f, hideRight = a + 0.3f + 0.1f;
  const float showTop = 1 - 0.05f - 0.02f, hideTop = 1 + 0.15f + 0.04f;
  // The banner lifts the shown place alone. At a share of 0.1 it is 0.2 units high, giving -1 +
  // 0.07 + 0.2 = -0.73 shown, while the hidden place stays at -1.19.
  const float showBottom = -1 + 0.05f + 0.02f + banner, hideBottom = -1 - 0.15f - 0.04f;
  struct Case {
    MT margin;
    Vector2 show, hide;
  };
  // None keeps the object's own place and ignores the offsets. A side margin leaves the other axis
  // at the object's 0.3 or 0.2, and the centre gives the bare offsets because the camera looks at
  // the origin.
  const Case cases[] = {
      {MT::None, {0.3f, 0.2f}, {0.3f, 0.2f}},
      {MT::Left, {showLeft, 0.2f}, {hideLeft, 0.2f}},
      {MT::Right, {showRight, 0.2f}, {hideRight, 0.2f}},
      {MT::Top, {0.3f, showTop}, {0.3f, hideTop}},
      {MT::Bottom, {0.3f, showBottom}, {0.3f, hideBottom}},
      {MT::Top_left, {showLeft, showTop}, {hideLeft, hideTop}},
      {MT::Top_right, {showRight, showTop}, {hideRight, hideTop}},
      {MT::Bottom_left, {showLeft, showBottom}, {hideLeft, hideBottom}},
      {MT::Bottom_right, {showRight, showBottom}, {hideRight, hideBottom}},
      {MT::Center, {0.05f, 0.02f}, {0.1f, 0.04f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("margin " + std::to_string(static_cast<int>(c.margin)));
    ObjectPosition* p = Placed(c.margin, c.margin);
    p->Init();
    EXPECT_NEAR(p->ShowPos().x, c.show.x, kTol);
    EXPECT_NEAR(p->ShowPos().y, c.show.y, kTol);
    // Margins work on x and y; the depth the object was created with is kept in both places.
    EXPECT_FLOAT_EQ(p->ShowPos().z, 5);
    EXPECT_NEAR(p->HidePos().x, c.hide.x, kTol);
    EXPECT_NEAR(p->HidePos().y, c.hide.y, kTol);
    EXPECT_FLOAT_EQ(p->HidePos().z, 5);
    // Shown at start: the object stands at its show place.
    EXPECT_NEAR(p->transform()->position().x, c.show.x, kTol);
    EXPECT_NEAR(p->transform()->position().y, c.show.y, kTol);
    // Removes the panel at once, so the next margin starts without the previous one in the world.
    engine::DestroyImmediate(p->gameObject());
  }
}

// The hidden y has to come from the shown place, not from the object's own 0.2. On 16x9 without a
// banner that is -1 + 0.05 + 0.02 = -0.93, and with the banner -0.73.
TEST_P(PlacementTest, HideMarginKeepsTheShowCoordinateItDoesNotSet) {
  MakeMainCamera(GetParam().screen.width, GetParam().screen.height);
  const float a = static_cast<float>(GetParam().screen.width) / static_cast<float>(GetParam().screen.height);
  ObjectPosition* p = Placed(MT::Bottom_right, MT::Right);  // slides out sideways, at its shown height
  p->Init();
  EXPECT_NEAR(p->HidePos().x, a + 0.3f + 0.1f, kTol);
  EXPECT_NEAR(p->HidePos().y, p->ShowPos().y, kTol);
}

// Test names must be unique and made of letters, digits and underscores, so the two parts are
// joined as in "16x9_banner". Another nonzero banner share would give a duplicate name.
std::string PlacementName(const ::testing::TestParamInfo<PlacementParam>& info) {
  return std::string(info.param.screen.name) + (info.param.banner > 0 ? "_banner" : "_nobanner");
}

// Pairs each of the four screens with no banner and with one a tenth of the screen high, eight
// settings in all.
std::vector<PlacementParam> AllPlacements() {
  std::vector<PlacementParam> all;
  for (const Screen& s : kScreens)
    for (float banner : {0.0f, 0.1f}) all.push_back({s, banner});
  return all;
}

INSTANTIATE_TEST_SUITE_P(Screens, PlacementTest, ::testing::ValuesIn(AllPlacements()), PlacementName);

struct ObjectPositionTest : ::testing::Test {
  engine::World world;
  // The destructor body runs before the members are destroyed, so the world is still there to be
  // emptied. The banner source is static and is reset for the next test.
  ~ObjectPositionTest() override {
    ObjectPosition::bannerHeightSource = nullptr;
    world.DestroyAll();
  }
};

TEST_F(ObjectPositionTest, BannerRaisesOnlyTheShownPlaceOfABottomControl) {
  MakeMainCamera(1920, 1080);
  // Builds a new panel per call, because the banner source must be set before Init() works out the
  // places. Both places are returned as values, so the two runs can be compared afterwards.
  auto place = [](float banner) {
    ObjectPosition::bannerHeightSource = [banner] { return banner; };
    shell::objectSizeGetter* size = MeasuredObject("Pedal", {0, 0, 0}, {0.4f, 0.2f});
    auto* p = size->gameObject()->AddComponent<ObjectPosition>();
    p->script_objectSizeGetter = size;
    p->showMarginType = p->hideMarginType = MT::Bottom;
    p->Init();
    return std::pair(p->ShowPos(), p->HidePos());
  };
  const auto [show0, hide0] = place(0);
  const auto [show1, hide1] = place(0.125f);  // a banner an eighth of the screen high: 0.25 world units
  // The box reaches 0.1 up and down from its centre: shown it rests on the edge at -1 + 0.1,
  // hidden it hangs just below at -1 - 0.1.
  EXPECT_NEAR(show0.y, -0.9f, kTol);
  EXPECT_NEAR(show1.y - show0.y, 0.25f, kTol);
  EXPECT_NEAR(hide0.y, -1.1f, kTol);
  EXPECT_NEAR(hide1.y, hide0.y, kTol);
}

TEST_F(ObjectPositionTest, TopRightAppliesTheTopRuleThenTheRightRule) {
  MakeMainCamera(1920, 1080);
  shell::objectSizeGetter* size = MeasuredObject("Settings", {0, 0, 0}, {0.4f, 0.2f});
  auto* p = size->gameObject()->AddComponent<ObjectPosition>();
  p->script_objectSizeGetter = size;
  p->showMarginType = MT::Top_right;
  // Unequal offsets show which one each rule takes: y is 1 - 0.1 - 0.3 = 0.6, x is 1.778 - 0.2 -
  // 0.2 = 1.378.
  p->showOffset = {0.2f, 0.3f};
  p->Init();
  EXPECT_NEAR(p->ShowPos().y, 1 - 0.1f - 0.3f, kTol);
  EXPECT_NEAR(p->ShowPos().x, 16.0f / 9.0f - 0.2f - 0.2f, kTol);
}

TEST_F(ObjectPositionTest, InterfacePlacementFollowsTheInterfaceCameraAndMainPlacementTheMainOne) {
  engine::Camera* main = MakeMainCamera(800, 400, {3, 1, -10});
  engine::GameObject* gui = engine::GameObject::Create("GUI Camera");
  // Far from the main camera at (3, 1), so a placement that followed the wrong one would miss by
  // several units. The object carries no camera component; its transform is all the controller is
  // given.
  gui->transform()->SetPosition({10, -4, -10});
  auto* cc = engine::GameObject::Create("Cameras")->AddComponent<shell::CameraController>();
  cc->mainCamera = main;
  cc->mainCameraTransform = main->transform();
  cc->guiCameraTransform = gui->transform();
  cc->Init();
  struct Case {
    const char* name;
    ObjectPosition::CAMERA_TYPE camera;
    Vector2 expected;  // the centre place with no offset
  };
  const Case cases[] = {{"ui", ObjectPosition::CAMERA_TYPE::ui, {10, -4}},
                        {"main", ObjectPosition::CAMERA_TYPE::main, {3, 1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // No size getter is assigned: the centre place does not depend on how far the box reaches.
    auto* p = MeasuredObject("Panel", {0, 0, 0}, {0.4f, 0.2f})->gameObject()->AddComponent<ObjectPosition>();
    p->useCameraType = c.camera;
    p->showMarginType = MT::Center;
    p->Init();
    EXPECT_NEAR(p->ShowPos().x, c.expected.x, kTol);
    EXPECT_NEAR(p->ShowPos().y, c.expected.y, kTol);
  }
  // Without an interface camera the interface placement falls back to the main camera.
  cc->guiCameraTransform = nullptr;
  auto* p = MeasuredObject("Panel", {0, 0, 0}, {0.4f, 0.2f})->gameObject()->AddComponent<ObjectPosition>();
  p->showMarginType = MT::Left;  // the view is 4 wide around x = 3
  p->script_objectSizeGetter = p->GetComponent<shell::objectSizeGetter>();
  p->Init();
  // The left edge is at 3 - 2 = 1 and the box reaches 0.2 to the left, so 1.2 is expected.
  // Following the interface camera would put it near x = 10 instead.
  EXPECT_NEAR(p->ShowPos().x, 3 - 2 + 0.2f, kTol);
}

TEST_F(ObjectPositionTest, LocalPlacementShiftsTheLocalPositionAndIgnoresTheMargin) {
  MakeMainCamera(800, 400);
  engine::GameObject* parent = engine::GameObject::Create("Box");
  // A parent away from the origin makes local and world coordinates differ, so a mix-up of the two
  // would show.
  parent->transform()->SetPosition({5, 5, 0});
  engine::GameObject* go = engine::GameObject::Create("Tool", parent->transform());
  go->transform()->SetLocalPosition({1, 2, 3});
  auto* p = go->AddComponent<ObjectPosition>();
  p->isLocal = true;
  p->showMarginType = MT::Left;
  p->hideMarginType = MT::Bottom;
  p->showOffset = {0.5f, 0};
  p->hideOffset = {0, -3};
  p->startVisibleType = ObjectPosition::VISIBLE_TYPE::hide;
  p->Init();
  // Each offset is added to the local (1, 2): shown (1 + 0.5, 2), hidden (1, 2 - 3). The margins
  // are set to Left and Bottom just to prove they have no say, and z comes out as 0, not the local
  // 3.
  EXPECT_NEAR(p->ShowPos().x, 1.5f, kTol);
  EXPECT_NEAR(p->ShowPos().y, 2, kTol);
  EXPECT_FLOAT_EQ(p->ShowPos().z, 0);
  EXPECT_NEAR(p->HidePos().x, 1, kTol);
  EXPECT_NEAR(p->HidePos().y, -1, kTol);
  // Hidden at start, in the parent's space.
  EXPECT_NEAR(go->transform()->localPosition().y, -1, kTol);
  // The parent's 5 plus the local -1.
  EXPECT_NEAR(go->transform()->position().y, 4, kTol);
}

TEST_F(ObjectPositionTest, NarrowScreenScalerShrinksTheShowOffsetWithTheObject) {
  toolkit::RegisterToolkitComponents();  // installs how the scaler reaches the placement
  struct Case {
    const char* name;
    int width, height;
    float k;
  };
  // At 1080x2400 the factor 0.75 turns the offset (0.2, 0.4) into (0.15, 0.3) and the scale into
  // 0.75, so the gap shrinks with the panel. The wide screen leaves both as they were.
  const Case cases[] = {{"1080x2400", 1080, 2400, 0.75f}, {"1920x1080", 1920, 1080, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeMainCamera(c.width, c.height);
    engine::GameObject* go = engine::GameObject::Create("Panel");
    // Adding the scaler to an active object would wake it before its placement is assigned. Kept
    // inactive, it wakes at SetActive(true), when the offset and the reference are both set.
    go->SetActive(false);  // the scaler acts when the object wakes
    auto* p = go->AddComponent<ObjectPosition>();
    p->showOffset = {0.2f, 0.4f};
    go->AddComponent<shell::ObjecAutoScaler>()->script_ObjectPosition = go;
    go->SetActive(true);
    EXPECT_NEAR(p->showOffset.x, 0.2f * c.k, 1e-3f);
    EXPECT_NEAR(p->showOffset.y, 0.4f * c.k, 1e-3f);
    EXPECT_NEAR(go->transform()->localScale().x, c.k, 1e-3f);
    // Clears the camera along with the panel, so the next case measures its own screen.
    world.DestroyAll();
  }
}

}  // namespace
