// The SQLite store: where it lives, when it writes, and how it copes with kills, damaged files and no disk.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "platform/prefs/SqlitePrefs.h"
#include "tests/unit/platform/prefs/TestFiles.h"

namespace {

namespace fs = std::filesystem;
using platform::SqlitePrefs;
using prefs_test::ReadFile;
using prefs_test::TempFolder;
using prefs_test::WriteFile;

// Runs SQL on the file through a connection of its own, as another program would.
void RunSql(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  // ASSERT returns from this helper only, so the test that called it goes on after a failed open.
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  // error stays null when the statement succeeds, and a null char pointer must not be streamed,
  // hence the fallback to "".
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  // The message was allocated by SQLite and has to be freed by it; passing null does nothing.
  sqlite3_free(error);
  sqlite3_close(db);
}

// ---- Where the file lives

TEST(SqlitePrefsPath, FollowsTheDataHome) {
  struct Case {
    const char* name;
    const char* xdgDataHome;
    const char* home;
    const char* expected;
  };
  // A null pointer stands for an unset variable. An absolute data home wins, an empty or relative
  // one counts as unset, and without an absolute home either the path is empty, which the store
  // treats as having no place for a file.
  const Case kCases[] = {
      {"data home set", "/data/kid", "/home/kid", "/data/kid/lavimo/prefs.db"},
      {"data home unset", nullptr, "/home/kid", "/home/kid/.local/share/lavimo/prefs.db"},
      {"data home empty", "", "/home/kid", "/home/kid/.local/share/lavimo/prefs.db"},
      {"data home relative", "data", "/home/kid", "/home/kid/.local/share/lavimo/prefs.db"},
      {"nothing set", nullptr, nullptr, ""},
      {"home relative", nullptr, "kid", ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Both values are passed as arguments, so these cases leave the process environment alone.
    EXPECT_EQ(SqlitePrefs::DefaultPath(c.xdgDataHome, c.home), fs::path(c.expected));
  }
}

TEST(SqlitePrefsPath, CreatesItsFolderInTheDataHome) {
  TempFolder folder;
  const char* previous = std::getenv("XDG_DATA_HOME");
  // Copied into a string because the setenv below may invalidate the pointer getenv returned.
  const std::optional<std::string> saved = previous ? std::optional<std::string>(previous) : std::nullopt;
  setenv("XDG_DATA_HOME", folder.path().c_str(), 1);
  {
    // The default constructor takes its path from the environment, so it must run while the
    // variable points at the scratch folder.
    SqlitePrefs prefs;
    EXPECT_EQ(prefs.path(), folder / "lavimo/prefs.db");
    EXPECT_TRUE(prefs.persistent());
    prefs.SetInt("mk_musicBrumoSetting", 1);
  }
  // A variable that was unset is removed again instead of being left empty, so later tests see the
  // environment as it was.
  saved ? setenv("XDG_DATA_HOME", saved->c_str(), 1) : unsetenv("XDG_DATA_HOME");
  // Opened by explicit path, as the environment is already restored. The value was written when
  // the store above closed, since Save was not called.
  EXPECT_EQ(SqlitePrefs(folder / "lavimo/prefs.db").GetInt("mk_musicBrumoSetting"), 1);
}

// ---- When it writes

class SqlitePrefsSaving : public testing::Test {
 protected:
  // Must stay above file_, whose initialiser uses it: members are initialised in the order they
  // are declared.
  TempFolder folder_;
  const fs::path file_ = folder_ / "prefs.db";
};

TEST_F(SqlitePrefsSaving, ChangesReachTheFileOnlyOnSave) {
  SqlitePrefs game(file_);
  game.SetInt("mk_sessionPeriod", 13);
  // A second store reads the file while game is still open and is gone at the end of the
  // statement, so it sees only what has been saved.
  EXPECT_FALSE(SqlitePrefs(file_).HasKey("mk_sessionPeriod"));
  ASSERT_TRUE(game.Save());
  EXPECT_EQ(SqlitePrefs(file_).GetInt("mk_sessionPeriod"), 13);
}

TEST_F(SqlitePrefsSaving, QuittingSavesWhatWasNotSaved) {
  {
    SqlitePrefs game(file_);
    // No Save follows. The end of the block destroys the store, and that has to write the value.
    game.SetString("mk_languageBrumoCenter", "FR");
  }
  EXPECT_EQ(SqlitePrefs(file_).GetString("mk_languageBrumoCenter"), "FR");
}

TEST_F(SqlitePrefsSaving, FailedSaveKeepsTheChangesForTheNextOne) {
  SqlitePrefs game(file_);
  game.SetInt("mk_videoVolume", 21);

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
  // BEGIN IMMEDIATE takes the write lock at once, whereas a plain BEGIN would wait for the first
  // write and leave Save free to succeed.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  {
    // Scoped to the failing save, so the count of 1 covers nothing else.
    engine::LogCapture log;
    EXPECT_FALSE(game.Save());  // the other connection holds the write lock
    EXPECT_EQ(log.errorCount(), 1) << log.text();
    EXPECT_TRUE(log.Contains("SqlitePrefs:Save:")) << log.text();
  }
  // Ending the transaction releases the write lock that made Save fail.
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);

