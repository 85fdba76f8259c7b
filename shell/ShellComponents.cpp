/*
 * Gathers the registration of the service, view, level, toolkit, touch, car and parallax
 * components into one call, and gives the toolkit a function that finds the running level's
 * transform. A static flag turns repeated calls into no-ops.
 */
#include "shell/ShellComponents.h"

#include "car/NCarsManager.h"
#include "parallax/ParallaxComponents.h"
#include "service/center/BrumoCenter.h"
#include "view/CameraFadeController.h"
#include "shell/GameMainClass.h"
#include "shell/LevelPrefabController.h"
#include "view/SharedUtilities.h"
#include "view/objectSizeGetter.h"
#include "toolkit/AudioController.h"
#include "toolkit/ParticleSystemController.h"
#include "toolkit/SpriteAnimationComponents.h"
#include "toolkit/ToolkitComponents.h"
#include "touch/TouchComponents.h"

namespace shell {

void RegisterShellComponents() {
  static bool done = false;
  if (done) return;
  done = true;
  service::RegisterServiceComponents();
  RegisterCameraComponents();
  RegisterObjectSizeGetter();
  RegisterSharedUtilityComponents();
  RegisterGameMainClass();
  RegisterLevelPrefabController();
  toolkit::RegisterAudioControllerComponents();
  toolkit::RegisterSpriteAnimationComponents();
  toolkit::RegisterToolkitComponents();
  // Particle holders sit under the running level, which the toolkit below the shell cannot see.
  toolkit::ParticleSystemController::currentLevelTransform = []() -> engine::Transform* {
    // Looked up at each call, so the answer follows level switches instead of sticking to the
    // level present at registration. The level's _transform wins; its own transform serves when
    // scene data leaves that unset.
    GameMainClass* level = GameMainClass::instance;
    if (!level) return nullptr;
    return level->_transform ? level->_transform : level->transform();
  };
  touch::RegisterTouchComponents();
  car::RegisterCarComponents();
  parallax::RegisterParallaxComponents();
}

}  // namespace shell
