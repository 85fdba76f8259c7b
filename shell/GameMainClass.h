// Base of every level: the fixed order of its hooks when it starts and ends, the screen fades around a
// switch, the background music, the back action and level completion. A level ends itself only through
// OnLevelComplete, OnLevelCompleteDelay, OnSceneLoad or OnBack.
#pragma once

#include "view/CameraFadeController.h"
#include "shell/GameTouchController.h"
#include "shell/LevelType.h"

namespace shell {

class GameMainClass : public GameTouchController, public ICameraFade {
 public:
  // The running level.
  static GameMainClass* instance;

  // Scene data.
  LEVEL_TYPE prevLevel = LEVEL_TYPE::Menu;     // where the back action leads
  LEVEL_TYPE curentLevel = LEVEL_TYPE::Menu;   // which level this template is
  LEVEL_TYPE nextLevel = LEVEL_TYPE::Menu;     // where completion leads

  LEVEL_TYPE levelToLoad = LEVEL_TYPE::None;  // the switch under way; None while there is none

  void Awake() override;
  void OnDestroy() override;

  // ICameraFade: the screen became fully covered / fully visible.
  void OnCameraFadeInComplete() final;
  void OnCameraFadeOutComplete() final;

  void OnLevelComplete();
  void OnLevelCompleteDelay(float delay);
  void OnSceneLoad(LEVEL_TYPE loadLevel);
  void OnSceneChange();
  virtual void OnBack();
  // The back key: where the way back leaves the game the quit dialog asks first (and the run ends only when
  // the user confirms); elsewhere OnBack. A key press the open quit dialog answers does nothing here.
  void OnBackKey();
  // Opens the service centre's quit dialog with the game's touches resting while it is up; "Exit" ends the run,
  // any other answer gives the touches back. Used by the back key and by a level's exit button.
  static void AskToQuit();

 protected:
  void GameInit() override;
  void PlayBgMusic(bool flag);

  // Hooks, in the order they run.
  virtual void Init_First() {}
  virtual void Init() {}
  virtual void CameraFadeOut();
  virtual void OnSceneStart() {}
  virtual void OnSceneChangeDelay_Virtual() {}
  virtual void PreDestroy() {}
  virtual void OnSceneEnd();
};

void RegisterGameMainClass();

}  // namespace shell
