// The settings panel as a parent meets it: opened from the game, behind the parent gate, the switches kept
// over a restart, every text in the chosen language.
#include <string>
#include <vector>

#include "engine/render/TextMesh.h"
#include "service/ads/ExampleAdUnit.h"
#include "service/ui/ButtonFrameParentControl.h"
#include "service/ui/ButtonSettingSwitch.h"
#include "service/ui/FrameParentControl.h"
#include "service/ui/FrameSettings.h"
#include "service/ui/Frames.h"
#include "service/ui/LayoutSettings.h"
#include "service/ui/Locales.h"
#include "tests/unit/service/ui/ServiceScreensFixture.h"

namespace service_ui_test {
namespace {

using service::ButtonFrameParentControl;
using service::FrameParentControl;
using service::Frames;
using service::LayoutSettings;

constexpr const char* kGate = "Frames/FrameParentControl";

class SettingsPanel : public ServiceScreens {
 protected:
  // Hears false once the panel covers the game and true once it is gone again; finished counts the
  // second callback, which comes at the end.
  std::vector<bool> closedHeard;
  int finished = 0;

  void SetUp() override {
    ServiceScreens::SetUp();
    StartGame();
  }

  // EXPECT and not ASSERT, because ASSERT can only be used in functions that return nothing. A
  // wrong path is reported here, and the caller still gets the null.
  engine::Transform* Part(const std::string& path) const {
    engine::Transform* t = LayoutSettings::instance()->transform()->Find(path);
    EXPECT_NE(t, nullptr) << path;
    return t;
  }
  service::AFrame* ActiveFrame() const { return Frames::instance() ? Frames::instance()->_frameActive() : nullptr; }

