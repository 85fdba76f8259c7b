// The washing visit's components a level template may name.
#include "engine/templates/TemplateRegistry.h"
#include "levels/workshop/WorkshopComponents.h"
#include "levels/workshop/Workshop_Tool_AutoWashing.h"

namespace levels::workshop::detail {

void RegisterWashingComponents() {
  using engine::TemplateRegistry;
  TemplateRegistry::Register<Workshop_Tool_AutoWashing>("Workshop_Tool_AutoWashing")
      .Inherits("Workshop_Tool_General")
      .Field("washingTime", &Workshop_Tool_AutoWashing::washingTime)
      .Field("list_spriteAnimator", &Workshop_Tool_AutoWashing::list_spriteAnimator);
}

}  // namespace levels::workshop::detail
