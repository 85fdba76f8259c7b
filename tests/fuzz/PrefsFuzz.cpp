// The prefs file: opening one file as the store (reading it, or setting it aside), then a save and a reopen.
#include <filesystem>

#include "platform/prefs/SqlitePrefs.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  const std::filesystem::path folder = fuzz::ScratchFolder() / "prefs";
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  std::filesystem::create_directories(folder, ec);
  const std::filesystem::path file = folder / "prefs.db";
  fuzz::WriteFile(file, data, size);
  {
    platform::SqlitePrefs prefs(file);
    (void)prefs.GetInt("mk_soundBrumoSetting", 0);
    (void)prefs.GetString("mk_clientID", "");
    prefs.SetInt("mk_fuzz", 1);
    if (prefs.persistent() && !prefs.Save()) std::abort();  // a store that opens must take a save
  }
  platform::SqlitePrefs reopened(file);
  if (reopened.persistent() && reopened.GetInt("mk_fuzz", 0) != 1) std::abort();
  return 0;
}
