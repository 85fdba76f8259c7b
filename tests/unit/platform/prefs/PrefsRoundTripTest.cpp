// What every store must do: values come back as they were set, across a restart when the store keeps a file.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <variant>

#include "engine/core/Log.h"
#include "platform/prefs/MemoryPrefs.h"
#include "platform/prefs/SqlitePrefs.h"
#include "tests/unit/platform/prefs/TestFiles.h"

namespace {

using platform::IPrefs;
using prefs_test::TempFolder;

// One entry of the parameterised suite: keepsFile picks the class that Open builds and tells
// Restart whether there is a file to reopen.
struct Store {
  const char* name;
  bool keepsFile;
};
// googletest finds this overload by argument-dependent lookup and prints the name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const Store& store, std::ostream* out) { *out << store.name; }

class PrefsRoundTrip : public testing::TestWithParam<Store> {
 protected:
  void SetUp() override { prefs_ = Open(); }

  void TearDown() override {
    // The store is closed before the errors are counted, so whatever it logs while closing counts
    // as well.
    prefs_.reset();
    EXPECT_EQ(log_.errorCount(), expectedErrors_) << log_.text();
  }

  // A memory store comes back empty on each call, while a SQLite store reads whatever the previous
  // one left in the same prefs.db.
  std::unique_ptr<IPrefs> Open() const {
    if (GetParam().keepsFile) return std::make_unique<platform::SqlitePrefs>(folder_ / "prefs.db");
    return std::make_unique<platform::MemoryPrefs>();
  }

  // Saves, and for a store with a file starts a new one on that file, as the next run of the game would.
  void Restart() {
    // A failed ASSERT returns from Restart only. The calling test carries on with the store it
    // had.
    ASSERT_TRUE(prefs_->Save());
    if (!GetParam().keepsFile) return;
    // The old store has to be gone first: the assignment alone would build the new one while the
    // old one still had the file open.
    prefs_.reset();
    prefs_ = Open();
  }

  // The reference dies with the store in Restart, so tests call prefs() afresh instead of keeping
  // it.
  IPrefs& prefs() { return *prefs_; }

  engine::LogCapture log_;
  // TearDown compares this with the captured count, so a test that provokes errors must set it,
  // and in every other test a single logged error is a failure.
  int expectedErrors_ = 0;

 private:
  // Declared before prefs_, so that the store is destroyed before its folder.
  TempFolder folder_;
  std::unique_ptr<IPrefs> prefs_;
};

using Value = std::variant<int, float, std::string>;

void Set(IPrefs& prefs, const std::string& key, const Value& value) {
  // The variant holds exactly one kind, so get_if is non-null in one of these three lines and a
  // single setter runs.
  if (const int* i = std::get_if<int>(&value)) prefs.SetInt(key, *i);
  if (const float* f = std::get_if<float>(&value)) prefs.SetFloat(key, *f);
  if (const std::string* s = std::get_if<std::string>(&value)) prefs.SetString(key, *s);
}

// The key reads back as value in its own kind, and as the default in the other kinds.
void ExpectReads(const IPrefs& prefs, const std::string& key, const Value& value) {
  const int* i = std::get_if<int>(&value);
  const float* f = std::get_if<float>(&value);
  const std::string* s = std::get_if<std::string>(&value);
  EXPECT_TRUE(prefs.HasKey(key));
  // No test value is -99, so a default handed back cannot pass for a stored number.
  EXPECT_EQ(prefs.GetInt(key, -99), i ? *i : -99);
  EXPECT_EQ(prefs.GetFloat(key, -99.0f), f ? *f : -99.0f);
  // Compared inside EXPECT_TRUE so that a mismatch does not print both strings, one of which is
  // 100000 characters long.
  EXPECT_TRUE(prefs.GetString(key, "default") == (s ? *s : "default")) << "string read back differs";
}

TEST_P(PrefsRoundTrip, ValuesComeBack) {
  struct Case {
    std::string key;
    Value value;
  };
  // The string with a NUL inside needs its explicit length of 6 + 1 + 5 = 12, or it would end at
  // "before". -1e-40f is subnormal, below FLT_MIN, and must not be flushed to zero.
  const Case kCases[] = {
      {"mk_sessionPeriod", 13},
      {"mk_rewardCountPerDayMax", -1},
      {"mk_zero", 0},
      {"mk_largestInt", INT_MAX},
      {"mk_smallestInt", INT_MIN},
      {"", 5},
      {"mk_clé_車_🚗", 42},
      {"mk_it's\"; DROP TABLE prefs; --", 7},
      {"mk_half", 0.5f},
      {"mk_whole", 21.0f},  // an integral float must stay a float
      {"mk_third", 1.0f / 3.0f},
      {"mk_tiny", -1e-40f},
      {"mk_largestFloat", FLT_MAX},
      {"mk_infinite", std::numeric_limits<float>::infinity()},
      {"mk_empty", std::string()},
      {"mk_clientID", std::string("3f2a-77c1")},
      {"mk_unicode", std::string("Привет, 車, مرحبا, สวัสดี, 🚗")},
      {"mk_quotes", std::string("'); DROP TABLE prefs; --\"\\")},
      {"mk_nulInside", std::string("before\0after", 12)},
      {"mk_scenarioRules_Banner", std::string(R"({"A":0,"R":[{"U":0,"A":3,"L":-1,"V":0,"S":30,"P":2}]})")},
      {"mk_long", std::string(100000, 'x')},
  };
  // All keys are set before any is read, so a key cut short or mangled into another one would show
  // up as a wrong value.
  for (const Case& c : kCases) Set(prefs(), c.key, c.value);
  // Run 0 reads what is still in memory, run 1 what came back after the restart. The Restart that
  // ends run 1 only checks that one more save succeeds.
  for (int run = 0; run < 2; ++run) {
    for (const Case& c : kCases) {
      SCOPED_TRACE(testing::Message() << "key \"" << c.key << "\", run " << run);
      ExpectReads(prefs(), c.key, c.value);
    }
    Restart();
  }
}

TEST_P(PrefsRoundTrip, KeyHoldsTheKindLastSet) {
  // One value for each alternative of Value, which gives nine ordered pairs, including a kind
  // replaced by itself.
  const Value kKinds[] = {7, 2.5f, std::string("seven")};
  for (const Value& first : kKinds) {
    for (const Value& second : kKinds) {
      SCOPED_TRACE(testing::Message() << "kind " << first.index() << " then kind " << second.index());
      Set(prefs(), "mk_key", first);
      // Saved and reopened in between, so the second Set has to replace a value from the file and
      // not just a pending one.
      Restart();
      Set(prefs(), "mk_key", second);
      ExpectReads(prefs(), "mk_key", second);
      Restart();
      ExpectReads(prefs(), "mk_key", second);
    }
  }
}

TEST_P(PrefsRoundTrip, DeletedKeysStayDeleted) {
  prefs().SetInt("mk_isFirstStart", 0);
  prefs().SetString("mk_clientID", "abc");
  prefs().SetInt("mk_videoVolume", 21);
  // The values reach the file first, so the deletions below have to remove stored rows.
  Restart();

  prefs().DeleteKey("mk_isFirstStart");
  // Deleting a key that does not exist must be silent, as TearDown expects no errors here.
  prefs().DeleteKey("mk_neverSet");
  prefs().DeleteKey("mk_videoVolume");
  prefs().SetInt("mk_videoVolume", 30);  // set again before the save: the new value wins
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    EXPECT_FALSE(prefs().HasKey("mk_isFirstStart"));
    EXPECT_EQ(prefs().GetInt("mk_isFirstStart", 1), 1);
    EXPECT_FALSE(prefs().HasKey("mk_neverSet"));
    EXPECT_EQ(prefs().GetString("mk_clientID"), "abc");
    EXPECT_EQ(prefs().GetInt("mk_videoVolume"), 30);
    Restart();
  }
}

