// The magic wand sparkles as the bubble stick blows bubbles: one round when attached, then with the driving.
#pragma once

#include "car/NC_DecorItemEffector_BubbleStick.h"

namespace car {

class NC_DecorItemEffector_MagicStick final : public NC_DecorItemEffector_BubbleStick {};

}  // namespace car
