// Stored preferences as the game side writes them: every write is saved at once, so a killed game keeps it.
#pragma once

#include <string_view>

namespace shell {

class ConfigMain {
 public:
  static void SetFloat(std::string_view key, float val);
  static void SetInt(std::string_view key, int val);
  static float GetFloat(std::string_view key, float defVal);
  static int GetInt(std::string_view key, int defVal);
};

}  // namespace shell
