#include "platform/prefs/SqlitePrefs.h"

#include <sqlite3.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <initializer_list>
#include <optional>
#include <system_error>

#include "engine/core/Log.h"

namespace platform {
namespace fs = std::filesystem;

namespace {

constexpr const char* kClass = "SqlitePrefs";

// The table has no declared type for value, so each row keeps the storage class it was written with
// (INTEGER, REAL or TEXT), and that tells the kind when the file is read back.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";

struct Failure {
  int code;
  std::string detail;
  bool unwritable = false;  // the file reads but takes no writes: its values are worth keeping
};

// Result codes that say the file's contents are bad (rather than that the file cannot be reached or written).
bool IsDamage(int code) {
  switch (code & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_FORMAT:
    case SQLITE_ERROR:  // the statements are fixed, so this means a table of another shape
      return true;
    default:
      return false;
  }
}

// Runs fixed SQL; the first column of its first row, if any, goes to firstColumn.
int Run(sqlite3* db, const char* sql, std::string* firstColumn = nullptr) {
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  bool first = true;
  while (rc == SQLITE_OK && (rc = sqlite3_step(statement)) == SQLITE_ROW) {
    if (firstColumn && first) {
      const unsigned char* text = sqlite3_column_text(statement, 0);
      *firstColumn = text ? reinterpret_cast<const char*>(text) : "";
    }
    first = false;
    rc = SQLITE_OK;
  }
  sqlite3_finalize(statement);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Joins message parts (g++ 12 warns falsely about "literal" + std::string chains).
std::string Text(std::initializer_list<std::string_view> parts) {
  std::string text;
  for (std::string_view part : parts) text.append(part);
  return text;
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
}

// Renames file (and its -wal and -shm companions) to "<file>.corrupt-<unix time>"; returns the new name.
fs::path SetAside(const fs::path& file, std::error_code& ec) {
  const std::string stem = file.string() + ".corrupt-" + std::to_string(std::time(nullptr));
  fs::path aside = stem;
  for (int n = 2; fs::exists(aside, ec); ++n) aside = stem + "-" + std::to_string(n);
  fs::rename(file, aside, ec);
  if (ec) return {};
  for (const char* suffix : {"-wal", "-shm"}) {
    const fs::path companion = file.string() + suffix;
    std::error_code companionEc;
    if (!fs::exists(companion, companionEc)) continue;
    fs::rename(companion, aside.string() + suffix, companionEc);
    // A journal left behind would be replayed into the fresh file.
    if (companionEc) fs::remove(companion, companionEc);
  }
  return aside;
}

}  // namespace

struct SqlitePrefs::Connection {
  sqlite3* db = nullptr;
  sqlite3_stmt* put = nullptr;
  sqlite3_stmt* erase = nullptr;

  Connection() = default;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection() {
    sqlite3_finalize(put);
    sqlite3_finalize(erase);
    sqlite3_close(db);
  }

  void KeepJournalOnClose(bool keep) {
    int flag = keep ? 1 : 0;
    sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &flag);
  }

  Failure Fail(int rc) const { return {rc, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)}; }

  // Opens file and reads its rows into values; nullopt when the store is ready for use.
  std::optional<Failure> Connect(const fs::path& file, Table& values) {
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (fs::exists(status) && !fs::is_regular_file(status)) return Failure{SQLITE_NOTADB, "it is not a regular file"};

    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return Fail(rc);
    sqlite3_busy_timeout(db, 1000);
    // Until the file has passed its checks, closing must not delete its journal: a damaged file is set aside whole.
    KeepJournalOnClose(true);

    // Everything is read before anything is written, so a file found damaged is set aside as it was.
    std::string answer;
    if ((rc = Run(db, "PRAGMA integrity_check", &answer)) != SQLITE_OK) return Fail(rc);
    if (answer != "ok") return Failure{SQLITE_CORRUPT, "integrity check: " + answer};
    if ((rc = Run(db, kCreateTable)) != SQLITE_OK) return Fail(rc);
    rc = sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, ?2)", -1, &put, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db, "DELETE FROM prefs WHERE key = ?1", -1, &erase, nullptr);
    if (rc != SQLITE_OK) return Fail(rc);
    if (std::optional<Failure> failure = Load(values)) return failure;

