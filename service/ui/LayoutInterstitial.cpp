/*
 * Shows a full-screen advertisement that cannot be closed until its countdown ends, and a rewarded
 * variant that stays hidden. Show takes the pictures and texts from the ad unit's loader, blocks
 * the game's colliders and starts the countdown, which Update runs down before enabling the close
 * button. LayOut places the parts from one of two constant tables and, while the screen is up, has
 * SetSprites size the pictures again. Hide undoes the display and then reports the showing to the
 * unit. Scene pointers may be null, so the helpers and methods check them before use.
 */
#include "service/ui/LayoutInterstitial.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Texture.h"
#include "engine/templates/TemplateRegistry.h"
#include "service/ui/ButtonAdUnits.h"
#include "service/ui/ColliderForMainCameraGames.h"
#include "service/ui/LayoutBanner.h"
#include "service/ui/Layouts.h"

namespace service {
namespace {

LayoutInterstitial* gInterstitial = nullptr;
LayoutReward* gReward = nullptr;

// Where the parts stand in each orientation (camera units; the left group hangs from the top-left corner).
struct InterLayout {
  int timerFont;
  float closeScale, closeAt;          // close button: scale of its 0.32-unit picture, distance from the corner
  engine::Vector2 badgeAt;            // in the left group
  float screenHeight;                 // the screen picture's drawn height (0: as wide as the screen)
  float iconHeight;
  engine::Vector2 iconAt;
  float centerY;
  float titleX;                       // the title, stars and description start here (relative to the centre)
  float stripHeight;
  bool installPortrait;
  engine::Vector2 installAt;
};
// The values are matched to the fields by position, so a field added or moved in InterLayout
// changes both tables. The strip covers -1 to -0.62, and the install button's y of -0.81 is its
// middle.
constexpr InterLayout kPortrait{40, 400.f / 1200, 0.08f, {0.044f, -1.613f}, 0, 0.233f, {0, 0.19f}, -0.27f,
                                -0.29f, 0.38f, true, {0, -0.81f}};
constexpr InterLayout kLandscape{45, 400.f / 900, 0.13f, {0.089f, -1.98f}, 1.48f, 0.38f, {-1.3f, -0.74f}, -0.6f,
                                 -1.0f, 0.52f, false, {1.3f, -0.74f}};

using AdScreenPlace::Place;

void SetActive(engine::Component* c, bool active) {
  if (c) c->gameObject()->SetActive(active);
}

// The default offset suits a sprite with its pivot in the centre; one that hangs from its top edge
// must pass its own.
void FitBox(engine::BoxCollider2D* box, engine::Vector2 size, engine::Vector2 offset = {0, 0}) {
  if (!box) return;
  box->size = size;
  box->offset = offset;
}

}  // namespace

LayoutInterstitial* LayoutInterstitial::instance() { return gInterstitial; }

LayoutInterstitial* LayoutInterstitial::Create() {
  if (gInterstitial) return gInterstitial;
  LayoutInterstitial* screen = ALayout::CreateLayout<LayoutInterstitial>(kLayoutName, kPositionZ);
  if (!screen) return nullptr;
  gInterstitial = screen;
  // Only the backgrounds' sprites are set here; sizes and places come later, from LayOut through
  // the orientation calls.
  screen->Init();
  if (Layouts* layouts = Layouts::instance()) layouts->AddFrameSetOrientation(screen);
  screen->HideQuietly();
  return screen;
}

void LayoutInterstitial::OnDestroy() {
  if (gInterstitial == this) gInterstitial = nullptr;
}

void LayoutInterstitial::Init() {
  if (ISettingsSprites* sprites = Layouts::_getISettingsSprites()) {
    mh_spRenFon.SetSprite(sprites->_rect_180_angle_0_pivol_center());
    mh_spRenFonBotton.SetSprite(sprites->_rect_180_angle_0_pivol_bottonCenter());
  }
}

bool LayoutInterstitial::isCloseActive() const { return mh_boxButtonClosed && mh_boxButtonClosed->enabled(); }

// The timer and the close icon share one place, so one is shown when the other is hidden. The
// collider follows the icon, and isCloseActive reads its state from there.
void LayoutInterstitial::SetCloseActive(bool _active) {
  SetActive(mh_textTimer, !_active);
  SetActive(mh_spRenButtonClosedIcon, _active);
  if (mh_boxButtonClosed) mh_boxButtonClosed->SetEnabled(_active);
}

bool LayoutInterstitial::SetSprites() {
  if (!mi_onLoaderAdUnit) return false;
  auto icon = mi_onLoaderAdUnit->GetIcon();
  auto screen = mi_onLoaderAdUnit->GetScreen();
  // Everything required is checked before the first change, so a false result leaves the screen's
  // earlier contents untouched.
  if (!icon || !screen || !mh_spRenIcon || !mh_spRenScreen) return false;
  ILayout* layout = Layouts::_this();
  const float fullWidth = layout ? layout->_screenFullSize().x : 2;
  const InterLayout& l = m_landscape ? kLandscape : kPortrait;
  // Drawn by the picture's own size, so a picture other than the announced one still fits its place.
  const float screenPpu = l.screenHeight > 0 ? screen->height() / l.screenHeight : screen->width() / fullWidth;
  // A screenHeight of 0 makes the width decide: 1080 pixels over a screen 1.125 wide give 960
  // pixels per unit. In landscape, 740 pixels over 1.48 give 500. The pivot is the middle of the
  // top edge.
  mh_spRenScreen->sprite = engine::Sprite::Create(screen, {0.5f, 1}, std::max(screenPpu, 1.0f));
  const float iconPpu = icon->height() / l.iconHeight;
  mh_spRenIcon->sprite = engine::Sprite::Create(icon, {0.5f, 0.5f}, std::max(iconPpu, 1.0f));
  const engine::Vector2 drawn = mh_spRenScreen->sprite->worldSize();
  // As the picture hangs from its pivot, the box is moved down by half the drawn height, -0.74 for
  // a picture 1.48 high.
  FitBox(mh_boxScreen, drawn, {0, -drawn.y / 2});
  FitBox(mh_boxIcon, {l.iconHeight, l.iconHeight});
  if (mh_textTitle) mh_textTitle->text = mi_onLoaderAdUnit->GetTitle();
  if (mh_textDesc) mh_textDesc->text = mi_onLoaderAdUnit->GetDescription();
  return true;
}

void LayoutInterstitial::LayOut(bool landscape) {
  // Stored before the early return, so SetSprites uses the right table even if there was no layout
  // to measure by.
  m_landscape = landscape;
  ILayout* layout = Layouts::_this();
  if (!layout) return;
  const InterLayout& l = landscape ? kLandscape : kPortrait;
  const engine::Vector2 full = layout->_screenFullSize();
  mh_spRenFon.SetSize(full);
  Place(mh_objLeft, {layout->_xLeft(), 1});
  if (mh_textTimer) mh_textTimer->fontSize = l.timerFont;
  if (mh_spRenButtonClosed) {
    mh_spRenButtonClosed->transform()->SetLocalScale({l.closeScale, l.closeScale, 1});
    // The left group starts at the screen's top-left corner, so moving inwards means a positive x
    // and a negative y.
    Place(mh_spRenButtonClosed, {l.closeAt, -l.closeAt});
    FitBox(mh_boxButtonClosed, mh_spRenButtonClosed->sprite ? mh_spRenButtonClosed->sprite->worldSize() : engine::Vector2{1, 1});
  }
  Place(mh_transZerurEru, l.badgeAt);
  Place(mh_spRenScreen, {0, 1});
  Place(mh_spRenIcon, l.iconAt);
  Place(mh_objCenter, {0, l.centerY});
  Place(mh_textTitle, {l.titleX, 0.09f});
  // In portrait titleX is -0.29, so five stars stand at x -0.24, -0.13, -0.02, 0.09 and 0.20.
  for (size_t i = 0; i < mmh_spRenStars.size(); ++i)
    Place(mmh_spRenStars[i], {l.titleX + 0.05f + 0.11f * static_cast<float>(i), 0.0f});
  Place(mh_textDesc, {l.titleX, -0.08f});
  if (mh_spRenFonBotton._spRen()) {
    mh_spRenFonBotton.SetSize({full.x, l.stripHeight});
    Place(mh_spRenFonBotton._spRen(), {0, -1});
  }
  // Each orientation has its own install button and collider; the other button is switched off,
  // and just the active pair is placed and fitted below.
  SetActive(mh_spRenButtonInstallPortrait, l.installPortrait);
  SetActive(mh_spRenButtonInstallLandscape, !l.installPortrait);
  engine::SpriteRenderer* install = l.installPortrait ? mh_spRenButtonInstallPortrait : mh_spRenButtonInstallLandscape;
  engine::BoxCollider2D* installBox = l.installPortrait ? mh_boxButtonInstallPortrait : mh_boxButtonInstallLandscape;
  Place(install, l.installAt);
  if (install && install->sprite) FitBox(installBox, install->sprite->worldSize());
  // The pictures' scale differs between the tables, so a visible advertisement has to be redrawn
  // after a turn. A hidden one is left for Show.
  if (IsShown()) SetSprites();
}

void LayoutInterstitial::Show(IOnLoaderAdUnit* _loader, const std::string& _urlClick, int _timeShow) {
  // Runs before the checks, so the base class receives the loader, link and time even when the
  // advertisement is then not shown.
  LayoutAdUnits::Show(_loader, _urlClick, _timeShow);
  if (IsServiceScreenOpen()) {
    engine::Log::Warning("LayoutInterstitial:Show:a service screen is open; the advertisement is not shown");
    return;
  }
  if (!SetSprites()) {
    engine::Log::Warning("LayoutInterstitial:Show:no pictures to show; the advertisement is not shown");
    return;
  }
  ALayout::Show();
  if (IColliderForMainCameraGames* colliders = ColliderForMainCameraGames::_this()) colliders->SetFullScreen(true);
  // A time of zero or less means no wait: the close button works at once.
  if (_timeShow > 0)
    StartCountdown(_timeShow);
  else
    SetCloseActive(true);
}

void LayoutInterstitial::StartCountdown(int _timeShow) {
  m_timeShow = _timeShow;
  m_timeElapsed = 0;
  m_isCounting = true;
  SetCloseActive(false);
  if (mh_textTimer) mh_textTimer->text = std::to_string(m_timeShow);
}

void LayoutInterstitial::Update() {
  if (m_isCounting) {
    m_timeElapsed += engine::Time::deltaTime();
    // A long frame can use up several seconds, and the remainder is carried over: 2.5 s elapsed
    // with 3 left gives 1 left and 0.5 kept. The count stops at 0.
    while (m_timeElapsed > 1 && m_timeShow > 0) {
      m_timeElapsed -= 1;
      --m_timeShow;
      if (mh_textTimer) mh_textTimer->text = std::to_string(m_timeShow);
    }
    if (m_timeShow <= 0) {
      m_timeShow = 0;
      m_isCounting = false;
      SetCloseActive(true);
    }
  }
  AView::Update();
}

void LayoutInterstitial::Hide() {
  // Read before HideQuietly changes it. Without it, hiding a screen that was not up would release
  // the game's colliders and report a showing that did not happen.
  const bool wasShown = IsShown();
  // Stops Update from enabling the close button on a hidden screen; timeLeft keeps the seconds
  // that were left.
  m_isCounting = false;
  if (mh_spRenIcon) mh_spRenIcon->sprite = nullptr;
  if (mh_spRenScreen) mh_spRenScreen->sprite = nullptr;
  HideQuietly();
  if (wasShown)
    if (IColliderForMainCameraGames* colliders = ColliderForMainCameraGames::_this()) colliders->SetFullScreen(false);
  if (wasShown && mi_onLoaderAdUnit) mi_onLoaderAdUnit->OnScreenShowing();
}

// ---- reward ----

LayoutReward* LayoutReward::instance() { return gReward; }

LayoutReward* LayoutReward::Create() {
  if (gReward) return gReward;
  LayoutReward* screen = ALayout::CreateLayout<LayoutReward>("LayoutReward", kPositionZ);
  if (!screen) return nullptr;
  // Has its own global, so LayoutInterstitial::instance does not return the reward screen, and
  // both can exist together. Init is not called, as this layout has no registered pictures to
  // fill.
  gReward = screen;
  if (Layouts* layouts = Layouts::instance()) layouts->AddFrameSetOrientation(screen);
  screen->HideQuietly();
  return screen;
}

void LayoutReward::OnDestroy() {
  if (gReward == this) gReward = nullptr;
}

void LayoutReward::Show(IOnLoaderAdUnit* _loader, const std::string& _urlClick, int _timeShow) {
  // Calls the base of the interstitial directly, which skips its picture checks, collider blocking
  // and countdown.
  LayoutAdUnits::Show(_loader, _urlClick, _timeShow);
}

void RegisterLayoutInterstitial() {
  engine::TemplateRegistry::Register<LayoutInterstitial>("LayoutInterstitial")
      .Inherits("AView")
      .Field("mh_objLeft", &LayoutInterstitial::mh_objLeft)
      .Field("mh_spRenFon", &LayoutInterstitial::mh_spRenFon)
      .Field("mh_spRenButtonClosed", &LayoutInterstitial::mh_spRenButtonClosed)
      .Field("mh_boxButtonClosed", &LayoutInterstitial::mh_boxButtonClosed)
      .Field("mh_textTimer", &LayoutInterstitial::mh_textTimer)
      .Field("mh_spRenButtonClosedIcon", &LayoutInterstitial::mh_spRenButtonClosedIcon)
      .Field("mh_transZerurEru", &LayoutInterstitial::mh_transZerurEru)
      .Field("mh_spRenScreen", &LayoutInterstitial::mh_spRenScreen)
      .Field("mh_boxScreen", &LayoutInterstitial::mh_boxScreen)
      .Field("mh_spRenIcon", &LayoutInterstitial::mh_spRenIcon)
      .Field("mh_boxIcon", &LayoutInterstitial::mh_boxIcon)
      .Field("mh_objCenter", &LayoutInterstitial::mh_objCenter)
      .Field("mh_textTitle", &LayoutInterstitial::mh_textTitle)
      .Field("mmh_spRenStars", &LayoutInterstitial::mmh_spRenStars)
      .Field("mh_textDesc", &LayoutInterstitial::mh_textDesc)
      .Field("mh_spRenFonBotton", &LayoutInterstitial::mh_spRenFonBotton)
      .Field("mh_spRenButtonInstallPortrait", &LayoutInterstitial::mh_spRenButtonInstallPortrait)
      .Field("mh_boxButtonInstallPortrait", &LayoutInterstitial::mh_boxButtonInstallPortrait)
      .Field("mh_spRenButtonInstallLandscape", &LayoutInterstitial::mh_spRenButtonInstallLandscape)
      .Field("mh_boxButtonInstallLandscape", &LayoutInterstitial::mh_boxButtonInstallLandscape);
  // Registered without fields, so the inherited scene pointers keep their null defaults.
  engine::TemplateRegistry::Register<LayoutReward>("LayoutReward").Inherits("AView");
  // The ad buttons and the banner are registered from here too, so one call covers the whole
  // group.
  RegisterButtonAdUnits();
  RegisterLayoutBanner();
}

}  // namespace service
