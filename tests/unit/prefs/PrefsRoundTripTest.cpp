// What every store must do: values come back as they were set, across a restart when the store keeps a file.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "platform/prefs/MemoryPrefs.h"
#include "platform/prefs/SqlitePrefs.h"
#include "tests/unit/prefs/TestFiles.h"

namespace {

using platform::IPrefs;
using prefs_test::TempFolder;

// Runs one set of tests against a store held in memory and one kept in a SQLite file, through the
// interface they share. A typical test sets values, then reads them twice with a Restart between:
// the first pass sees what was just set, the second what came through the save. For the file
// store, Restart closes it and opens a new one on the same path; the memory store stays the same
// object. After each test the captured log must hold exactly the number of errors the test
// announced.
struct Store {
  const char* name;
  bool keepsFile;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in Store's namespace;
// failures then show the store's name, not its raw bytes.
void PrintTo(const Store& store, std::ostream* out) { *out << store.name; }

class PrefsRoundTrip : public testing::TestWithParam<Store> {
 protected:
  void SetUp() override { prefs_ = Open(); }

  void TearDown() override {
    // Closed before the count, so that an error logged while closing is counted too.
    prefs_.reset();
    EXPECT_EQ(log_.errorCount(), expectedErrors_) << log_.text();
  }

  std::unique_ptr<IPrefs> Open() const {
    if (GetParam().keepsFile) return std::make_unique<platform::SqlitePrefs>(folder_ / "prefs.db");
    return std::make_unique<platform::MemoryPrefs>();
  }

  // Saves, and for a store with a file starts a new one on that file, as the next run of the game would.
  void Restart() {
    // A failed assertion here returns from Restart only; the calling test goes on with the store
    // it had.
    ASSERT_TRUE(prefs_->Save());
    if (!GetParam().keepsFile) return;
    // Needed before the assignment: Open() on the right runs first, so the old store would still
    // have the file open when the new one starts.
    prefs_.reset();
    prefs_ = Open();
  }

  IPrefs& prefs() { return *prefs_; }

  engine::LogCapture log_;
  int expectedErrors_ = 0;

