/*
 * Checks how a locale name becomes a system language number, first by passing names straight to
 * the mapping and then by letting the library read the process environment. The second test runs
 * each row under a guard object that overwrites the locale variables and restores them when the
 * row ends. Names that give no known language are expected to yield 43. The environment belongs to
 * the whole process, so nothing else may read or change it while a row runs.
 */
#include "platform/device/SystemLanguage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

using platform::SystemLanguageForLocale;

struct Case {
  const char* locale;
  int expected;
};

TEST(SystemLanguage, LocaleNamesMapToSystemLanguageNumbers) {
  const Case cases[] = {
      {"de_DE.UTF-8", 15},  {"en_US.UTF-8", 10}, {"en", 10},          {"fr_CA", 14},         {"pt_BR", 28},
      {"pt_PT.UTF-8", 28},  {"af_ZA", 0},        {"ar_EG.UTF-8", 1},  {"eu_ES", 2},          {"hi_IN", 42},
      {"th_TH.TIS-620", 36}, {"vi_VN", 39},      {"ko_KR.eucKR", 23}, {"ja_JP.UTF-8", 22},   {"ca_ES@valencia", 5},
      {"DE_de", 15},        {"de-AT", 15},       // upper case and BCP 47 hyphens
      // Chinese: script first, then region; plain "zh" is the platform's unspecified Chinese.
      {"zh_CN.UTF-8", 40},  {"zh_SG", 40},       {"zh_TW", 41},       {"zh_HK.UTF-8", 41},   {"zh_MO", 41},
      {"zh-Hant-HK", 41},   {"zh-Hans-HK", 40},  {"zh_Hant", 41},     {"zh", 6},             {"zh.UTF-8", 6},
      // Several codes share one number.
      {"sr_RS@latin", 31},  {"hr_HR", 31},       {"bs_BA", 31},       {"nb_NO.UTF-8", 26},   {"nn_NO", 26},
      {"no", 26},           {"he_IL", 17},       {"iw_IL", 17},       {"id_ID", 20},         {"in_ID", 20},
      // Nothing to go by.
      {"C", 43},            {"C.UTF-8", 43},     {"POSIX", 43},       {"", 43},              {"xx_YY", 43},
      {"ga_IE", 43},        {"e", 43},           {"deu_DE", 43},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    EXPECT_EQ(SystemLanguageForLocale(c.locale), c.expected);
  }
}

// Sets the three variables for one test and puts them back afterwards.
class LocaleEnvironment {
 public:
  LocaleEnvironment(const char* all, const char* messages, const char* lang) {
    Set("LC_ALL", all);
    Set("LC_MESSAGES", messages);
    Set("LANG", lang);
  }
  ~LocaleEnvironment() {
    // An empty optional means the variable did not exist before, so it is removed again rather
    // than set to an empty string.
    for (auto& [name, value] : saved_) value ? setenv(name, value->c_str(), 1) : unsetenv(name);
  }

 private:
  void Set(const char* name, const char* value) {
    const char* old = std::getenv(name);
    // The old value is copied into a string before setenv runs, because the pointer from getenv
    // may stop being valid once the variable changes.
    saved_[count_++] = {name, old ? std::optional<std::string>(old) : std::nullopt};
    // Null removes the variable while "" sets it to empty, and the table below tests the two
    // separately.
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  // One slot for each Set call in the constructor; a further variable needs a larger array.
  std::pair<const char*, std::optional<std::string>> saved_[3];
  int count_ = 0;
};

TEST(SystemLanguage, ProcessLocaleFollowsPosixPrecedence) {
  struct EnvCase {
    const char* name;
    const char *all, *messages, *lang;
    int expected;
  };
  const EnvCase cases[] = {
      {"LC_ALL wins", "fr_FR.UTF-8", "de_DE", "es_ES", 14},
      {"then LC_MESSAGES", nullptr, "de_DE", "es_ES", 15},
      {"then LANG", nullptr, nullptr, "es_ES.UTF-8", 34},
      {"an empty variable counts as unset", "", "", "pl_PL", 27},
      {"LC_ALL=C hides LANG", "C", nullptr, "de_DE", 43},
      {"nothing set", nullptr, nullptr, nullptr, 43},
  };
  for (const EnvCase& c : cases) {
    SCOPED_TRACE(c.name);
    LocaleEnvironment env(c.all, c.messages, c.lang);
    EXPECT_EQ(platform::SystemLanguage(), c.expected);
  }
}

}  // namespace
