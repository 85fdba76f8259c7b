/*
 * Calls the given callback directly inside Click, without storing it or starting a routine.
 */
#include "service/ui/ButtonAdUnits.h"

#include <utility>

#include "engine/templates/TemplateRegistry.h"

namespace service {

void ButtonAdUnits::Click(service::OnClick _onClick) {
  if (m_isClickPending || !_onClick) return;
  // Raised only while the callback runs, so a click made from within it is dropped.
  m_isClickPending = true;
  _onClick(this);
  m_isClickPending = false;
}

engine::Routine ButtonAdUnits::IEClick() {
  OnClick();
  co_return;
}

void RegisterButtonAdUnits() {
  engine::TemplateRegistry::Register<ButtonAdUnits>("ButtonAdUnits").Field("me_button", &ButtonAdUnits::me_button);
}

}  // namespace service
