// Identifiers that tell the sounds of one car or toy from the same sounds of another in the audio controller.
#pragma once

#include <cstdint>

namespace car {

// A new identifier on every call, shared by every sound owner of the car module so no two owners meet. 0 and
// 999999 match any instance in the controller's lookups, so neither is handed out. Main thread only.
inline int32_t NextSoundInstanceID() {
  static int32_t next = 0;
  ++next;
  if (next == 999999) ++next;
  return next;
}

}  // namespace car
