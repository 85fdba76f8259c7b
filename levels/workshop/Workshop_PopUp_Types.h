// The boards of the choice board; the numbers are stored in the level template.
#pragma once

#include "engine/templates/FieldCodec.h"

namespace levels::workshop {

enum class BOARD_TYPE : int { paint = 0, stickers = 1, whell = 2, decor = 3 };

}  // namespace levels::workshop

namespace engine {
template <>
struct EnumNames<levels::workshop::BOARD_TYPE> {
  using B = levels::workshop::BOARD_TYPE;
  static constexpr std::pair<const char*, B> kNames[] = {
      {"paint", B::paint}, {"stickers", B::stickers}, {"whell", B::whell}, {"decor", B::decor}};
};
}  // namespace engine
