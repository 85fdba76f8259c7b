// The sticker tool: touched down over the car's body it stamps the chosen sticker there. Everything it does is
// the common tool's; it is a kind of its own so the level template can name it.
#pragma once

#include "levels/workshop/Workshop_Tool_General.h"

namespace levels::workshop {

class Workshop_Tool_Sticker final : public Workshop_Tool_General {};

}  // namespace levels::workshop
