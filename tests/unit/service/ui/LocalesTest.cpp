/*
 * Runs the locale table against small files written for each case: the header row names the
 * languages, group rows prefix the keys below them, and flag pictures decide which languages are
 * offered. A test writes its files first and then constructs a Locales with the device's language
 * number, since construction reads the files, picks the start language and stores it. Looked-up
 * texts, returned language numbers and captured log lines then show the outcome. The stored
 * preference is state that instances share, so a second instance in the same test stands for a
 * later run.
 */
#include "service/ui/Locales.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <vector>

#include "engine/core/Log.h"
#include "tests/unit/service/ui/LocalesFixture.h"

namespace {

using locales_test::LocalesFixture;
using service::Locales;

// English, German and Dutch, with their flags named so that name order is not number order.
class LocalesTest : public LocalesFixture {
 protected:
  void WriteThreeLanguages() {
    WriteLocaleFile({
        "group\tkey\t10\t15\t9",
        "settings",
        "\tmusic\tMusic\tMusik\tMuziek",
        "\tsound\tSound\tTon\tGeluid",
        "legal",
        "\tprivacyPolicy\tPrivacy policy\tDatenschutz\tPrivacybeleid",
    });
    WriteFlags({"10_English", "15_Deutsch", "9_Nederlands"});
  }
  // Keeps the table's own iteration order, so comparing the result with a vector checks the order
  // as well as the numbers.
  static std::vector<int> Ids(const service::LanguagesAvailable& table) {
    std::vector<int> ids;
    for (const auto& [id, extra] : table) ids.push_back(id);
    return ids;
  }
};

TEST_F(LocalesTest, GroupRowsPrefixTheKeysOfTheRowsBelowThem) {
  WriteThreeLanguages();
  // Device language 15 selects cell 3 of the header, counted from 0, which holds the German words.
  // A key is the group's name and the row's name joined without a separator: settings and music
  // give settingsmusic.
  Locales locales(15);
  EXPECT_EQ(locales.GetLocale("settingsmusic"), "Musik");
  EXPECT_EQ(locales.GetLocale("settingssound"), "Ton");
  EXPECT_EQ(locales.GetLocale("legalprivacyPolicy"), "Datenschutz");
  EXPECT_EQ(locales.GetLocale("legalmusic"), "legalmusic") << "a new group starts a new prefix";
  EXPECT_EQ(locales.GetLocale("music"), "music");
  EXPECT_EQ(locales.GetLocale("settingsrateNow"), "settingsrateNow") << "a key not in the file shows itself";
  EXPECT_EQ(locales.GetLocale(""), "");
}

TEST_F(LocalesTest, OffersLanguagesWithAColumnAndAFlagInTheFlagsOrder) {
  WriteLocaleFile({"\t\t10\t15\t22\t9", "settings", "\tmusic\tMusic\tMusik\t音楽\tMuziek"});
  // 22 has a column but no flag; 30 has a flag but no column; 15 has two flags.
  WriteFlags({"10_English", "15_Deutsch", "15_zweite", "30_Russian", "9_Nederlands"});
  // The capture has to start before the constructor, which writes the messages checked at the end.
  engine::LogCapture log;
  Locales locales(10);
  // 22 drops out for want of a flag and 30 for want of a column. The order is that of the flag
  // names as text, where 9_Nederlands comes after 15_Deutsch.
  EXPECT_EQ(Ids(locales._languagesAvailable()), (std::vector<int>{10, 15, 9}));
  // The index counts all the header's cells from 0, including the two leading ones and the column
  // of 22 that is not offered: two empty cells, then 10, 15, 22 and 9, which puts 9 at 5.
  EXPECT_EQ(locales._languagesAvailable().Find(9)->_languageIndex(), 5);
  EXPECT_EQ(locales._languagesAvailable().Find(15)->_languageIndex(), 3);
  ASSERT_TRUE(locales.GetLanguageFlag(15));
  EXPECT_EQ(locales.GetLanguageFlag(15)->name(), "15_Deutsch") << "the first flag loaded wins";
  EXPECT_FALSE(locales.GetLanguageFlag(22));
  EXPECT_FALSE(locales.GetLanguageFlag(30));
  EXPECT_EQ(locales.SetLanguageActive(22), 10) << "a language without a flag cannot be chosen";
  EXPECT_TRUE(log.Contains("Locales:Locales:language 22 has no flag picture"));
  EXPECT_TRUE(log.Contains("Locales:Locales:flag \"30_Russian\" has no column"));
  EXPECT_TRUE(log.Contains("Locales:Locales:flag \"15_zweite\" is a second flag of language 15"));
}

TEST_F(LocalesTest, StartLanguageIsTheStoredOneElseTheDevicesElseEnglish) {
  struct Case {
    const char* name;
    std::optional<int> stored;
    int device;
    int expected;
    const char* music;
  };
  // A stored number shuts out the device's: with 22 stored but not offered the result is English,
  // although the device's 15 could be had. The device counts when nothing is stored.
  const Case cases[] = {
      {"stored choice beats the device", 9, 15, 9, "Muziek"},
      {"stored English beats the device", 10, 15, 10, "Music"},
      {"stored language no longer offered", 22, 15, 10, "Music"},
      {"device language", std::nullopt, 15, 15, "Musik"},
      {"undetermined device language", std::nullopt, 43, 10, "Music"},
      {"unlisted device language", std::nullopt, 7, 10, "Music"},
      {"number outside the table", std::nullopt, -3, 10, "Music"},
  };
  WriteThreeLanguages();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each constructor stores its start language, so without this the next case would begin with
    // the last one's choice.
    prefs.DeleteAll();
    if (c.stored) prefs.SetInt(Locales::mk_language, *c.stored);
    Locales locales(c.device);
    EXPECT_EQ(Stored(), c.expected);
    EXPECT_EQ(locales.GetLanguage(), c.expected);
    EXPECT_EQ(locales.GetLocale("settingsmusic"), c.music);
  }
}

