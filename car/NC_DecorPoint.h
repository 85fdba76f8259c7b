// One place on a car where a toy may sit, with the highlight that blinks while a toy of its kind is dragged.
// A toy's own highlight is a point too: it never holds a toy, it ends the chain place -> toy -> toy's highlight.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"

namespace car {

class NC_DecorItem;

class NC_DecorPoint final : public engine::Component {
 public:
  // Highlights fade and blink at this many alpha units a second: 0.75 between 1 and 0.25 takes 0.375 s,
  // so a blink (there and back) is 0.75 s, well under three flashes a second.
  static constexpr float kBlinkSpeed = 2.0f;
  static constexpr float kBlinkLow = 0.25f;

  // Scene data.
  engine::Transform* _transform = nullptr;  // the spot, parent of an attached toy; this object's own when unset
  int pointID = 0;
  std::vector<engine::Ref<engine::SpriteRenderer>> list_SpriteRenderer;  // only their alpha is changed

  // The attached toy; null when empty (or when the toy has been destroyed).
  NC_DecorItem* ConnectItem() const { return connectItem.get(); }
  float CurAlpha() const { return curAlpha; }

  // Sets the highlight's alpha at once.
  void Init(float a);
  // The place is offered: the toys met along the chain hide their highlights, the last point blinks.
  void Show();
  // The drag is over: the last point of the chain settles to a, or to 1 when a toy sits on the place.
  void Hide(float a);
  // Replaces whatever sat here (destroying it) by item, which becomes a child of the spot.
  bool Connect(NC_DecorItem* _connectItem);
  // Lets go of item if it is the one attached; the toy's object is left alive.
  bool Disconnect(NC_DecorItem* _disconnectItem);
  // The distance in x and y from pos to the spot, or to the attached toy's highlight when that is nearer.
  float CheckPos(engine::Vector3 pos);
  void SetAcceleration(float val);

  engine::Transform* Spot() const;

 private:
  void SetColor(float to, float speed, std::function<void()> oncomplete, bool pingPong);
  void OnUpdateColor(float a);
  void OnShowColor();
  // Follows attached toys to their highlights; calls met(toy) for each toy on the way; null when a toy on the
  // way has no highlight (a content fault, logged).
  NC_DecorPoint* LastPoint(const std::function<void(NC_DecorItem*)>& met);

  engine::Ref<NC_DecorItem> connectItem;
  float curAlpha = 0;
};

}  // namespace car