TEST_P(PrefsRoundTrip, DeleteAllLeavesOnlyLaterValues) {
  prefs().SetInt("mk_sessionPeriod", 13);
  prefs().SetString("mk_domenUrlClick", "https://example.org/");
  Restart();

  prefs().DeleteAll();
  // Set after DeleteAll but before any save, so the save must clear the old values without losing
  // this one.
  prefs().SetString("mk_languageBrumoCenter", "DE");
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    EXPECT_FALSE(prefs().HasKey("mk_sessionPeriod"));
    // The default 10 differs from the deleted 13, so the result shows which of the two was
    // returned.
    EXPECT_EQ(prefs().GetInt("mk_sessionPeriod", 10), 10);
    EXPECT_FALSE(prefs().HasKey("mk_domenUrlClick"));
    EXPECT_EQ(prefs().GetString("mk_languageBrumoCenter"), "DE");
    Restart();
  }
}

TEST_P(PrefsRoundTrip, NanIsRefusedAndTheOldValueKept) {
  prefs().SetFloat("mk_volume", 0.75f);
  prefs().SetFloat("mk_volume", std::nanf(""));
  prefs().SetFloat("mk_unset", std::nanf(""));
  // One error for each of the two NaN calls, whether or not the key had a value.
  expectedErrors_ = 2;
  EXPECT_TRUE(log_.Contains("NaN")) << log_.text();
  Restart();
  EXPECT_EQ(prefs().GetFloat("mk_volume"), 0.75f);
  EXPECT_FALSE(prefs().HasKey("mk_unset"));
}

TEST_P(PrefsRoundTrip, MissingKeysGiveTheDefault) {
  EXPECT_FALSE(prefs().HasKey("mk_isFirstStart"));
  EXPECT_EQ(prefs().GetInt("mk_isFirstStart", 10), 10);
  EXPECT_EQ(prefs().GetInt("mk_isFirstStart"), 0);
  EXPECT_EQ(prefs().GetFloat("mk_isFirstStart", 1.5f), 1.5f);
  EXPECT_EQ(prefs().GetString("mk_isFirstStart", "none"), "none");
  EXPECT_EQ(prefs().GetString("mk_isFirstStart"), "");
}

// The generator's strings become the last part of the test names, as in
// Stores/PrefsRoundTrip.ValuesComeBack/Sqlite, so they may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Stores, PrefsRoundTrip,
                         testing::Values(Store{"Memory", false}, Store{"Sqlite", true}),
                         [](const testing::TestParamInfo<Store>& info) { return std::string(info.param.name); });

}  // namespace
