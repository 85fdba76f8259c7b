/*
 * Feeds small texts written in place to LocaleFile::Parse and compares the languages, rows and
 * problems it returns, so no asset folder is needed. One test shows that line endings and a byte
 * order mark make no difference; the other packs many faults into one text and checks that the
 * good rows survive. A group name stands alone on its row, and the rows under it start with a tab
 * and get the group put in front of their key.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "service/ui/Locales.h"

namespace {

using service::LocaleFile;

std::vector<std::string> Keys(const LocaleFile& file) {
  std::vector<std::string> keys;
  for (const auto& row : file.rows) keys.push_back(row.key);
  return keys;
}

TEST(LocaleFile, ReadsCrlfAndBareLineFeedsAndAByteOrderMarkAlike) {
  // Starts with the three bytes of the UTF-8 byte order mark and also ends in an empty row,
  // neither of which may leave a trace.
  const std::string crlf = "\xEF\xBB\xBFgroup\tkey\t10\t15\r\nsettings\r\n\tmusic\tMusic\tMusik\r\n\r\n";
  const std::string lf = "group\tkey\t10\t15\nsettings\n\tmusic\tMusic\tMusik\n";
  for (const std::string& text : {crlf, lf}) {
    const LocaleFile file = LocaleFile::Parse(text);
    EXPECT_TRUE(file.problems.empty()) << file.problems.front();
    EXPECT_EQ(file.languages, (std::vector<int>{10, 15}));
    ASSERT_EQ(file.rows.size(), 1u);
    EXPECT_EQ(file.rows[0].key, "settingsmusic");
    EXPECT_EQ(file.rows[0].cells, (std::vector<std::string>{"", "music", "Music", "Musik"})) << "no \\r left over";
    EXPECT_EQ(file.ColumnOf(15), 3);
    // A language without a column gives -1, which no real column can be.
    EXPECT_EQ(file.ColumnOf(9), -1);
  }
}

TEST(LocaleFile, ReportsEachFaultWithItsRowAndKeepsTheRest) {
  const LocaleFile file = LocaleFile::Parse(
      "\t\t10\t15\t10\t-1\t\r\n"    // 10 twice, a negative number, a trailing empty cell
      "settings\r\n"
      "\tmusic\tMusic\tMusik\r\n"
      "\t\tSound\tTon\r\n"          // texts without a key
      "\tmusic\tTune\tMelodie\r\n"  // repeated key
      "\t\t\t\r\n"                  // bare tabs: nothing to report
      " legal \r\n"                 // spaces around a group name are not part of it
      "\t privacyPolicy \tPrivacy\r\n");
  // Faulty columns keep their place as -1, so the cells of later rows still line up with the list.
  // The last -1 comes from the empty trailing cell, which is not reported as a problem.
  EXPECT_EQ(file.languages, (std::vector<int>{10, 15, 10, -1, -1}));
  EXPECT_EQ(file.ColumnOf(10), 2) << "the first column of a repeated language is used";
  EXPECT_EQ(Keys(file), (std::vector<std::string>{"settingsmusic", "legalprivacyPolicy"}));
  EXPECT_EQ(file.rows[0].cells[2], "Music") << "the first of a repeated key is kept";
  // Rows are counted from 1 with the header included, and rows left out count as well.
  EXPECT_EQ(file.rows[1].line, 8);
  const std::vector<std::string> expected = {
      "Brumo/Setting/Localelanguage row 1 cell 4: language 10 has a column already; the first one is used",
      "Brumo/Setting/Localelanguage row 1 cell 5: \"-1\" is not a language number; the column is left out",
      "Brumo/Setting/Localelanguage row 4 has texts but no key in cell 1; the row is left out",
      "Brumo/Setting/Localelanguage row 5 repeats the key \"settingsmusic\" of row 3; the first is kept",
  };
  EXPECT_EQ(file.problems, expected);
}

}  // namespace
