/*
 * Holds the client whose advertisement is on the screen and turns button clicks into reports to
 * it. Show stores the client and its click target, Forget drops them silently, and Close reports
 * the end in two steps around hiding. The picture sizes are static and so shared by all the
 * screens.
 */
#include "service/ui/LayoutAdUnits.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "service/ui/ButtonAdUnits.h"
#include "service/ui/LayoutBanner.h"
#include "service/ui/LayoutInterstitial.h"
#include "service/ui/LayoutSettings.h"

namespace service {

void AdScreenPlace::Place(engine::Transform* _transform, engine::Vector2 _at) {
  if (_transform) _transform->SetLocalPosition({_at.x, _at.y, _transform->localPosition().z});
}

void AdScreenPlace::Place(engine::Component* _component, engine::Vector2 _at) {
  if (_component) Place(_component->transform(), _at);
}

void LayoutAdUnits::Set(float _banner_IO_Screen_H, float _banner_IO_Screen_W, float _banner_Icon_H,
                        float _banner_Screen_H, float _banner_Screen_W) {
  // Heights come before widths, in the arguments and in AdUnitSize alike; this banner size has no
  // icon, so its icon height is 0.
  m_bannerSizeIO = {0, _banner_IO_Screen_H, _banner_IO_Screen_W};
  m_bannerSize = {_banner_Icon_H, _banner_Screen_H, _banner_Screen_W};
}

void LayoutAdUnits::Set(float _inter_Icon_H, float _inter_Screen_H, float _inter_Screen_W) {
  m_interSize = {_inter_Icon_H, _inter_Screen_H, _inter_Screen_W};
}

ILayoutAdScreen* LayoutAdUnits::Existing(EAdUnitType::E _kind) {
  switch (_kind) {
    case EAdUnitType::E::_BANNER: return LayoutBanner::instance();
    case EAdUnitType::E::_INTERSTITIAL: return LayoutInterstitial::instance();
    // Every kind other than banner and interstitial gets the reward screen.
    default: return LayoutReward::instance();
  }
}

bool LayoutAdUnits::IsServiceScreenOpen() {
  if (LayoutSettings* settings = LayoutSettings::instance(); settings && settings->gameObject()->activeSelf()) return true;
  return false;
}

bool LayoutAdUnits::IsShown() const { return gameObject()->activeSelf(); }

// Only stores the data: activating the object is not done here, and the time is not used.
void LayoutAdUnits::Show(IOnLoaderAdUnit* _loader, const std::string& _urlClick, int) {
  mi_onLoaderAdUnit = _loader;
  m_urlClick = _urlClick;
}

void LayoutAdUnits::HideQuietly() { gameObject()->SetActive(false); }

void LayoutAdUnits::Hide() { HideQuietly(); }

void LayoutAdUnits::Forget(IOnLoaderAdUnit* _loader) {
  // A client that is no longer the one shown changes nothing, so its departure cannot close the
  // screen of a newer client.
  if (!_loader || _loader != mi_onLoaderAdUnit) return;
  mi_onLoaderAdUnit = nullptr;
  HideQuietly();
}

void LayoutAdUnits::OnClick(AButton* _aButton) {
  auto* button = dynamic_cast<ButtonAdUnits*>(_aButton);
  if (!button || !mi_onLoaderAdUnit) return;
  if (button->_ebutton() == EButtonAdUnits::_REDIRECT) {
    // The unit asks the parent gate before anything leaves the app.
    if (!m_urlClick.empty()) mi_onLoaderAdUnit->OnScreenClicked();
  } else if (button->_ebutton() == EButtonAdUnits::_CLOSED) {
    Close();
  }
}

void LayoutAdUnits::Close() {
  // A local copy is needed because the member is already null when OnScreenDestroy is called.
  IOnLoaderAdUnit* loader = mi_onLoaderAdUnit;
  if (!loader) return HideQuietly();
  loader->OnScreenClosed();
  Hide();
  // Forgotten before the unit hears of the end: it may destroy its client, which then finds nothing to hide.
  mi_onLoaderAdUnit = nullptr;
  loader->OnScreenDestroy();
}

}  // namespace service
