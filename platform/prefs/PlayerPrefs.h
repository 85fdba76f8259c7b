// Stored preferences reachable from anywhere in the game: PlayerPrefs::GetInt("mk_musicBrumoSetting", 0).
#pragma once

#include <string>
#include <string_view>

#include "platform/prefs/IPrefs.h"

namespace platform {

// Forwards every call to the installed store. The app installs the persistent one at start; until then, and in
// tests that install none, a process-wide in-memory store serves. Main thread only.
class PlayerPrefs {
 public:
  static int GetInt(std::string_view key, int defaultValue = 0) { return Current().GetInt(key, defaultValue); }
  static void SetInt(std::string_view key, int value) { Current().SetInt(key, value); }
  static float GetFloat(std::string_view key, float defaultValue = 0.0f) {
    return Current().GetFloat(key, defaultValue);
  }
  static void SetFloat(std::string_view key, float value) { Current().SetFloat(key, value); }
  static std::string GetString(std::string_view key, std::string_view defaultValue = {}) {
    return Current().GetString(key, defaultValue);
  }
  static void SetString(std::string_view key, std::string_view value) { Current().SetString(key, value); }
  static bool HasKey(std::string_view key) { return Current().HasKey(key); }
  static void DeleteKey(std::string_view key) { Current().DeleteKey(key); }
  static void DeleteAll() { Current().DeleteAll(); }
  static bool Save() { return Current().Save(); }

  // Makes prefs the store the calls go to; it is not owned and must outlive its installation. nullptr goes back
  // to the in-memory store. Returns what was installed before (nullptr for the in-memory store).
  static IPrefs* Install(IPrefs* prefs);
  static IPrefs& Current();
};

}  // namespace platform
