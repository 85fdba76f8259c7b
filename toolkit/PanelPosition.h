// Lays a row of objects out horizontally between two borders (the camera's width or a fixed width, less
// margins), with a gap that stretches between a minimum and a maximum.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "view/objectSizeGetter.h"

namespace toolkit {

class PanelPosition : public engine::Component {
 public:
  enum class SIZE_TYPE : int { Camera = 0, Fixed = 1 };
  enum class ALIGMENT_TYPE : int { none = 0, left = 1, center = 2, right = 3, width = 4 };

  // Scene data.
  SIZE_TYPE sizeType = SIZE_TYPE::Camera;
  float fixedSize = 0;
  ALIGMENT_TYPE aligmentType = ALIGMENT_TYPE::center;
  bool isLocalPos = true;
  bool isUseAutoScale = true;  // stretch the gap to fill the borders
  float leftMargin = 0, rightMargin = 0;
  float distanceBetween_Min = 0, distanceBetween_Max = 0;
  std::vector<engine::Ref<shell::objectSizeGetter>> list_OSG;  // left to right

  // Computed by Init().
  float objectsLength = 0, borderLeft = 0, borderRight = 0, distanceBetween = 0;

  // Measures, computes the borders and the gap and places the objects; the panel's owner calls it once
  // its objects exist.
  void Init();
};

}  // namespace toolkit
