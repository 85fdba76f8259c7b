/*
 * Counts its updates and asks the SceneManager for the scene exactly once.
 */
#include "app/SceneLoader.h"

#include "engine/core/World.h"
#include "engine/templates/TemplateRegistry.h"

namespace app {

void SceneLoader::Update() {
  // Counting comes before comparing, so a delay of 1 loads in the first update and 3 in the third.
  if (requested_ || ++framesSeen_ < delayFrames) return;
  requested_ = true;
  engine::SceneManager::LoadScene(sceneIndex);
}

void SceneLoader::Register() {
  engine::TemplateRegistry::Register<SceneLoader>("SceneLoader")
      .Field("sceneIndex", &SceneLoader::sceneIndex)
      .Field("delayFrames", &SceneLoader::delayFrames);
}

}  // namespace app
