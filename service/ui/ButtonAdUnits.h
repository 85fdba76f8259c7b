// The advertisement screens' button: its role (close or go to the advertiser) is set in the screen template.
#pragma once

#include "service/ui/AButton.h"

namespace service {

struct EButtonAdUnits {
  static constexpr int _NONE = 0, _CLOSED = 1, _REDIRECT = 2;
};

class ButtonAdUnits final : public AButton {
 public:
  // Scene data: an EButtonAdUnits value.
  int me_button = EButtonAdUnits::_NONE;
  int _ebutton() const { return me_button; }

  // Answers at once (no animation: the screen goes away on a close), unless a click is already pending.
  void Click(service::OnClick _onClick) override;
  engine::Routine IEClick() override;

 private:
  bool m_isClickPending = false;
};

void RegisterButtonAdUnits();

}  // namespace service