TEST_F(LocalesTest, ChangingLanguageSwitchesTextsAndStoresTheChoice) {
  WriteThreeLanguages();
  Locales locales(10);
  // The return value is the language in force after the call, which is how a caller sees a
  // refusal: 9 when 9 is accepted, and 9 again when 22 is turned down below.
  EXPECT_EQ(locales.SetLanguageActive(9), 9);
  EXPECT_EQ(Stored(), 9);
  EXPECT_EQ(locales.GetLanguage(), 9);
  EXPECT_EQ(locales.GetLocale("settingssound"), "Geluid");

  // Not offered: nothing changes and the stored language comes back.
  EXPECT_EQ(locales.SetLanguageActive(22), 9);
  EXPECT_EQ(locales.SetLanguageActive(43), 9);
  EXPECT_EQ(Stored(), 9);
  EXPECT_EQ(locales.GetLocale("settingssound"), "Geluid");

  // A new run starts in the stored choice, whatever the device says.
  Locales nextRun(15);
  // Following the device's 15 would give "Ton"; the stored 9 wins.
  EXPECT_EQ(nextRun.GetLocale("settingssound"), "Geluid");
}

TEST_F(LocalesTest, ActivatingTheActiveLanguageAgainRereadsTheFileAndStoresIt) {
  WriteThreeLanguages();
  Locales locales(15);
  // The new file drops the sound row and changes the German music text, so the checks below can
  // tell a reread from the texts loaded earlier.
  WriteLocaleFile({"\t\t10\t15\t9", "settings", "\tmusic\tMusic\tMusik!\tMuziek"});
  prefs.SetInt(Locales::mk_language, 9);  // changed behind its back
  // Choosing the language already in force must not be skipped as a change of nothing: it rereads
  // the file and writes 15 over the 9 stored meanwhile.
  EXPECT_EQ(locales.SetLanguageActive(15), 15);
  EXPECT_EQ(Stored(), 15);
  EXPECT_EQ(locales.GetLocale("settingsmusic"), "Musik!");
  EXPECT_EQ(locales.GetLocale("settingssound"), "settingssound") << "texts of the old file are gone";
}

TEST_F(LocalesTest, AGapInATranslationShowsTheEnglishText) {
  // English stands in the middle column here, so the fallback has to go by the number 10 and not
  // by the first column.
  WriteLocaleFile({
      "\t\t15\t10\t9",
      "settings",
      "\tmusic\tMusik\tMusic\tMuziek",
      "\tsound\tTon\tSound",        // no Dutch cell at all
      "\tlanguage\t\tLanguage\tTaal",  // German cell empty
      "\tsite\t\t\t",                  // nobody has it
  });
  WriteFlags({"10_English", "15_Deutsch", "9_Nederlands"});
  engine::LogCapture log;
  Locales locales(9);
  EXPECT_EQ(locales.GetLocale("settingsmusic"), "Muziek");
  EXPECT_EQ(locales.GetLocale("settingssound"), "Sound");
  EXPECT_EQ(locales.GetLocale("settingssite"), "settingssite");
  // Two texts count as missing for 9: sound, whose row ends before cell 4, and site, which is
  // blank in all three languages and so shows its key. Rows are counted from 1 with the header as
  // the first, which makes sound row 4.
  EXPECT_TRUE(log.Contains("Locales:SetLanguageActive:2 texts of language 9 are missing, first \"settingssound\" (row 4)"))
      << log.text();
  locales.SetLanguageActive(15);
  // An empty cell is a gap just as an absent one is.
  EXPECT_EQ(locales.GetLocale("settingslanguage"), "Language");
  EXPECT_EQ(locales.GetLocale("settingsmusic"), "Musik");
}

