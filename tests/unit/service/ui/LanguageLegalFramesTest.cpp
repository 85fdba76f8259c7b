// The language pop-up and the legal frames on the shipped locale file, flags and legal texts: every language
// once with its own name in its own script and the active one marked; choosing a language; the back button's
// slide; the legal frame relabelled by a language change; the legal text scrolled by dragging, and the link
// opening the site only on a tap.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextMesh.h"
#include "engine/resources/Resources.h"
#include "engine/text/Utf8.h"
#include "platform/device/WebOpener.h"
#include "platform/prefs/MemoryPrefs.h"
#include "platform/prefs/PlayerPrefs.h"
#include "service/ui/FrameLegal.h"
#include "service/ui/FrameLegalDetails.h"
#include "service/ui/FrameSettingsLanguage.h"
#include "service/ui/LayoutSettings.h"
#include "service/ui/Locales.h"

namespace {

using service::EButtonSettings;
using service::FrameLegal;
using service::FrameLegalDetails;
using service::FrameSettingsLanguage;
using service::Locales;

// One tick at 60 frames a second, so Frames(60) below plays one second and Frames(5) a twelfth of
// one.
constexpr double kFrame = 1.0 / 60.0;
constexpr int kEnglish = 10, kArabic = 1, kJapanese = 22, kRussian = 30;

// The script a language's own name is written in, told by its first letter.
enum class Script { Latin, Arabic, Hebrew, Cyrillic, Greek, Thai, Devanagari, Han, Kana, Hangul };

// The ranges do not overlap, so the order of the tests does not matter. The kana range takes in
// both hiragana and katakana. Whatever lies outside the listed ranges, digits and punctuation
// included, is reported as Latin.
Script ScriptOf(char32_t c) {
  if (c >= 0x0600 && c <= 0x06FF) return Script::Arabic;
  if (c >= 0x0590 && c <= 0x05FF) return Script::Hebrew;
  if (c >= 0x0400 && c <= 0x04FF) return Script::Cyrillic;
  if (c >= 0x0370 && c <= 0x03FF) return Script::Greek;
  if (c >= 0x0E00 && c <= 0x0E7F) return Script::Thai;
  if (c >= 0x0900 && c <= 0x097F) return Script::Devanagari;
  if (c >= 0x3040 && c <= 0x30FF) return Script::Kana;
  if (c >= 0xAC00 && c <= 0xD7AF) return Script::Hangul;
  if (c >= 0x4E00 && c <= 0x9FFF) return Script::Han;
  return Script::Latin;
}

// Goes by language number. Only the languages written in another script are listed, so a new one
// of that kind needs a case here, or the default expects Latin letters of it.
Script ExpectedScript(int language) {
  switch (language) {
    case 1: return Script::Arabic;
    case 17: return Script::Hebrew;
    case 3: case 4: case 30: case 38: return Script::Cyrillic;  // Belarusian, Bulgarian, Russian, Ukrainian
    case 16: return Script::Greek;
    case 36: return Script::Thai;
    case 42: return Script::Devanagari;
    case 6: case 40: case 41: return Script::Han;
    // The first letter decides: 日 is U+65E5, inside the Han range 4E00 to 9FFF, so the expected
    // answer is Han and not Kana.
    case 22: return Script::Han;  // 日本語
    case 23: return Script::Hangul;
    default: return Script::Latin;
  }
}

class LanguageLegalFrames : public ::testing::Test {
 protected:
  // GoogleTest calls this once for every suite, and the parameterized classes derived from this
  // fixture are suites of their own. The asset root is therefore set again each time, while the
  // static local lets the loaders and components be registered only once in the process.
  static void SetUpTestSuite() {
    engine::Resources::SetRoot(LAVIMO_STAGED_ASSETS);
    static const bool registered = [] {
      engine::RegisterSpriteLoaders();
      engine::RegisterRenderComponents();
      engine::RegisterPhysicsComponents();
      service::RegisterServiceUiComponents();
      service::RegisterLanguageAndLegalFrames();
      return true;
    }();
    (void)registered;
  }
  // The preferences are installed and the language stored before Locales is created, so that
  // English is already in place when it starts. With an orthographic size of 1, the camera shows y
  // from -1 to 1, and at 1280 by 720 it shows x from about -1.78 to 1.78. The positions in the
  // tests below are given in these units.
  void SetUp() override {
    platform::PlayerPrefs::Install(&prefs);
    prefs.SetInt(Locales::mk_language, kEnglish);
    Locales::Create();
    engine::Screen::NotifySize(1280, 720);
    engine::GameObject* cam = engine::GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({0, 0, -10});
    camera = cam->AddComponent<engine::Camera>();
    camera->orthographicSize = 1;
  }
  // Takes things down in the reverse order of SetUp: the objects go while Locales still exists,
  // and the preferences are uninstalled last, before the member they point to is destroyed.
  void TearDown() override {
    world.DestroyAll();
    Locales::Destroy();
    platform::PlayerPrefs::Install(nullptr);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Tick(kFrame);
  }
  // Turns a world point into screen pixels, queues one event for pointer 0 and plays one frame, so
  // that successive events arrive in separate frames as they would from a real finger.
  void Pointer(engine::PointerEvent::Kind kind, engine::Vector2 w) {
    engine::Input::system().QueuePointer({kind, 0, camera->WorldToScreenPoint({w.x, w.y, 0}).xy()});
    Frames(1);
  }
  // A drag from a to b in a few moves; tap when a == b.
  void Drag(engine::Vector2 a, engine::Vector2 b) {
    Pointer(engine::PointerEvent::Kind::Down, a);
    // The moves stop at a quarter, a half, three quarters and the whole of the way, so the pointer
    // is already at b when it is released there. When a equals b, none of them moves it.
    for (int i = 1; i <= 4; ++i) Pointer(engine::PointerEvent::Kind::Move, a + (b - a) * (i / 4.0f));
    Pointer(engine::PointerEvent::Kind::Up, b);
    Frames(20);  // the button's bounce
  }
  engine::Vector2 WorldOf(engine::Transform* t) const { return t->position().xy(); }

