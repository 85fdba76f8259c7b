/*
 * Passes one speed on to a list of layers and answers their questions about overlaps. SetSpeed
 * eases currentSpeed through OnSetSpeedUpdate, which tells the layers about changes. While placing
 * a piece, a layer reaches back through the static instance to CheckItemsColliderIntersect, which
 * compares the candidate with the live pieces of all layers.
 */
#include "parallax/ParalaxController.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "parallax/ColliderIntersect.h"

namespace parallax {

ParalaxController* ParalaxController::instance = nullptr;

void ParalaxController::Init() {
  // Set before the layers start, because their Init may already place pieces and ask this instance
  // about overlaps.
  instance = this;
  // The layers' Init zeroes their speeds as well. If 3 were left here, a following SetSpeed to 3
  // would count as no change and the layers would stand still.
  currentSpeed = 0;
  for (auto& layer : list_ParalaxLayer) {
    if (layer) layer->Init();
  }
}

void ParalaxController::OnDestroy() {
  // A controller initialised later may own the pointer by now, so it is cleared only by its owner.
  if (instance == this) instance = nullptr;
}

void ParalaxController::SetSpeed(float _toSpeed, float _time, engine::Ease _easeType) {
  // This also has to precede the immediate change, or a running tween would overwrite the new
  // speed.
  engine::Tween::Kill(gameObject());
  if (_time <= 0) {  // no time to ease over: the new speed at once
    OnSetSpeedUpdate(_toSpeed);
    return;
  }
  engine::Tween::Value(gameObject(), currentSpeed, _toSpeed, _time, [this](float v) { OnSetSpeedUpdate(v); })
      .SetEase(_easeType);
}

void ParalaxController::OnSetSpeedUpdate(float val) {
  if (val == currentSpeed) return;
  currentSpeed = val;
  for (auto& layer : list_ParalaxLayer) {
    if (layer) layer->SetSpeed(val);
  }
}

void ParalaxController::OnSetSpeedUniversalUpdate(float val) {
  if (val == currentSpeed) return;
  currentSpeed = val;
  for (auto& layer : list_ParalaxLayer) {
    if (!layer) continue;
    // Forward pieces travel towards negative coordinates. With val = 2 and a positive speedKoef,
    // forward layers move left or down and reverse layers right or up.
    layer->SetSpeed(layer->itemMoveDirection == ITEM_MOVE_DIRECTION_MODE::reverse ? val : -val);
  }
}

void ParalaxController::OnManualUpdate(float dist) {
  for (auto& layer : list_ParalaxLayer) {
    if (layer) layer->OnManualMoveUpdate(dist);
  }
}

void ParalaxController::RemoveAllItems() {
  for (auto& layer : list_ParalaxLayer) {
    if (layer) layer->RemoveAllItems();
  }
}

void ParalaxController::Update() {
  if (currentSpeed != 0 && OnParalaxControllerSpeedUpdate) OnParalaxControllerSpeedUpdate();
}

bool ParalaxController::IsIntersect(engine::PolygonCollider2D* /*genItemCollider*/,
                                    engine::PolygonCollider2D* /*createedItemCollider*/) {
  return true;
}

// Needs a candidate with an intersectCollider, which CheckItemsColliderIntersect makes sure of.
// Live pieces are tested with their listed colliders first, then their main one, and the first hit
// ends the search.
bool ParalaxController::CheckLayersIntersect(ParalaxItem* genItem) {
  engine::PolygonCollider2D* candidate = genItem->intersectCollider.get();
  for (auto& layer : list_ParalaxLayer) {
    if (!layer) continue;
    for (const auto& live : layer->List_ParalaxItem()) {
      if (!live || live.get() == genItem) continue;
      for (const auto& collider : live->list_IntersectColliders) {
        if (collider && IsIntersect(candidate, collider.get())) return true;
      }
      if (live->intersectCollider && IsIntersect(candidate, live->intersectCollider.get())) return true;
    }
  }
  return false;
}

bool ParalaxController::CheckItemsColliderIntersect(ParalaxItem* genItem, ParalaxItem*& genItemUpdate) {
  genItemUpdate = genItem;
  // A candidate without a collider cannot be tested and counts as free of overlap.
  if (!genItem || !genItem->intersectCollider) return false;
  return CheckLayersIntersect(genItem);
}

bool ParalaxControllerColliderIntersect::IsIntersect(engine::PolygonCollider2D* genItemCollider,
                                                     engine::PolygonCollider2D* createedItemCollider) {
  return ColliderIntersect::ColliderInterset(genItemCollider, createedItemCollider);
}

}  // namespace parallax
