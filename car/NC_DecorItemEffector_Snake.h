// The air snake floats on its string exactly as the balloon does; only its picture differs.
#pragma once

#include "car/NC_DecorItemEffector_Ball.h"

namespace car {

class NC_DecorItemEffector_Snake final : public NC_DecorItemEffector_Ball {};

}  // namespace car
