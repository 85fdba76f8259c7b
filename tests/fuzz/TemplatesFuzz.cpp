// Templates and scenes: the whole load (JSON, object tree, component fields, references) of one file.
#include "engine/anim/AnimationComponents.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/render/RenderComponents.h"
#include "engine/templates/Template.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    fuzz::QuietLog();
    engine::RegisterRenderComponents();
    engine::RegisterPhysicsComponents();
    engine::RegisterParticleComponents();
    engine::RegisterAnimationComponents();
    // This folder is never created here, so a file looked up under the template root is not found
    // and the input is the only template text.
    engine::TemplateLibrary::SetRoot((fuzz::ScratchFolder() / "no-assets").string());
    return true;
  }();
  (void)ready;
  // Every input loads under the same name, so the cache is emptied first to keep an earlier
  // input's template from being found.
  engine::TemplateLibrary::ClearCache();
  engine::TemplateRef t = engine::TemplateLibrary::LoadFromText("Fuzz/Input", fuzz::Text(data, size));
  if (t) (void)t->objectCount();
  return 0;
}
