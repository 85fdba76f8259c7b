// Every road component a level or road-piece template may name.
#include "engine/templates/TemplateRegistry.h"
#include "levels/introduction/Introduction_Dirty.h"
#include "levels/introduction/Introduction_General.h"
#include "levels/introduction/Introduction_RoadItems.h"
#include "toolkit/SoundTypeNames.h"

namespace levels::introduction {

// Ties type and field names, given as strings, to C++ classes and members. The compiler checks the
// member pointers but not the strings: renaming a member breaks the build here, while a changed
// string still compiles and no longer matches templates that use the old name. Each string repeats
// its C++ name exactly, odd spellings included.
void RegisterIntroductionComponents() {
  using engine::TemplateRegistry;
  // The base is given as a string too, so a typing mistake in it is not caught at compile time.
  TemplateRegistry::Register<Introduction_General>("Introduction_General")
      .Inherits("GameMainClass")
      .Field("button_Back", &Introduction_General::button_Back)
      .Field("carContainer", &Introduction_General::carContainer)
      .Field("script_CarMound", &Introduction_General::script_CarMound)
      .Field("carUI", &Introduction_General::carUI)
      .Field("list_Paralax", &Introduction_General::list_Paralax)
      .Field("paralaxSpeed", &Introduction_General::paralaxSpeed)
      .Field("whellSpeed", &Introduction_General::whellSpeed);
  TemplateRegistry::Register<Introduction_UI_pedal>("Introduction_UI_pedal")
      .Inherits("ButtonGeneral")
      .Field("touchGO", &Introduction_UI_pedal::touchGO)
      .Field("untouchGO", &Introduction_UI_pedal::untouchGO)
      .Field("soundType", &Introduction_UI_pedal::soundType)
      .Field("isSoundLoop", &Introduction_UI_pedal::isSoundLoop);
  // Declares no base, so only the fields listed here are named for this type.
  TemplateRegistry::Register<Introduction_UI>("Introduction_UI")
      .Field("script_PedalSlow", &Introduction_UI::script_PedalSlow)
      .Field("script_PedalFast", &Introduction_UI::script_PedalFast)
      .Field("script_Speedometr", &Introduction_UI::script_Speedometr)
      .Field("pointerTransform", &Introduction_UI::pointerTransform)
      .Field("speedBorder", &Introduction_UI::speedBorder)
      .Field("speedKoeffManual", &Introduction_UI::speedKoeffManual)
      .Field("speedKoeffAuto", &Introduction_UI::speedKoeffAuto);
  // selfSpriteRenderer may stay unset: Renderer() then looks for one on the component's own
  // object.
  TemplateRegistry::Register<Introduction_CarMound_Aplha>("Introduction_CarMound_Aplha")
      .Field("selfSpriteRenderer", &Introduction_CarMound_Aplha::selfSpriteRenderer);
  // The order of list_Apha matters, because Show starts entry i after i * 0.5 seconds. _transform
  // is optional, as Init falls back to the component's own transform.
  TemplateRegistry::Register<Introduction_CarMound>("Introduction_CarMound")
      .Field("_transform", &Introduction_CarMound::_transform)
      .Field("list_Apha", &Introduction_CarMound::list_Apha);
  TemplateRegistry::Register<Introduction_RoadController>("Introduction_RoadController")
      .Field("containerGO", &Introduction_RoadController::containerGO)
      .Field("prevLevelToActive", &Introduction_RoadController::prevLevelToActive)
      .Field("list_Objects", &Introduction_RoadController::list_Objects)
      .Field("objectCountRange", &Introduction_RoadController::objectCountRange);
  // Field names belong to their type: "particles" here and in Introduction_Star are separate
  // entries bound to different classes.
  TemplateRegistry::Register<Introduction_Leaf>("Introduction_Leaf")
      .Field("particles", &Introduction_Leaf::particles)
      .Field("spritesGO", &Introduction_Leaf::spritesGO)
      .Field("leafCollider", &Introduction_Leaf::leafCollider);
  TemplateRegistry::Register<Introduction_Star>("Introduction_Star")
      .Field("particles", &Introduction_Star::particles)
      .Field("spriteRenderer", &Introduction_Star::spriteRenderer)
      .Field("starCollider", &Introduction_Star::starCollider)
      .Field("anim", &Introduction_Star::anim);
  TemplateRegistry::Register<Introduction_Dirty>("Introduction_Dirty")
      .Field("list_Particles", &Introduction_Dirty::list_Particles)
      .Field("speedRange", &Introduction_Dirty::speedRange)
      .Field("emissionRange", &Introduction_Dirty::emissionRange)
      .Field("dirtySpeed", &Introduction_Dirty::dirtySpeed);
}

}  // namespace levels::introduction
