// One pooled scenery piece: it knows its bounds, moves along its layer's axis, decides by itself when it has
// entered the view (shown) and when it has left it (given back to its pool). Specialised pieces use the hooks.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/PolygonCollider2D.h"
#include "view/ObjectPoolItemList.h"
#include "view/objectSizeGetter.h"

namespace parallax {

class ParalaxItem;
using actionParalaxItem = std::function<void(ParalaxItem*)>;

// Axis and travel direction of a layer; nested in ParalaxLayer by name, shared here so items can take them.
enum class DIRECTION_MODE : int { horisontal = 0, vertical = 1 };
enum class ITEM_MOVE_DIRECTION_MODE : int { forward = 0, reverse = 1 };

// The visible world of the main camera: its centre (cx, cy) and size (W, H).
struct ViewBox {
  engine::Vector2 center;
  engine::Vector2 size;
};
// Read from the main camera each time, so an orientation change is followed at once. Zero without a camera.
ViewBox CurrentView();

class ParalaxItem : public shell::ObjectPoolItemList {
 public:
  enum class ALLIGN_ITEM_TYPE : int { use_layer = 0, top = 1, bottom = 2, fixed_position = 3 };

  actionParalaxItem OnParalaxItemShow;  // set by the layer
  actionParalaxItem OnParalaxItemHide;

  // Scene data.
  engine::Ref<shell::objectSizeGetter> script_objectSizeGetter;  // this object's own when unset
  engine::Ref<engine::PolygonCollider2D> intersectCollider;
  std::vector<engine::Ref<engine::PolygonCollider2D>> list_IntersectColliders;
  bool isStickyItem = false;      // chained pieces overlap by kStickyOverlap to hide seams, and get no gap
  bool isCheckToIntersect = false;
  engine::Vector2 borderCheckKoef = {1, 1};  // x: border of retiring, y: border of showing; half view sizes
  ALLIGN_ITEM_TYPE itemAllignType = ALLIGN_ITEM_TYPE::use_layer;
  float allignItemFixedPosition = 0;
  bool isCheckToDestroy = true;

  static constexpr float kStickyOverlap = 0.0025f;

  bool IsShow() const { return isShow; }
  int SelfItemTypeEnum() const { return selfItemTypeEnum; }
  int ItemGenerationNum() const { return itemGenerationNum; }
  void SetItemGenerationNum(int n) { itemGenerationNum = n; }

  void Awake() override;
  void Init();

  // Bounds of the piece in world units as it stands now.
  engine::Rect WorldBounds();
  float L() { return transform()->position().x - WorldBounds().xMin(); }
  float R() { return WorldBounds().xMax() - transform()->position().x; }
  float D() { return transform()->position().y - WorldBounds().yMin(); }
  float U() { return WorldBounds().yMax() - transform()->position().y; }

  virtual void DestroyItem();
  virtual void SetImg() {}
  virtual void OnShiftUpdate() {}
  virtual void SetItemTypeEnum() {}
  virtual void GetItemStartPos_Virtual() {}
  virtual void Init_Virtual() {}
  virtual void SetUserParam() {}
  virtual void OnShow() {}
  virtual void OnHide() {}
  virtual void SetShift(float _shift, DIRECTION_MODE dMode, ITEM_MOVE_DIRECTION_MODE imdMode);

 protected:
  bool isShow = false;
  int selfItemTypeEnum = -1;
  int itemGenerationNum = 0;

 private:
  shell::objectSizeGetter* SizeGetter();
  bool missingBoundsLogged = false;
};


}  // namespace parallax
