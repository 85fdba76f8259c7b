// The service screens' frame on every screen shape: its measure of the screen, the sprites it cuts for the
// orientation, what it tells the views, and the settings panel kept inside the screen.
#include <cmath>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "service/ui/AButton.h"
#include "service/ui/FrameSettings.h"
#include "service/ui/Frames.h"
#include "service/ui/LayoutSettings.h"
#include "tests/unit/service/ui/ServiceScreensFixture.h"

namespace service_ui_test {
namespace {

using service::Layouts;

// A view that writes down what it hears.
class RecordingView final : public service::AView {
 public:
  // Kept in order of arrival, so a test can check both which calls came and their sequence.
  std::vector<std::string> heard;
  void OnClick(service::AButton*) override { heard.push_back("click"); }
  void SetLanguage(int id) override { heard.push_back("language " + std::to_string(id)); }
  void SetOrientationPortrait() override { heard.push_back("portrait"); }
  void SetOrientationLandscape() override { heard.push_back("landscape"); }
};

struct Shape {
  const char* name;
  int width, height;
  bool landscape;  // as the desktop reports it: a square window counts as landscape
};
const Shape kShapes[] = {
    {"phone_upright_9_21", 450, 1050, false}, {"phone_upright_9_16", 720, 1280, false},
    {"tablet_upright_3_4", 768, 1024, false}, {"square", 800, 800, true},
    {"tablet_4_3", 1024, 768, true},          {"landscape_16_9", 1280, 720, true},
    {"phone_20_9", 2400, 1080, true},         {"ultrawide_21_9", 1680, 720, true},
};
// Gives each case its readable name in the test list instead of a bare index.
std::string ShapeName(const ::testing::TestParamInfo<Shape>& info) { return info.param.name; }

class LayoutsOnAShape : public ServiceScreens, public ::testing::WithParamInterface<Shape> {
 protected:
  // The size is announced before the game starts, so the very first layout is made for this shape
  // rather than corrected afterwards.
  void SetUp() override {
    ServiceScreens::SetUp();
    engine::Screen::NotifySize(GetParam().width, GetParam().height);
    StartGame();
  }
  // Every drawn thing under the object lies inside the screen (the service camera's view).
  void ExpectInsideScreen(engine::Transform* root) {
    const engine::Bounds view = ServiceCamera()->visibleBounds();
    // Allows for rounding: the view is 2 units high, so this is a thousandth of its height.
    constexpr float kEps = 2e-3f;
    for (engine::Renderer* r : root->gameObject()->GetComponentsInChildren<engine::Renderer>()) {
      // Hidden renderers, and those below with no width, draw nothing, so where they lie does not
      // matter.
      if (!r->enabled()) continue;
      const engine::Bounds b = r->bounds();
      if (b.size().x <= 0) continue;
      const std::string path = r->transform()->GetPath();
      EXPECT_GE(b.min().x, view.min().x - kEps) << path << " sticks out on the left";
      EXPECT_LE(b.max().x, view.max().x + kEps) << path << " sticks out on the right";
      EXPECT_GE(b.min().y, view.min().y - kEps) << path << " sticks out at the bottom";
      EXPECT_LE(b.max().y, view.max().y + kEps) << path << " sticks out at the top";
    }
  }
};

TEST_P(LayoutsOnAShape, MeasuresTheScreenAndCutsTheSpritesForItsOrientation) {
  const Shape& shape = GetParam();
  // The screen is 2 units high whatever its shape, so the width follows from the aspect. For 1280
  // by 720 the aspect is 1.778, the left edge lies at -1.778 and the full width is 3.556.
  const float aspect = static_cast<float>(shape.width) / static_cast<float>(shape.height);
  service::ILayout* layout = Layouts::_this();
  EXPECT_NEAR(layout->_xLeft(), -aspect, 1e-3f);
  EXPECT_NEAR(layout->_screenFullSize().x, 2 * aspect, 1e-3f);
  EXPECT_FLOAT_EQ(layout->_screenFullSize().y, 2);
  EXPECT_EQ(Layouts::IsLandscape(Layouts::_eScreenOrientation()), shape.landscape);
  // Pixels per unit of the switch track and the close cross: 540 and 640 on a wide screen, 500 and 940 upright.
  service::ISettingsSprites* sprites = Layouts::_getISettingsSprites();
  EXPECT_FLOAT_EQ(sprites->_switchBg()->pixelsPerUnit(), shape.landscape ? 540 : 500);
  EXPECT_FLOAT_EQ(sprites->_exit()->pixelsPerUnit(), shape.landscape ? 640 : 940);
  EXPECT_FLOAT_EQ(sprites->_rect_180_angle_0_pivol_topLeft()->pivot().y, 180) << "top-left pivot, in pixels";

  // A view that joins late is brought up to date as it is added: first the language, then the
  // orientation, with no further event needed.
  RecordingView* view = engine::GameObject::Create("View")->AddComponent<RecordingView>();
  Layouts::instance()->AddFrameSetOrientation(view);
  EXPECT_EQ(view->heard, (std::vector<std::string>{"language 10", shape.landscape ? "landscape" : "portrait"}));
}

// The gate and the header are measured first, as the panel opens on them. The settings frame is
// then shown and given a tick before its own bounds are read.
TEST_P(LayoutsOnAShape, SettingsAndGateStayInsideTheScreen) {
  service::BrumoCenter::_this()->LoadScenaSetting(nullptr, nullptr);
  Run(3);
  service::LayoutSettings* panel = service::LayoutSettings::instance();
  ASSERT_NE(panel, nullptr);
  ExpectInsideScreen(panel->transform()->Find("Frames/FrameParentControl/Scale"));
  ExpectInsideScreen(panel->transform()->Find("Header"));
  service::Frames::instance()->Show(service::Frames::instance()->mc_frameSettings);
  Tick();
  ExpectInsideScreen(panel->transform()->Find("Frames/FrameSettings"));
}

INSTANTIATE_TEST_SUITE_P(Shapes, LayoutsOnAShape, ::testing::ValuesIn(kShapes), ShapeName);

// Starts every test with one registered view in a running game, with its record emptied.
class LayoutsOrientation : public ServiceScreens {
 protected:
  RecordingView* view = nullptr;
  void SetUp() override {
    ServiceScreens::SetUp();
    StartGame();
    view = engine::GameObject::Create("View")->AddComponent<RecordingView>();
    Layouts::instance()->AddFrameSetOrientation(view);
    // Being added already reported a language and an orientation; without this, those two entries
    // would head the record in every test.
    view->heard.clear();
  }
};

// The rows run on one game, and each starts from the orientation the row before it left, so their
// order matters. 1 and 2 are portrait, 3 and 4 landscape. A turn within a family, such as 1 to 2,
// is stored without telling the views, while 5 and 0 change nothing, so 3 stays stored.
TEST_F(LayoutsOrientation, OnlyAChangeOfFamilyLaysTheViewsOutAgain) {
  const struct {
    const char* name;
    int turnTo;
    std::vector<std::string> heard;
    int stored;
  } kCases[] = {
      {"landscape to portrait", 1, {"portrait"}, 1},
      {"portrait upside down", 2, {}, 2},
      {"back to landscape right", 4, {"landscape"}, 4},
      {"landscape left stays", 3, {}, 3},
      {"face up is ignored", 5, {}, 3},
      {"zero is ignored", 0, {}, 3},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    view->heard.clear();
    Layouts::_this()->ChangeOrientation(c.turnTo);
    EXPECT_EQ(view->heard, c.heard);
    EXPECT_EQ(Layouts::_eScreenOrientation(), c.stored);
  }
}

TEST_F(LayoutsOrientation, TurningTheWindowUprightLaysOutForPortraitWithTheNewWidth) {
  engine::Screen::NotifySize(720, 1280);
  // The new size is picked up during a tick, with no call to ChangeOrientation.
  Tick();
  EXPECT_EQ(view->heard, std::vector<std::string>{"portrait"});
  EXPECT_NEAR(Layouts::_this()->_xLeft(), -720.0f / 1280.0f, 1e-3f);
}

// The first view is destroyed without being taken off the list, so the language call meets a dead
// entry and must go on to the next.
TEST_F(LayoutsOrientation, ALanguageGoesToEveryLiveViewInOrder) {
  RecordingView* second = engine::GameObject::Create("Second")->AddComponent<RecordingView>();
  Layouts::instance()->AddFrameSetOrientation(second);
  second->heard.clear();
  engine::DestroyImmediate(view->gameObject());  // a view that is gone is skipped
  Layouts::_this()->SetLanguage(15);
  EXPECT_EQ(second->heard, std::vector<std::string>{"language 15"});
}

// The width asked for is that of the longest single word, not of the whole line. The middle case
// puts that word between two shorter ones, so taking simply the first or the last would fail.
TEST_F(LayoutsOrientation, TextWidthIsTheWidestWord) {
  engine::TextMesh* text = engine::GameObject::Create("Text")->AddComponent<engine::TextMesh>();
  text->fontSize = 40;
  text->characterSize = 0.02f;
  text->transform()->SetLocalScale({-2, 1, 1});  // a mirrored object measures as wide
  // Works out the expected width separately: the advances are added up and multiplied by the
  // character size 0.02, the scale 2 without its sign, and 0.1. A sum of 100 gives 0.4. Taking one
  // char as one code point holds only for ASCII words like those below.
  auto advance = [&](const std::string& word) {
    int sum = 0;
    for (char c : word) sum += text->GetCharacterAdvance(static_cast<char32_t>(c));
    return 0.02f * static_cast<float>(sum) * 2 * 0.1f;
  };
  const struct {
    const char* text;
    const char* widest;
  } kCases[] = {{"Rate us", "Rate"}, {"a Wonderful day", "Wonderful"}, {"Music", "Music"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    text->text = c.text;
    // With no advances both sides could be 0 and agree without proving anything.
    ASSERT_GT(advance(c.widest), 0) << "the font has the letters";
    EXPECT_NEAR(Layouts::_this()->GetTextMeshWidth(text), advance(c.widest), 1e-5f);
  }
  text->text = "";
  EXPECT_EQ(Layouts::_this()->GetTextMeshWidth(text), 0);
}

}  // namespace
}  // namespace service_ui_test