    // A file may read well and still refuse every write (a newer write format in its header, a read-only
    // file): a write that changes nothing finds out now, rather than every Save failing later.
    if (std::optional<Failure> failure = ProbeWrite()) return failure;

    if ((rc = Run(db, "PRAGMA journal_mode=WAL", &answer)) != SQLITE_OK) return Fail(rc);
    if (answer != "wal") return Failure{SQLITE_CANTOPEN, "the write-ahead journal is not available"};
    // FULL syncs the journal at every commit, so a saved change is on disk when Save returns.
    if ((rc = Run(db, "PRAGMA synchronous=FULL")) != SQLITE_OK) return Fail(rc);
    KeepJournalOnClose(false);
    return std::nullopt;
  }

  std::optional<Failure> ProbeWrite() {
    int rc = Run(db, "BEGIN IMMEDIATE");
    if (rc == SQLITE_OK) rc = Run(db, "DELETE FROM prefs WHERE 0");
    if (rc == SQLITE_OK) rc = Run(db, "PRAGMA user_version = 0");  // a real page write, rolled back below
    const std::string detail = rc == SQLITE_OK ? std::string() : sqlite3_errmsg(db);
    if (sqlite3_get_autocommit(db) == 0) Run(db, "ROLLBACK");
    if (rc == SQLITE_OK) return std::nullopt;
    if ((rc & 0xff) == SQLITE_READONLY) return Failure{rc, "it cannot be written: " + detail, true};
    return Failure{rc, detail};
  }

  std::optional<Failure> Load(Table& values) {
    sqlite3_stmt* select = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &select, nullptr);
    int unreadable = 0;
    while (rc == SQLITE_OK && (rc = sqlite3_step(select)) == SQLITE_ROW) {
      rc = SQLITE_OK;
      if (sqlite3_column_type(select, 0) != SQLITE_TEXT) {
        ++unreadable;
        continue;
      }
      std::string key = ColumnText(select, 0);
      switch (sqlite3_column_type(select, 1)) {
        case SQLITE_INTEGER: {
          const sqlite3_int64 value = sqlite3_column_int64(select, 1);
          if (value >= INT_MIN && value <= INT_MAX) {
            values[std::move(key)] = static_cast<int>(value);
          } else {
            ++unreadable;
          }
          break;
        }
        case SQLITE_FLOAT: {
          const double value = sqlite3_column_double(select, 1);
          if (std::fabs(value) <= FLT_MAX || std::isinf(value)) {
            values[std::move(key)] = static_cast<float>(value);
          } else {
            ++unreadable;
          }
          break;
        }
        case SQLITE_TEXT:
          values[std::move(key)] = ColumnText(select, 1);
          break;
        default:
          ++unreadable;
      }
    }
    sqlite3_finalize(select);
    if (rc != SQLITE_DONE) return Fail(rc);
    if (unreadable > 0) {
      engine::Log::Error(kClass, "Open",
                         Text({"skipped ", std::to_string(unreadable), " rows that hold no int, float or string"}));
    }
    return std::nullopt;
  }

  // Writes value under key, or deletes key when value is null.
  int Write(std::string_view key, const Value* value) {
    sqlite3_stmt* statement = value ? put : erase;
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (value) {
      if (const int* i = std::get_if<int>(value)) {
        sqlite3_bind_int(statement, 2, *i);
      } else if (const float* f = std::get_if<float>(value)) {
        sqlite3_bind_double(statement, 2, *f);
      } else {
        const std::string& s = std::get<std::string>(*value);
        sqlite3_bind_text(statement, 2, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
      }
    }
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  }
};

