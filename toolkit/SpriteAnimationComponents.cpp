/*
 * Registers the animation and particle components for templates, once per process: a static flag
 * makes later calls return before they reach the registry.
 */
#include "toolkit/SpriteAnimationComponents.h"

#include "engine/templates/TemplateRegistry.h"
#include "toolkit/ParticleSystemController.h"
#include "toolkit/ParticleSystemDestroy.h"
#include "toolkit/SpriteAnimator.h"

namespace toolkit {

void RegisterSpriteAnimationComponents() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterSpriteAnimator();
  engine::TemplateRegistry::Register<ParticleSystemDestroy>("ParticleSystemDestroy");
  // Only the effect list is template data; Awake fills in _transform.
  engine::TemplateRegistry::Register<ParticleSystemController>("ParticleSystemController")
      .Field("list_ParticleSystemDestroy", &ParticleSystemController::list_ParticleSystemDestroy);
}

}  // namespace toolkit
