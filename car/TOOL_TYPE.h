// The workshop's tool identifiers, which the car's drawing component also reads. They live here, below the
// levels, so the car need not know the workshop; the workshop's tool base names them as its own TOOL_TYPE.
#pragma once

namespace car {

enum class TOOL_TYPE : int {
  none = 0,
  wisp = 10,
  wash_brush = 11,
  sprayer = 12,
  auto_wash = 13,
  paint_brush = 100,
  sticker = 101,
  auto_dry = 102,
  decoration = 103,
};

}  // namespace car
