// The service test panel on the shipped centre: it starts the service layer itself, lays out its grid, presses
// a button once per click, and hides while a screen it opened is up.
#include <string>
#include <vector>

#include "engine/physics/BoxCollider2D.h"
#include "service/ui/LayoutRateApp.h"
#include "service/ui/UIBrumo.h"
#include "tests/unit/service/ui/ServiceScreensFixture.h"

namespace service_ui_test {
namespace {

using service::EButtonName;
using service::EGravity;
using service::UIBrumo;
using service::UIButton;

class TestPanel : public ServiceScreens {
 protected:
  static void SetUpTestSuite() {
    // This static function hides the one in the base class, so the base set-up has to be called by
    // hand.
    ServiceScreens::SetUpTestSuite();
    service::RegisterServiceComponents();  // the panel's hooks onto the centre
  }

  // The ServiceTest scene with no centre before it: the panel has to start one.
  UIBrumo* OpenPanel() {
    world = std::make_unique<engine::World>();
    engine::GameObject* scene = engine::Instantiate(engine::TemplateLibrary::Load("Scenes/ServiceTest"));
    EXPECT_NE(scene, nullptr);
    // The service layer needs some frames to come up, so this ticks until the panel has buttons,
    // for at most 600 ticks. The result can still be null, which is why the tests assert on it
    // before using the panel.
    for (int i = 0; i < 600 && (!UIBrumo::_this() || UIBrumo::_this()->ml_buttonUI.empty()); ++i) Tick();
    return UIBrumo::_this();
  }
  // Searches the live panel, so OpenPanel() must have succeeded first. Gives null when no button
  // has the name.
  UIButton* Button(EButtonName name) {
    for (UIButton* b : UIBrumo::_this()->ml_buttonUI)
      if (b->me_buttonName == name) return b;
    return nullptr;
  }
  // Converts through the panel's own camera, so that a Tap at the result lands on the button as it
  // is drawn.
  engine::Vector2 PanelScreenOf(const UIButton* b) {
    const engine::Vector3 s = UIBrumo::_this()->mc_camera->WorldToScreenPoint(b->transform()->position());
    return {s.x, s.y};
  }
};

TEST_F(TestPanel, StartsTheCentreAndBuildsTheGridColumnByColumn) {
  UIBrumo* panel = OpenPanel();
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(service::BrumoCenter::_this(), nullptr) << "the panel started the service layer";
  // Fatal on a wrong count, because the next check indexes the list.
  ASSERT_EQ(panel->ml_buttonUI.size(), 20u);
  // Index 7 is row 7 of column -1, so the first column is filled downwards before the next one
  // begins.
  EXPECT_EQ(panel->ml_buttonUI[7]->me_buttonName, EButtonName::_Setting) << "the eighth button created";
  // Cell, label and place of a few buttons on a 1280 x 720 screen (cells 2/3 x aspect wide, 2/9 high).
  const float w = 1280.0f / 720 * 2 / 3, h = 2.0f / 9;
  const struct {
    EButtonName name;
    int col, row;
    const char* label;
  } kCells[] = {{EButtonName::_RateApp, -1, 0, "RateApp"},
                {EButtonName::_Setting, -1, 7, "Setting (10)"},
                {EButtonName::_InterShow, 0, 5, "InterShow"},
                {EButtonName::_AppQuit, 1, 7, "AppQuit"}};
  for (const auto& c : kCells) {
    SCOPED_TRACE(c.label);
    UIButton* b = Button(c.name);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->m_col, c.col);
    EXPECT_EQ(b->m_row, c.row);
    EXPECT_EQ(b->label(), c.label);
    EXPECT_NEAR(b->transform()->localPosition().x, c.col * w, 1e-4);
    // The row is counted from the top edge at y = 1, and the half cell moves to the centre: row 0
    // lies at about 0.889 and row 7 at about -0.667.
    EXPECT_NEAR(b->transform()->localPosition().y, 1 - h / 2 - c.row * h, 1e-4);
    EXPECT_NEAR(b->transform()->localScale().x, w, 1e-4);
  }
}

TEST_F(TestPanel, GravityAndOrientationButtonsStepThroughTheirCycles) {
  std::vector<EGravity> visited;
  EGravity g = EGravity::BOTTOM;
  // Six steps from BOTTOM come back to BOTTOM and pass each of the six values once, so no gravity
  // is left out of the cycle.
  for (int i = 0; i < 6; ++i) visited.push_back(g = UIBrumo::NextGravity(g));
  EXPECT_EQ(visited, (std::vector<EGravity>{EGravity::BOTTOM_RIGHT, EGravity::TOP_LEFT, EGravity::TOP,
                                            EGravity::TOP_RIGHT, EGravity::BOTTOM_LEFT, EGravity::BOTTOM}));
  EXPECT_EQ(UIBrumo::NextGravity(static_cast<EGravity>(9)), EGravity::TOP) << "out of range";
  // Pairs of current and next value: 1 and 3 swap, 2 and 4 swap, and 0 enters the second pair at
  // 2.
  const int kOrientations[][2] = {{1, 3}, {3, 1}, {2, 4}, {4, 2}, {0, 2}};
  for (const auto& o : kOrientations) EXPECT_EQ(UIBrumo::NextOrientation(o[0]), o[1]) << o[0];
}

TEST_F(TestPanel, ASecondClickWhilePressedIsIgnoredAndTheActionRunsOnceAfterThePress) {
  ASSERT_NE(OpenPanel(), nullptr);
  UIButton* b = Button(EButtonName::_RewardIsReady);
  ASSERT_NE(b, nullptr);
  // Read before the first click, since the press shrinks the button and the later checks compare
  // with the resting size.
  const engine::Vector3 scale = b->transform()->localScale();
  std::vector<EButtonName> heard;
  auto record = [&](EButtonName n) { heard.push_back(n); };
  b->Click(record);
  b->Click(record);
  // Two ticks are enough for the press to show and too few for it to end.
  Tick(2);
  EXPECT_NEAR(b->transform()->localScale().x, scale.x * 0.8f, 1e-5) << "pressed";
  b->Click(record);
  EXPECT_TRUE(heard.empty()) << "nothing before the press has ended";
  Run(0.2);
  EXPECT_EQ(heard, std::vector<EButtonName>{EButtonName::_RewardIsReady});
  EXPECT_NEAR(b->transform()->localScale().x, scale.x, 1e-5) << "scale restored";
  b->Click(record);
  Run(0.3);
  // One call comes from the first three clicks together and one from this last click.
  EXPECT_EQ(heard.size(), 2u) << "a click after the press is heard again";
}

TEST_F(TestPanel, RateButtonHidesThePanelUntilTheDialogAnswers) {
  ASSERT_NE(OpenPanel(), nullptr);
  // Goes through a screen position instead of Click(), so finding the button under the touch is
  // tested too.
  Tap(PanelScreenOf(Button(EButtonName::_RateApp)));
  service::LayoutRateApp* dialog = service::LayoutRateApp::instance();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->IsPending());
  EXPECT_FALSE(UIBrumo::_this()->gameObject()->activeSelf()) << "the panel stays out of the dialog's way";
  dialog->Hide(service::EButtonResponse::_YES);
  EXPECT_TRUE(UIBrumo::_this()->gameObject()->activeSelf()) << "the answer brings the panel back";
}

TEST_F(TestPanel, SettingsPanelMakesTheTestPanelInvisibleAndDeafUntilItCloses) {
  UIBrumo* panel = OpenPanel();
  ASSERT_NE(panel, nullptr);
  panel->SettingSet(false);
  // Here the panel is hidden through its flag and its camera, whereas the rate dialog test looks
  // at whether the object is active.
  EXPECT_FALSE(panel->m_isShowUI);
  EXPECT_FALSE(panel->mc_camera->enabled());
  Tap(PanelScreenOf(Button(EButtonName::_RateApp)));
  // Either no dialog exists or the existing one is not pending; both mean that the tap opened
  // nothing.
  EXPECT_TRUE(service::LayoutRateApp::instance() == nullptr || !service::LayoutRateApp::instance()->IsPending())
      << "a touch on a hidden panel runs nothing";
  panel->SettingSet(true);
  EXPECT_TRUE(panel->m_isShowUI);
  EXPECT_TRUE(panel->mc_camera->enabled());
}

}  // namespace
}  // namespace service_ui_test