  // Nothing was set again after the failure, so 21 can only come from the changes the failed save
  // kept.
  EXPECT_TRUE(game.Save());
  EXPECT_EQ(SqlitePrefs(file_).GetInt("mk_videoVolume"), 21);
}

TEST_F(SqlitePrefsSaving, RowsOfNoKnownKindAreSkipped) {
  {
    SqlitePrefs game(file_);
    game.SetInt("mk_sessionPeriod", 13);
  }
  // Five rows that fit no kind: 5000000000 is above INT_MAX (2147483647), 1e300 is above FLT_MAX
  // (about 3.4e38), one value is a blob, one is NULL, and one key is a blob holding the byte for
  // "k". The table exists because the store above has already saved and closed.
  RunSql(file_, "INSERT INTO prefs VALUES('mk_big', 5000000000), ('mk_blob', x'00'), ('mk_null', NULL),"
                " (x'6b', 1), ('mk_huge', 1e300)");
  engine::LogCapture log;
  SqlitePrefs prefs(file_);
  EXPECT_TRUE(log.Contains("skipped 5 rows")) << log.text();
  EXPECT_EQ(prefs.GetInt("mk_sessionPeriod"), 13);
  for (const char* key : {"mk_big", "mk_blob", "mk_null", "k", "mk_huge"}) {
    SCOPED_TRACE(key);
    EXPECT_FALSE(prefs.HasKey(key));
  }
}

// ---- Killed right after saving

struct KillCase {
  const char* name;
  // The parent kills only after reading this many rounds. With keepSaving false the child stops
  // after its first round, so a number above 1 would leave the parent waiting for ever.
  int savesBeforeKill;
  bool keepSaving;  // the child goes on saving, so the kill may land inside a transaction
};
void PrintTo(const KillCase& c, std::ostream* out) { *out << c.name; }

class SqlitePrefsKill : public testing::TestWithParam<KillCase> {};

// The child: saves numbered rounds and reports each on the pipe as soon as Save has returned.
[[noreturn]] void SaveRounds(const fs::path& file, int reportFd, bool keepSaving) {
  // Opened after the fork, because a SQLite connection must not be carried into a child process.
  SqlitePrefs prefs(file);
  // Without keepSaving the first round does not end: the child sleeps in pause until the kill
  // arrives.
  for (int round = 1;; ++round) {
    // Both values carry the same round number, so a save that was only half applied would show up
    // as a mismatch.
    prefs.SetInt("mk_round", round);
    prefs.SetString("mk_roundText", "round " + std::to_string(round));
    // _exit ends the child without running destructors or googletest's own exit work. The codes 2
    // and 3 reach the parent's failure message as a raw wait status, where 2 reads as 512.
    if (!prefs.Save()) _exit(2);
    if (write(reportFd, &round, sizeof round) != static_cast<ssize_t>(sizeof round)) _exit(3);
    prefs.SetInt("mk_unsaved", round);  // never saved: allowed to be lost
    while (!keepSaving) pause();
  }
}

