/*
 * Places a holder of effects in the running level and removes it once its list runs empty. Init
 * reparents and positions the holder, then hooks it to each live effect. Finish reports come back
 * through OnParticleSystemDestroy, which shrinks the same list.
 */
#include "toolkit/ParticleSystemController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace toolkit {

std::function<engine::Transform*()> ParticleSystemController::currentLevelTransform;

void ParticleSystemController::Init(engine::Vector3 pos) {
  if (!_transform) _transform = transform();
  engine::Transform* level = currentLevelTransform ? currentLevelTransform() : nullptr;
  if (level) {
    _transform->SetParent(level);
  } else {
    engine::Log::Warning("ParticleSystemController: no running level for '" + gameObject()->name() +
                         "'; the effects stay where they are in the hierarchy");
  }
  // Set after SetParent, so the new parent's own offset cannot shift the holder away from pos.
  _transform->SetPosition(pos);
  engine::Ref<ParticleSystemController> self = this;
  for (auto& effect : list_ParticleSystemDestroy) {
    if (!effect) continue;
    effect->OnParticleSystemDestroy = [self](ParticleSystemDestroy* finished) {
      if (ParticleSystemController* holder = self.get()) holder->OnParticleSystemDestroy(finished);
    };
  }
}

// With effects A, B and C, and B destroyed elsewhere, A's report drops both A and B; C's report
// then empties the list and destroys the holder.
void ParticleSystemController::OnParticleSystemDestroy(ParticleSystemDestroy* finished) {
  auto it = std::find(list_ParticleSystemDestroy.begin(), list_ParticleSystemDestroy.end(), finished);
  if (it == list_ParticleSystemDestroy.end()) return;  // an effect that played again after it was let go
  list_ParticleSystemDestroy.erase(it);
  // Effects destroyed by someone else no longer hold the holder back.
  std::erase_if(list_ParticleSystemDestroy, [](const engine::Ref<ParticleSystemDestroy>& r) { return !r; });
  if (list_ParticleSystemDestroy.empty()) engine::Destroy(gameObject(), 0);
}

}  // namespace toolkit
