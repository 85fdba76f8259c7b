/*
 * Click stores the view's callback and starts the bounce routine, which scales the button along
 * the shared click curve, restores its scale and only then reports through OnClick. The running
 * routine is itself the guard against a second click, so the stored callback cannot be swapped
 * mid-bounce.
 */
#include "service/ui/AButtonSetting.h"

#include <utility>

#include "engine/core/Time.h"
#include "engine/templates/TemplateRegistry.h"
#include "service/ui/Layouts.h"

namespace service {

void AButtonSetting::Click(service::OnClick _onClick) {
  if (IsClicking()) return;
  mDL_onClick = std::move(_onClick);
  StartRoutine(kClickRoutine, IEClick());
}

engine::Routine AButtonSetting::IEClick() {
  engine::Transform* t = ScaledTransform();
  const engine::Vector3 rest = t->localScale();
  for (float time = 0; time < 1;) {
    time += engine::Time::unscaledDeltaTime() * kClickSpeed;
    const float c = Layouts::_this() ? Layouts::_this()->_acButtonClick().Evaluate(std::min(time, 1.0f)) : 0;
    // With the default height 0.12, a curve value of 1 gives a factor of 1.12; without a Layouts
    // instance the factor stays 1.
    const float s = 1 + c * m_clickScaleHeight;
    t->SetLocalScale({rest.x * s, rest.y * s, rest.z});
    if (time < 1) co_await engine::NextFrame{};
  }
  t->SetLocalScale(rest);
  OnClick();
}

void AButtonSetting::OnClick() {
  // Emptying the member before the call keeps whatever the callback itself may store there.
  service::OnClick callback = std::move(mDL_onClick);
  mDL_onClick = nullptr;
  if (callback) callback(this);
}

void RegisterButtonSettingFields() {
  engine::TemplateRegistry::Register<AButtonSetting>("AButtonSetting")
      .Field("me_button", &AButtonSetting::me_button)
      .Field("mh_trans", &AButtonSetting::mh_trans)
      .Field("m_clickScaleHeight", &AButtonSetting::m_clickScaleHeight);
}

}  // namespace service
