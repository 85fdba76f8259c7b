// The washing visit's components a level template may name.
#include "engine/templates/TemplateRegistry.h"
#include "levels/workshop/WorkshopComponents.h"
#include "levels/workshop/Workshop_Action_Washing.h"
#include "levels/workshop/Workshop_Tool_AutoWashing.h"
#include "levels/workshop/Workshop_Tool_Brush.h"
#include "levels/workshop/Workshop_Tool_Sprayer.h"
#include "levels/workshop/Workshop_Tool_Wisp.h"

namespace levels::workshop::detail {

// Both automatic tools of the workshop depend on this part: the washing tool registered here also
// serves the painting visit as its dryer. A new washing tool needs an entry here before a template
// can name it.
void RegisterWashingComponents() {
  using engine::TemplateRegistry;
  TemplateRegistry::Register<Workshop_Tool_AutoWashing>("Workshop_Tool_AutoWashing")
      .Inherits("Workshop_Tool_General")
      .Field("washingTime", &Workshop_Tool_AutoWashing::washingTime)
      .Field("list_spriteAnimator", &Workshop_Tool_AutoWashing::list_spriteAnimator);
  // The wisp and the brush add no fields, so a template configures them through those of
  // Workshop_Tool_General, such as usingPoint and toolType.
  TemplateRegistry::Register<Workshop_Tool_Wisp>("Workshop_Tool_Wisp").Inherits("Workshop_Tool_General");
  TemplateRegistry::Register<Workshop_Tool_Brush>("Workshop_Tool_Brush").Inherits("Workshop_Tool_General");
  TemplateRegistry::Register<Workshop_Tool_Sprayer>("Workshop_Tool_Sprayer")
      .Inherits("Workshop_Tool_General")
      .Field("spriteAnimator", &Workshop_Tool_Sprayer::spriteAnimator);
  // Each hand tool has a button and a script field, while the automatic washing has only a script,
  // as no button is registered for it.
  TemplateRegistry::Register<Workshop_Action_Washing>("Workshop_Action_Washing")
      .Inherits("Workshop_Action_General")
      .Field("button_Wisp", &Workshop_Action_Washing::button_Wisp)
      .Field("button_Sprayer", &Workshop_Action_Washing::button_Sprayer)
      .Field("button_Brush", &Workshop_Action_Washing::button_Brush)
      .Field("script_Wisp", &Workshop_Action_Washing::script_Wisp)
      .Field("script_Brush", &Workshop_Action_Washing::script_Brush)
      .Field("script_Sprayer", &Workshop_Action_Washing::script_Sprayer)
      .Field("script_AutoWashing", &Workshop_Action_Washing::script_AutoWashing);
}

}  // namespace levels::workshop::detail
