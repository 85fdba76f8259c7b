// What makes an attached toy come alive: the base every toy's effector derives from. A toy hears when it is
// attached to the car, when it is taken off, and the car's driving factor while it drives.
#pragma once

#include "engine/core/Component.h"

namespace car {

class NC_DecorItemEffector : public engine::Component {
 public:
  // The driving factor (0 standing, 1 normal driving); the base ignores it.
  virtual void SetAcceleration(float /*val*/) {}
  // The toy has just been attached to a decor place.
  void Connect() { Connect_Virtual(); }
  // The toy has just been taken off its place.
  void Disconnect() { Disconnect_Virtual(); }

 protected:
  virtual void Connect_Virtual() {}
  virtual void Disconnect_Virtual() {}
};

}  // namespace car