  engine::World world;
  platform::MemoryPrefs prefs;
  // Owned by its game object, and so gone after DestroyAll; SetUp makes a new one for the next
  // test.
  engine::Camera* camera = nullptr;
};

TEST_F(LanguageLegalFrames, ListHoldsEveryLanguageOnceWithItsOwnNameInItsOwnScriptAndMarksTheActiveOne) {
  FrameSettingsLanguage* frame = FrameSettingsLanguage::Create(nullptr);
  frame->SetOrientationLandscape();
  frame->Show();
  ASSERT_EQ(frame->ml_buttonSetingLanguageItems.size(), 43u);
  std::set<int> seen;
  int active = 0;
  for (const auto& ref : frame->ml_buttonSetingLanguageItems) {
    const service::ButtonSettingsLanguage* b = ref.get();
    ASSERT_NE(b, nullptr);
    const int id = b->_languageID();
    SCOPED_TRACE("language " + std::to_string(id));
    // insert reports false when the number is already in the set, which is how a repeated card
    // shows up.
    EXPECT_TRUE(seen.insert(id).second) << "listed twice";
    ASSERT_NE(b->m_textName, nullptr);
    const auto decoded = engine::text::DecodeUtf8(b->m_textName->text);
    ASSERT_FALSE(decoded.codepoints.empty());
    // The lookup key itself, such as "ButtonsLanguagelan10", appearing as the label would mean
    // that no text was found for it.
    EXPECT_NE(b->m_textName->text, "ButtonsLanguagelan" + std::to_string(id)) << "no name in the locale file";
    EXPECT_EQ(ScriptOf(decoded.codepoints.front()), ExpectedScript(id)) << b->m_textName->text;
    EXPECT_NE(b->mh_sprFlag->sprite, nullptr) << "no flag";
    EXPECT_EQ(b->mh_sprBG.m_spRen->gameObject(), b->gameObject()) << "the card is the button's own";
    ASSERT_NE(b->mh_sprBG.mh_boxCollider2d, nullptr);
    EXPECT_EQ(b->mh_sprBG.mh_boxCollider2d->gameObject(), b->gameObject()) << "and so is its hit box";
    EXPECT_EQ(b->mh_sprFlag->transform()->parent(), b->transform()) << "the flag is the button's own";
    // Checking the number on every active card, together with the count of 1 after the loop,
    // proves that English is marked and that nothing else is.
    if (b->IsActive()) {
      ++active;
      EXPECT_EQ(id, kEnglish);
    }
  }
  // 43 different whole numbers with 0 as the lowest and 42 as the highest leave no gap, so these
  // three checks together prove that every language is there.
  EXPECT_EQ(seen.size(), 43u);
  EXPECT_EQ(*seen.begin(), 0);
  EXPECT_EQ(*seen.rbegin(), 42);
  EXPECT_EQ(active, 1);
  EXPECT_EQ(frame->mc_buttonSettingsLanguageActive->_languageID(), kEnglish);
  EXPECT_EQ(frame->mh_textTitle->text, "Choose a language");
}

TEST_F(LanguageLegalFrames, CardsStayOnTheScreenInBothOrientations) {
  FrameSettingsLanguage* frame = FrameSettingsLanguage::Create(nullptr);
  // The same frame is laid out twice, so the second pass also shows that positions from landscape
  // do not linger in portrait. The screen size has to change first, because the orientation call
  // lays the cards out for it.
  for (const auto& [width, height, landscape] : {std::tuple{1280, 720, true}, std::tuple{720, 1280, false}}) {
    SCOPED_TRACE(landscape ? "landscape" : "portrait");
    engine::Screen::NotifySize(width, height);
    landscape ? frame->SetOrientationLandscape() : frame->SetOrientationPortrait();
    // The view is 1 unit high on either side of the centre, so the aspect ratio is also half its
    // width: about 1.78 in landscape and 0.5625 in portrait.
    const float halfWidth = camera->aspect();
    for (const auto& ref : frame->ml_buttonSetingLanguageItems) {
      const engine::Bounds b = ref->mh_sprBG.m_spRen->bounds();
      EXPECT_GE(b.min().x, -halfWidth);
      EXPECT_LE(b.max().x, halfWidth);
      EXPECT_GE(b.min().y, -1.0f);
      EXPECT_LE(b.max().y, 0.8f) << "below the title";
    }
  }
}

// activeAfter is kept apart from chosen because a choice can be refused: in the last case 77 is
// chosen and 10 stays active.
struct ChoiceCase {
  const char* name;
  int chosen;
  int activeAfter;
  const char* titleAfter;
};

class LanguageChoice : public LanguageLegalFrames, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(LanguageChoice, SwitchesTheLanguageOnlyWhenItCanBeActivated) {
  const ChoiceCase& c = GetParam();
  FrameSettingsLanguage* frame = FrameSettingsLanguage::Create(nullptr);
  frame->Show();
  service::ButtonSettingsLanguage* button = nullptr;
  for (const auto& ref : frame->ml_buttonSetingLanguageItems)
    if (ref->_languageID() == c.chosen) button = ref.get();
  // The last card is given the unknown number 77, so the click takes the same path as an ordinary
  // one and only the language itself can be refused.
  if (!button) {  // a language the table does not hold: a card made for it by hand
    button = frame->ml_buttonSetingLanguageItems.back().get();
    button->Init(0, 0, c.chosen, nullptr);
  }
  frame->OnClick(button);
  EXPECT_EQ(Locales::mi_this->GetLanguage(), c.activeAfter);
  EXPECT_EQ(frame->mc_buttonSettingsLanguageActive->_languageID(), c.activeAfter);
  // Counting over the whole list catches an old card that kept its mark after the change, which a
  // look at the active button alone would miss.
  int active = 0;
  for (const auto& ref : frame->ml_buttonSetingLanguageItems) active += ref->IsActive() ? 1 : 0;
  EXPECT_EQ(active, 1);
  EXPECT_EQ(frame->mh_textTitle->text, c.titleAfter);
}

const ChoiceCase kChoices[] = {
    {"arabic", kArabic, kArabic, "اختر لغة"},
    {"japanese", kJapanese, kJapanese, "言語を選ぶ"},
    {"the_active_one", kEnglish, kEnglish, "Choose a language"},
    {"not_in_the_table", 77, kEnglish, "Choose a language"},
};
INSTANTIATE_TEST_SUITE_P(Choices, LanguageChoice, ::testing::ValuesIn(kChoices),
                         [](const ::testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.name); });

