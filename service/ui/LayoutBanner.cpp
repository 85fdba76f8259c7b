/*
 * Builds the banner and the strip behind it as two separate layouts and remembers one instance of
 * each in file globals. Size turns the height share into camera units, on a screen that runs from
 * -1 to 1 vertically, and derives the parts' places, font and colliders from that height. Show
 * fills the pictures from the ad unit's loader, then switches on the banner, the strip and the
 * game's banner collider; Hide switches the same three off. Heights have to be set before
 * SetGravity, which places both layouts by them.
 */
#include "service/ui/LayoutBanner.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Texture.h"
#include "engine/templates/TemplateRegistry.h"
#include "service/ui/ColliderForMainCameraGames.h"
#include "service/ui/Layouts.h"

namespace service {
namespace {

LayoutBanner* gBanner = nullptr;
LayoutBannerFon* gFon = nullptr;
float gHeightShare = 0.12f;

using AdScreenPlace::Place;

}  // namespace

// ---- strip ----

LayoutBannerFon* LayoutBannerFon::instance() { return gFon; }

void LayoutBannerFon::Start() {
  gFon = this;
  if (ISettingsSprites* sprites = Layouts::_getISettingsSprites())
    mh_spRenFon.SetSprite(sprites->_rect_180_angle_0_pivol_bottonCenter());
  // Applies whatever height m_height holds by now, so one given before Start ran is kept.
  SetHeight(m_height);
}

void LayoutBannerFon::OnDestroy() {
  // The check keeps a strip that is destroyed late from clearing the pointer to a newer one.
  if (gFon == this) gFon = nullptr;
}

void LayoutBannerFon::SetHeight(float _height) {
  m_height = _height;
  ILayout* layout = Layouts::_this();
  const float width = layout ? layout->_screenFullSize().x : 4;
  mh_spRenFon.SetSize({width, _height});
  // The strip stands on its bottom edge, so its collider is raised by half the height: 0.24 high
  // gives an offset of 0.12.
  if (mh_spRenFon.mh_boxCollider2d) mh_spRenFon.mh_boxCollider2d->offset = {0, _height / 2};
}

void LayoutBannerFon::SetFon(bool _isOn) { gameObject()->SetActive(_isOn); }

void LayoutBannerFon::SetColor(engine::Color _color) {
  if (mh_spRenFon._spRen()) mh_spRenFon._spRen()->color = _color;
}

// Left and right variants share a case because the strip spans the screen's width. At the top its
// lower edge goes to 1 - m_height, for example 0.76 for a height of 0.24.
void LayoutBannerFon::SetGravity(EGravity _eGravity) {
  switch (_eGravity) {
    case EGravity::TOP:
    case EGravity::TOP_LEFT:
    case EGravity::TOP_RIGHT: Place(transform(), {0, 1 - m_height}); break;
    case EGravity::BOTTOM:
    case EGravity::BOTTOM_LEFT:
    case EGravity::BOTTOM_RIGHT: Place(transform(), {0, -1}); break;
  }
}

// ---- banner ----

LayoutBanner* LayoutBanner::instance() { return gBanner; }

void LayoutBanner::SetHeightShare(float _share) {
  // A share outside the open range 0 to 1 is ignored and the previous one stays. A new share shows
  // after the next Size, as nothing is resized here.
  if (_share > 0 && _share < 1) gHeightShare = _share;
}

LayoutBanner* LayoutBanner::Create() {
  if (gBanner) return gBanner;
  LayoutBanner* banner = ALayout::CreateLayout<LayoutBanner>(kLayoutName, kPositionZ);
  if (!banner) return nullptr;
  gBanner = banner;
  // The strip spans the whole screen whatever the banner's gravity, so it stands on its own, just behind.
  banner->mc_fon = ALayout::CreateLayout<LayoutBannerFon>("LayoutBannerFon", kPositionZ + 0.5f);
  // The banner works without its strip, so a null mc_fon is tolerated here and wherever it is
  // used.
  if (banner->mc_fon) banner->mc_fon->SetFon(false);
  if (Layouts* layouts = Layouts::instance()) {
    layouts->AddFrameSetOrientation(banner);
    if (banner->mc_fon) layouts->AddFrameSetOrientation(banner->mc_fon);
  }
  banner->Size();
  banner->HideQuietly();
  return banner;
}

void LayoutBanner::OnDestroy() {
  if (gBanner == this) gBanner = nullptr;
}

void LayoutBanner::Size() {
  // The screen is 2 units high, so the default share of 0.12 gives a banner 0.24 high and, at 6.4
  // times that, 1.536 wide.
  const float bh = 2 * gHeightShare;
  m_bannerHeight = bh;
  if (mh_spRenButtonInstall) {
    mh_spRenButtonInstall->transform()->SetLocalScale({bh / 0.64f, bh / 0.64f, 1});  // its picture is 0.64 tall
    Place(mh_spRenButtonInstall, {3.2f * bh - bh / 2, bh / 2});
  }
  if (mh_textTitle) {
    mh_textTitle->fontSize = std::max(1, static_cast<int>(bh * 130));
    Place(mh_textTitle, {0.05f * bh, 0.6f * bh});
  }
  Place(mh_transZerurEru, {0, 0});
  if (ISettingsSprites* sprites = Layouts::_getISettingsSprites())
    mh_spRenBackground.SetSprite(sprites->_rect_180_angle_0_pivol_bottonCenter());
  mh_spRenBackground.SetSize({6.4f * bh, bh});
  if (mh_coll2DRedirect) {
    mh_coll2DRedirect->size = {6.4f * bh, bh};
    mh_coll2DRedirect->offset = {0, 0.5f * bh};
  }
  Place(mh_spRenScreen, {-3.2f * bh, 0});
  Place(mh_spRenIcon, {2.19f * bh, 0});
  // The sprites' pixels per unit depend on the banner's height, so a visible banner needs them
  // made again; a hidden one gets them in Show.
  if (IsShown()) SetSprites();
  // The strip needs its new height before SetGravity below, which works out its top position from
  // it.
  if (mc_fon) mc_fon->SetHeight(bh);
  SetGravity(me_gravity);
}

bool LayoutBanner::SetSprites() {
  if (!mi_onLoaderAdUnit) return false;
  const float bh = m_bannerHeight;
  auto icon = mi_onLoaderAdUnit->GetIcon();
  auto screen = mi_onLoaderAdUnit->GetScreen();
  auto only = mi_onLoaderAdUnit->GetScreenOnly();
  const auto show = [](engine::Transform* t, bool on) {
    if (t) t->gameObject()->SetActive(on);
  };
  // The standard form needs both pictures and both renderers; failing that, the single wide
  // picture is tried. When neither can be used, nothing on the banner is changed. An icon 120
  // pixels high on a 0.24 banner gets 500 pixels per unit.
  if (icon && screen && mh_spRenIcon && mh_spRenScreen) {
    show(mh_objTypeImageOnly, false);
    show(mh_objTypeStandart, true);
    // Each picture is drawn one banner high, whatever its size in pixels.
    mh_spRenIcon->sprite = engine::Sprite::Create(icon, {1, 0}, std::max(1.0f, icon->height() / bh));
    mh_spRenScreen->sprite = engine::Sprite::Create(screen, {0, 0}, std::max(1.0f, screen->height() / bh));
    if (mh_textTitle) mh_textTitle->text = mi_onLoaderAdUnit->GetTitle();
    return true;
  }
  if (only && mh_spRenImageOnly) {
    show(mh_objTypeImageOnly, true);
    show(mh_objTypeStandart, false);
    mh_spRenImageOnly->sprite = engine::Sprite::Create(only, {0.5f, 0}, std::max(1.0f, only->height() / bh));
    return true;
  }
  return false;
}

void LayoutBanner::Show(IOnLoaderAdUnit* _loader, const std::string& _urlClick, int _timeShow) {
  LayoutAdUnits::Show(_loader, _urlClick, _timeShow);
  // With a service screen open or no usable pictures, the banner, strip and collider are left as
  // they were.
  if (IsServiceScreenOpen() || !SetSprites()) return;
  ALayout::Show();
  if (mc_fon) mc_fon->SetFon(true);
  if (IColliderForMainCameraGames* colliders = ColliderForMainCameraGames::_this()) colliders->SetBanner(true);
}

void LayoutBanner::Hide() {
  HideQuietly();
  if (mc_fon) mc_fon->SetFon(false);
  if (IColliderForMainCameraGames* colliders = ColliderForMainCameraGames::_this()) colliders->SetBanner(false);
}

void LayoutBanner::Close() {
  IOnLoaderAdUnit* loader = mi_onLoaderAdUnit;
  // Cleared before the call, so a Close arriving from inside OnScreenDestroy finds no loader and
  // does not report twice.
  mi_onLoaderAdUnit = nullptr;
  if (loader) loader->OnScreenDestroy();
}

void LayoutBanner::SetGravity(EGravity _eGravity) {
  me_gravity = _eGravity;
  ILayout* layout = Layouts::_this();
  const float xLeft = layout ? layout->_xLeft() : -1.777f;
  const float bh = m_bannerHeight;
  switch (_eGravity) {
    case EGravity::TOP: Place(transform(), {0, 1 - bh}); break;
    case EGravity::BOTTOM: Place(transform(), {0, -1}); break;
    // The banner is placed by its bottom centre, so a corner position moves in by half its width,
    // 3.2 heights: with xLeft -1.777 and a height of 0.24, x is -1.009.
    case EGravity::TOP_LEFT: Place(transform(), {xLeft + 3.2f * bh, 1 - bh}); break;
    case EGravity::BOTTOM_LEFT: Place(transform(), {xLeft + 3.2f * bh, -1}); break;
    case EGravity::TOP_RIGHT: Place(transform(), {-xLeft - 3.2f * bh, 1 - bh}); break;
    case EGravity::BOTTOM_RIGHT: Place(transform(), {-xLeft - 3.2f * bh, -1}); break;
  }
  if (mc_fon) mc_fon->SetGravity(_eGravity);
  if (IColliderForMainCameraGames* colliders = ColliderForMainCameraGames::_this()) colliders->SetGravity(_eGravity);
}

void RegisterLayoutBanner() {
  engine::TemplateRegistry::Register<LayoutBannerFon>("LayoutBannerFon")
      .Inherits("AView")
      .Field("mh_spRenFon", &LayoutBannerFon::mh_spRenFon);
  // The names tie the scene data to the members; mc_fon is not among them because Create fills it.
  engine::TemplateRegistry::Register<LayoutBanner>("LayoutBanner")
      .Inherits("AView")
      .Field("mh_coll2DRedirect", &LayoutBanner::mh_coll2DRedirect)
      .Field("mh_objTypeImageOnly", &LayoutBanner::mh_objTypeImageOnly)
      .Field("mh_spRenImageOnly", &LayoutBanner::mh_spRenImageOnly)
      .Field("mh_objTypeStandart", &LayoutBanner::mh_objTypeStandart)
      .Field("mh_spRenScreen", &LayoutBanner::mh_spRenScreen)
      .Field("mh_textTitle", &LayoutBanner::mh_textTitle)
      .Field("mh_spRenIcon", &LayoutBanner::mh_spRenIcon)
      .Field("mh_spRenButtonInstall", &LayoutBanner::mh_spRenButtonInstall)
      .Field("mh_spRenBackground", &LayoutBanner::mh_spRenBackground)
      .Field("mh_transZerurEru", &LayoutBanner::mh_transZerurEru);
}

}  // namespace service
