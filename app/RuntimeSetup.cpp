/*
 * Prepares the process-wide state that scenes are built on: which folder the assets come from, and
 * which component types, loaders and animation bindings exist. ChooseAssetRoot only looks at the
 * disk and logs; its result is handed to SetAssetRoot, which changes the loaders. The order
 * matters, because ChooseAssetRoot takes the build's folder from the current root of
 * engine::Resources, the value that SetAssetRoot replaces.
 */
#include "app/RuntimeSetup.h"

#include <filesystem>
#include <optional>

#include "engine/anim/AnimationAssets.h"
#include "engine/anim/AnimationBindings.h"
#include "engine/anim/AnimationComponents.h"
#include "engine/audio/AudioComponents.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/resources/Resources.h"
#include "engine/templates/Template.h"
#include "engine/text/TextSystem.h"
#include "levels/introduction/Introduction_General.h"
#include "levels/menu/Menu_General.h"
#include "levels/workshop/Workshop_General.h"
#include "service/ui/FrameLegal.h"
#include "shell/ShellComponents.h"

namespace app {
namespace {

using engine::AnimationBindings;
using engine::Color;
using engine::GameObject;

// A colour binding onto the `color` field of the first component of type R on the animated object.
template <class R>
void BindColor(const char* name) {
  // The component is looked up at every read and write, so the binding keeps no pointer that could
  // go stale. An object without an R reads as no colour and ignores writes.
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
  // The animated value is a resource path, so each write goes through Resources::Load; an object
  // without a SpriteRenderer loads nothing.
  AnimationBindings::RegisterSprite("SpriteRenderer.sprite", [](GameObject* go, const std::string& path) {
    if (auto* r = go->GetComponent<engine::SpriteRenderer>()) r->sprite = engine::Resources::Load<engine::Sprite>(path);
  });
}

}  // namespace

void RegisterRuntime() {
  static bool done = false;
  if (done) return;
  // Set before the work, so a nested call returns at once. The flag has no lock: the first call
  // belongs on one thread.
  done = true;
  engine::RegisterTemplateResources();
  engine::RegisterRenderComponents();
  engine::RegisterPhysicsComponents();
  engine::RegisterParticleComponents();
  engine::RegisterAnimationComponents();
  engine::RegisterAudioComponents();
  RegisterAnimationBindings();
  shell::RegisterShellComponents();
  service::RegisterLanguageAndLegalFrames();
  levels::menu::RegisterMenuComponents();
  levels::introduction::RegisterIntroductionComponents();
  levels::workshop::RegisterWorkshopComponents();
}

std::string ChooseAssetRoot(const std::string& given, const std::string& binaryFolder) {
  // The error_code form makes a missing or unreadable folder answer false instead of throwing.
  const auto holdsGame = [](const std::filesystem::path& folder) {
    std::error_code ec;
    return std::filesystem::is_regular_file(folder / "Scenes" / "Game.json", ec);
  };
  // A folder that was asked for is returned even without the game scene, with an error in the log;
  // falling back to another would hide a mistyped path.
  if (!given.empty()) {
    if (!holdsGame(given))
      engine::Log::Error("App: the asset folder " + given + " has no Scenes/Game.json; the game cannot start there");
    return given;
  }
  const std::string build = engine::Resources::root();
  // Without a binary folder there is nowhere else to look, so the build's folder is returned as it
  // is.
  if (holdsGame(build) || binaryFolder.empty()) return build;
  const std::filesystem::path bin(binaryFolder);
  // The first match wins. For a binary in /opt/game/bin these are /opt/game/bin/assets and then
  // /opt/game/share/lavimo/assets.
  for (const std::filesystem::path& candidate : {bin / "assets", bin / ".." / "share" / "lavimo" / "assets"}) {
    if (!holdsGame(candidate)) continue;
    // Removes the ".." from the text alone, without asking the disk, so the log and the loaders
    // get the short path.
    const std::string found = candidate.lexically_normal().string();
    engine::Log::Info("App: the build's asset folder " + build + " is not there; using " + found);
    return found;
  }
  engine::Log::Error("App: no asset folder with Scenes/Game.json in " + build + ", beside the binary (" +
                     (bin / "assets").string() + ") or in " + (bin / ".." / "share" / "lavimo" / "assets").string() +
                     "; pass --assets DIR");
  return build;
}

void SetAssetRoot(const std::string& folder) {
  // Each of these keeps a root of its own, so they have to change together; one left out would go
  // on reading from its earlier folder.
  engine::TemplateLibrary::SetRoot(folder);
  engine::Resources::SetRoot(folder);
  engine::AnimationAssets::SetRoot(folder);
  engine::text::TextSystem::SetAssetFolder(folder);
}

}  // namespace app
