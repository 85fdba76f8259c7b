// The shipped locale file and flags, read from the staged asset folder: every key the service screens look up
// is there in every language, and every language's texts draw with no missing glyph.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "engine/text/Languages.h"
#include "engine/text/TextSystem.h"
#include "platform/prefs/MemoryPrefs.h"
#include "platform/prefs/PlayerPrefs.h"
#include "service/ui/Locales.h"

namespace {

using service::LocaleFile;
using service::Locales;

// The keys the settings panel, parent gate, profile, support, legal and language frames look up.
std::vector<std::string> ScreenKeys() {
  std::vector<std::string> keys = {
      "layoutsettings",      "layoutlegal",         "layoutsuport",       "settingsmusic",      "settingssound",
      "settingslanguage",    "settingsmoreGames",   "settingssite",       "settingsrateNow",    "legalprivacyPolicy",
      "legaltermsOfUse",     "legallinkToSite",     "parentControltitle1", "parentControltitle2", "profilesignIn",
      "suportemail",         "ButtonsLanguagelanChoose"};
  // Adds the 43 language names to the 17 labels above, which makes 60 keys.
  for (int id = 0; id <= 42; ++id) keys.push_back("ButtonsLanguagelan" + std::to_string(id));
  return keys;
}

class ShippedLocales : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    engine::Resources::SetRoot(LAVIMO_STAGED_ASSETS);
    engine::RegisterSpriteLoaders();
  }
  // Parsed on the first call and then kept for the rest of the run. That call must come after
  // SetUpTestSuite has set the asset root, since the result is not read again.
  static const LocaleFile& File() {
    static const LocaleFile file = LocaleFile::Parse(engine::Resources::LoadText(Locales::kLocaleFilePath));
    return file;
  }
  // The pointers lead into the static file that File() keeps, so they stay valid after the map is
  // gone.
  static std::map<std::string, const LocaleFile::Row*> RowsByKey() {
    std::map<std::string, const LocaleFile::Row*> rows;
    for (const auto& row : File().rows) rows[row.key] = &row;
    return rows;
  }
};

TEST_F(ShippedLocales, HasAColumnForEveryLanguageButUndeterminedAndNoFaults) {
  // The message is built only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(File().problems.empty()) << File().problems.front();
  // Cells 0 and 1 of a row hold the group and the key, so the first language can stand in column 2
  // at the earliest; a language without a column gives -1.
  for (int id = 0; id <= 42; ++id) EXPECT_GE(File().ColumnOf(id), 2) << "language " << id;
  EXPECT_EQ(File().languages.size(), 43u);
  // Rows end with "\r\n": the file is written as the format says, not as an editor happens to save it.
  const std::string raw = engine::Resources::LoadText(Locales::kLocaleFilePath);
  // Visits every line feed and looks at the byte before it. The test for i > 0 keeps a line feed
  // at the very start from reading before the string.
  for (std::size_t i = raw.find('\n'); i != std::string::npos; i = raw.find('\n', i + 1))
    ASSERT_TRUE(i > 0 && raw[i - 1] == '\r') << "bare line feed at byte " << i;
}

TEST_F(ShippedLocales, EveryScreenKeyHasATextInEveryLanguage) {
  const auto rows = RowsByKey();
  for (const std::string& key : ScreenKeys()) {
    SCOPED_TRACE(key);
    const auto it = rows.find(key);
    ASSERT_NE(it, rows.end()) << "missing key";
    const LocaleFile::Row& row = *it->second;
    // A full row has one cell for each language and two in front: 43 + 2 = 45.
    EXPECT_EQ(row.cells.size(), File().languages.size() + 2) << "row " << row.line << " has a missing or extra cell";
    for (std::size_t c = 2; c < row.cells.size(); ++c) {
      const std::string& text = row.cells[c];
      EXPECT_FALSE(text.empty()) << "language " << File().languages[c - 2];
      EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
      // Compares the text with a copy cut at its first character that is not a space. An empty
      // text is compared with itself, because the search would then find nothing and substr would
      // throw.
      EXPECT_EQ(text, text.empty() ? text : text.substr(text.find_first_not_of(' '))) << "leading space";
    }
  }
}

TEST_F(ShippedLocales, TextsAreTranslatedNotCopiedFromEnglish) {
  // A few labels may rightly stay as in English (Support, Musik); a whole column that does is a forgotten one.
  const auto rows = RowsByKey();
  const int english = File().ColumnOf(10);
  for (int id = 0; id <= 42; ++id) {
    if (id == 10) continue;
    const int column = File().ColumnOf(id);
    int same = 0, total = 0;
    for (const std::string& key : ScreenKeys()) {
      // Language names are the same in every column on purpose and would all count as copies. The
      // title key shares their prefix but is translated, so it stays in, which leaves 17 texts to
      // compare.
      if (key.rfind("ButtonsLanguagelan", 0) == 0 && key != "ButtonsLanguagelanChoose") continue;  // names
      const auto& cells = rows.at(key)->cells;
      // A match adds 1 and a difference 0.
      same += cells[column] == cells[english];
      ++total;
    }
    EXPECT_LE(same, 3) << "language " << id << ": " << same << " of " << total << " texts equal the English ones";
  }
}

