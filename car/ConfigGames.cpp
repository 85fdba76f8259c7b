#include "car/ConfigGames.h"

namespace car {

int32_t ConfigGames::selectedCarID = 0;

}  // namespace car
