// One labelled button of the service test panel: a cell of its grid, a name telling the panel what to run, and a
// short press (shrunk to 80 % for 0.13 s) before the panel hears the click. One click per button at a time.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/render/TextMesh.h"

namespace service {

enum class EButtonName : int {
  _ = 0,
  _RateApp = 1, _RateAppGoto = 2, _OpenSite = 3, _MoreGames = 4, _ShareLink = 5, _ShareImage = 6,
  _Setting = 7, _ChangeOrientation = 8,
  _BannerShow = 9, _BannerHide = 10, _BannerFonSet = 11, _BannerFonColor = 12, _BannerSetGravity = 13,
  _InterShow = 14,
  _RewardIsReady = 16, _RewardGetTime = 17, _RewardShow = 18, _RewardShowIgnory = 19,
  _AppQuitTry = 20, _AppQuit = 21,
};

// The name as written, with its leading underscore ("_RateApp"); "_" for an empty cell.
const char* ButtonNameText(EButtonName _eButtonName);

using OnClickUI = std::function<void(EButtonName _eButtonName)>;

class UIButton final : public engine::Component {
 public:
  static constexpr float kPressScale = 0.8f;
  static constexpr float kPressSeconds = 0.13f;

  // Scene data.
  engine::TextMesh* mh_text = nullptr;

  int m_col = 0;
  int m_row = 0;
  EButtonName me_buttonName = EButtonName::_;

  // Stores the cell and name and sets the plain label (the name without its underscore).
  UIButton* Init(int _col, int _row, EButtonName _eButtonName);
  // Places and scales the button in a grid of cells _widthScaleX by _heightScaleY; the label keeps its
  // proportions (narrowed by _scaleTextForPortable).
  void Refresh(float _widthScaleX, float _heightScaleY, float _scaleTextForPortable);
  // Ignored while a click of this button is pending; otherwise presses the button and calls back after it.
  void Click(OnClickUI _onClickUI);
  bool IsClickPending() const { return static_cast<bool>(mDL_onClickUI); }
  void SetLanguage(const std::string& _text);
  std::string label() const { return mh_text ? mh_text->text : std::string(); }

  void Update() override;

 private:
  OnClickUI mDL_onClickUI;
  int m_step = 0;  // 1: waiting a frame, 2: pressed
  long long m_clickFrame = 0;
  float m_pressedFor = 0;
  engine::Vector3 m_scale{};
};

}  // namespace service
