// Stored preferences in an SQLite file in the user's data folder, one row per key, written in WAL mode.
#pragma once

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "platform/prefs/MemoryPrefs.h"

namespace platform {

// Reads every value into memory when it opens; Set changes only memory, Save writes all changes since the last
// Save in one transaction and returns once they are synced to disk, so a saved value survives the process being
// killed right after. Destruction (quitting) saves too.
// A damaged file is moved aside (renamed with ".corrupt-<unix time>", with its -wal and -shm files) and replaced
// by a fresh one; so is a file that reads but takes no writes (its values go into the fresh one, and the file
// set aside stays on disk). A file that cannot be created at all leaves the store working in memory only. Both are logged.
class SqlitePrefs final : public MemoryPrefs {
 public:
  // $XDG_DATA_HOME/lavimo/prefs.db, or ~/.local/share/lavimo/prefs.db when XDG_DATA_HOME is unset, empty or relative.
  static std::filesystem::path DefaultPath();
  // The same from given variable values (null when unset); empty when neither gives an absolute folder.
  static std::filesystem::path DefaultPath(const char* xdgDataHome, const char* home);

  SqlitePrefs();
  // The folders leading to file are created as needed.
  explicit SqlitePrefs(std::filesystem::path file);
  ~SqlitePrefs() override;
  SqlitePrefs(const SqlitePrefs&) = delete;
  SqlitePrefs& operator=(const SqlitePrefs&) = delete;

  // False when the changes could not be written (they are kept for the next Save) or the store is memory only.
  bool Save() override;

  // True while the values are kept in the file; false after falling back to memory.
  bool persistent() const { return connection_ != nullptr; }
  const std::filesystem::path& path() const { return path_; }

 private:
  struct Connection;

  void Open();
  void OnChanged(std::string_view key) override;
  void OnCleared() override;

  std::filesystem::path path_;
  std::unique_ptr<Connection> connection_;
  std::set<std::string, std::less<>> changed_;
  bool cleared_ = false;
};

}  // namespace platform
