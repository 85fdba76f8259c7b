// Level identifiers. The numbers are stored in level templates and compared in level code.
#pragma once

#include <cstdint>

#include "engine/templates/FieldCodec.h"

namespace shell {

enum class LEVEL_TYPE : int32_t {
  Exit = 0,           // asking for this level quits the application
  Menu = 1,
  Workshop = 20,
  Introduction = 40,
  None = 1000,        // no level: no switch requested / nothing destroyed yet
};

}  // namespace shell

namespace engine {
template <>
struct EnumNames<shell::LEVEL_TYPE> {
  using L = shell::LEVEL_TYPE;
  static constexpr std::pair<const char*, L> kNames[] = {{"Exit", L::Exit},
                                                         {"Menu", L::Menu},
                                                         {"Workshop", L::Workshop},
                                                         {"Introduction", L::Introduction},
                                                         {"None", L::None}};
};
}  // namespace engine
