// Language tags for the platform's system-language numbers, as the text settings take them.
#pragma once

#include <string>

namespace engine::text {

// "en" for 10, "zh-Hans" for 40, "zh-Hant" for 41, ...; "" for 43 (undetermined) and unknown numbers.
std::string LanguageTagForSystemLanguage(int languageId);

}  // namespace engine::text