TEST_F(ShippedLocales, LanguageNamesAreTheSameInEveryColumn) {
  // Each language is listed under its own name, so a reader finds theirs whatever language is active.
  const auto rows = RowsByKey();
  std::set<std::string> names;
  for (int id = 0; id <= 42; ++id) {
    const auto& cells = rows.at("ButtonsLanguagelan" + std::to_string(id))->cells;
    // Cell 2 is the first language column, so the others are measured against it.
    for (std::size_t c = 3; c < cells.size(); ++c) EXPECT_EQ(cells[c], cells[2]) << "language " << id;
    names.insert(cells[2]);
  }
  EXPECT_EQ(names.size(), 43u) << "two languages share a name";
}

TEST_F(ShippedLocales, EveryLanguageIsOfferedWithItsFlagInNumberOrder) {
  platform::MemoryPrefs prefs;
  platform::PlayerPrefs::Install(&prefs);
  // Listens from before Locales is built, so errors logged while it loads the file and the flags
  // count too.
  engine::LogCapture log;
  {
    // Built directly with language 15, German, as the "Musik" below shows. The inner block
    // destroys it before the log is checked and the preferences are uninstalled.
    Locales locales(15);
    std::vector<int> ids;
    for (const auto& [id, extra] : locales._languagesAvailable()) {
      ids.push_back(id);
      ASSERT_TRUE(extra._flag()) << id;
      char prefix[8];
      // Flag names start with the number in at least two digits: 7 gives "07_" and 42 gives "42_".
      std::snprintf(prefix, sizeof prefix, "%02d_", id);
      EXPECT_EQ(extra._flag()->name().rfind(prefix, 0), 0u) << extra._flag()->name();
      EXPECT_GT(extra._flag()->worldSize().y, 0.1f);
      EXPECT_LT(extra._flag()->worldSize().y, 0.2f) << "fits a language button 0.2 units high";
    }
    std::vector<int> expected;
    for (int id = 0; id <= 42; ++id) expected.push_back(id);
    // Comparing the lists in order proves three things at once: none is missing, none is doubled,
    // and they come sorted by number.
    EXPECT_EQ(ids, expected);
    EXPECT_EQ(locales.GetLocale("settingsmusic"), "Musik");
    EXPECT_EQ(locales.GetLocale("ButtonsLanguagelan10"), "English");
  }
  EXPECT_EQ(log.errorCount(), 0) << log.text();
  platform::PlayerPrefs::Install(nullptr);
}

// Every language's texts of two keys, through the text module in both families, as the screens draw them.
TEST_F(ShippedLocales, EveryLanguageDrawsWithNoMissingGlyph) {
  engine::text::TextSystem text;
  const auto rows = RowsByKey();
  for (const char* key : {"parentControltitle2", "legallinkToSite", "settingsmoreGames"}) {
    const auto& row = *rows.at(key);
    for (std::size_t c = 2; c < row.cells.size(); ++c) {
      const int id = File().languages[c - 2];
      SCOPED_TRACE(std::string(key) + " in language " + std::to_string(id));
      for (auto family : {engine::text::FontFamily::Body, engine::text::FontFamily::Display}) {
        engine::text::TextSettings settings;
        settings.family = family;
        settings.size = 28;
        // The text module takes a language tag rather than the locale file's number, so the number
        // is translated first.
        settings.language = engine::text::LanguageTagForSystemLanguage(id);
        const auto bitmap = text.Render(row.cells[c], settings);
        EXPECT_EQ(bitmap->metrics.missingGlyphs, 0);
        EXPECT_EQ(bitmap->metrics.invalidBytes, 0);
        // These labels have to come out as a single line.
        EXPECT_EQ(bitmap->metrics.lines.size(), 1u);
        EXPECT_GT(bitmap->width, 10);
        // Drawn a second time as plain coverage, one byte a pixel, so that the marked pixels can
        // be counted. A bitmap of the right size that holds no ink would pass the checks above.
        settings.format = engine::text::PixelFormat::Alpha8;
        int ink = 0;
        for (unsigned char coverage : text.Render(row.cells[c], settings)->pixels) ink += coverage > 0;
        EXPECT_GT(ink, 20) << "nothing drawn";
      }
    }
  }
}

// Reading cell 2 alone is enough, because the names are the same in every column. Each is measured
// with its own language's tag, since a name must be readable whatever language is active.
TEST_F(ShippedLocales, EveryLanguageNameDrawsWithNoMissingGlyph) {
  engine::text::TextSystem text;
  const auto rows = RowsByKey();
  for (int id = 0; id <= 42; ++id) {
    const std::string& name = rows.at("ButtonsLanguagelan" + std::to_string(id))->cells[2];
    SCOPED_TRACE(name);
    engine::text::TextSettings settings;
    settings.size = 28;
    settings.language = engine::text::LanguageTagForSystemLanguage(id);
    EXPECT_EQ(text.Measure(name, settings).missingGlyphs, 0);
  }
}

}  // namespace