fs::path SqlitePrefs::DefaultPath(const char* xdgDataHome, const char* home) {
  fs::path base;
  if (xdgDataHome && fs::path(xdgDataHome).is_absolute()) {
    base = xdgDataHome;
  } else if (home && fs::path(home).is_absolute()) {
    base = fs::path(home) / ".local" / "share";
  } else {
    return {};
  }
  return base / "lavimo" / "prefs.db";
}

fs::path SqlitePrefs::DefaultPath() { return DefaultPath(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")); }

SqlitePrefs::SqlitePrefs() : SqlitePrefs(DefaultPath()) {}

SqlitePrefs::SqlitePrefs(fs::path file) : path_(std::move(file)) { Open(); }

SqlitePrefs::~SqlitePrefs() { Save(); }

void SqlitePrefs::Open() {
  const auto memoryOnly = [this](const std::string& why) {
    values().clear();
    engine::Log::Error(kClass, "Open",
                       Text({"cannot keep preferences in \"", path_.string(), "\" (", why,
                             "); keeping them in memory only"}));
  };
  if (path_.empty()) return memoryOnly("no data folder: XDG_DATA_HOME and HOME are unset");
  std::error_code ec;
  fs::create_directories(path_.parent_path(), ec);
  if (ec) return memoryOnly(ec.message());

  auto connection = std::make_unique<Connection>();
  std::optional<Failure> failure = connection->Connect(path_, values());
  // A store that cannot be written is set aside like a damaged one; what it held was read, and goes into the
  // fresh store.
  Table kept;
  if (failure && failure->unwritable) kept = values();
  if (failure && (IsDamage(failure->code) || failure->unwritable)) {
    connection.reset();
    values().clear();
    const fs::path aside = SetAside(path_, ec);
    if (ec) {
      memoryOnly(Text({failure->detail, ", and it cannot be moved aside: ", ec.message()}));
      values() = std::move(kept);  // still readable: kept in memory for this run
      return;
    }
    engine::Log::Error(kClass, "Open",
                       Text({"\"", path_.string(), "\" ", failure->unwritable ? "cannot be written" : "is damaged",
                             " (", failure->detail, "); moved it aside to \"", aside.string(),
                             "\" and started a fresh store", kept.empty() ? "" : " with the values it held"}));
    connection = std::make_unique<Connection>();
    failure = connection->Connect(path_, values());
  }
  if (failure) {
    memoryOnly(failure->detail);
    values() = std::move(kept);
    return;
  }
  connection_ = std::move(connection);
  if (!kept.empty()) {
    for (auto& [key, value] : kept) {
      values()[key] = value;
      changed_.insert(key);
    }
    Save();
  }
}

bool SqlitePrefs::Save() {
  if (!connection_) return false;
  if (changed_.empty() && !cleared_) return true;
  sqlite3* db = connection_->db;
  int rc = Run(db, "BEGIN IMMEDIATE");
  if (rc == SQLITE_OK && cleared_) rc = Run(db, "DELETE FROM prefs");
  for (auto key = changed_.begin(); rc == SQLITE_OK && key != changed_.end(); ++key) {
    auto found = values().find(*key);
    rc = connection_->Write(*key, found == values().end() ? nullptr : &found->second);
  }
  if (rc == SQLITE_OK) rc = Run(db, "COMMIT");
  if (rc != SQLITE_OK) {
    const std::string detail = sqlite3_errmsg(db);
    Run(db, "ROLLBACK");
    engine::Log::Error(kClass, "Save",
                       Text({"\"", path_.string(), "\": ", detail, "; the changes are kept for the next save"}));
    return false;
  }
  changed_.clear();
  cleared_ = false;
  return true;
}

void SqlitePrefs::OnChanged(std::string_view key) {
  if (changed_.find(key) == changed_.end()) changed_.emplace(key);
}

void SqlitePrefs::OnCleared() {
  cleared_ = true;
  changed_.clear();
}

}  // namespace platform
