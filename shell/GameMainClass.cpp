/*
 * Runs a level from its first hook to the creation of the next one. GameInit prepares the camera
 * and music, and OnSceneStart follows once the screen is visible. Leaving sets levelToLoad and
 * calls OnSceneChange, which waits a frame, covers the screen and continues in
 * OnCameraFadeInComplete, where the next level is created. Without a fade controller the same
 * steps run with no fade between them.
 */
#include "shell/GameMainClass.h"

#include "car/NCarsManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/templates/TemplateRegistry.h"
#include "service/center/BrumoCenter.h"
#include "service/ui/LayoutAppQuit.h"
#include "view/CameraController.h"
#include "shell/LevelPrefabController.h"
#include "toolkit/AudioController.h"
#include "touch/TouchController.h"

namespace shell {
namespace {

void RemoveLevelTouchObjects() {
  if (auto* t = touch::TouchController::instance) t->RemoveObjects(touch::TOUCH_OBJECT_TAG::def);
}

float FadeTime() {
  return CameraFadeController::instance ? CameraFadeController::instance->timeCameraFade : 0.8f;
}

}  // namespace

GameMainClass* GameMainClass::instance = nullptr;

void GameMainClass::Awake() { instance = this; }

void GameMainClass::OnDestroy() {
  GameTouchController::OnDestroy();
  // The next level may already have registered itself, and its pointer must survive.
  if (instance == this) instance = nullptr;
}

void GameMainClass::GameInit() {
  Init_First();
  // None also lets OnBack work again, since it refuses while a level is set here.
  levelToLoad = LEVEL_TYPE::None;
  if (CameraController* cameras = CameraController::instance) {
    if (cameras->mainCamera) cameras->mainCamera->orthographicSize = 1.0f;
    if (engine::Transform* t = cameras->mainCameraTransform) {
      const engine::Vector3 p = t->position();
      // Centres the view on x and y but keeps the camera's depth.
      t->SetPosition({0, 0, p.z});
    }
  }
  PlayBgMusic(true);
  Init();
  CameraFadeOut();
}

// An override must still lead to OnCameraFadeOutComplete, or OnSceneStart does not run.
void GameMainClass::CameraFadeOut() {
  if (CameraFadeController* fade = CameraFadeController::instance) {
    fade->CameraFadeOut(this);
  } else {
    OnCameraFadeOutComplete();  // nothing covers the screen: the level is visible at once
  }
}

void GameMainClass::OnCameraFadeOutComplete() { OnSceneStart(); }

void GameMainClass::OnSceneChange() {
  // Done before the wait and the fade, so the level's objects cannot be touched during the switch.
  RemoveLevelTouchObjects();
  // self is a parameter, not a capture: the coroutine keeps its parameters, while the lambda
  // object is gone after this statement.
  StartRoutine("SceneChange", [](GameMainClass* self) -> engine::Routine {
    co_await engine::NextFrame{};
    self->OnSceneChangeDelay_Virtual();
    self->PlayBgMusic(false);
    if (CameraFadeController* fade = CameraFadeController::instance) {
      // The receiver is set before the fade starts, so its completion reaches this level.
      fade->eventReceiver = self;
      fade->UpdateColor(1, 0);
    } else {
      self->OnCameraFadeInComplete();
    }
  }(this));
}

// The screen is covered now, so the clean-up is not seen. PreDestroy runs first, while sounds and
// touch objects still exist, and OnSceneEnd comes last because it creates the next level.
void GameMainClass::OnCameraFadeInComplete() {
  PreDestroy();
  if (auto* audio = toolkit::AudioController::instance) audio->StopSound(toolkit::SOUND_TYPE::ALL, 0);
  if (auto* cars = car::NCarsManager::instance) cars->SetCarAll();
  RemoveLevelTouchObjects();
  OnSceneEnd();
}

void GameMainClass::OnSceneEnd() {
  if (LevelPrefabController* levels = LevelPrefabController::instance) levels->CreateLevel(levelToLoad, this);
}

void GameMainClass::OnBack() {
  if (levelToLoad != LEVEL_TYPE::None) return;  // a switch is under way
  levelToLoad = prevLevel;
  OnSceneChange();
}

void GameMainClass::OnBackKey() {
  if (service::LayoutAppQuit::IsTakingBackKey()) return;
  if (levelToLoad != LEVEL_TYPE::None) return;  // a switch is under way
  // Without a centre nobody can ask, so the back action goes to Exit directly.
  if (prevLevel != LEVEL_TYPE::Exit || !service::BrumoCenter::_this()) {
    OnBack();
    return;
  }
  AskToQuit();
}

void GameMainClass::AskToQuit() {
  service::IBrumoCenter* centre = service::BrumoCenter::_this();
  // Must come before the touches are switched off, since only the dialog's answer switches them on
  // again.
  if (!centre) return;
  // The game's own touch picking does not stop at the dialog's touch guard: it rests while the dialog is up.
  if (touch::TouchController* touches = touch::TouchController::instance) touches->SetActive(false);
  // Captures nothing and looks everything up again, so the answer does not depend on the level
  // that asked.
  centre->AppQuitTry([](service::EButtonResponse answer) {
    if (answer == service::EButtonResponse::_YES) {
      if (service::IBrumoCenter* c = service::BrumoCenter::_this()) c->AppQuit();
      return;
    }
    if (touch::TouchController* touches = touch::TouchController::instance) touches->SetActive(true);
  });
}

void GameMainClass::OnLevelComplete() {
  levelToLoad = nextLevel;
  OnSceneChange();
}

void GameMainClass::OnLevelCompleteDelay(float delay) {
  // Removed at once, so the finished level cannot be played on during the delay.
  RemoveLevelTouchObjects();
  StartRoutine("LevelCompleteDelay", [](GameMainClass* self, float seconds) -> engine::Routine {
    co_await engine::Seconds{seconds};
    self->OnLevelComplete();
  }(this, delay));
}

void GameMainClass::OnSceneLoad(LEVEL_TYPE loadLevel) {
  levelToLoad = loadLevel;
  OnSceneChange();
}

// Starts the track for this level, or stops the music only when exactly one of curentLevel and
// nextLevel is Introduction, because only then does the track differ. Menu to Menu plays on;
// Introduction to Menu stops.
void GameMainClass::PlayBgMusic(bool flag) {
  auto* audio = toolkit::AudioController::instance;
  if (!audio) return;
  if (flag) {
    const auto track =
        curentLevel == LEVEL_TYPE::Introduction ? toolkit::MUSIC_TYPE::MUSIC_INTRO : toolkit::MUSIC_TYPE::MUSIC_BACK;
    audio->PlayMusic(track, FadeTime(), true);
  } else if ((curentLevel == LEVEL_TYPE::Introduction) != (nextLevel == LEVEL_TYPE::Introduction)) {
    audio->StopMusic(toolkit::MUSIC_TYPE::ALL, FadeTime());
  }
}

// levelToLoad is not a template field; GameInit resets it at each start.
void RegisterGameMainClass() {
  engine::TemplateRegistry::Register<GameTouchController>("GameTouchController")
      .Field("_transform", &GameTouchController::_transform);
  engine::TemplateRegistry::Register<GameMainClass>("GameMainClass")
      .Inherits("GameTouchController")
      .Field("prevLevel", &GameMainClass::prevLevel)
      .Field("curentLevel", &GameMainClass::curentLevel)
      .Field("nextLevel", &GameMainClass::nextLevel);
}

}  // namespace shell
