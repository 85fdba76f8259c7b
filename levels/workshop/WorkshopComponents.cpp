// Every workshop component a level template may name.
#include "engine/templates/TemplateRegistry.h"
#include "levels/workshop/WorkshopComponents.h"
#include "levels/workshop/Workshop_CarPlace.h"
#include "levels/workshop/Workshop_General.h"
#include "levels/workshop/Workshop_PopUp_Controller.h"
#include "levels/workshop/Workshop_Tool_General.h"
#include "toolkit/SoundTypeNames.h"

namespace engine {
// Gives the tool types the words by which templates name them. C++ requires an explicit
// specialisation to be declared before the first use that would instantiate the general template,
// so this has to stay above the registrations below.
template <>
struct EnumNames<car::TOOL_TYPE> {
  using T = car::TOOL_TYPE;
  // Each row pairs a template word with its enum value. A tool type added to the enum needs its
  // own row here before it has a word, and changing a word affects the templates that already use
  // it.
  static constexpr std::pair<const char*, T> kNames[] = {
      {"none", T::none},           {"wisp", T::wisp},       {"wash_brush", T::wash_brush},
      {"sprayer", T::sprayer},     {"auto_wash", T::auto_wash}, {"paint_brush", T::paint_brush},
      {"sticker", T::sticker},     {"auto_dry", T::auto_dry},   {"decoration", T::decoration}};
};
}  // namespace engine

namespace levels::workshop {

// Registers the shared workshop types first and the two visits' own components last. A component
// that is not registered here or in one of the two parts called at the end has no workshop entry
// for a template to name.
void RegisterWorkshopComponents() {
  using engine::TemplateRegistry;
  TemplateRegistry::Register<Workshop_General>("Workshop_General")
      .Inherits("GameMainClass")
      .Field("button_Back", &Workshop_General::button_Back)
      .Field("button_Next", &Workshop_General::button_Next)
      .Field("script_ParalaxClouds", &Workshop_General::script_ParalaxClouds)
      .Field("script_ParalaxCars", &Workshop_General::script_ParalaxCars)
      .Field("script_Washing", &Workshop_General::script_Washing)
      .Field("script_Painting", &Workshop_General::script_Painting);
  TemplateRegistry::Register<Workshop_CarPlace>("Workshop_CarPlace")
      .Field("carWidth", &Workshop_CarPlace::carWidth)
      .Field("sideMargin", &Workshop_CarPlace::sideMargin)
      .Field("anchor", &Workshop_CarPlace::anchor);
  // These two fields are common to washing and painting; both actions name this entry as their
  // base.
  TemplateRegistry::Register<Workshop_Action_General>("Workshop_Action_General")
      .Field("carContainerTransform", &Workshop_Action_General::carContainerTransform)
      .Field("bgGO", &Workshop_Action_General::bgGO);
  TemplateRegistry::Register<Workshop_PopUp_Fade>("Workshop_PopUp_Fade")
      .Field("fadeSpriteRenderer", &Workshop_PopUp_Fade::fadeSpriteRenderer)
      .Field("fadeSpeed", &Workshop_PopUp_Fade::fadeSpeed)
      .Field("fadeAlpha", &Workshop_PopUp_Fade::fadeAlpha);
  TemplateRegistry::Register<Workshop_PopUp_Button>("Workshop_PopUp_Button")
      .Inherits("ButtonGeneral")
      .Field("boardType", &Workshop_PopUp_Button::boardType)
      .Field("toolID", &Workshop_PopUp_Button::toolID);
  TemplateRegistry::Register<Workshop_PopUp_Controller>("Workshop_PopUp_Controller")
      .Field("script_Fade", &Workshop_PopUp_Controller::script_Fade)
      .Field("button_Close", &Workshop_PopUp_Controller::button_Close)
      .Field("list_Buttons", &Workshop_PopUp_Controller::list_Buttons);
  // The common fields of the tools. The washing and painting parts name this entry as the base of
  // each tool they register, so a field added here concerns all of those tools.
  TemplateRegistry::Register<Workshop_Tool_General>("Workshop_Tool_General")
      .Field("_transform", &Workshop_Tool_General::_transform)
      .Field("usingPoint", &Workshop_Tool_General::usingPoint)
      .Field("script_TouchObject", &Workshop_Tool_General::script_TouchObject)
      .Field("script_ObjectAnimation", &Workshop_Tool_General::script_ObjectAnimation)
      .Field("anim", &Workshop_Tool_General::anim)
      .Field("toolType", &Workshop_Tool_General::toolType)
      .Field("soundType", &Workshop_Tool_General::soundType)
      .Field("toolParticleSystem", &Workshop_Tool_General::toolParticleSystem);
  // Called after the base action and the base tool are registered, so the names that the two parts
  // inherit from are already known.
  detail::RegisterWashingComponents();
  detail::RegisterPaintingComponents();
}

}  // namespace levels::workshop
