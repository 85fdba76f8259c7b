/*
 * Runs the menu level as a chain of callbacks. The texture cache is prepared first; its completion
 * wires up and starts the carousel; the carousel's first car starts the distant traffic and, once
 * it has arrived, decides which panel opens. A touch on a car then hides the selection panel and
 * starts the countdown to the end of the level. Each callback tests its reference to this object
 * before calling back into it.
 */
#include "levels/menu/Menu_General.h"

#include "car/NCarsManager.h"
#include "car/NTextureManager.h"
#include "engine/core/Log.h"
#include "shell/LevelPrefabController.h"

namespace levels::menu {

void Menu_General::Init() {
  if (script_UIController) script_UIController->Init();
  if (script_ParalaxClouds) {
    script_ParalaxClouds->Init();
    script_ParalaxClouds->SetSpeed(-0.5f, 0, engine::Ease::Linear);
  }
}

void Menu_General::OnSceneStart() {
  if (car::NCarsManager* cars = car::NCarsManager::instance) cars->Release();
  engine::Ref<Menu_General> self(this);
  car::NTextureManager* cache = car::NTextureManager::instance;
  if (!cache) {
    engine::Log::Error("Menu_General", "OnSceneStart", "no texture cache in the scene: the cars keep their template pictures");
    // Without a cache nobody would report completion, so the next step is called directly and the
    // carousel still starts.
    OnCommonCacheComplete();
    return;
  }
  // Set before Init, so a completion reported during Init itself would still be heard.
  cache->OnCacheComplete = [self] {
    if (self) self->OnCommonCacheComplete();
  };
  cache->Init(std::vector<int>{});
}

void Menu_General::OnCommonCacheComplete() {
  Menu_CarController* carousel = script_CarController.get();
  if (!carousel) {
    engine::Log::Error("Menu_General", "OnCommonCacheComplete", "the menu template has no car carousel");
    return;
  }
  engine::Ref<Menu_General> self(this);
  carousel->OnCarController_InitComplete = [self] {
    if (self) self->OnCarController_InitComplete();
  };
  carousel->OnCarController_CarShow = [self] {
    if (self) self->OnCarController_CarShow();
  };
  carousel->OnCarController_CarSelect = [self] {
    if (self) self->OnCarController_CarSelect();
  };
  carousel->Init();
}

void Menu_General::OnCarController_InitComplete() {
  if (!script_ParalaxCars) return;
  script_ParalaxCars->Init();
  script_ParalaxCars->SetSpeed(-2.0f, 0, engine::Ease::Linear);
}

void Menu_General::OnCarController_CarShow() {
  // Clearing the handler makes this a one-time step: cars brought in later with the arrows do not
  // open a panel again.
  if (script_CarController) script_CarController->OnCarController_CarShow = nullptr;
  if (!script_UIController) return;
  // Straight after start the main panel greets the child; coming back from a later level goes to the cars.
  if (shell::LevelPrefabController::prevLevelType == shell::LEVEL_TYPE::None)
    script_UIController->Show_Menu();
  else
    script_UIController->Show_CarSelect();
}

void Menu_General::OnCarController_CarSelect() {
  if (script_UIController) script_UIController->Hide_CarSelect();
  // The countdown does not wait for the panel, whose hiding carries the action play and so opens
  // nothing after it.
  OnLevelCompleteDelay(kCompleteDelay);
}

}  // namespace levels::menu
