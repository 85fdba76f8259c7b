// Every menu component a level template may name.
#include "engine/templates/TemplateRegistry.h"
#include "levels/menu/Menu_General.h"

namespace levels::menu {

// Ties the names used in templates to classes and members. The compiler checks the member pointers
// but not the strings, so a renamed member shows up in the build while a changed string does not;
// templates that use the old string must change with it.
void RegisterMenuComponents() {
  using engine::TemplateRegistry;
  TemplateRegistry::Register<Menu_General>("Menu_General")
      .Inherits("GameMainClass")
      .Field("script_UIController", &Menu_General::script_UIController)
      .Field("script_CarController", &Menu_General::script_CarController)
      .Field("script_ParalaxClouds", &Menu_General::script_ParalaxClouds)
      .Field("script_ParalaxCars", &Menu_General::script_ParalaxCars);
  TemplateRegistry::Register<Menu_UI_General>("Menu_UI_General").Field("list_Buttons", &Menu_UI_General::list_Buttons);
  TemplateRegistry::Register<Menu_UI_Menu>("Menu_UI_Menu")
      .Inherits("Menu_UI_General")
      .Field("button_Play", &Menu_UI_Menu::button_Play)
      .Field("button_Exit", &Menu_UI_Menu::button_Exit)
      .Field("button_Rate", &Menu_UI_Menu::button_Rate);
  TemplateRegistry::Register<Menu_UI_CarSelect>("Menu_UI_CarSelect")
      .Inherits("Menu_UI_General")
      .Field("button_Back", &Menu_UI_CarSelect::button_Back)
      .Field("button_Left", &Menu_UI_CarSelect::button_Left)
      .Field("button_Right", &Menu_UI_CarSelect::button_Right);
  TemplateRegistry::Register<Menu_UI_Controller>("Menu_UI_Controller")
      .Field("script_UIMenu", &Menu_UI_Controller::script_UIMenu)
      .Field("script_UICarSelect", &Menu_UI_Controller::script_UICarSelect);
  // Only settings and buttons are listed; curCar, prevCar and changeDirrection are set in code as
  // the menu runs. _transform may be left unset, as Init falls back to the component's own, and a
  // negative startCarID asks for a random first car.
  TemplateRegistry::Register<Menu_CarController>("Menu_CarController")
      .Field("_transform", &Menu_CarController::_transform)
      .Field("startCarID", &Menu_CarController::startCarID)
      .Field("button_Back", &Menu_CarController::button_Back)
      .Field("button_Left", &Menu_CarController::button_Left)
      .Field("button_Right", &Menu_CarController::button_Right)
      .Field("carSpeed", &Menu_CarController::carSpeed);
  // raysTransform is optional too: Awake takes the component's own when it is unset.
  TemplateRegistry::Register<Menu_SunAnimation>("Menu_SunAnimation")
      .Field("raysTransform", &Menu_SunAnimation::raysTransform)
      .Field("speedRange", &Menu_SunAnimation::speedRange);
}

}  // namespace levels::menu
