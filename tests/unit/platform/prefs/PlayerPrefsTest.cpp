/*
 * Checks that the static PlayerPrefs calls reach whichever store is installed, and that an
 * in-memory fallback serves them when none is.
 */
#include "platform/prefs/PlayerPrefs.h"

#include <gtest/gtest.h>

#include "platform/prefs/MemoryPrefs.h"

namespace {

using platform::PlayerPrefs;

TEST(PlayerPrefs, CallsGoToTheInstalledStore) {
  platform::MemoryPrefs store;
  EXPECT_EQ(PlayerPrefs::Install(&store), nullptr);
  PlayerPrefs::SetInt("mk_musicBrumoSetting", 1);
  PlayerPrefs::SetString("mk_languageBrumoCenter", "DE");
  EXPECT_EQ(store.GetInt("mk_musicBrumoSetting"), 1);
  EXPECT_EQ(store.GetString("mk_languageBrumoCenter"), "DE");
  PlayerPrefs::DeleteKey("mk_musicBrumoSetting");
  EXPECT_FALSE(store.HasKey("mk_musicBrumoSetting"));
  // Install() returns the store it replaces; null removes this one before it goes out of scope.
  EXPECT_EQ(PlayerPrefs::Install(nullptr), &store);
}

TEST(PlayerPrefs, WithoutAnInstalledStoreValuesLiveInMemory) {
  PlayerPrefs::SetInt("mk_soundBrumoSetting", 1);
  {
    platform::MemoryPrefs other;
    PlayerPrefs::Install(&other);
    // The installed store hides the fallback's value, which must be back after it is removed.
    EXPECT_FALSE(PlayerPrefs::HasKey("mk_soundBrumoSetting"));
    PlayerPrefs::Install(nullptr);
  }
  EXPECT_EQ(PlayerPrefs::GetInt("mk_soundBrumoSetting", 0), 1);
  EXPECT_TRUE(PlayerPrefs::Save());
}

}  // namespace
