// The advertisement façade's single instance as every service library sees it, also those below the façade
// (network reporting reads its account and test mode). The façade sets both when it wakes and clears them when
// it goes; null before.
#pragma once

#include "service/api/BrumoInterfaces.h"

namespace service {

struct AdsFacade {
  inline static IZerurEru* mi_this = nullptr;
  inline static IZerurEruGet* mi_thisGet = nullptr;
};

}  // namespace service
