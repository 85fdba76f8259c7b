/*
 * Resets reused road pieces and reacts when something touches them. A road group only marks itself
 * in OnEnable and is laid out once in LateUpdate, where Activate picks the objects that stay.
 * Leaves and stars share one pattern: the trigger hides the item and plays its particles, and
 * OnEnable restores what the trigger changed, so a change to one needs its counterpart in the
 * other.
 */
#include "levels/introduction/Introduction_RoadItems.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "shell/LevelPrefabController.h"
#include "toolkit/AudioController.h"

namespace levels::introduction {

void Introduction_RoadController::OnEnable() { isPending = true; }

void Introduction_RoadController::LateUpdate() {
  if (!isPending) return;
  isPending = false;
  Activate(shell::LevelPrefabController::prevLevelType);
}

void Introduction_RoadController::OnDisable() {
  // Drops a layout still waiting, so it does not run for a piece that went away first.
  isPending = false;
  if (containerGO) containerGO->SetActive(true);
}

void Introduction_RoadController::Activate(shell::LEVEL_TYPE prevLevel) {
  const bool shown = prevLevel == prevLevelToActive;
  if (containerGO) containerGO->SetActive(shown);
  std::vector<engine::GameObject*> visible;
  for (const auto& obj : list_Objects) {
    if (!obj) continue;
    // This is the world x, so the test is right only after the piece has been placed; an object at
    // exactly 0 is hidden.
    const bool ahead = obj->transform()->position().x > 0;
    obj->SetActive(ahead);
    if (ahead) visible.push_back(obj.get());
  }
  if (!shown) return;
  // The cast drops the fraction: a draw of 6.7 keeps 6, so nine visible objects lose three at
  // random and four lose none.
  const auto n = static_cast<size_t>(engine::Random::Range(objectCountRange.x, objectCountRange.y));
  while (visible.size() > n) {
    const int i = engine::Random::Range(0, static_cast<int>(visible.size()));
    visible[i]->SetActive(false);
    visible.erase(visible.begin() + i);
  }
}

void Introduction_Leaf::OnEnable() {
  isCollision = false;
  if (spritesGO) spritesGO->SetActive(true);
  if (leafCollider) leafCollider->SetEnabled(true);
  if (particles) particles->Stop(true);
}

void Introduction_Leaf::OnTriggerEnter2D(engine::Collider2D* /*other*/) {
  // There is no tag test, so any collider sets the pile off; the flag lets just the first contact
  // through until the next OnEnable.
  if (isCollision) return;
  isCollision = true;
  if (toolkit::AudioController* audio = toolkit::AudioController::instance)
    audio->PlaySound(toolkit::SOUND_TYPE::intro_leafs);
  if (spritesGO) spritesGO->SetActive(false);
  if (leafCollider) leafCollider->SetEnabled(false);
  if (particles) particles->Play();
}

void Introduction_Star::OnEnable() {
  isCollision = false;
  if (spriteRenderer) spriteRenderer->SetEnabled(true);
  if (starCollider) starCollider->SetEnabled(true);
  if (particles) particles->Stop(true);
  if (anim) anim->Play();
}

void Introduction_Star::OnTriggerEnter2D(engine::Collider2D* /*other*/) {
  if (isCollision) return;
  isCollision = true;
  if (toolkit::AudioController* audio = toolkit::AudioController::instance)
    audio->PlaySound(toolkit::SOUND_TYPE::intro_star_collect);
  if (spriteRenderer) spriteRenderer->SetEnabled(false);
  if (starCollider) starCollider->SetEnabled(false);
  if (particles) particles->Play();
  if (anim) anim->Stop();
}

}  // namespace levels::introduction