// The frame has to ignore its button while it moves. A click after 5 frames must neither close it
// nor be remembered for later, and of two clicks made once it rests, only the first may count, so
// the callback runs once.
TEST_F(LanguageLegalFrames, BackButtonIsIgnoredDuringTheSlidesAndClosesOnceAfterwards) {
  FrameSettingsLanguage* frame = FrameSettingsLanguage::Create(nullptr);
  int closed = 0;
  frame->mDL_onHideFrameLanguage = [&] { ++closed; };
  service::AButtonSetting* back = frame->mh_transButBack->gameObject()->GetComponent<service::AButtonSetting>();
  frame->Show();
  Frames(5);
  frame->OnClick(back);  // still sliding in
  // One second is enough for the slide to end, so a close held back from the early click would
  // have shown by now.
  Frames(60);
  EXPECT_EQ(closed, 0);
  EXPECT_FALSE(frame->_isPause());
  frame->OnClick(back);
  frame->OnClick(back);  // a second tap while it slides away
  Frames(60);
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(frame->_isPause());
}

struct RelabelCase {
  const char* name;
  int language;
  const char* privacy;
  const char* terms;
  const char* link;
};

class LegalRelabel : public LanguageLegalFrames, public ::testing::WithParamInterface<RelabelCase> {};

