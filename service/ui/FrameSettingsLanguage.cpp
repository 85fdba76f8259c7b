/*
 * Builds a grid of language cards by copying one template button for each available language, and
 * switches the interface language when a card is clicked. InitLocal makes the cards and
 * PlaceButtons lays them out, again on each change of orientation. A click on a card asks Locales
 * first and moves the active mark only when the language was accepted. The back button hands the
 * language to the layout and starts the hide slide, whose end decides who is told that the pop-up
 * has closed.
 */
#include "service/ui/FrameSettingsLanguage.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/templates/ObjectCopy.h"
#include "service/ui/FrameLegalParts.h"
#include "service/ui/FrameSettings.h"
#include "service/ui/Layouts.h"
#include "service/ui/Locales.h"

namespace service {
namespace {

// The grid of cards below the title: columns by orientation, rows as many as the languages need.
constexpr int kColumnsLandscape = 5, kColumnsPortrait = 3;
constexpr float kGridTop = 0.72f, kGridBottom = -0.96f;

}  // namespace

// The scene fields must be wired before this runs, as Create does. An empty title is the sign for
// Show that the texts have still to be set.
void FrameSettingsLanguage::Init() {
  AFrame::Init();
  Hide();
  if (mh_textTitle) mh_textTitle->text.clear();
  mc_ysBgFon.SetSprite(popup::FullScreenSprite(), popup::ScreenSize());
  if (mc_ysBgFon.m_spRen) mc_ysBgFon.m_spRen->color = {0, 0, 0, 0};
  InitLocal();
}

// Can run again: the old cards are destroyed and the references to them dropped before new ones
// are made. Without Locales or a template the list stays empty.
void FrameSettingsLanguage::InitLocal() {
  for (const auto& item : ml_buttonSetingLanguageItems)
    if (item) engine::Destroy(item->gameObject());
  ml_buttonSetingLanguageItems.clear();
  mc_buttonSettingsLanguageActive = nullptr;
  if (!Locales::mi_this || !mc_buttonSettingsLanguage_OR) {
    if (!mc_buttonSettingsLanguage_OR)
      engine::Log::Error("FrameSettingsLanguage", "InitLocal", gameObject()->name() + ": no template button");
    return;
  }
  mc_buttonSettingsLanguage_OR->gameObject()->SetActive(false);
  const int active = Locales::mi_this->GetLanguage();
  int i = 0;
  for (const auto& [languageId, extra] : Locales::mi_this->_languagesAvailable()) {
    // Each copy gets a name of its own before it is made: references inside a copy are found by name.
    engine::GameObject* original = mc_buttonSettingsLanguage_OR->gameObject();
    const std::string originalName = original->name();
    original->SetName("Language_" + std::to_string(languageId));
    engine::GameObject* copy =
        engine::Instantiate(*original, mh_transListButtonsLanguages ? mh_transListButtonsLanguages : transform());
    // The template gets its own name back, so the next copy starts from the same name and the
    // error message above still shows it.
    original->SetName(originalName);
    copy->SetActive(true);
    auto* button = copy->GetComponent<ButtonSettingsLanguage>();
    if (!button) {
      engine::Log::Error("FrameSettingsLanguage", "InitLocal", "the template button lost its component");
      engine::Destroy(copy);
      return;
    }
    // These are starting places in two columns: i = 3 gives x = 0.55 and y = -0.6 - 0.25 * 1 =
    // -0.85. The PlaceButtons call at the end replaces them with the grid.
    button->Init(i % 2 == 0 ? -0.55f : 0.55f, -0.6f - 0.25f * static_cast<float>(i / 2), languageId, extra._flag());
    button->SetLanguage();
    ml_buttonSetingLanguageItems.emplace_back(button);
    if (languageId == active) {
      button->SetActive();
      mc_buttonSettingsLanguageActive = button;
    } else {
      button->SetDisabled();
    }
    ++i;
  }
  PlaceButtons(m_isLandscape);
}

void FrameSettingsLanguage::PlaceButtons(bool landscape) {
  const engine::Vector2 screen = popup::ScreenSize();
  const int count = static_cast<int>(ml_buttonSetingLanguageItems.size());
  // An empty list must stop here: columns would be 0, and the row count divides by it.
  if (count == 0) return;
  // With fewer cards than columns the grid narrows to the cards there are, so a single short row
  // is still centred.
  const int columns = std::min(count, landscape ? kColumnsLandscape : kColumnsPortrait);
  // Rounds up: 43 cards in 5 columns give 47 / 5 = 9 rows, in 3 columns 45 / 3 = 15 rows.
  const int rows = (count + columns - 1) / columns;
  const float cellW = (screen.x - 0.08f) / static_cast<float>(columns);
  // The rows share 0.72 + 0.96 = 1.68 units: 9 rows get about 0.187 each and 15 rows 0.112. Up to
  // 6 rows would get more than 0.25, so the cap applies and the grid ends above its bottom line.
  const float cellH = std::min((kGridTop - kGridBottom) / static_cast<float>(rows), 0.25f);
  const engine::Vector2 size{cellW - 0.03f, cellH * 0.86f};
  if (mh_transListButtonsLanguages) mh_transListButtonsLanguages->SetLocalScale({1, 1, 1});
  for (int i = 0; i < count; ++i) {
    ButtonSettingsLanguage* button = ml_buttonSetingLanguageItems[static_cast<std::size_t>(i)].get();
    if (!button) continue;
    const int row = i / columns, column = i % columns;
    // Centres the columns on x = 0: with 5 of them the factor of cellW runs from -2 to 2. A last
    // row that is not full keeps to the left columns.
    const float x = (static_cast<float>(column) - static_cast<float>(columns - 1) / 2) * cellW;
    const float y = kGridTop - cellH * (static_cast<float>(row) + 0.5f);
    button->SetSize(size);
    if (landscape)
      button->SetOrientationLandscape(x, y);
    else
      button->SetOrientationPortrait(x, y);
  }
}

// The argument is not used: the title is looked up by its key and each card refreshes its own
// text.
void FrameSettingsLanguage::SetLanguage(int /*_languageID*/) {
  if (mh_textTitle) mh_textTitle->text = popup::Locale(kTitleKey);
  for (const auto& item : ml_buttonSetingLanguageItems)
    if (item) item->SetLanguage();
}

void FrameSettingsLanguage::SetOrientationPortrait() {
  // Remembered for InitLocal, which lays out new cards without being told the orientation.
  m_isLandscape = false;
  const float xLeft = popup::XLeft();
  if (mh_transButBack) mh_transButBack->SetLocalPosition({xLeft + 0.12f, 0.86f, -0.2f});
  popup::SizeBackButton(mc_ysButBack, 0.13f);
  if (mh_textTitle) {
    mh_textTitle->transform()->SetLocalPosition({0.08f, 0.86f, -0.2f});
    // Dividing by fontSize keeps the product of the two sizes at 0.7, whatever font size the title
    // has; 48 gives about 0.0146.
    mh_textTitle->characterSize = 0.07f / mh_textTitle->fontSize * 10;
  }
  mc_ysBgFon.SetSize(popup::ScreenSize() * 1.02f);
  PlaceButtons(false);
}

void FrameSettingsLanguage::SetOrientationLandscape() {
  m_isLandscape = true;
  const float xLeft = popup::XLeft();
  if (mh_transButBack) mh_transButBack->SetLocalPosition({xLeft + 0.15f, 0.85f, -0.2f});
  popup::SizeBackButton(mc_ysButBack, 0.16f);
  if (mh_textTitle) {
    mh_textTitle->transform()->SetLocalPosition({0, 0.85f, -0.2f});
    mh_textTitle->characterSize = 0.1f / mh_textTitle->fontSize * 10;
  }
  mc_ysBgFon.SetSize(popup::ScreenSize() * 1.02f);
  PlaceButtons(true);
}

void FrameSettingsLanguage::Show() {
  // Sets the texts on the first showing only, or whenever the title is still empty. The fallback
  // number has no effect, as SetLanguage here ignores its argument.
  if (mh_textTitle && mh_textTitle->text.empty()) SetLanguage(Locales::mi_this ? Locales::mi_this->GetLanguage() : 10);
  AFrame::Show();
  // The back button stays off until the slide has ended; the callback in IEShow switches it on.
  if (mh_transButBack) mh_transButBack->gameObject()->SetActive(false);
  RunFrameRoutine(IEShow());
}

engine::Routine FrameSettingsLanguage::IEShow() {
  return popup::Slide(MovingTransform(), mc_ysBgFon.m_spRen, true, kShowSpeed, [this] {
    if (mh_transButBack) mh_transButBack->gameObject()->SetActive(true);
    OnShow();
  });
}

engine::Routine FrameSettingsLanguage::IEHide() {
  return popup::Slide(MovingTransform(), mc_ysBgFon.m_spRen, false, kHideSpeed, [this] {
    OnHide();
    // Exactly one receiver is told: the callback if set, else the settings frame, else nobody.
    // Only in the last case does this code call Hide itself.
    if (mDL_onHideFrameLanguage)
      mDL_onHideFrameLanguage();
    else if (IFrameSettings* settings = FrameSettings::_this())
      settings->OnHideFrameLanguage();
    else
      Hide();
  });
}

void FrameSettingsLanguage::Hide() {
  if (mh_transButBack) mh_transButBack->gameObject()->SetActive(false);
  AFrame::Hide();
}

// Cards carry the role _NONE and are told apart by their type; a click on the card that is already
// active does nothing.
void FrameSettingsLanguage::OnClick(AButton* _aButton) {
  auto* setting = dynamic_cast<AButtonSetting*>(_aButton);
  if (!setting) return;
  switch (setting->_eButton()) {
    case EButtonSettings::_NONE: {
      auto* button = dynamic_cast<ButtonSettingsLanguage*>(setting);
      if (!button || button == mc_buttonSettingsLanguageActive.get() || !Locales::mi_this) return;
      const int wanted = button->_languageID();
      if (Locales::mi_this->SetLanguageActive(wanted) != wanted) return;  // not available: nothing changes
      // The old card is unmarked before the reference moves on, since it is the only record of
      // which card was active.
      if (ButtonSettingsLanguage* old = mc_buttonSettingsLanguageActive.get()) old->SetDisabled();
      button->SetActive();
      mc_buttonSettingsLanguageActive = button;
      SetLanguage(wanted);
      break;
    }
    case EButtonSettings::_BACK:
      // A press during a slide is dropped, so a second slide cannot start over the first.
      if (IsAnimating()) return;
      if (ILayout* layout = Layouts::_this(); layout && Locales::mi_this) layout->SetLanguage(Locales::mi_this->GetLanguage());
      if (mh_transButBack) mh_transButBack->gameObject()->SetActive(false);
      m_isPause = true;
      RunFrameRoutine(IEHide());
      break;
    default:
      break;
  }
}

// Init comes last because it reads the background, title, template and list wired above it.
FrameSettingsLanguage* FrameSettingsLanguage::Create(engine::Transform* parent) {
  engine::GameObject* root = engine::GameObject::Create("FrameSettingsLanguage", parent);
  auto* frame = root->AddComponent<FrameSettingsLanguage>();
  frame->m_keyCategory = "ButtonsLanguage";
  engine::GameObject* background = engine::GameObject::Create("BgFon", root->transform());
  background->transform()->SetLocalPosition({0, 0, 0.05f});
  frame->mc_ysBgFon.m_spRen = background->AddComponent<engine::SpriteRenderer>();
  // The moving part: everything but the dimming, which stays over the whole screen.
  engine::GameObject* moving = engine::GameObject::Create("Slide", root->transform());
  frame->mh_trans = moving->transform();
  frame->mh_textTitle = popup::MakeText("Title", moving->transform(), {0, 0.85f, -0.2f}, 48, 0.02f);
  AButtonSetting* back = popup::MakeBackButton(moving->transform(), frame->mc_ysButBack);
  frame->mh_transButBack = back->transform();
  engine::GameObject* list = engine::GameObject::Create("ListButtonsLanguages", moving->transform());
  frame->mh_transListButtonsLanguages = list->transform();
  // The template hangs under the root, outside the moving part; its copies go into the list, which
  // slides.
  frame->mc_buttonSettingsLanguage_OR = ButtonSettingsLanguage::Create(root->transform());
  frame->Init();
  return frame;
}

}  // namespace service
