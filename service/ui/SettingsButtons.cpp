// The settings panel's button classes and their registration.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/templates/TemplateRegistry.h"
#include "service/ui/ButtonFrameParentControl.h"
#include "service/ui/ButtonSetting.h"
#include "service/ui/ButtonSettingFrame.h"
#include "service/ui/ButtonSettingSwitch.h"
#include "service/ui/Layouts.h"
#include "service/ui/LayoutSettings.h"

namespace service {

// Without shared sprites the line is left as it is. The _FRAME_SUPORT tab switches its own object
// off here.
void ButtonSettingFrame::Init() {
  if (ISettingsSprites* sprites = Layouts::_getISettingsSprites())
    mh_spRenLine.SetSprite(sprites->_rect_180_angle_0_pivol_topLeft(), {0, 0.005f});
  if (me_button == EButtonSettings::_FRAME_SUPORT) gameObject()->SetActive(false);
}

// The open tab shows its line and loses its collider, so it cannot be pressed again; a closed tab
// is the reverse. Without a layout the colour is white, but line and collider still follow the
// state.
void ButtonSettingFrame::SetActiveTab(bool _isActive) {
  ILayout* layout = Layouts::_this();
  const engine::Color colour = !layout ? engine::Color::white()
                               : _isActive ? layout->GetButtonColorActive()
                                           : layout->GetButtonColorDisabled();
  if (mh_textName) mh_textName->color = colour;
  if (engine::SpriteRenderer* line = mh_spRenLine._spRen()) {
    line->color = colour;
    line->SetEnabled(_isActive);
  }
  if (mh_boxCollider) mh_boxCollider->SetEnabled(!_isActive);
}

void ButtonSettingFrame::SetLineWidth(float width) {
  // Passes the line's present height back, so only the width changes.
  if (engine::SpriteRenderer* line = mh_spRenLine._spRen()) mh_spRenLine.SetSize({width, line->size.y});
}

// Shared by Init and SetOrientation. The icon comes from the caller, while background and knob
// come from the shared sprites and keep what they have when there is no source.
void ButtonSettingSwitch::SetSprites(const engine::SpritePtr& _icon) {
  mh_sprIcon.SetSprite(_icon);
  if (mh_sprIcon._spRen()) mh_sprIcon._spRen()->drawMode = engine::SpriteDrawMode::Simple;
  if (ISettingsSprites* sprites = Layouts::_getISettingsSprites()) {
    mh_sprSwitchBg.SetSprite(sprites->_switchBg());
    mh_sprSwitchPoint.SetSprite(sprites->_switchPoint());
  }
  for (YImage* image : {&mh_sprSwitchBg, &mh_sprSwitchPoint})
    if (image->_spRen()) image->_spRen()->drawMode = engine::SpriteDrawMode::Simple;
}

void ButtonSettingSwitch::Init(bool _status, const engine::SpritePtr& _icon) {
  SetSprites(_icon);
  SetStatus(_status);
}

// The sprites are cut again for each orientation, so they are fetched anew; the stored status is
// then applied again to restore colours and knob position.
void ButtonSettingSwitch::SetOrientation(const engine::SpritePtr& _icon) {
  SetSprites(_icon);
  SetStatus(m_status);
}

void ButtonSettingSwitch::SetStatus(bool _status) {
  m_status = _status;
  const float x = _status ? kKnobX : -kKnobX;
  if (mh_transPoint) {
    const engine::Vector3 p = mh_transPoint->localPosition();
    mh_transPoint->SetLocalPosition({x, p.y, p.z});
  }
  // The signed way to the other side, used by the next click. When on, the knob is at kKnobX and
  // this is -2 * kKnobX, so the slide ends at -kKnobX.
  m_posXFinish = -2 * x;
  const engine::Color colour = _status ? ColorOn() : ColorOff();
  if (mh_sprSwitchBg._spRen()) mh_sprSwitchBg._spRen()->color = colour;
  if (mh_sprIcon._spRen()) mh_sprIcon._spRen()->color = colour;
}

// Slides the knob and blends the background colour towards the opposite state. m_status keeps its
// old value until the slide is over, so both end colours are derived from it at the start.
engine::Routine ButtonSettingSwitch::IEClick() {
  const engine::Color from = m_status ? ColorOn() : ColorOff();
  const engine::Color to = m_status ? ColorOff() : ColorOn();
  const float x0 = mh_transPoint ? mh_transPoint->localPosition().x : 0;
  for (float t = 0; t < 1;) {
    // Unscaled time keeps the slide running while the game's time scale is zero. It lasts about 1
    // / kSlideSpeed seconds.
    t += engine::Time::unscaledDeltaTime() * kSlideSpeed;
    // The last step usually passes 1; a t of 1.1 is cut to 1 so the knob does not overshoot.
    const float k = std::min(t, 1.0f);
    if (mh_transPoint) {
      const engine::Vector3 p = mh_transPoint->localPosition();
      mh_transPoint->SetLocalPosition({x0 + k * m_posXFinish, p.y, p.z});
    }
    if (mh_sprSwitchBg._spRen())
      mh_sprSwitchBg._spRen()->color = engine::Color(from.r + k * (to.r - from.r), from.g + k * (to.g - from.g),
                                                     from.b + k * (to.b - from.b), from.a + k * (to.a - from.a));
    // No wait after the final step, so the new status takes effect in the same frame in which the
    // knob arrives.
    if (t < 1) co_await engine::NextFrame{};
  }
  // Flips the status, sets the exact end position and colours, the icon's included, and prepares
  // the way back. It has to run before the centre is told, since the calls below pass the new
  // m_status.
  SetStatus(!m_status);
  mDL_onClick = nullptr;
  if (ISettingsCenter* centre = LayoutSettings::_center()) {
    if (me_button == EButtonSettings::_SWITCH_SOUND) centre->SetSound(m_status);
    if (me_button == EButtonSettings::_SWITCH_MUSIC) centre->SetMusic(m_status);
  }
}

// The number is kept even when there is no text to show it.
void ButtonFrameParentControl::SetNumber(int _number) {
  m_number = _number;
  if (mh_text) mh_text->text = std::to_string(_number);
}

void RegisterButtonSetting() {
  // Runs ahead of the registrations below, which name AButtonSetting as their parent; keep it
  // first.
  RegisterButtonSettingFields();
  engine::TemplateRegistry::Register<ButtonSetting>("ButtonSetting")
      .Inherits("AButtonSetting")
      .Field("mc_yIamgeWhithBox", &ButtonSetting::mc_yIamgeWhithBox)
      .Field("mh_text", &ButtonSetting::mh_text);
  engine::TemplateRegistry::Register<ButtonSettingFrame>("ButtonSettingFrame")
      .Inherits("AButtonSetting")
      .Field("mh_textName", &ButtonSettingFrame::mh_textName)
      .Field("mh_spRenLine", &ButtonSettingFrame::mh_spRenLine)
      .Field("mh_boxCollider", &ButtonSettingFrame::mh_boxCollider);
  engine::TemplateRegistry::Register<ButtonSettingSwitch>("ButtonSettingSwitch")
      .Inherits("AButtonSetting")
      .Field("mh_sprIcon", &ButtonSettingSwitch::mh_sprIcon)
      .Field("mh_sprSwitchBg", &ButtonSettingSwitch::mh_sprSwitchBg)
      .Field("mh_sprSwitchPoint", &ButtonSettingSwitch::mh_sprSwitchPoint)
      .Field("mh_transPoint", &ButtonSettingSwitch::mh_transPoint)
      .Field("mh_text", &ButtonSettingSwitch::mh_text);
  engine::TemplateRegistry::Register<ButtonFrameParentControl>("ButtonFrameParentControl")
      .Inherits("AButtonSetting")
      .Field("mc_ysRenBg", &ButtonFrameParentControl::mc_ysRenBg)
      .Field("mh_text", &ButtonFrameParentControl::mh_text);
}

}  // namespace service
