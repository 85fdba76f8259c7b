/*
 * Enters a renderer into the world's render system with a fresh creation index, and removes it on
 * destruction.
 */
#include "engine/render/Renderer.h"

#include "engine/render/RenderSystem.h"

namespace engine {

Renderer::Renderer() {
  RenderSystem& rs = RenderSystem::Get();
  creationIndex_ = rs.NextCreationIndex();
  rs.Add(this);
}

Renderer::~Renderer() {
  if (World* w = World::Current())
    if (auto* rs = w->FindService<RenderSystem>()) rs->Remove(this);
}

}  // namespace engine
