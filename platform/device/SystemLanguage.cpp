#include "platform/device/SystemLanguage.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace platform {
namespace {

struct Code {
  const char* iso639;
  int language;
};

// ISO 639 codes (and the older ones some systems still report: iw, in) to the system-language numbers.
constexpr Code kCodes[] = {
    {"af", 0},  {"ar", 1},  {"eu", 2},  {"be", 3},  {"bg", 4},  {"ca", 5},   {"zh", 6},  {"cs", 7},
    {"da", 8},  {"nl", 9},  {"en", 10}, {"et", 11}, {"fo", 12}, {"fi", 13},  {"fr", 14}, {"de", 15},
    {"el", 16}, {"he", 17}, {"iw", 17}, {"hu", 18}, {"is", 19}, {"id", 20},  {"in", 20}, {"it", 21},
    {"ja", 22}, {"ko", 23}, {"lv", 24}, {"lt", 25}, {"no", 26}, {"nb", 26},  {"nn", 26}, {"pl", 27},
    {"pt", 28}, {"ro", 29}, {"ru", 30}, {"sh", 31}, {"sr", 31}, {"hr", 31},  {"bs", 31}, {"cnr", 31},
    {"sk", 32}, {"sl", 33}, {"es", 34}, {"sv", 35}, {"th", 36}, {"tr", 37},  {"uk", 38}, {"vi", 39},
    {"hi", 42},
};

constexpr int kChinese = 6, kChineseSimplified = 40, kChineseTraditional = 41;

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// Chinese is told apart by the script subtag, else by the region ("_TW", "-Hant-HK").
int ChineseFor(std::string_view subtags) {
  int byRegion = kChinese;
  std::size_t i = 0;
  while (i < subtags.size()) {
    std::size_t end = subtags.find_first_of("_-", i);
    if (end == std::string_view::npos) end = subtags.size();
    const std::string part = Lower(subtags.substr(i, end - i));
    if (part == "hans") return kChineseSimplified;
    if (part == "hant") return kChineseTraditional;
    if (part == "cn" || part == "sg") byRegion = kChineseSimplified;
    if (part == "tw" || part == "hk" || part == "mo") byRegion = kChineseTraditional;
    i = end + 1;
  }
  return byRegion;
}

}  // namespace

int SystemLanguageForLocale(std::string_view locale) {
  // The codeset (".UTF-8") and the modifier ("@euro") say nothing about the language.
  locale = locale.substr(0, locale.find_first_of(".@"));
  const std::size_t end = std::min(locale.find_first_of("_-"), locale.size());
  const std::string language = Lower(locale.substr(0, end));
  if (language == "zh") return ChineseFor(locale.substr(end));
  for (const Code& code : kCodes)
    if (language == code.iso639) return code.language;
  return kSystemLanguageUndetermined;  // also "c" and "posix"
}

int SystemLanguage() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) return SystemLanguageForLocale(value);
  }
  return kSystemLanguageUndetermined;
}

}  // namespace platform
