// The names templates write for sounds ("decor_ball" for SOUND_TYPE::decor_ball). Every file that registers a
// SOUND_TYPE field includes this, so the field reads names the same way in all of them.
#pragma once

#include <utility>

#include "engine/templates/FieldCodec.h"
#include "toolkit/AudioTypes.h"

namespace engine {

template <>
struct EnumNames<toolkit::SOUND_TYPE> {
  static constexpr std::pair<const char*, toolkit::SOUND_TYPE> kNames[] = {
      {"NONE", toolkit::SOUND_TYPE::NONE},
#define LAVIMO_SOUND(identifier, value, name, variants) {#identifier, toolkit::SOUND_TYPE::identifier},
#include "toolkit/SoundList.def"
  };
};

}  // namespace engine
