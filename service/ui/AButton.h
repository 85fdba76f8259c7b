// The base of every service button: a click plays the button's own animation and reports the button to the
// callback the view handed over when it ends.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace service {

class AButton;
using OnClick = std::function<void(AButton* _aButton)>;

class IAButton {
 public:
  virtual ~IAButton() = default;
  virtual void Click(OnClick _onClick) = 0;
};

class AButton : public engine::Component, public IAButton {
 public:
  static constexpr const char* kClickRoutine = "IEClick";

  // The click animation; it ends by calling OnClick().
  virtual engine::Routine IEClick() = 0;
  // Reports this button to the stored callback.
  virtual void OnClick();
  void Click(service::OnClick _onClick) override = 0;
  bool IsClicking() const { return IsRoutineRunning(kClickRoutine); }

 protected:
  service::OnClick mDL_onClick;
};

}  // namespace service