TEST_P(SqlitePrefsKill, SavedValuesSurvive) {
  TempFolder folder;
  const fs::path file = folder / "prefs.db";
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  // SaveRounds does not return, so only the parent runs the rest of the test.
  if (child == 0) {
    close(pipeFds[0]);
    SaveRounds(file, pipeFds[1], GetParam().keepSaving);
  }
  // The parent must close its copy of the write end. Otherwise read would block for ever if the
  // child died early, instead of returning 0 and ending the loop.
  close(pipeFds[1]);
  int saved = 0;
  while (saved < GetParam().savesBeforeKill) {
    int round = 0;
    if (read(pipeFds[0], &round, sizeof round) != static_cast<ssize_t>(sizeof round)) break;
    saved = round;
  }
  // SIGKILL cannot be caught, so the child's store gets no chance to save or close in its
  // destructor.
  kill(child, SIGKILL);
  int status = 0;
  // Waits until the child is really gone, and its file locks with it, before the file is opened
  // again.
  waitpid(child, &status, 0);
  close(pipeFds[0]);
  // Checked only after the child has been reaped and the pipe closed, so a failure leaves neither
  // behind.
  ASSERT_EQ(saved, GetParam().savesBeforeKill) << "the child stopped early with status " << status;
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

  engine::LogCapture log;
  SqlitePrefs prefs(file);
  EXPECT_TRUE(prefs.persistent());
  EXPECT_EQ(log.errorCount(), 0) << log.text();
  const int round = prefs.GetInt("mk_round");
  // The child may complete more saves between the last report read and the kill: with 40 rounds
  // read, the file may already hold round 42.
  EXPECT_GE(round, saved);
  EXPECT_EQ(prefs.GetString("mk_roundText"), "round " + std::to_string(round));  // both from one save
}

INSTANTIATE_TEST_SUITE_P(Kills, SqlitePrefsKill,
                         testing::Values(KillCase{"SleepingAfterSave", 1, false}, KillCase{"WhileSaving", 40, true}),
                         [](const testing::TestParamInfo<KillCase>& info) { return std::string(info.param.name); });

// ---- Damaged files

std::string Garbage(std::size_t size) {
  std::string bytes(size, '\0');
  // A fixed seed gives the same bytes on every run, so a failure can be repeated. The unsigned
  // arithmetic wraps modulo 2^32 by definition.
  std::uint32_t state = 12345;
  for (char& byte : bytes) {
    state = state * 1664525u + 1013904223u;
    // The top eight bits are used because the low bits of such a generator repeat after short
    // cycles.
    byte = static_cast<char>(state >> 24);
  }
  return bytes;
}

// A file of about ten pages, its journal folded in when the store closes.
void WriteFullStore(const fs::path& file) {
  SqlitePrefs prefs(file);
  // 300 values of 100 characters make 30000 bytes before keys and overhead. The letters start over
  // after 26 keys, and the rows are written when the store closes.
  for (int i = 0; i < 300; ++i) {
    prefs.SetString("mk_key" + std::to_string(i), std::string(100, static_cast<char>('a' + i % 26)));
  }
}

struct DamageCase {
  const char* name;
  // Puts the entry under test at the given path. A plain function pointer is enough because the
  // lambdas capture nothing.
  void (*make)(const fs::path& file);
  // Whether opening must log one error and move the entry aside.
  bool damaged;
};
void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.name; }

// A zero-length file is a valid empty database to SQLite, so it is the one case not counted as
// damaged. In GarbageAfterHeader the length 16 keeps the NUL that ends SQLite's magic string, and
// 16 + 4080 bytes make one page of 4096.
const DamageCase kDamageCases[] = {
    {"ZeroLength", [](const fs::path& file) { WriteFile(file, ""); }, false},
    {"Garbage", [](const fs::path& file) { WriteFile(file, Garbage(8192)); }, true},
    {"TextFile", [](const fs::path& file) { WriteFile(file, "mk_sessionPeriod=13\n"); }, true},
    {"GarbageAfterHeader",
     [](const fs::path& file) { WriteFile(file, std::string("SQLite format 3\0", 16) + Garbage(4080)); }, true},
    {"GarbageWithJournal",
     [](const fs::path& file) {
       WriteFile(file, Garbage(4096));
       // SQLite looks for its write-ahead log under the database name plus "-wal", so the log has
       // to move aside together with the file.
       WriteFile(file.string() + "-wal", Garbage(1000));
     },
     true},
    {"TruncatedToHeader",
     [](const fs::path& file) {
       WriteFullStore(file);
       // SQLite's file header is exactly 100 bytes, so the header survives intact while every
       // table is gone.
       fs::resize_file(file, 100);
     },
     true},
    {"TruncatedToHalf",
     [](const fs::path& file) {
       WriteFullStore(file);
       fs::resize_file(file, fs::file_size(file) / 2);
     },
     true},
    {"PageOverwritten",
     [](const fs::path& file) {
       WriteFullStore(file);
       std::string bytes = ReadFile(file);
       // Replaces the third page, bytes 8192 to 12287, and leaves the length as it was. The file
       // must be longer than 8192 bytes, or replace throws.
       bytes.replace(2 * 4096, 4096, Garbage(4096));
       WriteFile(file, bytes);
     },
     true},
    {"TableOfAnotherShape",
     [](const fs::path& file) { RunSql(file, "CREATE TABLE prefs(name TEXT, number INTEGER)"); }, true},
    {"Directory",
     [](const fs::path& file) {
       fs::create_directory(file);
       // A file inside shows that the folder is moved with its contents and not emptied or
       // recreated.
       WriteFile(file / "inside.txt", "kept");
     },
     true},
};

