// The service screens' texts in the active language. All languages live in one tab-separated locale file;
// a language is offered when the file has a column for it and a flag picture exists. The choice is stored.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/render/Sprite.h"

namespace service {

// What the service layer knows of an available language.
class LocaleExtra {
 public:
  LocaleExtra(int languageIndex, engine::SpritePtr flag) : m_languageIndex(languageIndex), m_flag(std::move(flag)) {}
  int _languageIndex() const { return m_languageIndex; }  // the language's cell in every row of the locale file
  const engine::SpritePtr& _flag() const { return m_flag; }

 private:
  int m_languageIndex;
  engine::SpritePtr m_flag;
};

// The available languages by identifier, in the order their flags were found (the order of the language list).
class LanguagesAvailable {
 public:
  using Entry = std::pair<int, LocaleExtra>;
  const LocaleExtra* Find(int languageId) const;
  bool Contains(int languageId) const { return Find(languageId) != nullptr; }
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
  std::vector<Entry>::const_iterator end() const { return entries_.end(); }
  void Add(int languageId, LocaleExtra extra) { entries_.emplace_back(languageId, std::move(extra)); }

 private:
  std::vector<Entry> entries_;
};

// The locale file as read, before a language is picked from it.
//  Rows end with "\r\n" (a bare "\n" is taken too), cells are split by tabs. Row 0: cells 0 and 1 are labels,
//  cells 2, 3, ... language identifiers. Then group rows (cell 0 set: the key prefix of the rows below) and text
//  rows (cell 0 empty, cell 1 the key suffix, cells 2, 3, ... the texts).
struct LocaleFile {
  struct Row {
    std::string key;                 // group prefix + suffix
    std::vector<std::string> cells;  // every cell of the row, from cell 0
    int line = 0;                    // 1-based, for messages
  };
  std::vector<int> languages;         // languages[j]: identifier in header cell j + 2; -1 where it is no number
  std::vector<Row> rows;              // the text rows, in file order; a repeated key keeps its first row
  std::vector<std::string> problems;  // one line for each thing that was wrong, empty for a clean file

  static LocaleFile Parse(std::string_view text);
  // The cell that holds the language's texts (first header column with it), or -1.
  int ColumnOf(int languageId) const;
};

class ILocales {
 public:
  virtual ~ILocales() = default;
  // Makes the language active when it is available and returns it; otherwise changes nothing and returns the
  // stored active language. Activating the active language again re-reads the file and stores it again.
  virtual int SetLanguageActive(int _languageIDSelected) = 0;
  // The stored active language.
  virtual int GetLanguage() = 0;
  // The active language's text for the key; the key itself when it has none.
  virtual std::string GetLocale(std::string_view _key) = 0;
  virtual const LanguagesAvailable& _languagesAvailable() = 0;
  // The flag of an available language; null otherwise.
  virtual engine::SpritePtr GetLanguageFlag(int _languageID) = 0;
};

class Locales final : public ILocales {
 public:
  static constexpr const char* kLocaleFilePath = "Brumo/Setting/Localelanguage";
  static constexpr const char* kFlagFolder = "Brumo/Setting/iconFlag";
  static constexpr const char* mk_language = "mk_languageBrumoCenter";
  static constexpr int kEnglish = 10;
  static constexpr int kUndetermined = 43;

  // The instance; null until Create. Main thread only, like every service screen that reads it.
  static inline ILocales* mi_this = nullptr;
  // Creates the instance with the device's language unless one exists.
  static void Create();
  // Drops the instance (end of the run, tests).
  static void Destroy();

  // Reads the file and the flags, picks the start language (the stored one, else deviceLanguage, else English),
  // stores it and makes it active. Reaches the stored preferences through PlayerPrefs.
  explicit Locales(int deviceLanguage);

  int SetLanguageActive(int _languageIDSelected) override;
  int GetLanguage() override;
  std::string GetLocale(std::string_view _key) override;
  const LanguagesAvailable& _languagesAvailable() override { return md_languagesAvailable; }
  engine::SpritePtr GetLanguageFlag(int _languageID) override;

 private:
  LanguagesAvailable md_languagesAvailable;
  std::map<std::string, std::string, std::less<>> md_locale;
};

}  // namespace service
