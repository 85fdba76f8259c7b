/*
 * Runs the settings panel as a chain of fades. Show blocks the game, darkens the screen, switches
 * the panel on and, once the screen has cleared, shows the parent gate. The gate's result arrives
 * in OnResultParentControl, which opens the settings frame or closes the panel. Hide fades the
 * same way, switches the panel off in the dark and runs the finish callback last. m_isOpen stays
 * true from the start of Show to the end of Hide, so it covers the fades too. SetLanguage and
 * LayOut both end by spacing the header tabs anew from their text widths.
 */
#include "service/ui/LayoutSettings.h"

#include <utility>

#include "engine/anim/AnimationCurveField.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/templates/TemplateRegistry.h"
#include "service/ui/ButtonFrameParentControl.h"
#include "service/ui/ButtonSetting.h"
#include "service/ui/ButtonSettingFrame.h"
#include "service/ui/ButtonSettingSwitch.h"
#include "service/ui/ColliderForMainCameraGames.h"
#include "service/ui/Fader.h"
#include "service/ui/FrameLegal.h"
#include "service/ui/FrameParentControl.h"
#include "service/ui/FrameProfile.h"
#include "service/ui/FrameSettings.h"
#include "service/ui/FrameSuport.h"
#include "service/ui/Frames.h"
#include "service/ui/Layouts.h"
#include "service/ui/Locales.h"
#include "service/ui/Scroll.h"

