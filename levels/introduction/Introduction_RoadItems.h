// What lies on the road: groups of puddles shown only on the run that makes the car dirty, leaf piles that
// burst when the car drives through, stars that sparkle and vanish when collected. Road pieces are reused by
// the landscape, so each one is reset every time it comes back.
#pragma once

#include <vector>

#include "engine/anim/Animation.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "shell/LevelType.h"

namespace levels::introduction {

class Introduction_RoadController final : public engine::Component {
 public:
  // Scene data.
  engine::Ref<engine::GameObject> containerGO;
  shell::LEVEL_TYPE prevLevelToActive = shell::LEVEL_TYPE::Menu;
  std::vector<engine::Ref<engine::GameObject>> list_Objects;
  engine::Vector2 objectCountRange{5, 8};

  void OnEnable() override;
  void LateUpdate() override;
  void OnDisable() override;

  // Shows the group for this run and thins it: the objects left of the screen's middle go, and at random
  // more until at most the drawn count stays.
  void Activate(shell::LEVEL_TYPE prevLevel);

 private:
  // The landscape places a reused piece after waking it, so the group is laid out on the next late update.
  bool isPending = false;
};

class Introduction_Leaf final : public engine::Component, public engine::ITriggerReceiver2D {
 public:
  engine::Ref<engine::ParticleSystem> particles;
  engine::Ref<engine::GameObject> spritesGO;
  engine::Ref<engine::Collider2D> leafCollider;
  bool isCollision = false;

  void OnEnable() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
};

class Introduction_Star final : public engine::Component, public engine::ITriggerReceiver2D {
 public:
  engine::Ref<engine::ParticleSystem> particles;
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  engine::Ref<engine::Collider2D> starCollider;
  engine::Ref<engine::Animation> anim;
  bool isCollision = false;

  void OnEnable() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
};

}  // namespace levels::introduction
