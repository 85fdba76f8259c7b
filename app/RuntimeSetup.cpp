#include "app/RuntimeSetup.h"

#include <optional>

#include "engine/anim/AnimationAssets.h"
#include "engine/anim/AnimationBindings.h"
#include "engine/anim/AnimationComponents.h"
#include "engine/audio/AudioComponents.h"
#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/resources/Resources.h"
#include "engine/templates/Template.h"
#include "engine/text/TextSystem.h"
#include "shell/ShellComponents.h"

namespace app {
namespace {

using engine::AnimationBindings;
using engine::Color;
using engine::GameObject;

// A colour binding onto the `color` field of the first component of type R on the animated object.
template <class R>
void BindColor(const char* name) {
  AnimationBindings::RegisterColor(
      name,
      [](GameObject* go) -> std::optional<Color> {
        if (R* r = go->GetComponent<R>()) return r->color;
        return std::nullopt;
      },
      [](GameObject* go, Color c) {
        if (R* r = go->GetComponent<R>()) r->color = c;
      });
}

void RegisterAnimationBindings() {
  BindColor<engine::SpriteRenderer>("SpriteRenderer.color");
  BindColor<engine::TextMesh>("TextMesh.color");
  AnimationBindings::RegisterSprite("SpriteRenderer.sprite", [](GameObject* go, const std::string& path) {
    if (auto* r = go->GetComponent<engine::SpriteRenderer>()) r->sprite = engine::Resources::Load<engine::Sprite>(path);
  });
}

}  // namespace

void RegisterRuntime() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::RegisterTemplateResources();
  engine::RegisterRenderComponents();
  engine::RegisterPhysicsComponents();
  engine::RegisterParticleComponents();
  engine::RegisterAnimationComponents();
  engine::RegisterAudioComponents();
  RegisterAnimationBindings();
  shell::RegisterShellComponents();
}

void SetAssetRoot(const std::string& folder) {
  engine::TemplateLibrary::SetRoot(folder);
  engine::Resources::SetRoot(folder);
  engine::AnimationAssets::SetRoot(folder);
  engine::text::TextSystem::SetAssetFolder(folder);
}

}  // namespace app
