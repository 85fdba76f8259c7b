// The washing brush: it scrubs the mud off the wheels in bubbles.
#pragma once

#include "levels/workshop/Workshop_Tool_General.h"

namespace levels::workshop {

// Everything it does comes from its template: its kind, sound, bubbles and look.
class Workshop_Tool_Brush final : public Workshop_Tool_General {};

}  // namespace levels::workshop
