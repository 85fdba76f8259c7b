/*
 * Runs one decor place and the chain that hangs from it: the place, its toy, the toy's own
 * highlight, which is a place again. Showing and hiding walk to the end of the chain and fade the
 * highlight there, while attaching, taking off and driving deal with the toy directly on this
 * place. Alpha changes pass through OnUpdateColor, so curAlpha is where the next fade starts.
 * Fades are tied to the place's game object, which lets a new one end the old.
 */
#include "car/NC_DecorPoint.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "car/NC_DecorItem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace car {
namespace {
// A chain is a place, its toy and the toy's highlight; anything longer than this is a loop in the content.
constexpr int kMaxChain = 16;
}  // namespace

engine::Transform* NC_DecorPoint::Spot() const { return _transform ? _transform : transform(); }

void NC_DecorPoint::OnUpdateColor(float a) {
  curAlpha = a;
  for (const auto& ref : list_SpriteRenderer) {
    if (engine::SpriteRenderer* sprite = ref.get()) sprite->color.a = a;
  }
}

void NC_DecorPoint::Init(float a) { OnUpdateColor(a); }

void NC_DecorPoint::SetColor(float to, float speed, std::function<void()> oncomplete, bool pingPong) {
  // Two fades on one place would overwrite each other's alpha, so the running one ends first.
  engine::Tween::Kill(gameObject());
  engine::Ref<NC_DecorPoint> self(this);
  // Speed is alpha per second: from 0.4 to 1 at speed 2 takes 0.3 seconds.
  engine::TweenHandle tween = engine::Tween::Value(gameObject(), curAlpha, to, speed, [self](float a) {
                                if (self) self->OnUpdateColor(a);
                              }).SetSpeedBased();
  if (pingPong) tween.SetLoops(-1, engine::LoopType::Yoyo);
  if (oncomplete) tween.OnComplete(std::move(oncomplete));
}

void NC_DecorPoint::OnShowColor() { SetColor(kBlinkLow, kBlinkSpeed, nullptr, true); }

// Returns the first place in the chain without a toy: this one when it is empty, otherwise the
// highlight of the last toy. The callback met has already run for the toys passed, even when the
// walk ends in nullptr.
NC_DecorPoint* NC_DecorPoint::LastPoint(const std::function<void(NC_DecorItem*)>& met) {
  NC_DecorPoint* point = this;
  for (int step = 0; step < kMaxChain; ++step) {
    NC_DecorItem* toy = point->ConnectItem();
    if (!toy) return point;
    met(toy);
    NC_DecorPoint* next = toy->script_DecorPoint.get();
    if (!next) {
      engine::Log::Warning("NC_DecorPoint: toy '" + toy->gameObject()->name() + "' on place " +
                           std::to_string(pointID) + " has no highlight of its own; nothing shows there");
      return nullptr;
    }
    point = next;
  }
  engine::Log::Error("NC_DecorPoint: the toys on place " + std::to_string(pointID) + " lead round in a loop");
  return nullptr;
}

void NC_DecorPoint::Show() {
  NC_DecorPoint* last = LastPoint([](NC_DecorItem* toy) {
    if (NC_DecorPoint* own = toy->script_DecorPoint.get()) own->Init(0);
  });
  if (!last) return;
  engine::Ref<NC_DecorPoint> blink(last);
  // Blinking waits for the fade to reach 1, since an endless blink swings between its starting
  // alpha and kBlinkLow.
  last->SetColor(1, kBlinkSpeed, [blink] {
    if (blink) blink->OnShowColor();
  }, false);
}

void NC_DecorPoint::Hide(float a) {
  bool occupied = false;
  NC_DecorPoint* last = LastPoint([&occupied](NC_DecorItem*) { occupied = true; });
  if (occupied) a = 1;  // an attached toy's highlight rests fully visible
  if (!last) return;
  if (a != last->curAlpha) {
    last->SetColor(a, kBlinkSpeed, nullptr, false);
  } else {
    // A blink may be passing through exactly this alpha, so it has to be stopped even though no
    // fade is needed.
    engine::Tween::Kill(last->gameObject());
  }
}

bool NC_DecorPoint::Connect(NC_DecorItem* _connectItem) {
  if (!_connectItem) return false;
  // A different toy already here is told to disconnect while it still exists, then destroyed;
  // attaching the same toy again keeps it.
  if (NC_DecorItem* old = ConnectItem(); old && old != _connectItem) {
    old->Disconnect();
    engine::Destroy(old->gameObject());
  }
  connectItem = _connectItem;
  engine::Transform* toy = _connectItem->Root();
  toy->SetParent(Spot(), false);
  toy->SetLocalPosition({0, 0, 0});
  toy->SetLocalRotation(engine::Quaternion::identity());
  // Follows the placing, because the toy may be measured again here and its box should match the
  // new position.
  _connectItem->Connect();
  // A fade still running would raise the alpha again after it is set to 0.
  engine::Tween::Kill(gameObject());
  OnUpdateColor(0);
  return true;
}

// Refuses null or a toy that is not the one here. The toy is neither destroyed nor given a new
// parent, so both stay with the caller.
bool NC_DecorPoint::Disconnect(NC_DecorItem* _disconnectItem) {
  NC_DecorItem* toy = ConnectItem();
  if (!toy || toy != _disconnectItem) return false;
  toy->Disconnect();
  connectItem.reset();
  return true;
}

// Gives the x and y distance to the nearest spot along the chain: for a drop at (3, 4), spots at
// (0, 0) and (3, 1) lie 5 and 3 away, so the result is 3. An empty place measures itself alone,
// and the step limit ends a looping chain.
float NC_DecorPoint::CheckPos(engine::Vector3 pos) {
  // A toy dropped near an attached toy's body counts as dropped on that place.
  float best = engine::Mathf::Infinity;
  NC_DecorPoint* point = this;
  for (int step = 0; point && step < kMaxChain; ++step) {
    const engine::Vector3 spot = point->Spot()->position();
    best = std::min(best, std::hypot(pos.x - spot.x, pos.y - spot.y));
    NC_DecorItem* toy = point->ConnectItem();
    point = toy ? toy->script_DecorPoint.get() : nullptr;
  }
  return best;
}

void NC_DecorPoint::SetAcceleration(float val) {
  if (NC_DecorItem* toy = ConnectItem()) toy->SetAcceleration(val);
}

}  // namespace car
