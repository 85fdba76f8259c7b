// The quit dialog as a child and a parent meet it: opened from the game, closed by its buttons or the back key,
// worded in the device's language.
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider2D.h"
#include "engine/render/TextMesh.h"
#include "service/ui/ColliderForMainCameraGames.h"
#include "service/ui/LayoutAppQuit.h"
#include "tests/unit/service/ui/ServiceScreensFixture.h"

namespace service_ui_test {
namespace {

using service::EButtonResponse;
using service::LayoutAppQuit;

// The process language for one test, put back afterwards.
class DeviceLanguage {
 public:
  // The old value is copied before setenv, since the pointer from getenv may not outlive the
  // change. An object of this class has to be made before StartGame, so that the start-up already
  // runs under the new locale.
  explicit DeviceLanguage(const char* locale) {
    if (const char* old = std::getenv("LC_ALL")) saved_ = old;
    setenv("LC_ALL", locale, 1);
  }
  ~DeviceLanguage() {
    if (saved_)
      setenv("LC_ALL", saved_->c_str(), 1);
    else
      unsetenv("LC_ALL");
  }

 private:
  // Empty when LC_ALL was not set at all; the destructor then removes the variable instead of
  // leaving an empty one behind.
  std::optional<std::string> saved_;
};

class QuitDialog : public ServiceScreens {
 protected:
  // Collects the answers of all requests made through Open, so a comparison with a whole vector
  // catches a missing answer and a doubled one alike.
  std::vector<EButtonResponse> answers;

