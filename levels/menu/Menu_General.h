// The menu level: sky, clouds, distant traffic and the sun behind the main panel (play, exit, settings) and
// the car selection. The picked car's identifier stays in ConfigGames::selectedCarID and the level completes
// 1.5 s after the touch.
#pragma once

#include "engine/core/Object.h"
#include "levels/menu/Menu_CarController.h"
#include "levels/menu/Menu_UI_General.h"
#include "parallax/ParalaxController.h"
#include "shell/GameMainClass.h"

namespace levels::menu {

class Menu_General final : public shell::GameMainClass {
 public:
  // Scene data.
  engine::Ref<Menu_UI_Controller> script_UIController;
  engine::Ref<Menu_CarController> script_CarController;
  engine::Ref<parallax::ParalaxController> script_ParalaxClouds;
  engine::Ref<parallax::ParalaxController> script_ParalaxCars;

  // How long after the touch on a car the level completes.
  static constexpr float kCompleteDelay = 1.5f;

 protected:
  void Init() override;
  void OnSceneStart() override;
  void PreDestroy() override {}

 private:
  void OnCommonCacheComplete();
  void OnCarController_InitComplete();
  void OnCarController_CarShow();
  void OnCarController_CarSelect();
};

// Registers the menu's components with the template registry.
void RegisterMenuComponents();

}  // namespace levels::menu