  // Opens the panel from the game and waits for the gate to have slid in.
  void Open() {
    service::BrumoCenter::_this()->LoadScenaSetting([this](bool closed) { closedHeard.push_back(closed); },
                                                    [this] { ++finished; });
    // Three seconds cover the opening and the slide of the gate, which must be the active frame
    // before a test taps anything on it.
    Run(3);
    ASSERT_EQ(ActiveFrame(), FrameParentControl::instance()) << "the gate comes first";
  }
  // The gate's answer button showing this number, or null.
  engine::Transform* AnswerButton(int number) const {
    // The numbers move to other buttons with each question, so a button is looked up by what it
    // shows now and not by its place.
    for (int i = 0; i < 4; ++i) {
      engine::Transform* t = Part(std::string(kGate) + "/Scale/Answers/A" + std::to_string(i));
      if (t && t->gameObject()->GetComponent<ButtonFrameParentControl>()->_number() == number) return t;
    }
    return nullptr;
  }
  engine::Transform* WrongButton() const {
    const int sum = FrameParentControl::instance()->_rndAnswer();
    // Takes the first offered number that is not the sum; the offered numbers are distinct, so the
    // button found is a wrong one.
    for (int n : FrameParentControl::instance()->_question().offered)
      if (n != sum) return AnswerButton(n);
    return nullptr;
  }
  void PassGate() {
    ASSERT_NE(AnswerButton(FrameParentControl::instance()->_rndAnswer()), nullptr);
    // The answer is read at the moment of the tap, so this also works after wrong answers have
    // changed the question.
    Tap(AnswerButton(FrameParentControl::instance()->_rndAnswer()), 3);
    ASSERT_EQ(ActiveFrame(), service::FrameSettings::instance());
  }
  service::ButtonSettingSwitch* MusicSwitch() const {
    return Part("Frames/FrameSettings/Switches/Music")->gameObject()->GetComponent<service::ButtonSettingSwitch>();
  }
  void Close() { Tap(Part("Header/Right/Play"), 3); }
};

TEST_F(SettingsPanel, OpensBehindTheGateAndTellsTheGameWhenItCoversAndWhenItIsGone) {
  Open();
  // Up to here the panel has covered the game but nothing has ended, so the second callback must
  // still be silent.
  EXPECT_EQ(closedHeard, std::vector<bool>{false});
  EXPECT_EQ(finished, 0);
  // Closing the gate without an answer closes the whole panel, since there is nothing behind it
  // that may be shown.
  Tap(Part(std::string(kGate) + "/Scale/Close"), 3);
  EXPECT_EQ(closedHeard, (std::vector<bool>{false, true}));
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(LayoutSettings::instance()->gameObject()->activeSelf());
  EXPECT_FALSE(LayoutSettings::instance()->IsOpen());
}

TEST_F(SettingsPanel, HeaderAndPlayButtonWaitWhileTheGateIsShown) {
  Open();
  Tap(Part("Header/Right/Play"), 3);
  Tap(Part("Header/Left/TabSettings"), 1);
  // Had either tap gone through, the panel would have closed and added a true, or another frame
  // would be active.
  EXPECT_EQ(ActiveFrame(), FrameParentControl::instance());
  EXPECT_EQ(closedHeard, std::vector<bool>{false});
}

TEST_F(SettingsPanel, WrongAnswersAskAFreshQuestionUntilTheRightOneOpensTheSettings) {
  Open();
  for (int attempt = 0; attempt < 3; ++attempt) {
    SCOPED_TRACE(attempt);
    // A copy, so that it still holds the old question after the tap has made the gate ask another.
    const service::ParentQuestion before = FrameParentControl::instance()->_question();
    Tap(WrongButton(), 2);
    const service::ParentQuestion& now = FrameParentControl::instance()->_question();
    EXPECT_EQ(ActiveFrame(), FrameParentControl::instance()) << "a wrong answer keeps the gate";
    EXPECT_NE(now.sum(), before.sum()) << "a fresh question after every miss";
    // The last question's answer no longer opens anything when it is still on a button.
    if (engine::Transform* old = AnswerButton(before.sum())) {
      // The old sum can be among the new question's wrong answers; tapping it is then one more
      // miss. When it is on no button, AnswerButton gives null and this step is left out.
      Tap(old, 2);
      EXPECT_EQ(ActiveFrame(), FrameParentControl::instance());
    }
  }
  PassGate();
  EXPECT_EQ(closedHeard, std::vector<bool>{false});
}

TEST_F(SettingsPanel, AnswersDuringTheShakeAreIgnored) {
  Open();
  const int sum = FrameParentControl::instance()->_rndAnswer();
  // Looked up before the wrong tap, while the question it belongs to is still the one shown.
  engine::Transform* right = AnswerButton(sum);
  // Settling for 0.3 s is 18 frames; with the next tap's two frames the right answer arrives about
  // 0.33 s after the miss, inside the 0.5 s shake.
  Tap(WrongButton(), 0.3);  // the shake runs 0.5 s, then a pause
  Tap(right, 0.1);
  Run(3);
  // After 3 s an answer that had merely been delayed would have opened the settings by now.
  EXPECT_EQ(ActiveFrame(), FrameParentControl::instance());
}

TEST_F(SettingsPanel, SwitchesAreStoredAtOnceAndHoldOverARestart) {
  Open();
  PassGate();
  ASSERT_TRUE(MusicSwitch()->_status());
  Tap(MusicSwitch()->transform());
  EXPECT_FALSE(MusicSwitch()->_status());
  // The stored number is turned round: 1 means that the music is off. The default of -1 shows
  // apart a value that was not written.
  EXPECT_EQ(prefs.GetInt(service::BrumoCenter::mk_musicBrumoSetting, -1), 1) << "stored while the panel is open";
  // Two more taps go on and off again, so the panel is closed with the music off.
  Tap(MusicSwitch()->transform());
  Tap(MusicSwitch()->transform());
  Close();
  EXPECT_EQ(closedHeard, (std::vector<bool>{false, true}));

  // The world goes but the preferences stay with the fixture, which makes the next StartGame a
  // restart on the same device. Sound was not touched and must come back on.
  StopGame();
  StartGame();
  EXPECT_FALSE(service::BrumoCenter::_this()->GetMusic());
  EXPECT_TRUE(service::BrumoCenter::_this()->GetSound());
  closedHeard.clear();
  Open();
  PassGate();
  EXPECT_FALSE(MusicSwitch()->_status()) << "the switch shows what is stored";
}

// What the panel asks of the centre, written down.
struct RecordingCentre final : service::ISettingsCenter {
  // In the order of the calls, so a button that asks for the wrong page or asks twice changes the
  // list.
  std::vector<std::string> calls;
  // Music and sound both read as on, in keeping with the untouched switches, so a tap on the sound
  // switch asks for off.
  bool GetMusic() override { return true; }
  bool GetSound() override { return true; }
  void SetMusic(bool on) override { calls.push_back(on ? "music on" : "music off"); }
  void SetSound(bool on) override { calls.push_back(on ? "sound on" : "sound off"); }
  void MoreGames() override { calls.push_back("more games"); }
  void OpenSite() override { calls.push_back("site"); }
  void RateAppGotoMarket() override { calls.push_back("store page"); }
};

TEST_F(SettingsPanel, EachButtonAsksTheCentreForItsPage) {
  Open();
  PassGate();
  RecordingCentre centre;
  LayoutSettings::Create(&centre);  // the panel exists: this only changes whom it asks
  // Each tap settles for half a second before the next, so the calls come in the order of this
  // list.
  for (const char* button : {"Buttons/MoreGames", "Buttons/Site", "Buttons/Rate", "Switches/Sound"})
    Tap(Part(std::string("Frames/FrameSettings/") + button));
  EXPECT_EQ(centre.calls, (std::vector<std::string>{"more games", "site", "store page", "sound off"}));
}

TEST_F(SettingsPanel, ALanguageChangeRelabelsEveryLiveView) {
  Open();
  constexpr int kGerman = 15;
  service::ILocales* locales = service::Locales::mi_this;
  ASSERT_EQ(locales->SetLanguageActive(kGerman), kGerman);
  // Changing the language and relabelling the views are two steps. The locale table switches
  // first, because the views take their new words from it.
  service::Layouts::_this()->SetLanguage(kGerman);
  const struct {
    const char* path;
    const char* key;
  } kTexts[] = {
      {"Header/Left/TabSettings/Text", "layoutsettings"},
      {"Header/Left/TabLegal/Text", "layoutlegal"},
      {"Frames/FrameParentControl/Scale/Title1", "parentControltitle1"},
      {"Frames/FrameParentControl/Scale/Title2", "parentControltitle2"},
      {"Frames/FrameSettings/Buttons/Language/Text", "settingslanguage"},
      {"Frames/FrameSettings/Buttons/Rate/Text", "settingsrateNow"},
      {"Frames/FrameProfile/Buttons/First/Text", "profilesignIn"},
      {"Frames/FrameSuport/Buttons/First/Text", "suportemail"},
  };
  // The gate is the active frame here, yet the list also names texts of the settings, profile and
  // support frames: views that are not on show must be relabelled too.
  for (const auto& c : kTexts) {
    SCOPED_TRACE(c.path);
    const std::string german = locales->GetLocale(c.key);
    // GetLocale gives back the key itself when it has no text, so this keeps the comparison below
    // from matching a bare key.
    ASSERT_NE(german, c.key) << "the shipped file has the text";
    EXPECT_EQ(Part(c.path)->gameObject()->GetComponent<engine::TextMesh>()->text, german);
  }
  // The switch's label adds a colon to the text, so it does not fit the list above.
  EXPECT_EQ(Part("Frames/FrameSettings/Switches/Music/Label")->gameObject()->GetComponent<engine::TextMesh>()->text,
            locales->GetLocale("settingsmusic") + ":");
}

TEST_F(SettingsPanel, AnAdvertisementsClickAsksTheGateAloneAndHearsTheAnswerOnceItIsGone) {
  // The centre installs the gate for the advertisements; take it out to call it here, then put it back.
  service::ExampleAdUnit::ParentGate gate = service::ExampleAdUnit::Install(nullptr);
  // Install hands back the gate that was there before, so the first call fetches it while taking
  // it out, and this one puts it back for the rest of the game.
  service::ExampleAdUnit::Install(gate);
  ASSERT_TRUE(gate);
  const struct {
    const char* name;
    bool answerRight;
    bool passed;
  } kCases[] = {{"right answer", true, true}, {"closed", false, false}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // A list for each pass: the answer has to arrive before the pass ends, and exactly once.
    std::vector<bool> heard;
    gate([&](bool passed) { heard.push_back(passed); });
    Run(3);
    ASSERT_EQ(ActiveFrame(), FrameParentControl::instance());
    // The right answer and the close button both end the gate, and the caller hears true for the
    // one and false for the other.
    if (c.answerRight)
      Tap(AnswerButton(FrameParentControl::instance()->_rndAnswer()), 1);
    else
      Tap(Part(std::string(kGate) + "/Scale/Close"), 1);
    EXPECT_TRUE(heard.empty()) << "not before the panel has faded out";
    // Together with the tap's own second this leaves time for the panel to fade; the answer is
    // held back until then, so that an advertisement's page does not open over it.
    Run(4);
    EXPECT_EQ(heard, std::vector<bool>{c.passed});
    EXPECT_FALSE(LayoutSettings::instance()->IsOpen()) << "the settings never show";
  }
}

}  // namespace
}  // namespace service_ui_test
