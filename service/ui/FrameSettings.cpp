/*
 * Shows the sound switches and a column of buttons, and opens the language list over them. Show
 * reads the stored switch states again, OnClick sends each button's role to the settings center,
 * the language frame or the base class, and PlaceSwitches fits everything to the screen. While the
 * language frame is open this frame is disabled; OnHideFrameLanguage must run to give it its
 * clicks back. Language and orientation changes are passed on to the language frame too.
 */
#include "service/ui/FrameSettings.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "service/ui/ButtonSetting.h"
#include "service/ui/ButtonSettingSwitch.h"
#include "service/ui/LayoutSettings.h"
#include "service/ui/Layouts.h"
#include "service/ui/Locales.h"

namespace service {
namespace {

// Set by Init and cleared by OnDestroy, so both accessors return null outside that time.
FrameSettings* gSettings = nullptr;

// Where the switches and the button column stand, per orientation: side by side on a wide screen, the
// switches above the column on a tall one.
struct Placement {
  engine::Vector2 switches;
  float switchesScale;
  engine::Vector2 buttons;
  float buttonsScale;
};
constexpr Placement kLandscape{{-0.62f, -0.15f}, 1.0f, {0.55f, -0.15f}, 1.0f};
constexpr Placement kPortrait{{0, 0.3f}, 0.85f, {0, -0.5f}, 0.8f};
// Widths at scale 1: a switch row from the icon's left to the track's right, a button, and the switches beside
// the button column.
constexpr float kSwitchRowWidth = 1.08f;
constexpr float kButtonWidth = 0.89f;
constexpr float kLandscapeContentWidth = 2.3f;

// Keeps the transform's own z, so a new layout does not change its depth.
void Place(engine::Transform* t, engine::Vector2 at, float scale) {
  if (!t) return;
  t->SetLocalPosition({at.x, at.y, t->localPosition().z});
  t->SetLocalScale({scale, scale, 1});
}

}  // namespace

IFrameSettings* FrameSettings::_this() { return gSettings; }
FrameSettings* FrameSettings::instance() { return gSettings; }

void FrameSettings::OnDestroy() {
  if (gSettings == this) gSettings = nullptr;
}

// Needs at least two languages, since a list of one offers nothing to choose. Show and OnClick
// both ask this, so the button's colour matches whether it reacts.
bool FrameSettings::HasLanguageChoice() {
  return Locales::mi_this && Locales::mi_this->_languagesAvailable().size() >= 2;
}

void FrameSettings::Init() {
  gSettings = this;
  FrameTabbed::Init();
  if (mc_frameSettingsLanguage) mc_frameSettingsLanguage->Init();
}

void FrameSettings::Show() {
  ISettingsCenter* centre = LayoutSettings::_center();
  ISettingsSprites* sprites = Layouts::_getISettingsSprites();
  // The switches are read again on every showing: the stored state is the truth.
  if (mc_butMusic) mc_butMusic->Init(centre ? centre->GetMusic() : true, sprites ? sprites->_music() : nullptr);
  // Without a settings center the switch shows as on.
  if (mc_butSound) mc_butSound->Init(centre ? centre->GetSound() : true, sprites ? sprites->_sound() : nullptr);
  // The first button is taken to be the language button, the same order that SetLanguage relies
  // on.
  if (!mmh_buttons.empty() && mmh_buttons[0])
    if (engine::SpriteRenderer* card = mmh_buttons[0]->_yImageWithBox()._spRen())
      if (ILayout* layout = Layouts::_this())
        card->color = HasLanguageChoice() ? layout->GetButtonColorActive() : layout->GetButtonColorDisabled();
  FrameTabbed::Show();
}

void FrameSettings::OnClick(AButton* _aButton) {
  auto* button = dynamic_cast<AButtonSetting*>(_aButton);
  if (!button) return;
  ISettingsCenter* centre = LayoutSettings::_center();
  switch (button->_eButton()) {
    case EButtonSettings::_LANGUAGE:
      if (!HasLanguageChoice()) return;
      if (!mc_frameSettingsLanguage) {
        engine::Log::Warning("FrameSettings: OnClick: no language frame in the layout");
        return;
      }
      SetEnabled(false);  // the language frame takes the clicks until it closes
      mc_frameSettingsLanguage->Show();
      return;
    case EButtonSettings::_MORE_GAMES:
      // The center carries out this action and the next two; without one the click does nothing.
      if (centre) centre->MoreGames();
      return;
    case EButtonSettings::_SITE:
      if (centre) centre->OpenSite();
      return;
    case EButtonSettings::_RATE:
      if (centre) centre->RateAppGotoMarket();
      return;
    // Roles not handled here are left to the base class.
    default: FrameTabbed::OnClick(_aButton);
  }
}

// Undoes the language case of OnClick: hides the list, then lets this frame take clicks again.
void FrameSettings::OnHideFrameLanguage() {
  if (mc_frameSettingsLanguage) mc_frameSettingsLanguage->Hide();
  SetEnabled(true);
}

void FrameSettings::SetLanguage(int _languageID) {
  ILocales* locales = Locales::mi_this;
  if (!locales) return;
  if (mc_butMusic) mc_butMusic->SetLanguage(locales->GetLocale("settingsmusic"));
  if (mc_butSound) mc_butSound->SetLanguage(locales->GetLocale("settingssound"));
  for (ButtonSettingSwitch* s : {mc_butMusic, mc_butSound})
    if (s) Layouts::FitText(s->mh_text, 0.36f, s->m_textSize);
  if (mh_butLanguageFlag) mh_butLanguageFlag->sprite = locales->GetLanguageFlag(_languageID);
  // Keys match the buttons by position, so their order must follow mmh_buttons, language first.
  // The label is fitted again afterwards, to a narrower width.
  SetButtonTexts({"settingslanguage", "settingsmoreGames", "settingssite", "settingsrateNow"});
  // The language button's label shares the card with the flag.
  if (!mmh_buttons.empty() && mmh_buttons[0]) Layouts::FitText(mmh_buttons[0]->mh_text, 0.58f, mmh_buttons[0]->m_textSize);
  if (mc_frameSettingsLanguage) mc_frameSettingsLanguage->SetLanguage(_languageID);
}

void FrameSettings::PlaceSwitches(bool landscape) {
  const Placement& p = landscape ? kLandscape : kPortrait;
  // Narrow screens of either family shrink the content to their width.
  const float width = Layouts::_this() ? Layouts::_this()->_screenFullSize().x : 2 * 16.0f / 9.0f;
  if (landscape) {
    // Positions shrink with the scales, so the two groups keep their proportions. At 16:9 k stays
    // 1; on a square screen of width 2 it is 1.88 / 2.3, about 0.82, and the switches move from x
    // -0.62 to about -0.51.
    const float k = std::min(1.0f, (width - 0.12f) / kLandscapeContentWidth);
    Place(mh_transSwitches, p.switches * k, p.switchesScale * k);
    Place(mh_transButtons, p.buttons * k, p.buttonsScale * k);
  } else {
    // Stacked groups are limited separately and keep their positions. At 9:16 the width is 1.125,
    // which leaves room for 0.97, so the switches keep 0.85; at width 0.86 they drop to about 0.72
    // while the buttons still fit at 0.8.
    Place(mh_transSwitches, p.switches, std::min(p.switchesScale, (width - 0.08f) / kSwitchRowWidth));
    Place(mh_transButtons, p.buttons, std::min(p.buttonsScale, (width - 0.08f) / kButtonWidth));
  }
  ISettingsSprites* sprites = Layouts::_getISettingsSprites();
  // The switches get their pictures again with every layout, not just when shown.
  if (mc_butMusic && sprites) mc_butMusic->SetOrientation(sprites->_music());
  if (mc_butSound && sprites) mc_butSound->SetOrientation(sprites->_sound());
}

void FrameSettings::SetOrientationPortrait() {
  PlaceSwitches(false);
  // The language frame is laid out even while it is closed, so it opens in the current
  // orientation.
  if (mc_frameSettingsLanguage) mc_frameSettingsLanguage->SetOrientationPortrait();
}

void FrameSettings::SetOrientationLandscape() {
  PlaceSwitches(true);
  if (mc_frameSettingsLanguage) mc_frameSettingsLanguage->SetOrientationLandscape();
}

}  // namespace service