TEST_F(LocalesTest, ANonNumericHeaderCellDoesNotShiftTheColumnsAfterIt) {
  // The header splits into cells 0 to 4. "German" at 3 is passed over but keeps its place, so 9
  // stays at cell 4 and finds "Muziek"; closing the gap would move it to cell 3 and show "Musik".
  WriteLocaleFile({"\t\t10\tGerman\t9", "settings", "\tmusic\tMusic\tMusik\tMuziek"});
  WriteFlags({"10_English", "15_Deutsch", "9_Nederlands"});
  engine::LogCapture log;
  Locales locales(9);
  EXPECT_EQ(locales.GetLocale("settingsmusic"), "Muziek");
  // The flag for 15 is there, but without a numbered column the language is not offered.
  EXPECT_FALSE(locales._languagesAvailable().Contains(15));
  EXPECT_TRUE(log.Contains("cell 3: \"German\" is not a language number")) << log.text();
}

TEST_F(LocalesTest, BrokenOrMissingFilesLeaveEveryKeyShowingItself) {
  struct Case {
    const char* name;
    std::optional<std::string> bytes;  // nullopt: no file at all
    const char* logged;
  };
  // The explicit length of 19 keeps the zero bytes inside the last two strings; built from a plain
  // C string, each would end at its first zero.
  const Case cases[] = {
      {"no file", std::nullopt, "Locales:Locales:the file is empty or missing"},
      {"empty file", "", "Locales:Locales:the file is empty or missing"},
      {"only line breaks", "\r\n\r\n", "Locales:Locales:the file is empty or missing"},
      {"header without languages", "group\tkey\r\nsettings\r\n\tmusic\tMusic\r\n", "row 1 names no language"},
      {"a picture instead", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\t\xff\xfe", 19), "row 1 names no language"},
      {"garbage with tabs", std::string("\x01\t\xff\t\xfe\x00\t12abc\r\n\t\t\t\n\xc3", 19), "\"12abc\" is not a language number"},
  };
  WriteFlags({"10_English", "15_Deutsch"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prefs.DeleteAll();
    // Clears the last case's file, as a case without bytes writes none.
    std::filesystem::remove(root / "Brumo/Setting/Localelanguage.txt");
    if (c.bytes) WriteRaw(*c.bytes);
    engine::LogCapture log;
    Locales locales(15);
    EXPECT_TRUE(locales._languagesAvailable().empty());
    EXPECT_EQ(locales.GetLocale("settingsmusic"), "settingsmusic");
    // GetLanguage tells the stored number, which is 10 here even though no English texts are
    // loaded.
    EXPECT_EQ(locales.GetLanguage(), 10) << "English is stored as the fallback";
    EXPECT_EQ(locales.SetLanguageActive(15), 10);
    EXPECT_TRUE(log.Contains(c.logged)) << log.text();
    EXPECT_TRUE(log.Contains("Locales:Locales:English (10) is not available"));
  }
}

TEST_F(LocalesTest, WithoutEnglishAnUnavailableStartActivatesNothing) {
  WriteThreeLanguages();
  // The column of 10 remains in the file; taking away its flag is enough to make English
  // unavailable.
  std::filesystem::remove(root / "Brumo/Setting/iconFlag/10_English.png");
  Locales locales(22);
  // The fallback number is stored even when it cannot be activated, and keys show themselves until
  // a language on offer is chosen.
  EXPECT_EQ(Stored(), 10);
  EXPECT_EQ(locales.GetLocale("settingsmusic"), "settingsmusic");
  EXPECT_EQ(locales.SetLanguageActive(15), 15) << "the languages that are there can still be chosen";
  EXPECT_EQ(locales.GetLocale("settingsmusic"), "Musik");
}

TEST_F(LocalesTest, NoFlagsAtAllOffersNothing) {
  WriteThreeLanguages();
  std::filesystem::remove_all(root / "Brumo/Setting/iconFlag");
  engine::LogCapture log;
  Locales locales(15);
  EXPECT_TRUE(locales._languagesAvailable().empty());
  EXPECT_EQ(locales.GetLocale("settingsmusic"), "settingsmusic");
  EXPECT_TRUE(log.Contains("Locales:Locales:no flag pictures in Brumo/Setting/iconFlag"));
}

TEST_F(LocalesTest, CreateMakesOneInstanceWithTheProcessLanguage) {
  WriteThreeLanguages();
  const char* old = std::getenv("LC_ALL");
  // Copied into a string, because the pointer from getenv may no longer hold once setenv changes
  // the variable.
  const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
  setenv("LC_ALL", "nl_BE.UTF-8", 1);
  Locales::Create();
  // Put back before the first ASSERT, which could leave the test early and let the changed locale
  // reach later tests.
  saved ? setenv("LC_ALL", saved->c_str(), 1) : unsetenv("LC_ALL");

  service::ILocales* first = Locales::mi_this;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetLanguage(), 9);
  EXPECT_EQ(first->GetLocale("settingsmusic"), "Muziek");
  first->SetLanguageActive(15);
  Locales::Create();
  EXPECT_EQ(Locales::mi_this, first) << "a second Create does nothing";
  EXPECT_EQ(Locales::mi_this->GetLocale("settingsmusic"), "Musik");
  Locales::Destroy();
  EXPECT_EQ(Locales::mi_this, nullptr);
}

}  // namespace
