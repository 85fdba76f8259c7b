// The wind-up key turns while the car drives, as the flag waves but at twice its frame rate.
#pragma once

#include "car/NC_DecorItemEffector_Flag.h"

namespace car {

class NC_DecorItemEffector_Key final : public NC_DecorItemEffector_Flag {
 public:
  NC_DecorItemEffector_Key() : NC_DecorItemEffector_Flag(12) {}
};

}  // namespace car