namespace service {
namespace {

LayoutSettings* gPanel = nullptr;
ISettingsCenter* gCentre = nullptr;

// The header per orientation: its height, the line under it, the tabs and the play button (which closes the
// panel) at the top right.
struct HeaderLayout {
  float height, lineHeight;
  float tabStart, tabSpacing, tabY;
  int tabFontSize;
  float tabColliderHeight;
  engine::Vector2 playAt, playSize;
};
// Font sizes are pixels of the text's picture: twice what the text needs on a wide screen, so it stays sharp
// where an upright screen draws it larger.
constexpr HeaderLayout kHeaderLandscape{0.36f, 0.013f, 0.08f, 0.055f, -0.18f, 68, 0.3f, {-0.3f, -0.18f}, {0.4f, 0.26f}};
constexpr HeaderLayout kHeaderPortrait{0.3f, 0.01f, 0.05f, 0.045f, -0.15f, 52, 0.26f, {-0.22f, -0.15f}, {0.32f, 0.22f}};

// Without a fader the step runs at once, inside this call, so Show and Hide still complete. Code
// placed after a Fade call therefore cannot count on the step being still to come.
void Fade(bool toBlack, OnFader then) {
  if (IFader* fader = Fader::_this()) {
    if (toBlack)
      fader->StartingTo50(std::move(then));
    else
      fader->StartingFrom50(std::move(then));
  } else if (then) {
    then();
  }
}

void SetGameBlocked(bool blocked) {
  if (IColliderForMainCameraGames* colliders = ColliderForMainCameraGames::_this()) colliders->SetFullScreen(blocked);
}

}  // namespace

ILayoutSettings* LayoutSettings::_this() { return gPanel; }
LayoutSettings* LayoutSettings::instance() { return gPanel; }
ISettingsCenter* LayoutSettings::_center() { return gCentre; }

LayoutSettings* LayoutSettings::Create(ISettingsCenter* centre) {
  // Replaced on each call, even when the panel exists already, so the latest centre is the one
  // _center() returns.
  gCentre = centre;
  if (gPanel) return gPanel;
  LayoutSettings* panel = ALayout::CreateLayout<LayoutSettings>(kLayoutName, kPositionZ);
  if (!panel) return nullptr;
  gPanel = panel;
  // The order matters: the extra frames are attached before Init sets up mc_frames, and the panel
  // is registered last because registration at once calls SetLanguage and an orientation method,
  // which write to the tabs and measure them.
  AttachLanguageAndLegalFrames(panel);
  panel->Init();
  if (Layouts* layouts = Layouts::instance()) layouts->AddFrameSetOrientation(panel);
  return panel;
}

void LayoutSettings::OnDestroy() {
  // Only the current panel may clear the pointer; another instance being destroyed leaves it
  // alone.
  if (gPanel != this) return;
  gPanel = nullptr;
}

void LayoutSettings::Init() {
  if (mc_frames) mc_frames->Init();
  gameObject()->SetActive(false);
  // The sprites belong to Layouts, so Layouts has to be initialised before the panel is created;
  // otherwise the images get no sprite here.
  if (ISettingsSprites* sprites = Layouts::_getISettingsSprites()) {
    mc_ysBgFon.SetSprite(sprites->_rect_180_angle_0_pivol_center());
    mc_ysTopBg.SetSprite(sprites->_rect_180_angle_0_pivol_topCenter());
    mc_ysLineCenter.SetSprite(sprites->_rect_180_angle_0_pivol_topLeft());
    mc_ysButPlay.SetSprite(sprites->_rect_180_angle_34_pivol_center());
  }
  for (ButtonSettingFrame* tab : ml_buttonFrame)
    if (tab) {
      tab->Init();
      tab->SetActiveTab(false);
    }
}

void LayoutSettings::Show(DL_OnBrumoSettingClosed _onBrumoSettingClosed, DL_OnBrumoDone _onBrumoFinish) {
  // A second request is refused as a whole: its callbacks are neither stored nor called, and those
  // of the running session stay in place.
  if (m_isOpen) {
    engine::Log::Warning("LayoutSettings: Show: the panel is open already");
    return;
  }
  m_isOpen = true;
  mDl_onBrumoSettingClosed = std::move(_onBrumoSettingClosed);
  mDL_onBrumoFinish = std::move(_onBrumoFinish);
  // The block starts before the first fade and is lifted after the last one in Hide, so the game
  // takes no taps while the screen is half dark.
  SetGameBlocked(true);
  // The fader may call back after the panel is gone. Each step asks the reference again, and a
  // null ends the chain.
  engine::Ref<LayoutSettings> self(this);
  Fade(true, [self] {
    LayoutSettings* panel = self.get();
    if (!panel) return;
    // The screen is dark at this point, so the game can stop what it shows before the panel
    // appears.
    if (panel->mDl_onBrumoSettingClosed) panel->mDl_onBrumoSettingClosed(false);
    panel->Show();
    Fade(false, [self] {
      // The gate comes first, once the screen has cleared; the settings frame is reached only
      // after OnResultParentControl(true) or a later tab click.
      if (LayoutSettings* p = self.get(); p && p->mc_frames) p->mc_frames->Show(p->mc_frames->mc_frameParentControl);
    });
  });
}

void LayoutSettings::OnResultParentControl(bool _onParentControlResponse) {
  if (mDL_onGateOnly) {
    // The gate was all that was asked: close, then tell the answer.
    std::function<void(bool)> answer = std::move(mDL_onGateOnly);
    mDL_onGateOnly = nullptr;
    // The answer travels as the finish callback, so it is heard after the closing fade, when the
    // game is unblocked and m_isOpen is false, and its receiver can open the panel again.
    // AskParentGate passed no finish callback to Show, so none is lost.
    mDL_onBrumoFinish = [answer, _onParentControlResponse] { answer(_onParentControlResponse); };
    Hide();
    return;
  }
  // A failed gate closes the panel in the usual way. The finish callback still runs and carries no
  // sign that the gate was not passed.
  if (!_onParentControlResponse) {
    Hide();
    return;
  }
  if (mc_frames) mc_frames->Show(mc_frames->mc_frameSettings);
}

void LayoutSettings::AskParentGate(std::function<void(bool _isPassed)> _onAnswer) {
  if (m_isOpen) {
    if (_onAnswer) _onAnswer(false);
    return;
  }
  Show(nullptr, nullptr);
  // A non-empty mDL_onGateOnly is what marks this mode, so a missing callback becomes one that
  // does nothing. Left empty, a passed gate would open the settings frame instead of closing the
  // panel.
  mDL_onGateOnly = _onAnswer ? std::move(_onAnswer) : [](bool) {};
}

void LayoutSettings::Hide() {
  // Once the panel is closed, further calls end here without a fade or a callback.
  if (!m_isOpen) return;
  engine::Ref<LayoutSettings> self(this);
  Fade(true, [self] {
    LayoutSettings* panel = self.get();
    if (!panel) return;
    // The panel goes away while the screen is dark, and the game hears true before it clears, so
    // the game has time to be back in place when it becomes visible.
    panel->gameObject()->SetActive(false);
    if (panel->mc_frames) panel->mc_frames->Hide();
    if (panel->mDl_onBrumoSettingClosed) panel->mDl_onBrumoSettingClosed(true);
    Fade(false, [self] {
      LayoutSettings* p = self.get();
      if (!p) return;
      SetGameBlocked(false);
      // The state is reset before finish runs: m_isOpen is false, and the callback is taken out
      // and both members cleared. Finish may then call Show, and the callbacks it stores are not
      // wiped afterwards.
      p->m_isOpen = false;
      DL_OnBrumoDone finish = std::move(p->mDL_onBrumoFinish);
      p->mDL_onBrumoFinish = nullptr;
      p->mDl_onBrumoSettingClosed = nullptr;
      if (finish) finish();
    });
  });
}

void LayoutSettings::OnClick(AButton* _aButton) {
  // Only an AButtonSetting carries an _eButton() code. The cast gives null for other buttons, and
  // their clicks are dropped.
  auto* button = dynamic_cast<AButtonSetting*>(_aButton);
  if (!button || !mc_frames) return;
  switch (button->_eButton()) {
    case EButtonSettings::_EXIT_SETTINGS: Hide(); return;
    case EButtonSettings::_FRAME_PROFILE: mc_frames->Show(mc_frames->mc_frameProfile); return;
    case EButtonSettings::_FRAME_SETTING: mc_frames->Show(mc_frames->mc_frameSettings); return;
    case EButtonSettings::_FRAME_LEGAL:
      // The legal frame may be absent from the layout; the click then leaves the current frame
      // showing.
      if (mc_frames->mc_frameLegal)
        mc_frames->Show(mc_frames->mc_frameLegal);
      else
        engine::Log::Warning("LayoutSettings: OnClick: no legal frame in the layout");
      return;
    case EButtonSettings::_FRAME_SUPORT: mc_frames->Show(mc_frames->mc_frameSuport); return;
    default: return;
  }
}

void LayoutSettings::SetLanguage(int _languageID) {
  if (mc_frames) mc_frames->SetLanguage(_languageID);
  // The keys follow the order of ml_buttonFrame: settings, legal, support. A null tab keeps its
  // slot, so the tabs after it still get their own text, while a fourth tab would get none.
  static const char* const kTabKeys[] = {"layoutsettings", "layoutlegal", "layoutsuport"};
  if (ILocales* locales = Locales::mi_this)
    for (std::size_t i = 0; i < ml_buttonFrame.size() && i < 3; ++i)
      if (ml_buttonFrame[i]) ml_buttonFrame[i]->SetLanguage(locales->GetLocale(kTabKeys[i]));
  // New words have new widths, so the tabs have to be spaced again.
  AutoCorectorForButtons();
}

void LayoutSettings::AutoCorectorForButtons() {
  ILayout* layout = Layouts::_this();
  if (!layout) return;
  // Tabs run from tabStart to the right, each pushing the next by its text width plus the gap. In
  // landscape a first tab 0.3 wide sits at 0.08 and the second at 0.08 + 0.3 + 0.055 = 0.435.
  const HeaderLayout& h = m_landscape ? kHeaderLandscape : kHeaderPortrait;
  float x = h.tabStart;
  for (ButtonSettingFrame* tab : ml_buttonFrame) {
    if (!tab) continue;
    const float width = layout->GetTextMeshWidth(tab->_textName());
    engine::Transform* t = tab->transform();
    t->SetLocalPosition({x, t->localPosition().y, t->localPosition().z});
    tab->SetLineWidth(width);
    if (tab->mh_boxCollider) {
      // The tap box is 0.06 wider than the text and is shifted by half the text width, as the text
      // runs right from the tab's origin: a width of 0.3 gives a box from -0.03 to 0.33.
      tab->mh_boxCollider->size = {width + 0.06f, h.tabColliderHeight};
      tab->mh_boxCollider->offset = {width / 2, 0};
    }
    // A hidden tab is placed and sized too but takes no room, so the next tab gets the same x.
    if (tab->gameObject()->activeSelf()) x += width + h.tabSpacing;
  }
}

void LayoutSettings::LayOut(bool landscape) {
  // Stored before the check for Layouts, so a later AutoCorectorForButtons picks the right header
  // even if this layout could not be done.
  m_landscape = landscape;
  ILayout* layout = Layouts::_this();
  if (!layout) return;
  const float xLeft = layout->_xLeft();
  const engine::Vector2 full = layout->_screenFullSize();
  const HeaderLayout& h = landscape ? kHeaderLandscape : kHeaderPortrait;
  if (mc_frames) {
    if (landscape)
      mc_frames->SetOrientationLandscape();
    else
      mc_frames->SetOrientationPortrait();
  }
  mc_ysBgFon.SetSize(full);
  // xLeft is measured from the camera's centre and is negative, so the right edge is its mirror
  // image.
  for (auto [anchor, x] : {std::pair{mh_transLeft, xLeft}, std::pair{mh_transRight, -xLeft}})
    if (anchor) anchor->SetLocalPosition({x, anchor->localPosition().y, anchor->localPosition().z});
  mc_ysTopBg.SetSize({full.x, h.height});
  // The line's sprite has its pivot at the top left, so it is placed at the left edge, one header
  // height down, and grows from there to the full width.
  if (mh_transLineCenter)
    mh_transLineCenter->SetLocalPosition({xLeft, -h.height, mh_transLineCenter->localPosition().z});
  mc_ysLineCenter.SetSize({full.x, h.lineHeight});
  if (mh_transButPlay) mh_transButPlay->SetLocalPosition({h.playAt.x, h.playAt.y, mh_transButPlay->localPosition().z});
  mc_ysButPlay.SetSize(h.playSize);
  for (ButtonSettingFrame* tab : ml_buttonFrame) {
    if (!tab) continue;
    engine::Transform* t = tab->transform();
    t->SetLocalPosition({t->localPosition().x, h.tabY, t->localPosition().z});
    if (tab->_textName()) tab->_textName()->fontSize = h.tabFontSize;
  }
  // Comes last, so the tabs are measured with the font size just set.
  AutoCorectorForButtons();
}

// Base types are registered before the types that name them in Inherits: AView, then AFrame, then
// FrameTabbed, then the frames built on it. A new scene member needs its own Field entry, in the
// chain of the class that declares it.
void RegisterServiceUiComponents() {
  RegisterLayoutsComponents();
  RegisterButtonSetting();
  RegisterScroll();
  engine::TemplateRegistry::Register<AView>("AView").Field("m_keyCategory", &AView::m_keyCategory);
  engine::TemplateRegistry::Register<AFrame>("AFrame").Inherits("AView").Field("mh_trans", &AFrame::mh_trans);
  engine::TemplateRegistry::Register<FrameTabbed>("FrameTabbed")
      .Inherits("AFrame")
      .Field("mh_transButtons", &FrameTabbed::mh_transButtons)
      .Field("mc_buttonSettingFrame", &FrameTabbed::mc_buttonSettingFrame)
      .Field("mmh_buttons", &FrameTabbed::mmh_buttons)
      .Field("ml_textKeys", &FrameTabbed::ml_textKeys);
  engine::TemplateRegistry::Register<FrameSettings>("FrameSettings")
      .Inherits("FrameTabbed")
      .Field("mc_frameSettingsLanguage", &FrameSettings::mc_frameSettingsLanguage)
      .Field("mc_butMusic", &FrameSettings::mc_butMusic)
      .Field("mc_butSound", &FrameSettings::mc_butSound)
      .Field("mh_butLanguageFlag", &FrameSettings::mh_butLanguageFlag)
      .Field("mh_transSwitches", &FrameSettings::mh_transSwitches);
  engine::TemplateRegistry::Register<FrameProfile>("FrameProfile").Inherits("FrameTabbed");
  engine::TemplateRegistry::Register<FrameSuport>("FrameSuport").Inherits("FrameTabbed");
  engine::TemplateRegistry::Register<FrameParentControl>("FrameParentControl")
      .Inherits("AFrame")
      .Field("mc_ysBgFon", &FrameParentControl::mc_ysBgFon)
      .Field("mc_ysFrameBg", &FrameParentControl::mc_ysFrameBg)
      .Field("mm_exampleBGs", &FrameParentControl::mm_exampleBGs)
      .Field("mh_transButBack", &FrameParentControl::mh_transButBack)
      .Field("mc_butBack", &FrameParentControl::mc_butBack)
      .Field("mh_transScale", &FrameParentControl::mh_transScale)
      .Field("mh_spRenBgFon", &FrameParentControl::mh_spRenBgFon)
      .Field("mac_scaleHit", &FrameParentControl::mac_scaleHit)
      .Field("mh_transNumbers", &FrameParentControl::mh_transNumbers)
      .Field("mh_textNumber_1", &FrameParentControl::mh_textNumber_1)
      .Field("mh_textNumber_2", &FrameParentControl::mh_textNumber_2)
      .Field("mh_textNumber_answer", &FrameParentControl::mh_textNumber_answer)
      .Field("ml_butFrameParentControl", &FrameParentControl::ml_butFrameParentControl)
      .Field("mh_textTitle1", &FrameParentControl::mh_textTitle1)
      .Field("mh_textTitle2", &FrameParentControl::mh_textTitle2);
  engine::TemplateRegistry::Register<Frames>("Frames")
      .Field("mac_showFrameType", &Frames::mac_showFrameType)
      .Field("mac_hideFrameType", &Frames::mac_hideFrameType)
      .Field("mc_frameParentControl", &Frames::mc_frameParentControl)
      .Field("mc_frameProfile", &Frames::mc_frameProfile)
      .Field("mc_frameSettings", &Frames::mc_frameSettings)
      .Field("mc_frameLegal", &Frames::mc_frameLegal)
      .Field("mc_frameSuport", &Frames::mc_frameSuport);
  engine::TemplateRegistry::Register<LayoutSettings>("LayoutSettings")
      .Inherits("AView")
      .Field("mc_frames", &LayoutSettings::mc_frames)
      .Field("mh_transLeft", &LayoutSettings::mh_transLeft)
      .Field("mh_transRight", &LayoutSettings::mh_transRight)
      .Field("mc_ysBgFon", &LayoutSettings::mc_ysBgFon)
      .Field("mc_ysTopBg", &LayoutSettings::mc_ysTopBg)
      .Field("mh_transLineCenter", &LayoutSettings::mh_transLineCenter)
      .Field("mc_ysLineCenter", &LayoutSettings::mc_ysLineCenter)
      .Field("mh_transButPlay", &LayoutSettings::mh_transButPlay)
      .Field("mc_ysButPlay", &LayoutSettings::mc_ysButPlay)
      .Field("ml_buttonFrame", &LayoutSettings::ml_buttonFrame);
}

}  // namespace service
