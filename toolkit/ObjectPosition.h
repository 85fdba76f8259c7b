// Where a panel or button sits when shown and where it waits when hidden: its measured box anchored to an
// edge, a corner or the centre of the camera view (with offsets), or its local position shifted. Computed
// once by Init(); ObjectAnimation moves the object between the two places.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "view/objectSizeGetter.h"

namespace toolkit {

class ObjectPosition : public engine::Component {
 public:
  enum class MARGIN_TYPE : int {
    None = 0, Left = 1, Right = 2, Top = 3, Bottom = 4,
    Top_left = 5, Top_right = 6, Bottom_left = 7, Bottom_right = 8, Center = 9,
  };
  enum class CAMERA_TYPE : int { ui = 0, main = 1 };
  enum class VISIBLE_TYPE : int { show = 0, hide = 1 };

  // Scene data.
  engine::Ref<engine::Transform> _transform;  // this object's own transform when unset
  engine::Ref<shell::objectSizeGetter> script_objectSizeGetter;
  CAMERA_TYPE useCameraType = CAMERA_TYPE::ui;
  MARGIN_TYPE showMarginType = MARGIN_TYPE::None;
  MARGIN_TYPE hideMarginType = MARGIN_TYPE::None;
  engine::Vector2 showOffset;  // the narrow-screen scaler may multiply it
  engine::Vector2 hideOffset;
  VISIBLE_TYPE startVisibleType = VISIBLE_TYPE::show;
  bool isLocal = false;

  // The computed places.
  engine::Vector3 showPos;
  engine::Vector3 hidePos;
  engine::Vector3 ShowPos() const { return showPos; }
  engine::Vector3 HidePos() const { return hidePos; }

  // Computes both places and puts the object at the one of startVisibleType.
  void Init();
  void CalculateShowPos();
  void CalculateHidePos();  // starts from showPos: what the hide margin leaves alone stays as shown
  void SetShowPos(engine::Vector3 pos) { showPos = pos; }
  void SetShowPos();  // places the transform at showPos (local position when isLocal)
  void SetHidePos();

  // The anchored place of `type` on the show or hide side, starting from `position`.
  engine::Vector3 GetPos(MARGIN_TYPE type, VISIBLE_TYPE visibleType, engine::Vector3 position);

  engine::Transform* Transform() const;

  // The ad banner's height as a fraction of the screen height. Reads the ads service; tests may replace it.
  static std::function<float()> bannerHeightSource;
  static float BannerGetHeight();

 private:
  void Place(engine::Vector3 pos);
};

}  // namespace toolkit
