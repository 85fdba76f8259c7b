// The service layer's local store: what a fresh install writes, what missing keys read as, which writes reach the
// disk at once, and the reward allowance.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "platform/prefs/MemoryPrefs.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/SqlitePrefs.h"
#include "service/core/UnixClock.h"
#include "service/core/dbLocal.h"
#include "tests/unit/platform/prefs/TestFiles.h"

using namespace service;
using Type = EAdUnitType::E;

namespace {

// Checks the service layer's store first over preferences in memory that record changes and saves,
// then over a real SQLite file. Creating the store is what writes the first-start values, so
// preferences must be installed before Create is called. A marker key decides whether a start
// counts as the first; StoreWithKeysMissing plants it to get a store in which the defaults show.
// The fixed clock makes reward times, which are measured against now, come out as exact numbers.
// The disk tests look through a second connection or a reopened file to see what really got
// written.
constexpr long long kNow = 1'700'000'000;  // 14 November 2023

// Memory preferences that record which keys changed and how often they were saved.
struct RecordingPrefs : platform::MemoryPrefs {
  std::vector<std::string> changed;  // since the last save
  int saves = 0;
  std::vector<std::string> lastSaved;
  bool Save() override {
    ++saves;
    // Hands over the keys gathered since the previous save and empties the list, so lastSaved
    // holds exactly what one save covered.
    lastSaved = std::exchange(changed, {});
    return true;
  }
  void OnChanged(std::string_view key) override { changed.emplace_back(key); }
};

struct DbLocalTest : ::testing::Test {
  RecordingPrefs prefs;
  void SetUp() override {
    platform::PlayerPrefs::Install(&prefs);
    UnixClock::Install([] { return kNow; });
  }
  void TearDown() override {
    // The store is destroyed before the clock and the preferences it works on are taken away.
    dbLocal::Destroy();
    UnixClock::Install(nullptr);
    platform::PlayerPrefs::Install(nullptr);
  }
  IdbLocal& Store() {
    dbLocal::Create();
    return *dbLocal::_this();
  }
  // A store that has had its first start, with every other key missing.
  IdbLocal& StoreWithKeysMissing() {
    // The key's presence marks the first start as done, not its value: a real first start also
    // writes 0 here.
    prefs.SetInt("brumo_dbLocal_6.1.1", 0);
    return Store();
  }
};

TEST_F(DbLocalTest, FirstStartWritesItsValuesInOneSave) {
  Store();
  struct Case {
    const char* key;
    int intValue;
    const char* text;  // null for an int key
  };
  // The size check below compares the number of stored keys with this table, so a value newly
  // written at first start needs a row here.
  const Case kWritten[] = {
      {"brumo_dbLocal_6.1.1", 0, nullptr},
      {"mk_sessionPeriod", 13, nullptr},
      {"mk_videoVolume", 21, nullptr},
      {"mk_scenarioRules_Banner", 0, "{\"A\":0,\"R\":[{\"U\":0,\"A\":3,\"L\":-1,\"V\":0,\"S\":30,\"P\":2}]}"},
      {"mk_scenarioRules_Interstitial", 0, "{\"A\":1,\"R\":[{\"U\":0,\"A\":3,\"L\":-1,\"V\":0,\"S\":3,\"P\":2}]}"},
      {"mk_scenarioRules_Reward", 0, "{\"A\":2,\"R\":[{\"U\":0,\"A\":3,\"L\":-1,\"V\":0,\"S\":30,\"P\":2}]}"},
      {"mk_rewardCountPerDayMax", -1, nullptr},
      {"mk_rewardCountShowing24", 55, nullptr},
      {"mk_rewardNextShowAvailable", 0, nullptr},
  };
  for (const Case& c : kWritten) {
    SCOPED_TRACE(c.key);
    ASSERT_TRUE(prefs.HasKey(c.key));
    // The fallbacks "?" and 12345 match no row, so a value of the wrong kind or a missing one
    // cannot pass by accident.
    if (c.text)
      EXPECT_EQ(prefs.GetString(c.key, "?"), c.text);
    else
      EXPECT_EQ(prefs.GetInt(c.key, 12345), c.intValue);
  }
  for (const char* key : {"mk_isFirstStart", "mk_clientID", "mk_domenUrlClick", "mk_domenUrlImage",
                          "mk_domenUrlVideo"}) {
    SCOPED_TRACE(key);
    EXPECT_FALSE(prefs.HasKey(key)) << "not written at first start";
  }
  EXPECT_EQ(prefs.size(), std::size(kWritten));
  // One save holding everything: a kill cannot keep the marker without the values.
  EXPECT_EQ(prefs.saves, 1);
  // The list keeps repeats, so an equal count together with the single save means that no key was
  // written twice.
  EXPECT_EQ(prefs.lastSaved.size(), std::size(kWritten));
  // The flag's key is absent, as checked above, so true is its default; it is not the same thing
  // as the marker that Create looks for.
  EXPECT_TRUE(dbLocal::_this()->_firstStart());
  EXPECT_EQ(dbLocal::_this()->_sessionPeriod(), 13);
}

TEST_F(DbLocalTest, MissingKeysReadTheirDefaults) {
  IdbLocal& db = StoreWithKeysMissing();
  EXPECT_EQ(prefs.size(), 1u) << "an old store gets no first-start values";
  struct Case {
    const char* name;
    // Each getter is turned into text so that one table can hold flags, numbers and strings; a
    // true flag reads as "1".
    std::function<std::string()> read;
    const char* expected;
  };
  // A default need not equal the first-start value: a missing session period reads 10, although a
  // first start stores 13. The reward time is the stored time minus now, so a missing one gives 0
  // - 1700000000.
  const Case kCases[] = {
      {"_firstStart", [&] { return std::to_string(db._firstStart()); }, "1"},
      {"_clientID", [&] { return db._clientID(); }, ""},
      {"_sessionPeriod", [&] { return std::to_string(db._sessionPeriod()); }, "10"},
      {"_videoVolume", [&] { return std::to_string(db._videoVolume()); }, "21"},
      {"_domenUrlClick", [&] { return db._domenUrlClick(); }, ""},
      {"_domenUrlImage", [&] { return db._domenUrlImage(); }, ""},
      {"_domenUrlVideo", [&] { return db._domenUrlVideo(); }, ""},
      {"banner rules", [&] { return db.GetScenarioRules(Type::_BANNER); }, ""},
      {"interstitial rules", [&] { return db.GetScenarioRules(Type::_INTERSTITIAL); }, ""},
      {"reward rules", [&] { return db.GetScenarioRules(Type::_REWARD); }, ""},
      // no daily maximum (-1): allowed; next-show time 0 lies in the past
      {"_isRewardAvailable", [&] { return std::to_string(db._isRewardAvailable()); }, "1"},
      {"_isRewardTimeOk", [&] { return std::to_string(db._isRewardTimeOk()); }, "-1700000000"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.read(), c.expected);
  }
  EXPECT_EQ(prefs.size(), 1u) << "reading writes nothing";
}

TEST_F(DbLocalTest, LaterStartsWriteNothingAndKeepServerValues) {
  Store();
  // Differs from both the first-start value 13 and the default 10, so reading 40 later proves that
  // the second start left it alone.
  dbLocal::_this()->_sessionPeriod(40);
  dbLocal::SetScenarioRules(Type::_BANNER, R"({"A":0,"R":[]})");
  prefs.DeleteKey("mk_videoVolume");
  dbLocal::Destroy();
  // Forgets the changes made so far; whatever is recorded from here on was written by the second
  // start.
  prefs.changed.clear();

  IdbLocal& db = Store();
  EXPECT_TRUE(prefs.changed.empty());
  EXPECT_EQ(db._sessionPeriod(), 40);
  EXPECT_EQ(db.GetScenarioRules(Type::_BANNER), R"({"A":0,"R":[]})");
  EXPECT_EQ(db._videoVolume(), 21) << "a removed key is not written again; its default applies";
  EXPECT_FALSE(prefs.HasKey("mk_videoVolume"));
}

TEST_F(DbLocalTest, WritersFlushAsTheirKeysRequire) {
  IdbLocal& db = StoreWithKeysMissing();
  struct Case {
    const char* name;
    std::function<void()> write;
    const char* key;
    bool flushed;
  };
  const Case kCases[] = {
      {"_sessionPeriod", [&] { db._sessionPeriod(30); }, "mk_sessionPeriod", true},
      {"_videoVolume", [&] { db._videoVolume(5); }, "mk_videoVolume", true},
      {"_domenUrlClick", [&] { db._domenUrlClick("https://c.example"); }, "mk_domenUrlClick", true},
      {"_domenUrlImage", [&] { db._domenUrlImage("https://i.example"); }, "mk_domenUrlImage", true},
      {"_domenUrlVideo", [&] { db._domenUrlVideo("https://v.example"); }, "mk_domenUrlVideo", true},
      {"SetScenarioRules", [&] { dbLocal::SetScenarioRules(Type::_REWARD, "{}"); }, "mk_scenarioRules_Reward", true},
      {"SetRewardData", [&] { db.SetRewardData(3, 1, kNow); }, "mk_rewardNextShowAvailable", true},
      // The identifier is made on this machine: losing it to a kill would change the device's identity.
      {"_clientID", [&] { db._clientID("id-1"); }, "mk_clientID", true},
      {"_firstStart", [&] { db._firstStart(false); }, "mk_isFirstStart", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // The save count runs on through all the cases, so each one looks at its own difference.
    const int savesBefore = prefs.saves;
    c.write();
    EXPECT_TRUE(prefs.HasKey(c.key));
    // Exactly one save per flushed call, even for SetRewardData, which stores three keys: they
    // reach the disk together.
    EXPECT_EQ(prefs.saves - savesBefore, c.flushed ? 1 : 0);
    if (c.flushed) {
      EXPECT_NE(std::find(prefs.lastSaved.begin(), prefs.lastSaved.end(), c.key), prefs.lastSaved.end());
    }
  }
  // The unflushed flag is already visible to readers in this process; only its way to the disk is
  // put off.
  EXPECT_EQ(prefs.GetInt("mk_isFirstStart", -1), 0);
  EXPECT_FALSE(db._firstStart());
  EXPECT_EQ(prefs.GetInt("mk_rewardCountPerDayMax", 0), 3);
  EXPECT_EQ(prefs.GetInt("mk_rewardCountShowing24", 0), 1);
}

TEST_F(DbLocalTest, SessionPeriodOfTenOrLessIsStoredAsTen) {
  IdbLocal& db = StoreWithKeysMissing();
  // Ten is the floor: 11 is the first value stored as given, while zero and negative numbers are
  // raised to 10.
  const std::pair<int, int> kCases[] = {{5, 10}, {10, 10}, {11, 11}, {0, 10}, {-3, 10}, {600, 600}};
  for (auto [given, stored] : kCases) {
    SCOPED_TRACE(given);
    db._sessionPeriod(given);
    EXPECT_EQ(prefs.GetInt("mk_sessionPeriod", -1), stored);
  }
}

TEST_F(DbLocalTest, ScenarioRulesIgnoreEmptyTextAndUnknownTypes) {
  IdbLocal& db = StoreWithKeysMissing();
  dbLocal::SetScenarioRules(Type::_INTERSTITIAL, "{\"A\":1}");
  dbLocal::SetScenarioRules(Type::_INTERSTITIAL, "");
  EXPECT_EQ(db.GetScenarioRules(Type::_INTERSTITIAL), "{\"A\":1}") << "an empty text keeps the stored one";

  engine::LogCapture log;
  // 17 stands for a type the store has no key for. The text is dropped with a log line, no
  // catch-all key appears, and reading the same type gives an empty text.
  dbLocal::SetScenarioRules(static_cast<Type>(17), "{\"A\":17}");
  EXPECT_FALSE(prefs.HasKey("mk_scenarioRules_Error"));
  EXPECT_TRUE(log.Contains("dbLocal:SetScenarioRules:"));
  EXPECT_EQ(db.GetScenarioRules(static_cast<Type>(17)), "");

  // Game list rules can be stored although a first start writes none. The key ends in lower case,
  // unlike those for banner, interstitial and reward.
  dbLocal::SetScenarioRules(Type::_GAME_LIST, "{\"A\":4}");
  EXPECT_EQ(prefs.GetString("mk_scenarioRules_gamelist", ""), "{\"A\":4}");
}

TEST_F(DbLocalTest, RewardAllowanceFollowsMaximumCountAndTime) {
  IdbLocal& db = StoreWithKeysMissing();
  struct Case {
    const char* name;
    int max, count;
    long long next;  // stored next-show time
    bool available;
    int timeOk;
  };
  // With a maximum of -1 the answer is yes whatever the count and time. Otherwise the count must
  // be below the maximum and the stored time must not lie before now: 2 of 3 at exactly now
  // passes, one second earlier fails. The last column is the stored time minus now, held within
  // the range of an int.
  const Case kCases[] = {
      {"no maximum, long past", -1, 999, kNow - 5000, true, -5000},
      {"no maximum, ahead", -1, 0, kNow + 50, true, 50},
      {"count reached the maximum", 3, 3, kNow + 100, false, 100},
      {"below the maximum, time is now", 3, 2, kNow, true, 0},
      {"below the maximum, one second past", 3, 2, kNow - 1, false, -1},
      {"maximum 0", 0, 0, kNow + 10, false, 10},
      // Stored times from an old file or a server's garbage: the distance to now saturates instead of wrapping.
      {"time at the bottom of a long long", 3, 0, LLONG_MIN, false, INT_MIN},
      {"time at the top of a long long", 3, 0, LLONG_MAX, true, INT_MAX},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // The setter takes maximum, count and next-show time in that order and replaces all three, so
    // nothing carries over from the previous row.
    db.SetRewardData(c.max, c.count, c.next);
    EXPECT_EQ(db._isRewardAvailable(), c.available);
    EXPECT_EQ(db._isRewardTimeOk(), c.timeOk);
  }
}

TEST_F(DbLocalTest, NextShowTimeAfter2038IsKeptWhole) {
  IdbLocal& db = StoreWithKeysMissing();
  const long long k2100 = 4'102'444'800;  // 1 January 2100, beyond 32 bits
  db.SetRewardData(3, 0, k2100);
  EXPECT_EQ(dbLocal::RewardNextShowAvailable(), k2100);
  // The value is above the int limit of 2147483647, so it is stored as decimal text under the same
  // key that otherwise holds an int.
  EXPECT_EQ(prefs.GetString("mk_rewardNextShowAvailable", ""), "4102444800");
  // Moves now to seven seconds before the stored time. Both operands are beyond 32 bits and only
  // their difference, 7, has to fit an int.
  UnixClock::Install([=] { return k2100 - 7; });
  EXPECT_EQ(db._isRewardTimeOk(), 7);
  EXPECT_TRUE(db._isRewardAvailable());

  // The number replaces the text under the same key, so the reader has to cope with either form.
  db.SetRewardData(3, 0, kNow);  // back in range: an int row, as always
  EXPECT_EQ(prefs.GetInt("mk_rewardNextShowAvailable", 0), static_cast<int>(kNow));

  engine::LogCapture log;
  prefs.SetString("mk_rewardNextShowAvailable", "soon");
  // Text that is no number reads as 0, the same as a missing key, but leaves a line in the log.
  EXPECT_EQ(dbLocal::RewardNextShowAvailable(), 0);
  EXPECT_TRUE(log.Contains("dbLocal:RewardNextShowAvailable:"));
}

// ---- On disk

struct DbLocalOnDiskTest : ::testing::Test {
  prefs_test::TempFolder folder;
  // No clock is installed in this fixture, so its tests do not check anything that depends on the
  // current time.
  void TearDown() override {
    dbLocal::Destroy();
    platform::PlayerPrefs::Install(nullptr);
  }
};

TEST_F(DbLocalOnDiskTest, FlushedValuesAreOnDiskBeforeTheStoreCloses) {
  const auto file = folder / "prefs.db";
  platform::SqlitePrefs running(file);
  platform::PlayerPrefs::Install(&running);
  // The file is new, so this counts as a first start and writes the standard values before the
  // changes below.
  dbLocal::Create();
  IdbLocal& db = *dbLocal::_this();
  db._sessionPeriod(42);
  db._domenUrlImage("https://img.example/");
  db.SetRewardData(2, 1, 4'102'444'800);
  db._firstStart(false);  // not flushed: waits for the next save

  // Another process reading the file while the game still runs sees every flushed value.
  platform::SqlitePrefs reader(file);
  EXPECT_EQ(reader.GetInt("mk_sessionPeriod", 0), 42);
  EXPECT_EQ(reader.GetString("mk_domenUrlImage", ""), "https://img.example/");
  // Nothing in this test sets the reward rules, so this text shows that the first start's own save
  // reached the disk too.
  EXPECT_EQ(reader.GetString("mk_scenarioRules_Reward", ""),
            "{\"A\":2,\"R\":[{\"U\":0,\"A\":3,\"L\":-1,\"V\":0,\"S\":30,\"P\":2}]}");
  EXPECT_EQ(reader.GetInt("mk_rewardCountPerDayMax", 0), 2);
  EXPECT_EQ(reader.GetString("mk_rewardNextShowAvailable", ""), "4102444800");
  // The flag was changed after the last flush, so it is known to the running preferences but not
  // yet to the file.
  EXPECT_FALSE(reader.HasKey("mk_isFirstStart"));
}

TEST_F(DbLocalOnDiskTest, ValuesSurviveAReopen) {
  const auto file = folder / "prefs.db";
  {
    platform::SqlitePrefs first(file);
    platform::PlayerPrefs::Install(&first);
    dbLocal::Create();
    dbLocal::_this()->_videoVolume(7);
    dbLocal::_this()->_clientID("kept-id");
    // This write does not flush, and nothing after it in the block saves explicitly. Reading false
    // after the reopen shows that shutting down writes out pending changes.
    dbLocal::_this()->_firstStart(false);
    dbLocal::Destroy();
    // Uninstalled before the block ends, because the static pointer would otherwise outlive the
    // local preferences it refers to.
    platform::PlayerPrefs::Install(nullptr);
  }
  platform::SqlitePrefs second(file);
  platform::PlayerPrefs::Install(&second);
  // The marker is read from the file, so this is not a first start. Had it been taken for one, the
  // volume below would be back at 21 instead of 7.
  dbLocal::Create();
  IdbLocal& db = *dbLocal::_this();
  EXPECT_EQ(db._videoVolume(), 7);
  EXPECT_EQ(db._clientID(), "kept-id");
  EXPECT_FALSE(db._firstStart());
  // A lost key would read as the default 10, so 13 means that the stored value itself came back.
  EXPECT_EQ(db._sessionPeriod(), 13) << "the first start's value, not written again";
}

}  // namespace
