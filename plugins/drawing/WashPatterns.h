// Built-in tiles for dirt, foam and water, used while a layer has no image of its own for them.
#pragma once

#include "plugins/drawing/DrawingPorts.h"

namespace plugins::drawing {

struct WashPatterns {
  static const RgbaImage& Mud();     // thick brown mud with darker clods
  static const RgbaImage& Grime();   // a thin, patchy film of dust
  static const RgbaImage& Foam();    // white bubbles
  static const RgbaImage& Water();   // a faint blue sheen with highlights
  static const RgbaImage& Clear();   // one transparent pixel
};

}  // namespace plugins::drawing
