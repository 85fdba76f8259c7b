// The rate dialog: one pending answer at a time, each star's answer, the session timer standing still while it
// is open, and its title in the service language.
#include <string>
#include <vector>

#include "engine/render/TextMesh.h"
#include "service/core/ThreadTimer.h"
#include "service/ui/LayoutRateApp.h"
#include "service/ui/Locales.h"
#include "tests/unit/service/ui/ServiceScreensFixture.h"

namespace service_ui_test {
namespace {

using service::EButtonResponse;
using service::LayoutRateApp;

// The answers outlive the world: TearDown stops the game before the members are destroyed, so a
// dialog left open at the end of a test does not outlast the vector its callback writes to.
class RateDialog : public ServiceScreens {
 protected:
  std::vector<EButtonResponse> answers;

  // Returns whether the request was accepted; a refused one must leave its callback uncalled.
  bool Ask() {
    return service::BrumoCenter::_this()->RateApp([this](EButtonResponse answer) { answers.push_back(answer); });
  }
  // A timer that does not exist counts as not paused, so it takes a true result to show that there
  // is one.
  bool TimerPaused() const { return service::ThreadTimer::_this() && service::ThreadTimer::_this()->m_isAppPause; }
  // Stars are counted from 1 and the list from 0: five stars tap index 4. The tap includes half a
  // second of settling, so the answer can be checked right after it.
  void TapStar(int stars) { Tap(LayoutRateApp::instance()->mhl_spRenStars.at(stars - 1)->transform()); }
};

TEST_F(RateDialog, EachStarCountAnswersOnceAndClosesTheDialog) {
  struct Case {
    int stars;
    EButtonResponse expected;
  };
  // The line runs between three and four stars: up to three answers _NO, four and five answer
  // _YES.
  const Case kCases[] = {{1, EButtonResponse::_NO},
                         {2, EButtonResponse::_NO},
                         {3, EButtonResponse::_NO},
                         {4, EButtonResponse::_YES},
                         {5, EButtonResponse::_YES}};
  StartGame();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.stars);
    answers.clear();
    // Asking again in the same world works because the last case's answer has ended its request.
    ASSERT_TRUE(Ask());
    Tick();
    EXPECT_TRUE(TimerPaused()) << "the session's active time stands still while the dialog is open";
    TapStar(c.stars);
    EXPECT_EQ(answers, std::vector<EButtonResponse>{c.expected});
    EXPECT_FALSE(LayoutRateApp::instance()->gameObject()->activeSelf());
    EXPECT_FALSE(TimerPaused());
  }
}

TEST_F(RateDialog, SecondRequestWhileAnAnswerIsPendingIsRefused) {
  StartGame();
  ASSERT_TRUE(Ask());
  Tick();
  // Kept apart from answers, so that a callback taken over from the refused request would show up
  // here.
  std::vector<EButtonResponse> second;
  EXPECT_FALSE(service::BrumoCenter::_this()->RateApp([&](EButtonResponse answer) { second.push_back(answer); }));
  TapStar(5);
  EXPECT_EQ(answers, std::vector<EButtonResponse>{EButtonResponse::_YES}) << "the first caller keeps its answer";
  EXPECT_TRUE(second.empty());
  // The refusal lasts as long as the pending answer, not for the rest of the session.
  EXPECT_TRUE(Ask()) << "once answered, the dialog may be asked again";
}

TEST_F(RateDialog, BackKeyAnswersLater) {
  StartGame();
  ASSERT_TRUE(Ask());
  Tick();
  engine::Input::system().QueueKey(engine::KeyCode::Back, true);
  engine::Input::system().QueueKey(engine::KeyCode::Back, false);
  Tick();
  // The back key closes without a rating, which is neither _YES nor _NO, and it must release the
  // timer as a star does.
  EXPECT_EQ(answers, std::vector<EButtonResponse>{EButtonResponse::_LAITER});
  EXPECT_FALSE(TimerPaused());
}

TEST_F(RateDialog, TitleAndStarsFollowTheServiceLanguageAndTheScreen) {
  struct Case {
    const char* name;
    int language;
    int width, height;
    const char* title;
    int fontSize;
    float starStep;  // world units between neighbouring stars
  };
  // The title's size depends on both the language and the orientation: English takes 110 in
  // landscape and 40 in portrait, Greek 37 in portrait. A language without a title of its own
  // takes the English words and size.
  const Case kCases[] = {
      {"English landscape", 10, 1280, 720, "Rate now!", 110, 0.4f},
      {"English portrait", 10, 720, 1280, "Rate now!", 40, 0.16f},
      {"Japanese landscape", 22, 1280, 720, "今すぐ評価してください!", 90, 0.4f},
      {"Greek portrait", 16, 720, 1280, "Βαθμολογήστε Τώρα!", 37, 0.16f},
      {"Swedish has no row", 35, 1280, 720, "Rate now!", 110, 0.4f},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    engine::Screen::NotifySize(c.width, c.height);
    StartGame();
    // Locales exists once the game has started, and the language must be set before the dialog is
    // asked for. The ASSERT makes sure the staged files offer it, as a refusal would leave another
    // language in force. The choice is stored and survives StopGame, so each pass sets its own.
    ASSERT_EQ(service::Locales::mi_this->SetLanguageActive(c.language), c.language);
    ASSERT_TRUE(Ask());
    Tick();
    const LayoutRateApp* dialog = LayoutRateApp::instance();
    EXPECT_EQ(dialog->mh_textTitle->text, c.title);
    EXPECT_EQ(dialog->mh_textTitle->fontSize, c.fontSize);
    const float first = dialog->mhl_spRenStars.front()->transform()->localPosition().x;
    const float last = dialog->mhl_spRenStars.back()->transform()->localPosition().x;
    // Five stars around x = 0 have four steps between the outer ones: a step of 0.4 runs from -0.8
    // to 0.8, a step of 0.16 from -0.32 to 0.32.
    EXPECT_NEAR(first, -2 * c.starStep, 1e-5f) << "the row is centred";
    EXPECT_NEAR(last - first, 4 * c.starStep, 1e-5f);
    StopGame();
  }
}

}  // namespace
}  // namespace service_ui_test
