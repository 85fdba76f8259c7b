/*
 * Starts the level scene and switches between levels. Awake waits for the service layer, then
 * OnBrumoCreate sets up the controllers and asks CreateLevel for the first level. CreateLevel
 * stores the wanted type in levelType, destroys the old level and reaches Pull either directly or
 * from the interstitial's final callback. Pull reads levelType a frame later and instantiates the
 * template that ChooseTemplate picks. Callbacks that capture this also hold a Ref and test it
 * before they touch the object.
 */
#include "shell/LevelPrefabController.h"

#include <algorithm>

#include "car/NCarsManager.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/templates/Template.h"
#include "engine/templates/TemplateRegistry.h"
#include "service/ads/ZerurEru.h"
#include "service/center/BrumoCenter.h"
#include "service/ui/Fader.h"
#include "view/CameraController.h"
#include "view/CameraFadeController.h"
#include "shell/GameMainClass.h"
#include "toolkit/AudioController.h"
#include "touch/TouchController.h"

namespace shell {

LevelPrefabController* LevelPrefabController::instance = nullptr;
LEVEL_TYPE LevelPrefabController::prevLevelType = LEVEL_TYPE::None;
void (*LevelPrefabController::createBrumoCenter)(service::DL_OnBrumoResult) = &service::BrumoCenter::Create;
service::IZerurEru* (*LevelPrefabController::zerurEru)() = &service::ZerurEru::_this;

void LevelPrefabController::Awake() {
  instance = this;
  if (service::BrumoCenter::_this()) {
    OnBrumoCreate();
    return;
  }
  // The result may arrive after this object has been destroyed; the Ref then tests false, while
  // the raw this would dangle.
  engine::Ref<engine::Component> alive(this);
  createBrumoCenter([this, alive](service::EBrumoResult result) {
    if (!alive) return;
    // A layer that was already installed counts as success, so the level is still created.
    if (result == service::EBrumoResult::_INSTA || result == service::EBrumoResult::_ALREADY_INSTALLED) {
      OnBrumoCreate();
    } else {
      engine::Log::Error("LevelPrefabController:Awake:the service layer did not start; no level is created");
    }
  });
}

void LevelPrefabController::OnDestroy() {
  // A newer controller may have taken the slot in its own Awake; its registration must survive the
  // end of the old one.
  if (instance == this) instance = nullptr;
}

void LevelPrefabController::OnBrumoCreate() {
  if (service::IFader* fader = service::Fader::_this()) {
    // Captures nothing and asks for the façade when the fade calls back, so it does not depend on
    // this object still being alive.
    fader->StartingFrom50([] {
      if (service::IZerurEru* ads = zerurEru()) ads->BannerSetFon(ads->BannerShow());
    });
  }
  // With the flag off, neither the controllers below nor a first level are set up here; a level
  // then appears only through a call to CreateLevel.
  if (!isLoadFromAwake) return;
  // The controllers go in before CreateLevel so that they are in place when the level's own
  // objects wake.
  CameraController::instance = mc_cameraController;
  if (mc_cameraFadeController) mc_cameraFadeController->Init();
  if (mc_audioController) mc_audioController->Init();
  if (mc_touchController) mc_touchController->Init();
  car::NCarsManager::instance = mc_carsManager;
  CreateLevel(startFrom, nullptr);
}

void LevelPrefabController::CreateLevel(LEVEL_TYPE type, GameMainClass* currentContainer) {
  // Leaves before levelType, prevLevelType or the running level change.
  if (type == LEVEL_TYPE::Exit) {
    engine::Application::Quit();
    return;
  }
  levelType = type;
  if (currentContainer) {
    // Read before the container is handed to Destroy. Going from Menu to Workshop leaves
    // prevLevelType at Menu (1) and levelType at Workshop (20).
    prevLevelType = currentContainer->curentLevel;
    engine::Destroy(currentContainer->gameObject());
  }
  // The first level comes without an advertisement; the flag drops here, so later calls go on to
  // the façade.
  if (m_isFirst) {
    m_isFirst = false;
    Pull();
    return;
  }
  service::IZerurEru* ads = zerurEru();
  if (!ads) {
    Pull();  // no advertisement façade: nothing to offer
    return;
  }
  engine::Ref<engine::Component> alive(this);
  ads->InterstitialShow(
      [](bool _isBeforeShowing) {
        auto* touch = touch::TouchController::instance;
        auto* audio = toolkit::AudioController::instance;
        // True arrives before the advertisement shows and turns touch off and pauses audio; false
        // undoes both.
        if (touch) touch->SetActive(!_isBeforeShowing);
        if (audio) _isBeforeShowing ? audio->SetPauseOn() : audio->SetPauseOff();
      },
      [this, alive](service::EAdUnitStatus) {
        // The status is ignored: the next level must come whether the advertisement was shown or
        // failed, since the old one is already gone.
        if (alive) Pull();
      });
}

engine::TemplateRef LevelPrefabController::LoadLevelTemplate(const std::string& path) const {
  engine::TemplateRef t = engine::TemplateLibrary::Load(path);  // a broken file is cached as broken
  // A broken path is asked for again at each choice that reaches it; the list keeps its error to
  // one log line.
  if (!t && std::find(m_brokenLevels.begin(), m_brokenLevels.end(), path) == m_brokenLevels.end()) {
    m_brokenLevels.push_back(path);
    engine::Log::Error("LevelPrefabController:ChooseTemplate:level template '" + path +
                       "' does not load (see the errors above); that level is left out");
  }
  return t;
}

engine::TemplateRef LevelPrefabController::ChooseTemplate(LEVEL_TYPE type) const {
  engine::TemplateRef fallback;
  for (const std::string& path : list_GamesMainPrefabs) {
    engine::TemplateRef t = LoadLevelTemplate(path);
    if (!t) continue;
    // Returns at the first match, so later paths are not loaded. With Menu and Workshop listed,
    // asking for Introduction loads both and falls back to Menu.
    if (engine::EnumFromJson<LEVEL_TYPE>(t->RootField("curentLevel")) == type) return t;
    if (!fallback) fallback = t;
  }
  return fallback;
}

void LevelPrefabController::Pull() {
  // The object is passed as a parameter because a coroutine keeps its parameters in its own frame.
  // A captured this would live in the temporary lambda, which is gone by the time the routine
  // resumes.
  StartRoutine("Pull", [](LevelPrefabController* self) -> engine::Routine {
    co_await engine::NextFrame{};
    engine::TemplateRef chosen = self->ChooseTemplate(self->levelType);
    engine::GameObject* level = engine::Instantiate(chosen);
    if (!level) {
      engine::Log::Error("LevelPrefabController:Pull:no template for level " +
                         std::to_string(static_cast<int>(self->levelType)));
      co_return;
    }
    level->transform()->SetPosition({0, 0, 0});
    level->SetActive(true);
    engine::Log::Info("LevelPrefabController:Pull:level " + std::to_string(static_cast<int>(self->levelType)) +
                      " made from '" + chosen->path() + "'");
  }(this));
}

void RegisterLevelPrefabController() {
  engine::TemplateRegistry::Register<LevelPrefabController>("LevelPrefabController")
      .Field("startFrom", &LevelPrefabController::startFrom)
      .Field("isLoadFromAwake", &LevelPrefabController::isLoadFromAwake)
      .Field("list_GamesMainPrefabs", &LevelPrefabController::list_GamesMainPrefabs)
      .Field("mc_audioController", &LevelPrefabController::mc_audioController)
      .Field("mc_touchController", &LevelPrefabController::mc_touchController)
      .Field("mc_cameraController", &LevelPrefabController::mc_cameraController)
      .Field("mc_cameraFadeController", &LevelPrefabController::mc_cameraFadeController)
      .Field("mc_carsManager", &LevelPrefabController::mc_carsManager);
}

}  // namespace shell
