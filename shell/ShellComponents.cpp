#include "shell/ShellComponents.h"

#include "car/NCarsManager.h"
#include "service/core/BrumoCenter.h"
#include "shell/CameraFadeController.h"
#include "shell/GameMainClass.h"
#include "shell/LevelPrefabController.h"
#include "shell/objectSizeGetter.h"
#include "toolkit/AudioController.h"
#include "touch/TouchComponents.h"

namespace shell {

void RegisterShellComponents() {
  static bool done = false;
  if (done) return;
  done = true;
  service::RegisterServiceComponents();
  RegisterCameraComponents();
  RegisterObjectSizeGetter();
  RegisterGameMainClass();
  RegisterLevelPrefabController();
  toolkit::RegisterAudioControllerComponents();
  touch::RegisterTouchComponents();
  car::RegisterCarComponents();
}

}  // namespace shell
