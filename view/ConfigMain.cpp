/*
 * Forwards settings to PlayerPrefs; reads hand the caller's default along for keys that have no
 * stored value.
 */
#include "view/ConfigMain.h"

#include "platform/prefs/PlayerPrefs.h"

namespace shell {

using platform::PlayerPrefs;

void ConfigMain::SetFloat(std::string_view key, float val) {
  PlayerPrefs::SetFloat(key, val);
  // Several writes in a row therefore save several times.
  PlayerPrefs::Save();
}

void ConfigMain::SetInt(std::string_view key, int val) {
  PlayerPrefs::SetInt(key, val);
  PlayerPrefs::Save();
}

float ConfigMain::GetFloat(std::string_view key, float defVal) { return PlayerPrefs::GetFloat(key, defVal); }

int ConfigMain::GetInt(std::string_view key, int defVal) { return PlayerPrefs::GetInt(key, defVal); }

}  // namespace shell
