/*
 * Holds what the service screens share: the screen's measures, the cut sprites, the current
 * orientation and the list of views to tell about changes. LayOut is the hub: it measures the
 * screen, cuts the sprites for the orientation and then calls the registered views, in that order
 * because views read the measures and sprites. Init, a turn between portrait and landscape, and a
 * new window size found by LateUpdate all lead there. The accessors give null until Init has run
 * and again after OnDestroy, so callers check them.
 */
#include "service/ui/Layouts.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/AnimationCurveField.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/templates/TemplateRegistry.h"
#include "engine/text/Utf8.h"
#include "service/ui/ColliderForMainCameraGames.h"
#include "service/ui/Fader.h"
#include "service/ui/FrameParentControl.h"
#include "service/ui/Locales.h"

namespace service {
namespace {

Layouts* gLayouts = nullptr;
int gOrientation = 0;

// How each shared sprite is cut: pivot, nine-slice border (pixels, every side) and pixels per unit.
struct SpriteCut {
  // A pointer to member, so one table and one loop serve the shared sprites of whichever Layouts
  // is being laid out.
  YImageOR Layouts::*source;
  engine::Vector2 pivot;
  float border;
  float ppuLandscape, ppuPortrait;
};
constexpr engine::Vector2 kCentre{0.5f, 0.5f};
// Fewer pixels per unit draw a picture larger. A border of 60 pixels becomes 60 / 600 = 0.1 units,
// and 60 / 180 = 0.33 for the top-left sprite.
const SpriteCut kSpriteCuts[] = {
    {&Layouts::mr_switchBg, kCentre, 0, 540, 500},
    {&Layouts::mr_switchPoint, kCentre, 0, 1200, 1100},
    {&Layouts::mr_music, kCentre, 0, 440, 400},
    {&Layouts::mr_sound, kCentre, 0, 440, 400},
    {&Layouts::mr_exit, kCentre, 0, 640, 940},
    {&Layouts::mr_rect_180_angle_0_pivol_center, kCentre, 60, 600, 600},
    {&Layouts::mr_rect_180_angle_0_pivol_topLeft, {0, 1}, 60, 180, 180},
    {&Layouts::mr_rect_180_angle_0_pivol_topCenter, {0.5f, 1}, 60, 600, 600},
    {&Layouts::mr_rect_180_angle_0_pivol_bottonCenter, {0.5f, 0}, 60, 600, 600},
    {&Layouts::mr_rect_180_angle_34_pivol_center, kCentre, 60, 600, 600},
};

}  // namespace

ILayout* Layouts::_this() { return gLayouts; }
Layouts* Layouts::instance() { return gLayouts; }
ISettingsSprites* Layouts::_getISettingsSprites() { return gLayouts; }
int Layouts::_eScreenOrientation() { return gOrientation; }

const char* Layouts::OrientationName(int orientation) {
  switch (orientation) {
    case kPortrait: return "Portrait";
    case kPortraitUpsideDown: return "PortraitUpsideDown";
    case kLandscapeLeft: return "LandscapeLeft";
    case kLandscapeRight: return "LandscapeRight";
    default: return "Unknown";
  }
}

// A value outside the four cases falls back to landscape left, so Init starts with an orientation
// it can lay out.
int Layouts::DeviceOrientation() {
  switch (engine::Screen::orientation()) {
    case engine::ScreenOrientation::Portrait: return kPortrait;
    case engine::ScreenOrientation::PortraitUpsideDown: return kPortraitUpsideDown;
    case engine::ScreenOrientation::LandscapeLeft: return kLandscapeLeft;
    case engine::ScreenOrientation::LandscapeRight: return kLandscapeRight;
  }
  return kLandscapeLeft;
}

// baseSize is the caller's memory of the unshrunk size, filled on the first call, when it is still
// 0 or less. Starting from it each time keeps one shrink from adding to the next and lets a
// shorter text grow back. With a base of 0.06, a width of 3 and a limit of 2 give 0.04.
void Layouts::FitText(engine::TextMesh* text, float maxWidth, float& baseSize) {
  if (!text) return;
  if (baseSize <= 0) baseSize = text->characterSize;
  text->characterSize = baseSize;
  const float width = text->localSize().x;
  if (width > maxWidth && width > 0) text->characterSize = baseSize * maxWidth / width;
}

void Layouts::Init() {
  // Set first, so the parts initialised below can already reach this object through the accessors.
  gLayouts = this;
  if (mc_fader) mc_fader->Init();
  if (!Locales::mi_this) Locales::Create();
  if (mc_colliderForMainCameraGames) mc_colliderForMainCameraGames->Init();
  ParentQuestion::SeedRandom(engine::Random::NextBits());
  // The orientation must be known before LayOut, and LayOut must come before mc_fader->Set, which
  // takes a sprite and the screen size prepared there.
  gOrientation = DeviceOrientation();
  LayOut(IsLandscape(gOrientation));
  if (mc_fader) mc_fader->Set(_rect_180_angle_0_pivol_center(), m_screenFullSize);
  GetLeftX();
}

void Layouts::OnDestroy() {
  // Init lets a newer instance take over gLayouts, so an older one destroyed later must not clear
  // it.
  if (gLayouts != this) return;
  gLayouts = nullptr;
  gOrientation = 0;
}

void Layouts::GetLeftX() {
  // Recorded even without a camera: LateUpdate compares against these values and would otherwise
  // lay out again on each call.
  measuredWidth_ = engine::Screen::width();
  measuredHeight_ = engine::Screen::height();
  if (!mc_camera) return;
  // Relative to the camera: the screens are its children.
  const engine::Vector3 corner = mc_camera->ScreenToWorldPoint({0, 0, 0});
  // The left edge has a negative x, and the full width is twice its distance from the centre. The
  // height is taken as 2, so a 16:9 view of that height gives m_xLeft = -1.78 and a size of 3.56
  // by 2.
  m_xLeft = corner.x - mc_camera->transform()->position().x;
  m_screenFullSize = {-2 * m_xLeft, 2};
}

void Layouts::LayOut(bool landscape) {
  GetLeftX();
  // The orientation line goes to the log as information: it is no fault.
  engine::Log::Info(std::string(landscape ? "Layouts: SetOrientationLandscape: LandscapeSet = "
                                          : "Layouts: SetOrientationPortrait: PortraitSet = ") +
                    OrientationName(gOrientation));
  // The sprites are cut again on each layout because their pixels per unit depend on the
  // orientation.
  for (const SpriteCut& cut : kSpriteCuts) {
    const float b = cut.border;
    (this->*cut.source).CreateSprite(cut.pivot, {b, b, b, b}, landscape ? cut.ppuLandscape : cut.ppuPortrait);
  }
  mh_objBackgroundFullDark.SetSprite(_rect_180_angle_0_pivol_center(), m_screenFullSize);
  if (mc_fader) mc_fader->SetOrientation(m_screenFullSize);
  if (mc_colliderForMainCameraGames) {
    if (landscape)
      mc_colliderForMainCameraGames->SetOrientationLandscape(m_screenFullSize);
    else
      mc_colliderForMainCameraGames->SetOrientationPortrait(m_screenFullSize);
  }
  // A view may register another while it lays itself out: walk by index.
  for (std::size_t i = 0; i < ml_iViews.size(); ++i) {
    // Null once the view is gone; the entry is passed over, so a view need not sign off when it is
    // destroyed.
    AView* view = ml_iViews[i].get();
    if (!view) continue;
    if (landscape)
      view->SetOrientationLandscape();
    else
      view->SetOrientationPortrait();
  }
}

void Layouts::SetOrientationLandscape() { LayOut(true); }
void Layouts::SetOrientationPortrait() { LayOut(false); }

void Layouts::Relayout() { LayOut(IsLandscape(gOrientation)); }

void Layouts::ChangeOrientation(int _screenOrientation) {
  if (_screenOrientation < kPortrait || _screenOrientation > kLandscapeRight) return;
  // The new value is stored before the layout because LayOut logs it, and a view added during the
  // layout is oriented by it.
  if (IsLandscape(_screenOrientation) && !IsLandscape(gOrientation)) {
    gOrientation = _screenOrientation;
    SetOrientationLandscape();
    return;
  }
  if (IsPortrait(_screenOrientation) && !IsPortrait(gOrientation)) {
    gOrientation = _screenOrientation;
    SetOrientationPortrait();
    return;
  }
  // Reached when the family stays the same, such as landscape left to landscape right: the stored
  // value changes, but no view is laid out again.
  engine::Log::Warning(std::string("Layouts: ChangeOrientation: ERROR : _screenOrientation = ") +
                       OrientationName(_screenOrientation) + "   me_screenOrientation = " +
                       OrientationName(gOrientation));
  gOrientation = _screenOrientation;
  engine::Log::Warning(std::string("Layouts: ChangeOrientation: PortraitSet__ = ") + OrientationName(gOrientation));
}

void Layouts::LateUpdate() {
  // The desktop window: its shape is the orientation, and a new width needs a new layout.
  if (engine::Screen::width() == measuredWidth_ && engine::Screen::height() == measuredHeight_) return;
  const int now = DeviceOrientation();
  // ChangeOrientation does no layout within a family, so a mere change of size goes to Relayout,
  // which keeps gOrientation. Both ways record the new size, so the next call returns early.
  const bool sameFamily = IsLandscape(now) == IsLandscape(gOrientation);
  if (sameFamily)
    Relayout();
  else
    ChangeOrientation(now);
}

void Layouts::AddFrameSetOrientation(AView* _iAView) {
  if (!_iAView) return;
  // The list is not checked for duplicates: a view added twice would be laid out twice, so each
  // view should be added once.
  ml_iViews.emplace_back(_iAView);
  // A late view is brought up to date at once. The language comes before the orientation, so the
  // first layout can measure the translated texts.
  _iAView->SetLanguage(Locales::mi_this ? Locales::mi_this->GetLanguage() : Locales::kEnglish);
  if (IsPortrait(gOrientation))
    _iAView->SetOrientationPortrait();
  else if (IsLandscape(gOrientation))
    _iAView->SetOrientationLandscape();
}

void Layouts::SetLanguage(int _languageID) {
  for (std::size_t i = 0; i < ml_iViews.size(); ++i)
    if (AView* view = ml_iViews[i].get()) view->SetLanguage(_languageID);
}

float Layouts::GetTextMeshWidth(const engine::TextMesh* _textMesh) {
  if (!_textMesh) return 0;
  const engine::text::DecodedText decoded = engine::text::DecodeUtf8(_textMesh->text);
  // Measures the widest word, not the whole text, and only spaces split words: advances of 120 and
  // 90 count as 120. With a characterSize of 0.05 and a scale of 1 the result is 0.05 * 120 * 0.1
  // = 0.6.
  int widest = 0, word = 0;
  for (char32_t c : decoded.codepoints) {
    if (c == U' ') {
      widest = std::max(widest, word);
      word = 0;
      continue;
    }
    word += _textMesh->GetCharacterAdvance(c);
  }
  // The last word has no space after it, so it is compared here; an empty text stays at 0.
  widest = std::max(widest, word);
  // A mirrored text has a negative scale but must still give a positive width.
  const float scaleX = std::fabs(_textMesh->transform()->lossyScale().x);
  return _textMesh->characterSize * static_cast<float>(widest) * scaleX * 0.1f;
}

// Switches the whole game object of the dark background; without a sprite renderer the call does
// nothing.
void Layouts::SetFullDarkScreen(bool _isActive) {
  if (engine::SpriteRenderer* dark = mh_objBackgroundFullDark._spRen()) dark->gameObject()->SetActive(_isActive);
}

// The fader and collider components are registered along with Layouts, whose own fields refer to
// them. Those two fields and the camera may stay null, as their uses above check them.
void RegisterLayoutsComponents() {
  RegisterFaderComponents();
  RegisterColliderForMainCameraGames();
  engine::TemplateRegistry::Register<Layouts>("Layouts")
      .Field("mc_camera", &Layouts::mc_camera)
      .Field("mc_fader", &Layouts::mc_fader)
      .Field("mc_colliderForMainCameraGames", &Layouts::mc_colliderForMainCameraGames)
      .Field("mac_showPopUp", &Layouts::mac_showPopUp)
      .Field("mac_buttonClick", &Layouts::mac_buttonClick)
      .Field("mh_objBackgroundFullDark", &Layouts::mh_objBackgroundFullDark)
      .Field("mr_switchBg", &Layouts::mr_switchBg)
      .Field("mr_switchPoint", &Layouts::mr_switchPoint)
      .Field("mr_music", &Layouts::mr_music)
      .Field("mr_sound", &Layouts::mr_sound)
      .Field("mr_exit", &Layouts::mr_exit)
      .Field("mr_rect_180_angle_0_pivol_center", &Layouts::mr_rect_180_angle_0_pivol_center)
      .Field("mr_rect_180_angle_0_pivol_topLeft", &Layouts::mr_rect_180_angle_0_pivol_topLeft)
      .Field("mr_rect_180_angle_0_pivol_topCenter", &Layouts::mr_rect_180_angle_0_pivol_topCenter)
      .Field("mr_rect_180_angle_0_pivol_bottonCenter", &Layouts::mr_rect_180_angle_0_pivol_bottonCenter)
      .Field("mr_rect_180_angle_34_pivol_center", &Layouts::mr_rect_180_angle_34_pivol_center);
}

}  // namespace service
