// A car's decor places on show: the car stands still and the places that take one kind of toy blink, as they do
// while a child drags such a toy in the workshop; a touch hides them (they fade out) and the next shows them again.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace car {
class NCar_General;
}

namespace app {

class DecorDemo final : public engine::Component {
 public:
  // Scene data.
  car::NCar_General* script_Car = nullptr;
  std::string showType = "flag";  // the kind of toy whose places blink

  void Start() override;
  void Update() override;
  static void Register();

 private:
  bool shown = false;
};

}  // namespace app
