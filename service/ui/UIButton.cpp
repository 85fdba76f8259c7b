/*
 * Places a labelled button in its grid cell and delays its click until a short press has been
 * shown. Init gives it a cell and a name, and Refresh sizes it whenever the grid is laid out.
 * Click only stores the callback; Update then shrinks the button, restores it and calls back. The
 * stored callback doubles as the busy flag throughout.
 */
#include "service/ui/UIButton.h"

#include <utility>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace service {

const char* ButtonNameText(EButtonName _eButtonName) {
  switch (_eButtonName) {
    case EButtonName::_: return "_";
    case EButtonName::_RateApp: return "_RateApp";
    case EButtonName::_RateAppGoto: return "_RateAppGoto";
    case EButtonName::_OpenSite: return "_OpenSite";
    case EButtonName::_MoreGames: return "_MoreGames";
    case EButtonName::_ShareLink: return "_ShareLink";
    case EButtonName::_ShareImage: return "_ShareImage";
    case EButtonName::_Setting: return "_Setting";
    case EButtonName::_ChangeOrientation: return "_ChangeOrientation";
    case EButtonName::_BannerShow: return "_BannerShow";
    case EButtonName::_BannerHide: return "_BannerHide";
    case EButtonName::_BannerFonSet: return "_BannerFonSet";
    case EButtonName::_BannerFonColor: return "_BannerFonColor";
    case EButtonName::_BannerSetGravity: return "_BannerSetGravity";
    case EButtonName::_InterShow: return "_InterShow";
    case EButtonName::_RewardIsReady: return "_RewardIsReady";
    case EButtonName::_RewardGetTime: return "_RewardGetTime";
    case EButtonName::_RewardShow: return "_RewardShow";
    case EButtonName::_RewardShowIgnory: return "_RewardShowIgnory";
    case EButtonName::_AppQuitTry: return "_AppQuitTry";
    case EButtonName::_AppQuit: return "_AppQuit";
  }
  return "_";
}

UIButton* UIButton::Init(int _col, int _row, EButtonName _eButtonName) {
  m_col = _col;
  m_row = _row;
  me_buttonName = _eButtonName;
  // Drops the underscore: "_RateApp" becomes "RateApp". Every name has at least that one
  // character, so substr(1) stays in range, and "_" gives an empty label.
  SetLanguage(std::string(ButtonNameText(_eButtonName)).substr(1));
  return this;
}

void UIButton::Refresh(float _widthScaleX, float _heightScaleY, float _scaleTextForPortable) {
  engine::Transform* t = transform();
  const float z = t->localPosition().z;
  // Row 0 is centred half a cell below y = 1; with a height of 2/9, row 8 ends at y = -1.
  t->SetLocalPosition({m_col * _widthScaleX, 1 - _heightScaleY / 2 - m_row * _heightScaleY, z});
  t->SetLocalScale({_widthScaleX, _heightScaleY, 1});
  // If a press is under way, its end restores this new size and not the one from before the
  // layout.
  m_scale = t->localScale();
  if (!mh_text) return;
  // Undoes the button's stretch for the label: 1 / 0.375 / 1.96 is about 1.36, which times 0.375
  // leaves a net width of 1 / 1.96. Both cell sizes must be non-zero.
  mh_text->transform()->SetLocalScale({1 / _widthScaleX / _scaleTextForPortable, 1 / _heightScaleY, 1});
  mh_text->fontSize = _scaleTextForPortable > 1 ? 28 : 44;
}

void UIButton::Click(OnClickUI _onClickUI) {
  if (mDL_onClickUI) return;
  mDL_onClickUI = std::move(_onClickUI);
  if (!mDL_onClickUI) return;
  m_step = 1;
  m_clickFrame = engine::Time::frameCount();
}

void UIButton::SetLanguage(const std::string& _text) {
  if (mh_text) mh_text->text = _text;
}

void UIButton::Update() {
  if (!mDL_onClickUI) return;
  engine::Transform* t = transform();
  if (m_step == 1) {
    if (engine::Time::frameCount() <= m_clickFrame) return;  // one frame after the tap
    m_scale = t->localScale();
    t->SetLocalScale({m_scale.x * kPressScale, m_scale.y * kPressScale, m_scale.z});
    // The time starts at the shrink, not at the tap. With 16 ms frames the press ends on the ninth
    // later frame (0.144 s).
    m_pressedFor = 0;
    m_step = 2;
    return;
  }
  m_pressedFor += engine::Time::deltaTime();
  if (m_pressedFor < kPressSeconds) return;
  t->SetLocalScale(m_scale);
  m_step = 0;
  // The member is emptied before the call, so the callback may start a new click on this button.
  // The explicit null is needed because a moved-from std::function has an unspecified value.
  OnClickUI callback = std::move(mDL_onClickUI);
  mDL_onClickUI = nullptr;
  callback(me_buttonName);
}

}  // namespace service