// The terms are opened while English is active, so their text is already on display when the
// language changes. Locales is switched first and the frame told second, since the frame takes its
// new labels from the active language.
TEST_P(LegalRelabel, LanguageChangeRelabelsTheFrameAndTheOpenText) {
  const RelabelCase& c = GetParam();
  FrameLegal* frame = FrameLegal::Create(nullptr);
  frame->SetLanguage(kEnglish);
  frame->mc_frameLegalDetails->SetType(EButtonSettings::_TERMS_OF_USE);
  // SetLanguageActive returns the number of the language now active; a refused change would make
  // the label checks below pointless, so the test stops here.
  ASSERT_EQ(Locales::mi_this->SetLanguageActive(c.language), c.language);
  frame->SetLanguage(c.language);
  EXPECT_EQ(frame->mh_textButtons[0]->text, c.privacy);
  EXPECT_EQ(frame->mh_textButtons[1]->text, c.terms);
  FrameLegalDetails* details = frame->mc_frameLegalDetails.get();
  EXPECT_EQ(details->mh_textBodyLink->text, c.link);
  const std::string& body = details->mh_textBody->text;
  // rfind with position 0 can match only at the very start, which makes this a test for a prefix.
  EXPECT_EQ(body.rfind(c.terms, 0), 0u) << "the document's name in the language heads the text";
  EXPECT_NE(body.find("These terms apply to Lavimo"), std::string::npos) << "the English text follows";
}

const RelabelCase kRelabels[] = {
    {"english", kEnglish, "Privacy policy", "Terms of use", "Read on our website"},
    {"arabic", kArabic, "سياسة الخصوصية", "شروط الاستخدام", "اقرأ على موقعنا"},
    {"japanese", kJapanese, "プライバシーポリシー", "利用規約", "公式サイトで読む"},
    {"russian", kRussian, "Политика конфиденциальности", "Условия использования", "Читать на нашем сайте"},
};
INSTANTIATE_TEST_SUITE_P(Languages, LegalRelabel, ::testing::ValuesIn(kRelabels),
                         [](const ::testing::TestParamInfo<RelabelCase>& info) { return std::string(info.param.name); });

struct DocumentCase {
  const char* name;
  EButtonSettings type;
  const char* site;
  const char* url;
};

class LegalDocument : public LanguageLegalFrames, public ::testing::WithParamInterface<DocumentCase> {};

