// The car the child picked in the menu, shared by the levels for the whole run (never stored).
#pragma once

#include <cstdint>

namespace car {

struct ConfigGames {
  static int32_t selectedCarID;  // 0 at program start; written by the menu
};

}  // namespace car
