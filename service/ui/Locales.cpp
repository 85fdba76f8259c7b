/*
 * Reads a tab-separated table of texts and serves the texts of one language by key. Create builds
 * the single instance, whose constructor parses the table, pairs each flag sprite with its
 * language's column and passes the start language to SetLanguageActive. That method parses the
 * table again and fills md_locale, the only thing GetLocale looks at. The active language itself
 * is not kept in a member: it lives in PlayerPrefs, where GetLanguage reads it on each call.
 */
#include "service/ui/Locales.h"

#include <algorithm>
#include <charconv>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "platform/device/SystemLanguage.h"
#include "platform/prefs/PlayerPrefs.h"

namespace service {
namespace {

using engine::Log;
using platform::PlayerPrefs;

// Owns the instance; Locales::mi_this is only a borrowed pointer to it, so the two must be set and
// cleared together.
std::unique_ptr<Locales> gInstance;

// Strips spaces and tabs only. The result is a view into the argument's characters, so those must
// outlive it.
std::string_view Trim(std::string_view s) {
  const std::size_t first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// Keeps empty cells, because a cell's position tells its language: "a\t\tb" gives "a", "", "b".
// Even an empty row gives one empty cell, so cells[0] exists for every row.
std::vector<std::string> SplitCells(std::string_view row) {
  std::vector<std::string> cells;
  std::size_t start = 0;
  while (true) {
    const std::size_t tab = row.find('\t', start);
    cells.emplace_back(row.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
    if (tab == std::string_view::npos) return cells;
    start = tab + 1;
  }
}

// A whole cell as a decimal number, or false.
bool ParseInt(std::string_view s, int& out) {
  s = Trim(s);
  if (s.empty()) return false;
  // The end test refuses trailing characters: "10x" stops at the x and fails, although out has
  // already been set to 10. A number too large for int fails through the error code.
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), out);
  return error == std::errc() && end == s.data() + s.size();
}

bool AllBlank(const std::vector<std::string>& cells) {
  return std::all_of(cells.begin(), cells.end(), [](const std::string& c) { return Trim(c).empty(); });
}

std::string Where(int line) { return std::string(Locales::kLocaleFilePath) + " row " + std::to_string(line); }

LocaleFile ReadLocaleFile() { return LocaleFile::Parse(engine::Resources::LoadText(Locales::kLocaleFilePath)); }

}  // namespace

// The pointer leads into entries_, so a later Add may leave it dangling.
const LocaleExtra* LanguagesAvailable::Find(int languageId) const {
  for (const Entry& e : entries_)
    if (e.first == languageId) return &e.second;
  return nullptr;
}

LocaleFile LocaleFile::Parse(std::string_view text) {
  LocaleFile file;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // a byte-order mark from a spreadsheet
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
    file.problems.push_back("the file is empty or missing");
    return file;
  }

  std::string prefix;
  std::map<std::string, int, std::less<>> firstLineOfKey;
  int line = 0;
  std::size_t start = 0;
  // The test is <= because start may equal the size after a final newline; that gives one last
  // empty row, which is skipped as blank. Without a final newline, end becomes the size and start
  // moves one past it, which ends the loop.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view row = text.substr(start, end - start);
    if (!row.empty() && row.back() == '\r') row.remove_suffix(1);
    start = end + 1;
    ++line;
    const std::vector<std::string> cells = SplitCells(row);

    if (line == 1) {
      for (std::size_t c = 2; c < cells.size(); ++c) {
        int id = -1;
        if (!ParseInt(cells[c], id) || id < 0) {
          if (!Trim(cells[c]).empty())
            file.problems.push_back(Where(1) + " cell " + std::to_string(c) + ": \"" + cells[c] +
                                    "\" is not a language number; the column is left out");
          // A refused cell may have left a number in id, such as 10 from "10x" or -5 from "-5", so
          // it is reset to the mark for an unusable column.
          id = -1;
        } else if (file.ColumnOf(id) >= 0) {
          file.problems.push_back(Where(1) + " cell " + std::to_string(c) + ": language " + std::to_string(id) +
                                  " has a column already; the first one is used");
        }
        // Pushed for refused and repeated cells too, so that languages[j] keeps matching header
        // cell j + 2. Skipping one would shift the columns after it.
        file.languages.push_back(id);
      }
      if (std::none_of(file.languages.begin(), file.languages.end(), [](int id) { return id >= 0; }))
        file.problems.push_back(Where(1) + " names no language (cells 2, 3, ... hold language numbers)");
      continue;
    }

    if (AllBlank(cells)) continue;  // empty lines, a row of bare tabs
    if (const std::string_view group = Trim(cells[0]); !group.empty()) {
      // The prefix holds until the next group row, and blank rows in between do not end it. Group
      // "menu_" followed by suffix "exit" gives the key "menu_exit".
      prefix = group;
      continue;
    }
    const std::string_view suffix = cells.size() > 1 ? Trim(cells[1]) : std::string_view{};
    if (suffix.empty()) {
      file.problems.push_back(Where(line) + " has texts but no key in cell 1; the row is left out");
      continue;
    }
    std::string key = prefix + std::string(suffix);
    if (const auto seen = firstLineOfKey.find(key); seen != firstLineOfKey.end()) {
      file.problems.push_back(Where(line) + " repeats the key \"" + key + "\" of row " + std::to_string(seen->second) +
                              "; the first is kept");
      continue;
    }
    // The key is copied into the map before the next line moves it into the row; in the other
    // order an empty string would be recorded.
    firstLineOfKey.emplace(key, line);
    file.rows.push_back(Row{std::move(key), cells, line});
  }
  return file;
}

