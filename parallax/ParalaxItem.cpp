/*
 * Moves a scenery piece and tracks whether it has come into view. SetShift is the driver: a
 * waiting piece is shown once its near edge passes the entry border, and a shown one goes to
 * DestroyItem once its far edge passes the exit border. The callbacks tell the layer, which may
 * chain another piece or drop this one from its list.
 */
#include "parallax/ParalaxItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "view/ObjectPoolControllerList.h"

namespace parallax {

ViewBox CurrentView() {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return {};
  const engine::Vector3 p = cam->transform()->position();
  // orthographicSize is half the height: 5 with an aspect of 1.6 gives a view 10 high and 16 wide.
  const float h = 2.0f * cam->orthographicSize;
  return {{p.x, p.y}, {h * cam->aspect(), h}};
}

void ParalaxItem::Awake() {
  ObjectPoolItemList::Awake();
  if (!script_objectSizeGetter) script_objectSizeGetter = gameObject()->GetComponent<shell::objectSizeGetter>();
}

void ParalaxItem::Init() {
  // A piece from the pool may still carry the state of its last use.
  isShow = false;
  SetImg();
  SetItemTypeEnum();
  Init_Virtual();
}

shell::objectSizeGetter* ParalaxItem::SizeGetter() {
  if (!script_objectSizeGetter) script_objectSizeGetter = gameObject()->GetComponent<shell::objectSizeGetter>();
  if (!script_objectSizeGetter && !missingBoundsLogged) {
    missingBoundsLogged = true;
    engine::Log::Error("ParalaxItem", "WorldBounds",
                       "'" + gameObject()->name() + "' has no objectSizeGetter; it counts as a point");
  }
  return script_objectSizeGetter.get();
}

engine::Rect ParalaxItem::WorldBounds() {
  if (shell::objectSizeGetter* s = SizeGetter()) return s->GetObjectRect();
  const engine::Vector3 p = transform()->position();
  return {p.x, p.y, 0, 0};
}

void ParalaxItem::DestroyItem() {
  // With the flag off the piece stays shown and in its layer's list.
  if (!isCheckToDestroy) return;
  // The hook and the layer's callback run while the piece is still in use; only then may the pool
  // have it for handing out again.
  OnHide();
  if (OnParalaxItemHide) OnParalaxItemHide(this);
  isShow = false;
  if (shell::ObjectPoolControllerList* pool = ObjectPool()) {
    pool->addObject(this, objectPrefabId);
  } else {
    engine::Destroy(gameObject());  // a piece without its pool has nowhere to go back to
  }
}

void ParalaxItem::SetShift(float _shift, DIRECTION_MODE dMode, ITEM_MOVE_DIRECTION_MODE imdMode) {
  const bool horisontal = dMode == DIRECTION_MODE::horisontal;
  const bool forward = imdMode == ITEM_MOVE_DIRECTION_MODE::forward;
  // A shift of 0 still runs the border tests, which is how the layer checks a piece it has just
  // placed.
  if (_shift != 0) {
    engine::Vector3 p = transform()->position();
    (horisontal ? p.x : p.y) += _shift;
    transform()->SetPosition(p);
  }
  const ViewBox view = CurrentView();
  const float c = horisontal ? view.center.x : view.center.y;
  const float half = (horisontal ? view.size.x : view.size.y) / 2;
  if (isShow) {
    OnShiftUpdate();
    // The hook may have retired the piece, and DestroyItem must not run twice.
    if (!isShow) return;
    const engine::Rect b = WorldBounds();
    const float lo = horisontal ? b.xMin() : b.yMin(), hi = horisontal ? b.xMax() : b.yMax();
    const float border = borderCheckKoef.x * half;
    // With a view 16 wide centred on 0 and a factor of 1, a forward piece retires when its right
    // edge is below -8, a reverse one when its left edge is above 8.
    if (forward ? hi < c - border : lo > c + border) DestroyItem();
    return;
  }
  const engine::Rect b = WorldBounds();
  const float lo = horisontal ? b.xMin() : b.yMin(), hi = horisontal ? b.xMax() : b.yMax();
  const float border = borderCheckKoef.y * half;
  // In the same view a factor of 1.5 puts the border at 12, so a forward piece is shown 4 units
  // before it becomes visible.
  if (forward ? lo < c + border : hi > c - border) {
    if (OnParalaxItemShow) OnParalaxItemShow(this);
    isShow = true;
    OnShow();
  }
}

}  // namespace parallax
