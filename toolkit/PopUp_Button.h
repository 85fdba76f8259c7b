// A popup's button: a ButtonGeneral that says what it does for the popup (close it, go to the menu, resume...).
#pragma once

#include "toolkit/ButtonGeneral.h"

namespace toolkit {

class PopUp_Button : public ButtonGeneral {
 public:
  enum class BUTTON_TYPE : int { close = 0, menu = 1, resume = 2, next = 3, restart = 4, shop = 5 };

  // Scene data.
  BUTTON_TYPE buttonType = BUTTON_TYPE::close;

  // Called by the popup's Init() before it takes over the click callback.
  virtual void InitPopUpButton() {}
};

}  // namespace toolkit
