#include "engine/text/Languages.h"

#include <array>

namespace engine::text {

std::string LanguageTagForSystemLanguage(int languageId) {
  // Indexed by the system-language number; plain Chinese (6) is written in simplified characters.
  static const std::array<const char*, 44> kTags = {
      "af", "ar", "eu", "be", "bg", "ca", "zh-Hans", "cs", "da", "nl", "en", "et", "fo", "fi", "fr",
      "de", "el", "he", "hu", "is", "id", "it", "ja", "ko", "lv", "lt", "nb", "pl", "pt", "ro",
      "ru", "sh", "sk", "sl", "es", "sv", "th", "tr", "uk", "vi", "zh-Hans", "zh-Hant", "hi", ""};
  if (languageId < 0 || languageId >= static_cast<int>(kTags.size())) return "";
  return kTags[static_cast<std::size_t>(languageId)];
}

}  // namespace engine::text
