// The car's decor places. This is the shape the car root needs; showing places, attaching toys and passing the
// car's acceleration on to them come with the decor module.
#pragma once

#include "engine/core/Component.h"

namespace car {

class NC_DecorController final : public engine::Component {
 public:
  void Init() {}
  void SetAcceleration(float /*val*/) {}
};

}  // namespace car
