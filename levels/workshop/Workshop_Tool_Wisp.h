// The wisp: a soft sponge the child rubs over the car's body; it lathers the mud into foam.
#pragma once

#include "levels/workshop/Workshop_Tool_General.h"

namespace levels::workshop {

// Everything it does comes from its template: its kind, sound, foam and look.
class Workshop_Tool_Wisp final : public Workshop_Tool_General {};

}  // namespace levels::workshop