  // Needs a running game. The ASSERTs leave only this helper when they fail, not the test that
  // called it.
  void Open() {
    service::BrumoCenter::_this()->AppQuitTry([this](EButtonResponse answer) { answers.push_back(answer); });
    Tick();
    ASSERT_NE(LayoutAppQuit::instance(), nullptr);
    ASSERT_TRUE(LayoutAppQuit::instance()->IsShown());
  }
  // A guard that does not exist, has no collider or has it switched off counts as not blocking.
  bool GameTouchesBlocked() const {
    const service::ColliderForMainCameraGames* guard = service::ColliderForMainCameraGames::instance();
    return guard && guard->mh_colliderFullScreen_2D && guard->mh_colliderFullScreen_2D->enabled();
  }
  // Press and release are both queued before the one tick, so they arrive in the same frame.
  void PressBack() {
    engine::Input::system().QueueKey(engine::KeyCode::Back, true);
    engine::Input::system().QueueKey(engine::KeyCode::Back, false);
    Tick();
  }
  // A tap on the middle of a button's touch area (the text is right-aligned: the area lies left of it).
  void TapButton(const engine::TextMesh* text) {
    // The text's position is the right edge of the area, so its middle lies half a width to the
    // left: at x = 0.3 with an area 0.2 wide the tap goes to 0.2.
    const engine::Vector3 at = text->transform()->position();
    const float width = text->transform()->gameObject()->GetComponent<engine::BoxCollider2D>()->size.x;
    Tap(ScreenOf(engine::Vector3{at.x - width / 2, at.y, at.z}));
  }
};

TEST_F(QuitDialog, EachWayOutHidesTheDialogAndAnswersOnce) {
  enum class Way { Leave, Stay, BackKey };
  struct Case {
    const char* name;
    Way way;
    EButtonResponse expected;
  };
  const Case kCases[] = {{"leave button", Way::Leave, EButtonResponse::_YES},
                         {"stay button", Way::Stay, EButtonResponse::_LAITER},
                         {"back key", Way::BackKey, EButtonResponse::_LAITER}};
  StartGame();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    answers.clear();
    Open();
    EXPECT_TRUE(GameTouchesBlocked()) << "touches must not reach the game under the dialog";
    // The dialog is hidden and not destroyed by an answer, so this pointer still serves for the
    // checks after it, and the next case opens the dialog again in the same world.
    LayoutAppQuit* dialog = LayoutAppQuit::instance();
    switch (c.way) {
      case Way::Leave: TapButton(dialog->mh_textButAppQuit); break;
      case Way::Stay: TapButton(dialog->mh_textButContinue); break;
      case Way::BackKey: PressBack(); break;
    }
    // The back key has had a single frame so far; the extra half second lets the dialog go and
    // gives a second answer time to turn up.
    Run(0.5);
    EXPECT_EQ(answers, std::vector<EButtonResponse>{c.expected});
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_FALSE(GameTouchesBlocked());
  }
}

// The game's side of the back key, as the menu does it: ask to leave unless the dialog takes the key.
class BackKeyAsksToLeave final : public engine::Component {
 public:
  std::vector<EButtonResponse>* answers = nullptr;
  void Update() override {
    // When the dialog hears the key before this component does, IsTakingBackKey must still be true
    // for that press, or the press that closes the dialog would ask for it again.
    if (!engine::Input::GetKeyDown(engine::KeyCode::Back) || LayoutAppQuit::IsTakingBackKey()) return;
    service::BrumoCenter::_this()->AppQuitTry([this](EButtonResponse answer) { answers->push_back(answer); });
  }
};

TEST_F(QuitDialog, BackKeyOpensTheDialogAndTheNextOneClosesIt) {
  // Whichever of the game and the dialog hears a key press first, one press does one thing.
  struct Case {
    const char* name;
    bool dialogUpdatesFirst;
  };
  const Case kCases[] = {{"game updates first", false}, {"dialog updates first", true}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    answers.clear();
    StartGame();
    // Here the dialog exists before the game's component is added; in the other order the
    // component is there before the first request.
    if (c.dialogUpdatesFirst) {
      ASSERT_NE(LayoutAppQuit::Create(), nullptr);
    }
    // The pointer is set before the next tick, so Update does not run with a null answers.
    engine::GameObject::Create("Game")->AddComponent<BackKeyAsksToLeave>()->answers = &answers;
    // Presses 1 and 3 open the dialog, 2 and 4 close it. Opening answers nothing, so four presses
    // leave two answers.
    const bool shownAfter[] = {true, false, true, false};
    for (int press = 0; press < 4; ++press) {
      SCOPED_TRACE(press);
      PressBack();
      // Two more frames would bring out a dialog that the same press had opened again or closed
      // too early.
      Tick(2);
      ASSERT_NE(LayoutAppQuit::instance(), nullptr);
      EXPECT_EQ(LayoutAppQuit::instance()->IsShown(), shownAfter[press]);
    }
    EXPECT_EQ(answers, (std::vector<EButtonResponse>{EButtonResponse::_LAITER, EButtonResponse::_LAITER}));
    StopGame();
  }
}

TEST_F(QuitDialog, TapOnTheDimmedGameAnswersNothing) {
  StartGame();
  Open();
  // A point near a corner of the 1280 by 720 screen, away from the dialog's buttons.
  Tap(engine::Vector2{20, 20});
  EXPECT_TRUE(LayoutAppQuit::instance()->IsShown());
  EXPECT_TRUE(answers.empty());
}

TEST_F(QuitDialog, TextsFollowTheDeviceLanguage) {
  struct Case {
    const char* locale;
    const char* title1;
    const char* title2;
    const char* leave;
    const char* stay;
  };
  // The last locale has no wording of its own and shows the English texts.
  const Case kCases[] = {
      {"en_GB.UTF-8", "Exit the game.", "Are you sure you want to quit ?", "Exit", "Continue"},
      {"ar_EG.UTF-8", "الخروج من اللعبة.", "هل أنت متأكد من أنك تريد الخروج ؟", "ىخرج", "استمر"},
      {"ja_JP.UTF-8", "ゲームを終了する.", "本当にやめる気 ?", "出口", "持続する"},
      {"zh_TW.UTF-8", "退出遊戲.", "你真的想出去嗎 ?", "出口", "繼續"},
      {"sv_SE.UTF-8", "Lämna spelet.", "Är du säker på att du vill sluta ?", "Utgång", "Fortsätta"},
      {"eu_ES.UTF-8", "Exit the game.", "Are you sure you want to quit ?", "Exit", "Continue"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.locale);
    // Ends with each pass, which puts LC_ALL back before the next locale is set. The stored
    // preferences do survive StopGame, so the later passes also show that the words follow the
    // process locale and not something an earlier pass stored.
    DeviceLanguage language(c.locale);
    StartGame();
    Open();
    const LayoutAppQuit* dialog = LayoutAppQuit::instance();
    EXPECT_EQ(dialog->mh_textTitle1->text, c.title1);
    EXPECT_EQ(dialog->mh_textTitle2->text, c.title2);
    EXPECT_EQ(dialog->mh_textButAppQuit->text, c.leave);
    EXPECT_EQ(dialog->mh_textButContinue->text, c.stay);
    StopGame();
  }
}

TEST_F(QuitDialog, ButtonsStandSideBySideWithinThePanelInBothOrientations) {
  struct Case {
    const char* name;
    int width, height;
  };
  const Case kCases[] = {{"landscape", 1280, 720}, {"portrait", 720, 1280}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Told before StartGame, so that the dialog is laid out for this size from the start.
    engine::Screen::NotifySize(c.width, c.height);
    DeviceLanguage language("de_DE.UTF-8");  // the longest words of the table
    StartGame();
    Open();
    const LayoutAppQuit* dialog = LayoutAppQuit::instance();
    const engine::Vector2 panel = dialog->mh_spRenBg->size;
    // The panel's position is its middle: 0.8 wide around x = 0 it runs from -0.4 to 0.4. Panel
    // and buttons are compared by local position, which holds as long as they share one parent
    // space.
    const float panelLeft = dialog->mh_spRenBg->transform()->localPosition().x - panel.x / 2;
    // A button's text sits at the right edge of its touch area, so the left edge is found by
    // taking off the whole width.
    const float stayRight = dialog->mh_textButContinue->transform()->localPosition().x;
    const float stayLeft = stayRight - dialog->mh_boxButContinue->size.x;
    const float leaveRight = dialog->mh_textButAppQuit->transform()->localPosition().x;
    const float leaveLeft = leaveRight - dialog->mh_boxButAppQuit->size.x;
    EXPECT_LT(leaveRight, stayLeft) << "the buttons must not overlap";
    const auto cardWidth = [](const engine::TextMesh* text) {
      return text->transform()->Find("Bg")->gameObject()->GetComponent<engine::SpriteRenderer>()->size.x;
    };
    // The card is centred on the touch area and may differ from it in width, hence a check of its
    // own. With the area's right edge at 0, an area 0.3 wide and a card 0.2 wide, the middle is
    // -0.15 and the card ends at -0.05.
    const float leaveCardRight = leaveRight - dialog->mh_boxButAppQuit->size.x / 2 + cardWidth(dialog->mh_textButAppQuit) / 2;
    const float stayCardLeft = stayRight - dialog->mh_boxButContinue->size.x / 2 - cardWidth(dialog->mh_textButContinue) / 2;
    EXPECT_LT(leaveCardRight, stayCardLeft) << "the buttons' cards must not overlap";
    EXPECT_GT(leaveLeft, panelLeft);
    EXPECT_LT(stayRight, panelLeft + panel.x);
    StopGame();
  }
}

TEST_F(QuitDialog, QuestionTooWideForThePanelIsShrunkToTwoThirdsOfIt) {
  // Portrait: the panel is 0.8 wide and the German question at its authored size is wider than 80 % of it.
  engine::Screen::NotifySize(720, 1280);
  DeviceLanguage language("de_DE.UTF-8");
  StartGame();
  Open();
  const LayoutAppQuit* dialog = LayoutAppQuit::instance();
  const float panelWidth = dialog->mh_spRenBg->size.x;
  // 40 is the authored size, which the short question in the next test keeps.
  EXPECT_LT(dialog->mh_textTitle2->fontSize, 40);
  // The font size is a whole number: the shrunk width lands a little under two thirds.
  EXPECT_NEAR(dialog->mh_textTitle2->localSize().x, 0.66f * panelWidth, 0.03f * panelWidth);
}

TEST_F(QuitDialog, ShortQuestionKeepsItsSize) {
  engine::Screen::NotifySize(720, 1280);
  DeviceLanguage language("ja_JP.UTF-8");
  StartGame();
  Open();
  // Same screen as in the test above, so the shorter wording alone makes the difference: it stays
  // within the limit and is not shrunk.
  EXPECT_EQ(LayoutAppQuit::instance()->mh_textTitle2->fontSize, 40);
}

}  // namespace
}  // namespace service_ui_test