// What a file or folder holds, to compare it after it was moved.
std::string Describe(const fs::path& entry) {
  if (!fs::is_directory(entry)) return ReadFile(entry);
  std::string listing = "folder:";
  // Goes one level deep and reads each inner entry as a file. The iteration order is unspecified,
  // so the comparison is dependable only for folders with a single entry.
  for (const auto& inner : fs::directory_iterator(entry)) {
    listing += " " + inner.path().filename().string() + "=" + ReadFile(inner.path());
  }
  return listing;
}

class SqlitePrefsDamage : public testing::TestWithParam<DamageCase> {};

TEST_P(SqlitePrefsDamage, StartsFreshAndKeepsTheDamagedFileAside) {
  TempFolder folder;
  const fs::path file = folder / "prefs.db";
  GetParam().make(file);
  // Recorded before the store opens, since opening is what moves the entries.
  std::map<std::string, std::string> before;  // "prefs.db", "prefs.db-wal", ...
  for (const auto& entry : fs::directory_iterator(folder.path())) {
    before[entry.path().filename().string()] = Describe(entry.path());
  }

  {
    engine::LogCapture log;
    SqlitePrefs prefs(file);
    EXPECT_TRUE(prefs.persistent());
    EXPECT_EQ(log.errorCount(), GetParam().damaged ? 1 : 0) << log.text();
    if (GetParam().damaged) {
      EXPECT_TRUE(log.Contains("damaged")) << log.text();
    }
    // mk_key0 is the first key WriteFullStore writes. It must be missing even where half the file
    // was left, as nothing is salvaged from a damaged store.
    EXPECT_FALSE(prefs.HasKey("mk_key0"));
    prefs.SetString("mk_after", "fresh");
    EXPECT_TRUE(prefs.Save());
  }

  const std::string asidePrefix = "prefs.db.corrupt-";
  std::vector<std::string> asides;
  for (const auto& entry : fs::directory_iterator(folder.path())) {
    const std::string name = entry.path().filename().string();
    // A dash after the prefix marks a companion: prefs.db.corrupt-1700000000-wal has one behind
    // the number, the main file has none. For names shorter than the prefix find returns npos.
    const bool isCompanion = name.find('-', asidePrefix.size()) != std::string::npos;  // its -wal or -shm
    if (name.rfind(asidePrefix, 0) == 0 && !isCompanion) asides.push_back(name);
  }
  if (!GetParam().damaged) {
    EXPECT_TRUE(asides.empty());
  } else {
    ASSERT_EQ(asides.size(), 1u);
    // What follows the prefix is the time of the move in seconds since the epoch; a minute of
    // tolerance leaves room for slow runs.
    const long long setAsideAt = std::stoll(asides[0].substr(asidePrefix.size()));
    EXPECT_NEAR(static_cast<double>(setAsideAt), static_cast<double>(std::time(nullptr)), 60.0);
    for (const auto& [name, contents] : before) {
      SCOPED_TRACE(name);
      // Swaps the leading "prefs.db" for the aside name and keeps the rest, so "prefs.db-wal" is
      // looked for as the aside name plus "-wal".
      const fs::path aside = folder / (asides[0] + name.substr(std::string("prefs.db").size())).c_str();
      ASSERT_TRUE(fs::exists(aside));
      EXPECT_TRUE(Describe(aside) == contents) << "the contents changed";
    }
  }

  // A fresh capture: the new file must open without complaint, or each start would set another one
  // aside.
  engine::LogCapture log;
  SqlitePrefs reopened(file);
  EXPECT_EQ(reopened.GetString("mk_after"), "fresh");
  EXPECT_EQ(log.errorCount(), 0) << log.text();
}

