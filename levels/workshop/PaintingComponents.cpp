// The painting visit's components a level template may name.
#include "engine/templates/TemplateRegistry.h"
#include "levels/workshop/WorkshopComponents.h"
#include "levels/workshop/Workshop_Action_Painting.h"
#include "levels/workshop/Workshop_Tool_Decoration.h"
#include "levels/workshop/Workshop_Tool_PaintBrush.h"
#include "levels/workshop/Workshop_Tool_Sticker.h"

namespace levels::workshop::detail {

// Ties the names used in level templates to C++ types and members. The compiler checks the member
// pointers but not the strings, so a string has to change together with the templates that use it,
// unusual spellings such as button_Whell included.
void RegisterPaintingComponents() {
  using engine::TemplateRegistry;
  // The car container and the background are registered with the base action, so they are not
  // repeated here. The dryer field refers to the automatic washing tool, which the washing part
  // registers.
  TemplateRegistry::Register<Workshop_Action_Painting>("Workshop_Action_Painting")
      .Inherits("Workshop_Action_General")
      .Field("button_PaintBrush", &Workshop_Action_Painting::button_PaintBrush)
      .Field("button_PaintStick", &Workshop_Action_Painting::button_PaintStick)
      .Field("button_Whell", &Workshop_Action_Painting::button_Whell)
      .Field("button_Decor", &Workshop_Action_Painting::button_Decor)
      .Field("script_PaintBrush", &Workshop_Action_Painting::script_PaintBrush)
      .Field("script_Sticker", &Workshop_Action_Painting::script_Sticker)
      .Field("script_Decoration", &Workshop_Action_Painting::script_Decoration)
      .Field("script_AutoDrayer", &Workshop_Action_Painting::script_AutoDrayer)
      .Field("script_PopUpController", &Workshop_Action_Painting::script_PopUpController);
  TemplateRegistry::Register<Workshop_Tool_PaintBrush>("Workshop_Tool_PaintBrush")
      .Inherits("Workshop_Tool_General")
      .Field("backSR", &Workshop_Tool_PaintBrush::backSR);
  // Adds no fields of its own; what a template can set on the sticker tool comes from
  // Workshop_Tool_General.
  TemplateRegistry::Register<Workshop_Tool_Sticker>("Workshop_Tool_Sticker").Inherits("Workshop_Tool_General");
  TemplateRegistry::Register<Workshop_Tool_Decoration>("Workshop_Tool_Decoration")
      .Inherits("Workshop_Tool_General")
      .Field("decortaionContainer", &Workshop_Tool_Decoration::decortaionContainer)
      .Field("list_DecorItems", &Workshop_Tool_Decoration::list_DecorItems);
}

}  // namespace levels::workshop::detail
