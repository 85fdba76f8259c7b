// The device's interface language as the platform's system-language number (0 Afrikaans … 42 Hindi,
// 43 undetermined), the numbers the service layer's locale file is keyed by.
#pragma once

#include <string_view>

namespace platform {

inline constexpr int kSystemLanguageEnglish = 10;
inline constexpr int kSystemLanguageUndetermined = 43;

// A locale name as POSIX or BCP 47 write it ("de_DE.UTF-8", "pt_BR", "zh_TW", "zh-Hant-HK", "sr@latin")
// to its system-language number; 43 for "C", "POSIX", empty names and languages without a number.
// Chinese: a script or region picks simplified (Hans, CN, SG) or traditional (Hant, TW, HK, MO);
// plain "zh" is 6. The Serbo-Croatian standards (sr, hr, bs, sh, cnr) share 31; nb, nn and no are 26.
int SystemLanguageForLocale(std::string_view locale);

// The language of this process: the first set of LC_ALL, LC_MESSAGES and LANG, in the order POSIX gives
// them precedence for interface messages.
int SystemLanguage();

}  // namespace platform