// Returns the first match, which is what makes a repeated language use its first column. With
// languages {10, -1, 30}, language 30 is at index 2 and so in cell 4.
int LocaleFile::ColumnOf(int languageId) const {
  const auto it = std::find(languages.begin(), languages.end(), languageId);
  return it == languages.end() ? -1 : static_cast<int>(it - languages.begin()) + 2;
}

void Locales::Create() {
  if (mi_this) return;
  gInstance = std::make_unique<Locales>(platform::SystemLanguage());
  // Set only after the constructor has returned, so mi_this is still null while the file and flags
  // are being read.
  mi_this = gInstance.get();
}

void Locales::Destroy() {
  // Cleared before the object is destroyed, so the pointer never refers to a dead instance.
  mi_this = nullptr;
  gInstance.reset();
}

Locales::Locales(int deviceLanguage) {
  // A stored choice wins over the device's language. With nothing stored, a device value of 43
  // becomes 10.
  const int startValue = PlayerPrefs::HasKey(mk_language) ? PlayerPrefs::GetInt(mk_language, kEnglish)
                         : deviceLanguage == kUndetermined ? kEnglish
                                                           : deviceLanguage;

  const LocaleFile file = ReadLocaleFile();
  for (const std::string& problem : file.problems) Log::Error("Locales", "Locales", problem);

  // A language is offered when it has both a column and a flag; the flags' order is the list's order.
  const auto flags = engine::Resources::LoadAll<engine::Sprite>(kFlagFolder);
  if (flags.empty()) Log::Error("Locales", "Locales", std::string("no flag pictures in ") + kFlagFolder);
  for (const engine::SpritePtr& flag : flags) {
    const std::string& name = flag->name();
    int id = -1;
    // The number is the part of the name before the first underscore: "10_flag" gives 10. A name
    // without an underscore is parsed whole.
    if (!ParseInt(std::string_view(name).substr(0, name.find('_')), id)) {
      Log::Error("Locales", "Locales", "flag \"" + name + "\" does not start with a language number; left out");
      continue;
    }
    if (md_languagesAvailable.Contains(id)) {
      Log::Error("Locales", "Locales", "flag \"" + name + "\" is a second flag of language " + std::to_string(id) +
                                           "; the first is kept");
      continue;
    }
    const int column = file.ColumnOf(id);
    if (column < 0) {
      Log::Error("Locales", "Locales", "flag \"" + name + "\" has no column in " + kLocaleFilePath + "; left out");
      continue;
    }
    md_languagesAvailable.Add(id, LocaleExtra(column, flag));
  }
  for (int id : file.languages)
    if (id >= 0 && !md_languagesAvailable.Contains(id) && !flags.empty())
      Log::Error("Locales", "Locales", "language " + std::to_string(id) + " has no flag picture; it is not offered");

  // Falls back to English even if that is not available either. SetLanguageActive then returns
  // early, md_locale stays empty and GetLocale hands back the keys.
  const int use = md_languagesAvailable.Contains(startValue) ? startValue : kEnglish;
  if (!md_languagesAvailable.Contains(kEnglish))
    Log::Error("Locales", "Locales", "English (10) is not available; every text shows its key");
  // Stored here as well because SetLanguageActive stores nothing for an unavailable language;
  // GetLanguage would otherwise go on returning an old choice that is no longer offered.
  PlayerPrefs::SetInt(mk_language, use);
  SetLanguageActive(use);
}

int Locales::SetLanguageActive(int _languageIDSelected) {
  const LocaleExtra* extra = md_languagesAvailable.Find(_languageIDSelected);
  // Leaves before anything is cleared, so a refused language keeps the current texts.
  if (!extra) return GetLanguage();

  md_locale.clear();
  // Read again rather than kept: the texts of one language are all that stays in memory.
  const LocaleFile file = ReadLocaleFile();
  const std::size_t column = static_cast<std::size_t>(extra->_languageIndex());
  const int englishColumn = file.ColumnOf(kEnglish);
  int missing = 0;
  std::string firstMissing;
  for (const LocaleFile::Row& row : file.rows) {
    // A row may have fewer cells than the header, so the column is checked against each row. Only
    // a truly empty cell counts as missing; one holding a space is used as it stands.
    const std::string* text = column < row.cells.size() ? &row.cells[column] : nullptr;
    if (!text || text->empty()) {
      // A gap in a translation shows the English text rather than an empty button.
      const std::size_t e = static_cast<std::size_t>(englishColumn);
      // A missing English column turns e into a huge index, so the sign test has to come first.
      // When English itself is being loaded this finds the same empty cell, and the key gets no
      // entry.
      text = englishColumn >= 0 && e < row.cells.size() && !row.cells[e].empty() ? &row.cells[e] : nullptr;
      if (missing++ == 0) firstMissing = "\"" + row.key + "\" (row " + std::to_string(row.line) + ")";
    }
    if (text) md_locale.emplace(row.key, *text);
  }
  if (missing > 0)
    Log::Error("Locales", "SetLanguageActive",
               std::to_string(missing) + " texts of language " + std::to_string(_languageIDSelected) +
                   " are missing, first " + firstMissing + "; English or the key is shown");

  PlayerPrefs::SetInt(mk_language, _languageIDSelected);
  PlayerPrefs::Save();
  return _languageIDSelected;
}

int Locales::GetLanguage() { return PlayerPrefs::GetInt(mk_language, kEnglish); }

std::string Locales::GetLocale(std::string_view _key) {
  // The map's std::less<> lets it search by string_view without building a string first.
  const auto it = md_locale.find(_key);
  return it == md_locale.end() ? std::string(_key) : it->second;
}

engine::SpritePtr Locales::GetLanguageFlag(int _languageID) {
  const LocaleExtra* extra = md_languagesAvailable.Find(_languageID);
  return extra ? extra->_flag() : nullptr;
}

}  // namespace service
