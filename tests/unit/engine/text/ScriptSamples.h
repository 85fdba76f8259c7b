// One short line per script the interface languages need; shared by the tests and the picture of all scripts.
#pragma once

namespace text_samples {

struct ScriptSample {
  const char* name;      // a test name: letters only
  const char* script;    // the ISO 15924 tag the line's main run is shaped as
  const char* language;  // language tag handed to the settings
  const char* text;
};

inline constexpr ScriptSample kScriptSamples[] = {
    {"Latin", "Latn", "fr", "Lavez la voiture ! Größe, Čeština, Tiếng Việt"},
    {"Cyrillic", "Cyrl", "ru", "Помой машину! Українська, Беларуская"},
    {"Greek", "Grek", "el", "Πλύνε το αυτοκίνητο!"},
    {"Arabic", "Arab", "ar", "اغسل السيارة بالماء"},
    {"Hebrew", "Hebr", "he", "שטוף את המכונית"},
    {"Thai", "Thai", "th", "ล้างรถด้วยน้ำ"},
    {"Devanagari", "Deva", "hi", "गाड़ी को पानी से धोओ"},
    {"ChineseSimplified", "Hani", "zh-Hans", "用水洗汽车"},
    {"ChineseTraditional", "Hani", "zh-Hant", "用水洗汽車"},
    {"Japanese", "Hira", "ja", "くるまをあらおう"},
    {"Korean", "Hang", "ko", "자동차를 씻어요"},
};

}  // namespace text_samples