 private:
  // Declared before prefs_, hence destroyed after it: the folder outlives the store that has a
  // file in it.
  TempFolder folder_;
  std::unique_ptr<IPrefs> prefs_;
};

TEST_P(PrefsRoundTrip, IntsComeBack) {
  struct Case {
    const char* key;
    int value;
  };
  const Case kCases[] = {
      {"mk_sessionPeriod", 13},
      {"mk_rewardCountPerDayMax", -1},
      {"mk_zero", 0},
      {"mk_largest", INT_MAX},
      {"mk_smallest", INT_MIN},
      {"", 5},
      {"mk_clé_車_🚗", 42},
      {"mk_it's\"; DROP TABLE prefs; --", 7},
  };
  for (const Case& c : kCases) prefs().SetInt(c.key, c.value);
  for (int run = 0; run < 2; ++run) {
    for (const Case& c : kCases) {
      SCOPED_TRACE(testing::Message() << "key \"" << c.key << "\", run " << run);
      EXPECT_TRUE(prefs().HasKey(c.key));
      // The default 99 is none of the values in the table, so a lost key can't pass for a stored
      // one.
      EXPECT_EQ(prefs().GetInt(c.key, 99), c.value);
    }
    Restart();
  }
}

TEST_P(PrefsRoundTrip, StringsComeBack) {
  struct Case {
    const char* key;
    std::string value;
  };
  // The explicit length 12 counts 6 letters, the nul and 5 letters; without it the string would
  // end at "before".
  const Case kCases[] = {
      {"mk_empty", ""},
      {"mk_clientID", "3f2a-77c1"},
      {"mk_unicode", "Привет, 車, مرحبا, สวัสดี, 🚗"},
      {"mk_quotes", "'); DROP TABLE prefs; --\"\\"},
      {"mk_nul_inside", std::string("before\0after", 12)},
      {"mk_scenarioRules_Banner", R"({"A":0,"R":[{"U":0,"A":3,"L":-1,"V":0,"S":30,"P":2}]})"},
      {"mk_long", std::string(100000, 'x')},
  };
  for (const Case& c : kCases) prefs().SetString(c.key, c.value);
  for (int run = 0; run < 2; ++run) {
    for (const Case& c : kCases) {
      SCOPED_TRACE(testing::Message() << "key \"" << c.key << "\", run " << run);
      EXPECT_TRUE(prefs().HasKey(c.key));
      EXPECT_EQ(prefs().GetString(c.key, "default"), c.value);
    }
    Restart();
  }
}

TEST_P(PrefsRoundTrip, FloatsComeBack) {
  struct Case {
    const char* key;
    float value;
  };
  const Case kCases[] = {
      {"mk_half", 0.5f},
      {"mk_whole", 21.0f},  // an integral float must stay a float
      {"mk_third", 1.0f / 3.0f},
      {"mk_tiny", -1e-40f},
      {"mk_largest", FLT_MAX},
      {"mk_infinite", std::numeric_limits<float>::infinity()},
  };
  for (const Case& c : kCases) prefs().SetFloat(c.key, c.value);
  for (int run = 0; run < 2; ++run) {
    for (const Case& c : kCases) {
      SCOPED_TRACE(testing::Message() << "key \"" << c.key << "\", run " << run);
      // Compared exactly, so a third must return as the same float, and -1e-40f, which is
      // subnormal, must not be flushed to zero.
      EXPECT_EQ(prefs().GetFloat(c.key, 99.0f), c.value);
      // A float never reads as an int, not even 21.0f: the default comes back.
      EXPECT_EQ(prefs().GetInt(c.key, 99), 99);
    }
    Restart();
  }
}

enum class Kind { Int, Float, String };

const char* KindName(Kind kind) {
  switch (kind) {
    case Kind::Int: return "int";
    case Kind::Float: return "float";
    case Kind::String: return "string";
  }
  return "?";
}

void SetAs(IPrefs& prefs, const char* key, Kind kind) {
  switch (kind) {
    case Kind::Int: prefs.SetInt(key, 7); break;
    case Kind::Float: prefs.SetFloat(key, 2.5f); break;
    case Kind::String: prefs.SetString(key, "seven"); break;
  }
}

// Only the kind last set reads back; the others give their defaults.
void ExpectHolds(const IPrefs& prefs, const char* key, Kind kind) {
  EXPECT_TRUE(prefs.HasKey(key));
  EXPECT_EQ(prefs.GetInt(key, -1), kind == Kind::Int ? 7 : -1);
  EXPECT_EQ(prefs.GetFloat(key, -1.0f), kind == Kind::Float ? 2.5f : -1.0f);
  EXPECT_EQ(prefs.GetString(key, "none"), kind == Kind::String ? "seven" : "none");
}

TEST_P(PrefsRoundTrip, KeyHoldsTheKindLastSet) {
  const Kind kKinds[] = {Kind::Int, Kind::Float, Kind::String};
  // All nine pairs use one key, so each first value also replaces what the previous pair left
  // there.
  for (Kind first : kKinds) {
    for (Kind second : kKinds) {
      SCOPED_TRACE(testing::Message() << KindName(first) << " then " << KindName(second));
      SetAs(prefs(), "mk_key", first);
      // Puts the first value through a save, so the second replaces a stored value and not just a
      // pending one. For int then string, 7 is saved, "seven" replaces it, and GetInt must give
      // -1.
      Restart();
      SetAs(prefs(), "mk_key", second);
      ExpectHolds(prefs(), "mk_key", second);
      Restart();
      ExpectHolds(prefs(), "mk_key", second);
    }
  }
}

TEST_P(PrefsRoundTrip, DeletedKeysStayDeleted) {
  prefs().SetInt("mk_isFirstStart", 0);
  prefs().SetString("mk_clientID", "abc");
  prefs().SetInt("mk_videoVolume", 21);
  Restart();

  prefs().DeleteKey("mk_isFirstStart");
  // Deleting an unknown key must also log nothing, as TearDown expects no errors here.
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
  // Set after DeleteAll but before the save, so that one save must drop the old keys and still
  // keep this one.
  prefs().SetString("mk_languageBrumoCenter", "DE");
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    EXPECT_FALSE(prefs().HasKey("mk_sessionPeriod"));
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
  // One error for each refused NaN; TearDown compares the count.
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

// The store's name becomes the end of each test's name, as in
// Stores/PrefsRoundTrip.IntsComeBack/Sqlite, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Stores, PrefsRoundTrip,
                         testing::Values(Store{"Memory", false}, Store{"Sqlite", true}),
                         [](const testing::TestParamInfo<Store>& info) { return std::string(info.param.name); });

}  // namespace