INSTANTIATE_TEST_SUITE_P(Files, SqlitePrefsDamage, testing::ValuesIn(kDamageCases),
                         [](const testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

// A file that reads but takes no writes: SQLite opens a file whose header asks for a newer write format
// (byte 18 above 2) read-only, so every save would fail.
TEST(SqlitePrefsUnwritable, IsSetAsideAndItsValuesGoIntoAFreshStore) {
  TempFolder folder;
  const fs::path file = folder / "prefs.db";
  {
    SqlitePrefs prefs(file);
    prefs.SetInt("mk_soundBrumoSetting", 1);
    prefs.SetString("mk_clientID", "abc");
  }
  std::string bytes = ReadFile(file);
  ASSERT_GT(bytes.size(), 100u);
  // Only this header byte changes, so the rows stay readable. bytes is kept for the comparison
  // with the file set aside.
  bytes[18] = 3;
  WriteFile(file, bytes);

  {
    engine::LogCapture log;
    SqlitePrefs prefs(file);
    EXPECT_TRUE(prefs.persistent());
    EXPECT_EQ(log.errorCount(), 1) << log.text();
    EXPECT_TRUE(log.Contains("cannot be written")) << log.text();
    // Unlike a damaged store, this one can still be read, so its values must be carried over.
    EXPECT_EQ(prefs.GetInt("mk_soundBrumoSetting"), 1);
    EXPECT_EQ(prefs.GetString("mk_clientID"), "abc");
    prefs.SetInt("mk_after", 2);
    EXPECT_TRUE(prefs.Save());
  }

  std::vector<fs::path> asides;
  for (const auto& entry : fs::directory_iterator(folder.path())) {
    const std::string name = entry.path().filename().string();
    if (name.find(".corrupt-") != std::string::npos && !name.ends_with("-wal") && !name.ends_with("-shm"))
      asides.push_back(entry.path());
  }
  ASSERT_EQ(asides.size(), 1u);
  // bytes includes the altered header, so the file must have been moved as it was, without any
  // repair.
  EXPECT_TRUE(ReadFile(asides[0]) == bytes) << "the file set aside is the one found";

  engine::LogCapture log;
  SqlitePrefs reopened(file);
  EXPECT_EQ(log.errorCount(), 0) << log.text();
  EXPECT_EQ(reopened.GetInt("mk_soundBrumoSetting"), 1);
  EXPECT_EQ(reopened.GetString("mk_clientID"), "abc");
  EXPECT_EQ(reopened.GetInt("mk_after"), 2);
}

// ---- No place to keep a file

struct PlaceCase {
  const char* name;
  // Receives the scratch folder so that a case can prepare it before returning the path to open.
  fs::path (*place)(const TempFolder& folder);
};
void PrintTo(const PlaceCase& c, std::ostream* out) { *out << c.name; }

class SqlitePrefsNoFile : public testing::TestWithParam<PlaceCase> {};

TEST_P(SqlitePrefsNoFile, KeepsWorkingInMemory) {
  TempFolder folder;
  // Starts before the store is built, because the error is logged while opening.
  engine::LogCapture log;
  SqlitePrefs prefs(GetParam().place(folder));
  EXPECT_FALSE(prefs.persistent());
  EXPECT_EQ(log.errorCount(), 1) << log.text();
  EXPECT_TRUE(log.Contains("memory only")) << log.text();

  prefs.SetInt("mk_soundBrumoSetting", 1);
  prefs.SetString("mk_clientID", "abc");
  EXPECT_EQ(prefs.GetInt("mk_soundBrumoSetting"), 1);
  EXPECT_EQ(prefs.GetString("mk_clientID"), "abc");
  // Save reports failure although the values can be read, so a caller can tell that they will not
  // outlast the process.
  EXPECT_FALSE(prefs.Save());
}

// No folder can be made below a regular file, and /proc refuses new folders even to root. The
// empty path is what DefaultPath returns when neither variable is usable.
INSTANTIATE_TEST_SUITE_P(
    Places, SqlitePrefsNoFile,
    testing::Values(PlaceCase{"FolderIsAFile",
                              [](const TempFolder& folder) {
                                WriteFile(folder / "blocker", "x");
                                return folder / "blocker/lavimo/prefs.db";
                              }},
                    PlaceCase{"InsideProc", [](const TempFolder&) { return fs::path("/proc/lavimo-test/prefs.db"); }},
                    PlaceCase{"NoDataFolder", [](const TempFolder&) { return fs::path(); }}),
    [](const testing::TestParamInfo<PlaceCase>& info) { return std::string(info.param.name); });

}  // namespace