// Runs one document through its whole life: opened from the button, dragged both ways, scrolled to
// its end, its link tapped, and closed again. The steps build on each other, as each starts from
// the scroll position that the last one left.
TEST_P(LegalDocument, DragScrollsTheTextAndOnlyATapOnTheLinkOpensTheSite) {
  const DocumentCase& c = GetParam();
  FrameLegal* frame = FrameLegal::Create(nullptr);
  frame->SetLanguage(kEnglish);
  frame->SetOrientationLandscape();
  FrameLegalDetails* details = frame->mc_frameLegalDetails.get();
  // The address is static and so shared by every instance. It is set before the text is opened and
  // put back at the end for the tests that follow.
  FrameLegalDetails::SetSiteAddress(c.site);
  frame->Show();
  // Button 0 belongs to the privacy policy and button 1 to the terms of use, the same order as the
  // labels in mh_textButtons.
  frame->OnClick(frame->mmh_buttons[c.type == EButtonSettings::_TERMS_OF_USE ? 1 : 0].get());
  EXPECT_FALSE(frame->enabled()) << "the frame beneath takes no clicks while the text is open";
  Frames(60);
  ASSERT_FALSE(details->_isPause());
  ASSERT_GT(details->ScrollLimit(), 1.0f) << "the whole text is longer than the screen";
  platform::WebOpener::Recording opened;

  // The finger goes up from -0.5 to 0.2, so the offset should grow by 0.7.
  Drag({0, -0.5f}, {0, 0.2f});
  EXPECT_NEAR(details->ScrollOffset(), 0.7f, 0.02f) << "the text follows the finger";
  // The finger goes down by 0.9 with only 0.7 scrolled, so the offset has to stop at 0 and not
  // reach -0.2.
  Drag({0, 0.3f}, {0, -0.6f});
  EXPECT_NEAR(details->ScrollOffset(), 0, 1e-4f) << "not above its top";

  // Far down to the end: the link comes into view a gap above the bottom, and no further.
  // (beside the link, which sits in the middle: a finger down on it is a tap, not a drag)
  for (int i = 0; i < 40 && details->ScrollOffset() < details->ScrollLimit(); ++i) Drag({1.2f, -0.8f}, {1.2f, 0.7f});
  EXPECT_NEAR(details->ScrollOffset(), details->ScrollLimit(), 1e-4f);
  const engine::Vector2 link = WorldOf(details->mh_transBodyLink);
  EXPECT_GT(link.y, -0.95f);
  EXPECT_LT(link.y, 0.8f);

  EXPECT_TRUE(opened.urls().empty());
  Drag({0, 0.5f}, link);  // a drag that ends on the link
  EXPECT_TRUE(opened.urls().empty());
  // The drag just made may have moved the text and the link with it, so the link's place is read
  // again before the tap.
  const engine::Vector2 linkNow = WorldOf(details->mh_transBodyLink);
  Drag(linkNow, linkNow);  // a tap
  ASSERT_EQ(opened.urls().size(), 1u);
  // The two cases cover a site address with and without a slash at its end; either way exactly one
  // slash must stand before the page name.
  EXPECT_EQ(opened.urls()[0], c.url);

  Drag(WorldOf(details->mh_transButBack), WorldOf(details->mh_transButBack));
  Frames(60);
  EXPECT_FALSE(details->gameObject()->activeSelf());
  EXPECT_TRUE(frame->enabled()) << "the frame takes clicks again once the text has closed";
  FrameLegalDetails::SetSiteAddress("https://www.example.com");
}

const DocumentCase kDocuments[] = {
    {"privacy", EButtonSettings::_PRIVACY_POLISY, "https://www.example.com", "https://www.example.com/policy"},
    {"terms_site_with_slash", EButtonSettings::_TERMS_OF_USE, "https://example.org/", "https://example.org/terms"},
};
INSTANTIATE_TEST_SUITE_P(Documents, LegalDocument, ::testing::ValuesIn(kDocuments),
                         [](const ::testing::TestParamInfo<DocumentCase>& info) { return std::string(info.param.name); });

// The root is pointed at a folder without the legal texts, so the load fails. The text returned
// must still be of use to the reader, and the log must name the resource that was looked for.
TEST_F(LanguageLegalFrames, MissingLegalTextIsNamedInTheLogAndPointsToTheSite) {
  engine::Resources::SetRoot(::testing::TempDir());
  engine::LogCapture log;
  const std::string text = FrameLegalDetails::DocumentText(EButtonSettings::_PRIVACY_POLISY, kEnglish);
  // The root is shared by the whole process, so it is put back right after the call that needed it
  // changed.
  engine::Resources::SetRoot(LAVIMO_STAGED_ASSETS);
  EXPECT_TRUE(log.Contains("Brumo/Setting/_PRIVACY_POLISY")) << log.text();
  EXPECT_NE(text.find("Read on our website"), std::string::npos) << text;
}

}  // namespace
