/*
 * Checks text layout and rendering end to end: strings in many scripts go through Render, Measure
 * and CharacterAdvances, and the tests inspect the resulting metrics, pixels, cache counters and
 * log messages. Most tests share the system returned by System(), so an image rendered by one test
 * can be served from the cache to a later one. Tests that count hits, bound the cache or change
 * the font folder build their own TextSystem instead. Where messages matter, a LogCapture is
 * created before the rendering that should produce them. Pixel checks go through small helpers
 * that count ink, find its centre or hash the image, so no reference images are needed.
 */
#include "engine/text/TextSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <map>
#include <numeric>
#include <set>

#include "engine/core/Log.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/Languages.h"
#include "tests/unit/engine/text/ScriptSamples.h"

namespace {

using namespace engine::text;
using text_samples::kScriptSamples;
using text_samples::ScriptSample;

// One text system for the whole file: opening fonts is the slow part and it is what the cache is for.
TextSystem& System() {
  // Built on the first call and kept until the program ends. Its cache and counters carry over
  // between tests, so a test must not expect either to start empty here.
  static TextSystem system;
  return system;
}

// Sets the size and leaves the other fields at their defaults, including automatic direction, so
// each test shows just the settings it depends on.
TextSettings Settings(int size = 32) {
  TextSettings settings;
  settings.size = size;
  return settings;
}

// Counts pixels with non-zero coverage, however faint. For Rgba32 the step is 4 and the offset 3,
// so it reads bytes 3, 7, 11 and so on, which are the alpha values; for the one-byte format the
// step is 1 and the offset 0. Colour bytes must be skipped, because they are set even where
// nothing is drawn.
int InkPixels(const TextBitmap& bitmap) {
  const int step = bitmap.format == PixelFormat::Rgba32 ? 4 : 1;
  const int offset = step - 1;
  int ink = 0;
  for (std::size_t i = offset; i < bitmap.pixels.size(); i += step) ink += bitmap.pixels[i] > 0;
  return ink;
}

// Where the ink sits across the bitmap: 0 at the left edge, 1 at the right.
double InkCentreX(const TextBitmap& bitmap) {
  // Alpha-weighted mean of the pixel centres, divided by the width. In a bitmap 4 pixels wide with
  // ink only in column 3, the result is 3.5 / 4 = 0.875.
  double sum = 0, weight = 0;
  for (int y = 0; y < bitmap.height; ++y) {
    for (int x = 0; x < bitmap.width; ++x) {
      // Reads the fourth byte of a four-byte pixel, so the bitmap must be Rgba32. Rows are found
      // through the pitch, and the cast makes the offset calculation use size_t.
      const double a = bitmap.pixels[static_cast<std::size_t>(y) * bitmap.pitch + x * 4 + 3];
      sum += a * (x + 0.5), weight += a;
    }
  }
  // A bitmap without ink has no centre; -1 lies outside the 0 to 1 range and also avoids dividing
  // by zero.
  return weight > 0 ? sum / weight / bitmap.width : -1;
}

// Tells images apart by size and pixels.
std::size_t ImageHash(const TextBitmap& bitmap) {
  // Views the pixel bytes in place without copying them; the view is used only while the bitmap is
  // alive.
  const std::string_view bytes(reinterpret_cast<const char*>(bitmap.pixels.data()), bitmap.pixels.size());
  // Mixing in the dimensions separates images whose bytes agree but whose shapes differ, such as 2
  // by 8 and 4 by 4 with the same contents. The shift keeps width clear of the bits used by
  // heights below 2^20.
  return std::hash<std::string_view>{}(bytes) ^ (static_cast<std::size_t>(bitmap.width) << 20) ^
         static_cast<std::size_t>(bitmap.height);
}

// Length is counted in bytes of the source text, not in pixels or glyphs, and the first run wins a
// tie. The metrics must hold at least one run, and the returned reference points into them, so
// they have to outlive it.
const TextRun& LongestRun(const TextMetrics& metrics) {
  return *std::max_element(metrics.runs.begin(), metrics.runs.end(),
                           [](const TextRun& a, const TextRun& b) { return a.end - a.begin < b.end - b.begin; });
}

// The face each script's line must be drawn with in the body family.
const std::map<std::string, std::string> kExpectedFont = {
    {"Latin", "NotoSans-Regular.ttf"},          {"Cyrillic", "NotoSans-Regular.ttf"},
    {"Greek", "NotoSans-Regular.ttf"},          {"Arabic", "NotoSansArabic-Regular.ttf"},
    {"Hebrew", "NotoSansHebrew-Regular.ttf"},   {"Thai", "NotoSansThai-Regular.ttf"},
    {"Devanagari", "NotoSansDevanagari-Regular.ttf"}, {"ChineseSimplified", "NotoSansCJK-Regular.ttc"},
    {"ChineseTraditional", "NotoSansCJK-Regular.ttc"}, {"Japanese", "NotoSansCJK-Regular.ttc"},
    {"Korean", "NotoSansCJK-Regular.ttc"},
};

}  // namespace

namespace text_samples {
// Test listings show the sample's name rather than its bytes.
void PrintTo(const ScriptSample& sample, std::ostream* out) { *out << sample.name; }
}  // namespace text_samples

namespace {

// Carries one script sample per test instance, so a failure names the script concerned.
class ScriptLine : public testing::TestWithParam<ScriptSample> {};

// Draws each sample in both families and identifies the face through the longest run, so a short
// run of another script or face does not decide the result.
TEST_P(ScriptLine, RendersWithEveryGlyphFromTheScriptsFont) {
  const ScriptSample& sample = GetParam();
  for (FontFamily family : {FontFamily::Body, FontFamily::Display}) {
    SCOPED_TRACE(family == FontFamily::Body ? "body" : "display");
    TextSettings settings = Settings();
    settings.family = family;
    settings.language = sample.language;
    const auto bitmap = System().Render(sample.text, settings);
    EXPECT_EQ(bitmap->metrics.missingGlyphs, 0);
    EXPECT_EQ(bitmap->metrics.lines.size(), 1u);
    // Guards against a line that collapses to a few glyphs: at size 32 the image must be wider
    // than 96 pixels.
    EXPECT_GT(bitmap->width, 3 * settings.size);
    EXPECT_GE(bitmap->height, settings.size);
    EXPECT_GT(InkPixels(*bitmap), 100);
    // LongestRun dereferences its result, so the test has to stop here if there are no runs.
    ASSERT_FALSE(bitmap->metrics.runs.empty());
    EXPECT_EQ(LongestRun(bitmap->metrics).script, sample.script);
    // The display face draws Latin and Cyrillic; it lacks most of Greek, so Greek lines go whole to Noto Sans.
    const std::string name = sample.name;
    const bool andika = family == FontFamily::Display && (name == "Latin" || name == "Cyrillic");
    // The lookup uses at(), so a new script sample without an entry in the table fails with an
    // exception instead of being compared with an empty name.
    EXPECT_EQ(LongestRun(bitmap->metrics).font, andika ? "Andika-Regular.ttf" : kExpectedFont.at(name));
    // Here the longest run is not enough: a line with a few letters in the display face and the
    // rest in Noto Sans would pass the check above, so each run is examined.
    if (name == "Greek") {
      for (const auto& run : bitmap->metrics.runs) EXPECT_EQ(run.font, "NotoSans-Regular.ttf");
    }
  }
}

// Sample names become part of the test names, so they must be unique and consist of letters and
// digits, without spaces.
INSTANTIATE_TEST_SUITE_P(Scripts, ScriptLine, testing::ValuesIn(kScriptSamples),
                         [](const testing::TestParamInfo<ScriptSample>& info) { return info.param.name; });

// A set keeps one copy of equal hashes, so two scripts drawn alike, for example both as the same
// row of placeholder boxes, make the count fall short.
TEST(TextSystem, EveryScriptLineIsADistinctImage) {
  std::set<std::size_t> images;
  for (const auto& sample : kScriptSamples) {
    TextSettings settings = Settings();
    settings.language = sample.language;
    images.insert(ImageHash(*System().Render(sample.text, settings)));
  }
  EXPECT_EQ(images.size(), std::size(kScriptSamples));
}

struct LanguageName {
  const char* name;
  // The system language number handed to LanguageTagForSystemLanguage to obtain the tag used for
  // shaping.
  int id;
  const char* text;  // the language's own name, with the letters it needs beyond ASCII
};

// The ids run from 0 to 42 without gaps. Chinese has three entries: 6 for the general language,
// and 40 and 41 for the simplified and traditional forms.
const LanguageName kLanguageNames[] = {
    {"Afrikaans", 0, "Afrikaans ê ë ï ô ŉ"},   {"Arabic", 1, "العربية"},
    {"Basque", 2, "Euskara ñ"},                {"Belarusian", 3, "Беларуская ў і"},
    {"Bulgarian", 4, "Български ъ щ"},         {"Catalan", 5, "Català ç l·l"},
    {"Chinese", 6, "中文"},                     {"Czech", 7, "Čeština ě ř ů"},
    {"Danish", 8, "Dansk æ ø å"},              {"Dutch", 9, "Nederlands ĳ"},
    {"English", 10, "English"},                {"Estonian", 11, "Eesti õ ä ö ü š ž"},
    {"Faroese", 12, "Føroyskt ð"},             {"Finnish", 13, "Suomi ä ö"},
    {"French", 14, "Français œ é è ê"},        {"German", 15, "Deutsch ß ä ö ü"},
    {"Greek", 16, "Ελληνικά ά έ ώ"},           {"Hebrew", 17, "עברית"},
    {"Hungarian", 18, "Magyar ő ű"},           {"Icelandic", 19, "Íslenska þ ð"},
    {"Indonesian", 20, "Bahasa Indonesia"},    {"Italian", 21, "Italiano à ù"},
    {"Japanese", 22, "日本語 ひらがな カタカナ"},  {"Korean", 23, "한국어"},
    {"Latvian", 24, "Latviešu ā ē ģ ķ ļ ņ"},   {"Lithuanian", 25, "Lietuvių ą č ę ė į ų ū"},
    {"Norwegian", 26, "Norsk æ ø å"},          {"Polish", 27, "Polski ą ć ę ł ń ś ź ż"},
    {"Portuguese", 28, "Português ã õ ç"},     {"Romanian", 29, "Română ș ț ă î"},
    {"Russian", 30, "Русский ё"},              {"SerboCroatian", 31, "Srpskohrvatski Српскохрватски đ ћ џ"},
    {"Slovak", 32, "Slovenčina ľ ŕ ô"},        {"Slovenian", 33, "Slovenščina"},
    {"Spanish", 34, "Español ñ ¿ ¡"},          {"Swedish", 35, "Svenska å ä ö"},
    {"Thai", 36, "ภาษาไทย"},                    {"Turkish", 37, "Türkçe ğ ı İ ş"},
    {"Ukrainian", 38, "Українська ґ є ї"},     {"Vietnamese", 39, "Tiếng Việt ở ữ ặ"},
    {"ChineseSimplified", 40, "简体中文"},      {"ChineseTraditional", 41, "繁體中文"},
    {"Hindi", 42, "हिन्दी"},
};

// GoogleTest finds this through argument-dependent lookup, so it must stay in the same namespace
// as LanguageName; otherwise listings fall back to a dump of the struct's bytes.
void PrintTo(const LanguageName& language, std::ostream* out) { *out << language.name; }

class LanguageNameLine : public testing::TestWithParam<LanguageName> {};

TEST_P(LanguageNameLine, HasNoMissingGlyphInEitherFamily) {
  const LanguageName& language = GetParam();
  for (FontFamily family : {FontFamily::Body, FontFamily::Display}) {
    TextSettings settings = Settings(24);
    settings.family = family;
    // Pairs the display family with bold and the body family with normal, so the letters are
    // checked against two different weights without running all combinations.
    settings.style = family == FontFamily::Display ? kStyleBold : kStyleNormal;
    settings.language = LanguageTagForSystemLanguage(language.id);
    const auto bitmap = System().Render(language.text, settings);
    EXPECT_EQ(bitmap->metrics.missingGlyphs, 0) << (family == FontFamily::Body ? "body" : "display");
    EXPECT_GT(InkPixels(*bitmap), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguageNameLine, testing::ValuesIn(kLanguageNames),
                         [](const testing::TestParamInfo<LanguageName>& info) { return info.param.name; });

TEST(TextSystem, ArabicLettersJoin) {
  // The same four letters, once joined and once held apart by zero-width non-joiners (isolated forms).
  const auto joined = System().Measure("سلام", Settings(48));
  // U+200C has no ink of its own but stops the letters on either side from connecting, which
  // leaves the same four letters in their separate shapes.
  const auto isolated = System().Measure("س\u200Cل\u200Cا\u200Cم", Settings(48));
  EXPECT_EQ(joined.missingGlyphs, 0);
  EXPECT_EQ(isolated.missingGlyphs, 0);
  // Joined forms are narrower than isolated ones. The margin of 5 pixels keeps a rounding
  // difference from passing as joining.
  EXPECT_LT(joined.width, isolated.width - 5);
  EXPECT_NE(ImageHash(*System().Render("سلام", Settings(48))),
            ImageHash(*System().Render("س\u200Cل\u200Cا\u200Cم", Settings(48))));
}

TEST(TextSystem, HebrewLettersRunRightToLeft) {
  // Alef is wide and yod small: whichever comes first in the text sits on the right, so the ink leans that way.
  const double alefFirst = InkCentreX(*System().Render("אי", Settings(64)));
  const double yodFirst = InkCentreX(*System().Render("יא", Settings(64)));
  // An evenly spread image would give 0.5; the 0.02 margin on either side demands a visible lean.
  EXPECT_GT(alefFirst, 0.52);
  EXPECT_LT(yodFirst, 0.48);
  // The same holds when the paragraph is forced left to right: the run itself stays right to left.
  TextSettings ltr = Settings(64);
  ltr.direction = TextDirection::LeftToRight;
  EXPECT_GT(InkCentreX(*System().Render("אי", ltr)), 0.52);
}

TEST(TextSystem, RightToLeftParagraphPutsTheFirstWordOnTheRight) {
  // Hebrew, two English words, Hebrew: read right to left, the English words keep their own order.
  const std::string text = "אבג one two דהו";
  const auto metrics = System().Measure(text, Settings());
  EXPECT_TRUE(metrics.rightToLeft);
  // Spaces may form runs of their own, so the test asks for at least three and finds the ones it
  // needs by byte offset rather than by index.
  ASSERT_GE(metrics.runs.size(), 3u);
  // Returns a copy of the run whose half-open byte range contains the offset. Hebrew letters take
  // two bytes each in UTF-8, so the first word covers bytes 0 to 5, the space is byte 6 and "one"
  // begins at byte 7, which is what text.find reports.
  const auto byBegin = [&](std::size_t begin) {
    return *std::find_if(metrics.runs.begin(), metrics.runs.end(), [&](const TextRun& r) { return r.begin <= begin && begin < r.end; });
  };
  const TextRun first = byBegin(0);                       // אבג
  const TextRun latin = byBegin(text.find("one"));        // one two
  const TextRun last = byBegin(text.find("דהו"));         // דהו
  EXPECT_TRUE(first.rightToLeft);
  EXPECT_FALSE(latin.rightToLeft);
  EXPECT_EQ(latin.script, "Latn");
  // Runs do not share an end, so equal ends show that both words were found in the same run.
  EXPECT_EQ(latin.end, byBegin(text.find("two")).end);   // "one two" is a single left-to-right run
  // Reading order in a right-to-left paragraph goes from high x to low x: the first Hebrew word,
  // then the English words, then the last Hebrew word.
  EXPECT_GT(first.x, latin.x);
  EXPECT_GT(latin.x, last.x);
}

TEST(TextSystem, ForcedLeftToRightKeepsLogicalOrderOfRuns) {
  TextSettings settings = Settings();
  settings.direction = TextDirection::LeftToRight;
  const std::string text = "שלום Lavimo";
  const auto metrics = System().Measure(text, settings);
  EXPECT_FALSE(metrics.rightToLeft);
  const auto hebrew = std::find_if(metrics.runs.begin(), metrics.runs.end(), [](const TextRun& r) { return r.script == "Hebr"; });
  const auto latin = std::find_if(metrics.runs.begin(), metrics.runs.end(), [](const TextRun& r) { return r.script == "Latn"; });
  // Both iterators are dereferenced below, so a run that was not found must end the test here.
  ASSERT_NE(hebrew, metrics.runs.end());
  ASSERT_NE(latin, metrics.runs.end());
  EXPECT_LT(hebrew->x, latin->x);
  // Auto direction reads the same text as right to left: the Latin run moves to the left.
  const auto automatic = System().Measure(text, Settings());
  EXPECT_TRUE(automatic.rightToLeft);
  const auto autoLatin = std::find_if(automatic.runs.begin(), automatic.runs.end(), [](const TextRun& r) { return r.script == "Latn"; });
  // The Latin word comes last in the text, and the end of a right-to-left line is its left edge,
  // hence x is exactly 0.
  EXPECT_EQ(autoLatin->x, 0);
}

TEST(TextSystem, DigitsInArabicReadLeftToRightOnTheLeft) {
  const std::string text = "العدد 123";
  const auto metrics = System().Measure(text, Settings());
  // Looks the run up by the position of '1' rather than by script. The five Arabic letters take 10
  // bytes and the space one more, so the digit is at byte 11.
  const auto digits = std::find_if(metrics.runs.begin(), metrics.runs.end(),
                                   [&](const TextRun& r) { return r.begin <= text.find('1') && text.find('1') < r.end; });
  ASSERT_NE(digits, metrics.runs.end());
  // Numbers keep left-to-right order inside right-to-left text, while the run as a whole goes to
  // the left edge because it comes last.
  EXPECT_FALSE(digits->rightToLeft);
  EXPECT_EQ(digits->x, 0);
  EXPECT_EQ(metrics.missingGlyphs, 0);
}

struct AdvanceCase {
  const char* name;
  const char* text;
  const char* language;
  // A bit set of the style constants, so bold and italic can be combined with |.
  unsigned style;
};

// Chosen for places where a character's advance is not simply its glyph's own: kerned pairs,
// synthesised or real styles, joined letters, marks stacked on a base, reordered vowels and
// several fonts or directions in one line.
const AdvanceCase kAdvanceCases[] = {
    {"latin kerned", "AVATAR Wave, Tokyo.", "", kStyleNormal},
    {"latin bold italic", "Lavimo washes cars", "", kStyleBold | kStyleItalic},
    {"arabic", "اغسل السيارة بالماء", "ar", kStyleNormal},
    {"thai marks", "ล้างรถด้วยน้ำ", "th", kStyleNormal},
    {"devanagari", "गाड़ी को पानी से धोओ", "hi", kStyleNormal},
    {"japanese", "車を洗おう！", "ja", kStyleNormal},
    {"mixed scripts", "Car שלום Авто 車", "", kStyleNormal},
};

TEST(TextSystem, CharacterAdvancesAddUpToTheLineWidth) {
  for (const auto& c : kAdvanceCases) {
    SCOPED_TRACE(c.name);
    TextSettings settings = Settings(30);
    settings.language = c.language;
    settings.style = c.style;
    const auto advances = System().CharacterAdvances(c.text, settings);
    const auto metrics = System().Measure(c.text, settings);
    // The metrics width is the widest line, so it can be compared with the sum of advances only
    // when there is a single line.
    ASSERT_EQ(metrics.lines.size(), 1u);
    int sum = 0;
    for (const auto& a : advances) {
      sum += a.advance;
      EXPECT_TRUE(a.covered);
    }
    // Advances are whole numbers while glyph positions may be fractional, so the sum may differ
    // from the width by one pixel, but rounding errors must not pile up over the line.
    EXPECT_NEAR(sum, metrics.width, 1);
  }
}

TEST(TextSystem, CharacterAdvancesFollowTheGlyphs) {
  const auto advances = System().CharacterAdvances("iW\nW", Settings(40));
  // One entry per character, with the line break included. The text is plain ASCII, so here the
  // index and the byte offset are equal.
  ASSERT_EQ(advances.size(), 4u);
  EXPECT_LT(advances[0].advance, advances[1].advance);  // i is narrower than W
  EXPECT_EQ(advances[2].advance, 0);                   // the line break
  EXPECT_EQ(advances[3].byteOffset, 3u);
  // The second W starts a new line, so its advance shows that the count restarts cleanly after the
  // break.
  EXPECT_NEAR(advances[3].advance, advances[1].advance, 1);
}

TEST(TextSystem, WrapsAtSpacesWithinTheWidth) {
  const TextSettings plain = Settings(28);
  const int oneTwo = System().Measure("one two", plain).width;
  const int oneTwoThree = System().Measure("one two three", plain).width;
  TextSettings settings = plain;
  // Halfway between the two widths, so "one two" fits and "one two three" does not, whatever the
  // font's metrics. If they measured 100 and 180 pixels, the limit would be 140.
  settings.wrapWidth = (oneTwo + oneTwoThree) / 2;
  const std::string text = "one two three four";
  const auto metrics = System().Measure(text, settings);
  ASSERT_EQ(metrics.lines.size(), 2u);
  // The space at the break belongs to neither line: the first covers bytes 0 to 7 and the second 8
  // to 18, end excluded.
  EXPECT_EQ(text.substr(metrics.lines[0].begin, metrics.lines[0].end - metrics.lines[0].begin), "one two");
  EXPECT_EQ(text.substr(metrics.lines[1].begin, metrics.lines[1].end - metrics.lines[1].begin), "three four");
  // Equal to the width measured for "one two" alone, so the space at the break adds nothing.
  EXPECT_EQ(metrics.lines[0].width, oneTwo);
  for (const auto& line : metrics.lines) EXPECT_LE(line.width, settings.wrapWidth);
  EXPECT_GT(metrics.lines[1].baseline, metrics.lines[0].baseline);

  // French sets a space before "!": the mark still stays with its word.
  TextSettings french = plain;
  // Two spare pixels let the words fit but not the space and the mark. A break before "!" would
  // leave it alone on the second line; the expected break is one word earlier, at byte 9.
  french.wrapWidth = System().Measure("Lavez la voiture", plain).width + 2;
  const std::string sentence = "Lavez la voiture !";
  const auto lines = System().Measure(sentence, french).lines;
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(sentence.substr(lines[1].begin, lines[1].end - lines[1].begin), "voiture !");
}

TEST(TextSystem, WrapsChineseBetweenCharactersAndSplitsOverlongWords) {
  TextSettings settings = Settings(28);
  settings.language = "zh-Hans";
  // The limit is measured from four of the same characters, so four fit exactly and a fifth does
  // not.
  settings.wrapWidth = System().Measure("用水洗汽", settings).width;
  const std::string chinese = "用水洗汽车用水洗汽车";
  const auto metrics = System().Measure(chinese, settings);
  EXPECT_EQ(metrics.lines.size(), 3u);  // 4 + 4 + 2 characters
  for (const auto& line : metrics.lines) EXPECT_LE(line.width, settings.wrapWidth);
  // Ends are byte offsets: ten characters of three bytes each give 30.
  EXPECT_EQ(metrics.lines.back().end, chinese.size());

  TextSettings narrow = Settings(28);
  // A limit of about five letters against a word of 19 forces breaks inside the word, as there is
  // no space to break at.
  narrow.wrapWidth = System().Measure("Super", narrow).width;
  const std::string word = "Superwashingmachine";
  const auto split = System().Measure(word, narrow);
  ASSERT_GE(split.lines.size(), 3u);
  std::size_t covered = 0;
  for (const auto& line : split.lines) {
    // Breaks inside a word drop no byte, unlike breaks at a space, so each line must begin exactly
    // where the previous one ended.
    EXPECT_EQ(line.begin, covered);  // nothing is lost between lines
    covered = line.end;
    EXPECT_LE(line.width, narrow.wrapWidth);
  }
  EXPECT_EQ(covered, word.size());

  // Leading spaces stay with the first word rather than making a line of their own.
  const auto indented = System().Measure("   Superwashingmachine", narrow);
  for (const auto& line : indented.lines) EXPECT_LT(line.begin, line.end);
}

TEST(TextSystem, LineBreaksAndLineSpacing) {
  TextSettings settings = Settings(30);
  const auto single = System().Measure("Car\nWash\n\nDry", settings);
  ASSERT_EQ(single.lines.size(), 4u);
  // The empty line has no width but still exists and takes a full step downwards, as the equal
  // baseline distance below shows.
  EXPECT_EQ(single.lines[2].width, 0);
  const int pitch = single.lines[1].baseline - single.lines[0].baseline;
  EXPECT_GE(pitch, 30);
  EXPECT_EQ(single.lines[3].baseline - single.lines[2].baseline, pitch);
  settings.lineSpacing = 2.0f;
  const auto doubled = System().Measure("Car\nWash\n\nDry", settings);
  EXPECT_NEAR(doubled.lines[1].baseline - doubled.lines[0].baseline, 2 * pitch, 1);
  // Four lines have three gaps, and each grows by about one pitch. With a pitch of 40 the block
  // gains about 120 pixels, well over the 80 required here.
  EXPECT_GT(doubled.height, single.height + 2 * pitch);
}

TEST(TextSystem, AlignmentPlacesShortLines) {
  const std::string text = "Wash the car\nGo";
  struct Case {
    TextAlign align;
    const char* name;
  };
  for (const Case c : {Case{TextAlign::Left, "left"}, Case{TextAlign::Center, "centre"}, Case{TextAlign::Right, "right"}}) {
    SCOPED_TRACE(c.name);
    TextSettings settings = Settings();
    settings.align = c.align;
    const auto bitmap = System().Render(text, settings);
    const auto& lines = bitmap->metrics.lines;
    ASSERT_EQ(lines.size(), 2u);
    // The first line is the wider one and sets the bitmap width; slack is what the short line
    // leaves free. With a width of 200 and a short line of 40 it is 160, so x should be 0, 80 or
    // 160 for left, centre and right.
    const int slack = bitmap->width - lines[1].width;
    const int expected = c.align == TextAlign::Left ? 0 : c.align == TextAlign::Center ? slack / 2 : slack;
    EXPECT_EQ(lines[0].x, 0);
    EXPECT_EQ(lines[1].x, expected);
    // The short line's ink sits where its x says: check the rows below the first line's descent.
    int minX = bitmap->width, maxX = -1;
    for (int y = lines[0].baseline + lines[0].descent + 1; y < bitmap->height; ++y) {
      for (int x = 0; x < bitmap->width; ++x) {
        // Counts only pixels more than half opaque, so faint antialiased edges do not widen the
        // measured extent.
        if (bitmap->pixels[static_cast<std::size_t>(y) * bitmap->pitch + x * 4 + 3] > 128) {
          minX = std::min(minX, x);
          maxX = std::max(maxX, x);
        }
      }
    }
    // Glyphs have a little blank space at their sides, so the ink may begin and end a few pixels
    // away from the line's box.
    EXPECT_NEAR(minX, expected, 4);
    EXPECT_NEAR(maxX, expected + lines[1].width, 5);
  }
}

TEST(TextSystem, StylesUseTheirFacesOrAreSynthesised) {
  const auto normal = System().Render("Lavimo", Settings());
  TextSettings bold = Settings();
  bold.style = kStyleBold;
  const auto boldLatin = System().Render("Lavimo", bold);
  EXPECT_GT(boldLatin->width, normal->width);
  EXPECT_EQ(boldLatin->metrics.runs[0].font, "NotoSans-Bold.ttf");
  EXPECT_GT(InkPixels(*boldLatin), InkPixels(*normal));

  TextSettings italic = Settings();
  italic.style = kStyleItalic;
  italic.family = FontFamily::Display;
  EXPECT_EQ(System().Render("Lavimo", italic)->metrics.runs[0].font, "Andika-Italic.ttf");

  // Arabic has a bold face but no italic one: italic is slanted by the rasteriser.
  TextSettings arabicBold = bold;
  EXPECT_EQ(System().Render("سلام", arabicBold)->metrics.runs[0].font, "NotoSansArabic-Bold.ttf");
  TextSettings arabicItalic = Settings();
  arabicItalic.style = kStyleItalic;
  const auto slanted = System().Render("سلام", arabicItalic);
  // The reported face stays the regular one, so the slant is visible only in the pixels; the hash
  // comparison below is what proves it.
  EXPECT_EQ(slanted->metrics.runs[0].font, "NotoSansArabic-Regular.ttf");
  EXPECT_EQ(slanted->metrics.missingGlyphs, 0);
  EXPECT_NE(ImageHash(*slanted), ImageHash(*System().Render("سلام", Settings())));
}

TEST(TextSystem, LanguagePicksTheRegionalHanForms) {
  // These characters are drawn differently in Japan, mainland China, Taiwan and Korea.
  std::set<std::size_t> forms;
  for (const char* language : {"ja", "zh-Hans", "zh-Hant", "ko"}) {
    TextSettings settings = Settings(48);
    settings.language = language;
    const auto bitmap = System().Render("直骨", settings);
    EXPECT_EQ(bitmap->metrics.runs[0].font, "NotoSansCJK-Regular.ttc");
    forms.insert(ImageHash(*bitmap));
  }
  // Asks for three different images out of four, so two regions may share the same shapes.
  EXPECT_GE(forms.size(), 3u);
}

TEST(TextSystem, ColourAndPixelFormats) {
  TextSettings settings = Settings();
  settings.color = {10, 200, 30, 128};
  const auto rgba = System().Render("Go", settings);
  // Together with the pitch check, this fixes that rows are packed without padding.
  ASSERT_EQ(rgba->pixels.size(), static_cast<std::size_t>(rgba->width * rgba->height * 4));
  EXPECT_EQ(rgba->pitch, rgba->width * 4);
  int maxAlpha = 0;
  for (std::size_t i = 0; i < rgba->pixels.size(); i += 4) {
    EXPECT_EQ(rgba->pixels[i], 10);  // straight alpha: the colour is kept where coverage is partial
    EXPECT_EQ(rgba->pixels[i + 1], 200);
    maxAlpha = std::max<int>(maxAlpha, rgba->pixels[i + 3]);
  }
  // A fully covered pixel takes the colour's own alpha, so the maximum is 128 rather than 255.
  EXPECT_EQ(maxAlpha, 128);
  settings.format = PixelFormat::Alpha8;
  const auto alpha = System().Render("Go", settings);
  ASSERT_EQ(alpha->pixels.size(), static_cast<std::size_t>(alpha->width * alpha->height));
  // The coverage format leaves out the colour's alpha: the same text with alpha 128 still reaches
  // 255.
  EXPECT_EQ(*std::max_element(alpha->pixels.begin(), alpha->pixels.end()), 255);
}

TEST(TextSystem, EmptyTextHasOneLineAndNoWidth) {
  const auto bitmap = System().Render("", Settings());
  EXPECT_EQ(bitmap->width, 0);
  // The single empty line keeps its height, so a caller can still place a caret or stack blocks;
  // the pixels are empty because the width is 0.
  EXPECT_GT(bitmap->height, 0);
  EXPECT_EQ(bitmap->metrics.lines.size(), 1u);
  EXPECT_TRUE(bitmap->pixels.empty());
}

TEST(TextSystem, UnchangedTextComesFromTheCache) {
  // A system of its own, so the hit and miss counters start at zero.
  TextSystem system;
  const TextSettings settings = Settings();
  const auto first = system.Render("Wash", settings);
  const auto again = system.Render("Wash", settings);
  // Compares addresses, not contents: a hit returns the same bitmap object. Holding first for the
  // whole test also means its address cannot be reused by a later bitmap.
  EXPECT_EQ(first.get(), again.get());
  EXPECT_EQ(system.cacheStats().hits, 1u);
  EXPECT_EQ(system.cacheStats().misses, 1u);

  TextSettings red = settings;
  red.color = {255, 0, 0, 255};
  EXPECT_NE(system.Render("Wash", red).get(), first.get());
  TextSettings bigger = settings;
  bigger.size = 33;
  EXPECT_NE(system.Render("Wash", bigger).get(), first.get());
  // Coverage bitmaps do not depend on the colour.
  TextSettings alpha = settings;
  alpha.format = PixelFormat::Alpha8;
  const auto alphaWhite = system.Render("Wash", alpha);
  alpha.color = {0, 0, 255, 255};
  EXPECT_EQ(system.Render("Wash", alpha).get(), alphaWhite.get());
}

TEST(TextSystem, CacheStaysWithinItsBound) {
  // 256 KiB holds only a few of these images: one of 200 by 50 pixels takes 40000 bytes, so about
  // six would fit. Forty different texts therefore force evictions.
  TextSystem bounded(TextSystem::DefaultFontFolder(), 256 * 1024);
  for (int i = 0; i < 40; ++i) {
    bounded.Render("Car number " + std::to_string(i), Settings(40));
    // Checked after each render, because the bound must hold at all times and not just at the end.
    EXPECT_LE(bounded.cacheStats().bytes, 256u * 1024u);
  }
  EXPECT_GT(bounded.cacheStats().evictions, 0u);
  // Rules out a cache that meets its bound by throwing out everything but the latest image.
  EXPECT_GT(bounded.cacheStats().entries, 1u);
  // An evicted text renders again to the same pixels.
  const auto fresh = bounded.Render("Car number 0", Settings(40));
  EXPECT_EQ(ImageHash(*fresh), ImageHash(*System().Render("Car number 0", Settings(40))));
  // Lowering the capacity evicts at once, without waiting for the next render.
  bounded.SetCacheCapacity(0);
  EXPECT_EQ(bounded.cacheStats().entries, 0u);
  EXPECT_EQ(bounded.cacheStats().bytes, 0u);
}

TEST(TextSystem, InvalidUtf8IsLoggedAndDrawnAsReplacement) {
  engine::LogCapture log;
  // The literal is split because a hex escape takes as many hex digits as follow it, and d, e and
  // f are hex digits. The invalid byte comes after three ASCII letters, hence byte 3 in the
  // message.
  const auto broken = System().Render("abc\xFF" "def", Settings());
  EXPECT_TRUE(log.Contains("invalid UTF-8 at byte 3")) << log.text();
  EXPECT_EQ(broken->metrics.invalidBytes, 1);
  EXPECT_EQ(broken->metrics.missingGlyphs, 0);
  // The bad byte must take the same room as a real U+FFFD in its place.
  EXPECT_EQ(broken->width, System().Measure("abc\uFFFD" "def", Settings()).width);
}

TEST(TextSystem, UncoveredCharacterIsCountedAndReported) {
  engine::LogCapture log;
  // The character must be reported during this call, so this text should not be rendered by an
  // earlier test: a cache hit logs nothing.
  const auto bitmap = System().Render("car \U0010FFFD", Settings());  // a private-use character: no font has it
  EXPECT_EQ(bitmap->metrics.missingGlyphs, 1);
  EXPECT_TRUE(log.Contains("U+10FFFD")) << log.text();
  EXPECT_GT(InkPixels(*bitmap), 0);
}

TEST(TextSystem, ControlCharactersAreNotMissingGlyphs) {
  // The tab is as wide as a space, U+0001 takes no room, and CR LF counts as one break, which
  // leaves an empty second line.
  const auto tabbed = System().Measure("Car\tWash\x01\r\n", Settings());
  EXPECT_EQ(tabbed.missingGlyphs, 0);
  EXPECT_EQ(tabbed.lines.size(), 2u);
  EXPECT_EQ(tabbed.width, System().Measure("Car Wash", Settings()).width);
}

TEST(TextSystem, GarbageSettingsAreBroughtIntoRange) {
  struct Case {
    const char* name;
    int size;
    float lineSpacing;
    int wrapWidth;
  };
  // Each row spoils one setting and keeps the others sound, so a failure points to the value that
  // was not corrected.
  const Case kCases[] = {{"zero size", 0, 1, 0},
                         {"negative size", -20, 1, 0},
                         {"huge size", 1000000, 1, 0},
                         {"not a number spacing", 30, std::numeric_limits<float>::quiet_NaN(), 0},
                         {"negative spacing", 30, -3, 0},
                         {"negative wrap", 30, 1, -50}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    engine::LogCapture log;
    TextSettings settings;
    settings.size = c.size;
    settings.lineSpacing = c.lineSpacing;
    settings.wrapWidth = c.wrapWidth;
    // A fresh text each time: a problem is reported when the text is drawn, not on every cache hit.
    const auto bitmap = System().Render(std::string("Car\n") + c.name, settings);
    EXPECT_TRUE(log.Contains("using the nearest sound values")) << log.text();
    // The text has one line break, so two lines also show that a negative wrap width does not
    // wrap: "negative wrap" contains a space where it could have broken.
    EXPECT_EQ(bitmap->metrics.lines.size(), 2u);
    EXPECT_GE(bitmap->height, 0);
    // Two lines at the requested size of 1000000 would be far taller, so this shows that the size
    // really is limited.
    EXPECT_LE(bitmap->height, 3000);
    EXPECT_EQ(bitmap->pixels.size(), static_cast<std::size_t>(bitmap->pitch) * bitmap->height);
  }
}

TEST(TextSystem, RandomBytesNeverBreakIt) {
  // A fixed seed makes each run use the same 200 inputs, so a failure can be repeated. The first
  // length is 12345 % 40 = 25 bytes.
  std::uint32_t state = 12345;
  for (int round = 0; round < 200; ++round) {
    std::string bytes;
    const int length = static_cast<int>(state % 40);
    for (int i = 0; i < length; ++i) {
      state = state * 1664525u + 1013904223u;
      // Takes the top byte because the low bits of this kind of generator repeat after short
      // periods.
      bytes.push_back(static_cast<char>(state >> 24));
    }
    state = state * 1664525u + 1013904223u;
    TextSettings settings = Settings(12 + static_cast<int>(state % 30));
    // The top four bits give 0 to 15, hence widths from 0, which means no wrapping, to 150 in
    // steps of 10. Many are narrower than a word, which exercises splitting.
    settings.wrapWidth = static_cast<int>(state >> 28) * 10;
    settings.direction = static_cast<TextDirection>(state % 3);
    engine::LogCapture quiet;
    const auto bitmap = System().Render(bytes, settings);
    // Whatever the input, the buffer must match the stated pitch and height, as callers index it
    // by them.
    ASSERT_EQ(bitmap->pixels.size(), static_cast<std::size_t>(bitmap->pitch) * bitmap->height);
    for (const auto& line : bitmap->metrics.lines) ASSERT_LE(line.begin, line.end);
  }
}

// Gives each test an empty font folder of its own, which Stage fills with links to a chosen part
// of the fonts. A test that skips Stage works with no fonts at all.
class MissingFonts : public testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the path, so the tests of this fixture do not share a folder when
    // run side by side.
    folder_ = std::filesystem::temp_directory_path() /
              ("lavimo-text-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what an interrupted run may have left; otherwise creating a link that already exists
    // would throw.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  // Removes the links themselves and does not follow them, so the staged fonts stay in place.
  void TearDown() override { std::filesystem::remove_all(folder_); }
  // Links every staged font except the ones whose name starts with skip.
  void Stage(const std::string& skip) {
    for (const auto& file : FontLibrary::AllFiles()) {
      // rfind with position 0 tests for a prefix. An empty skip would match every name, so it is
      // checked first and means that nothing is left out.
      if (!skip.empty() && file.rfind(skip, 0) == 0) continue;
      // A relative link target is resolved from the folder that holds the link, so the default
      // font folder has to be an absolute path for these links to open.
      std::filesystem::create_symlink(std::filesystem::path(TextSystem::DefaultFontFolder()) / file, folder_ / file);
    }
  }
  std::filesystem::path folder_;
};

TEST_F(MissingFonts, ScriptWithoutItsFontIsLoggedCountedAndTheRestStillDraws) {
  Stage("NotoSansArabic");
  // Created before the system, so messages are caught whether a font is opened at construction or
  // at first use.
  engine::LogCapture log;
  TextSystem system(folder_.string());
  const auto bitmap = system.Render("Car سلام", Settings());
  EXPECT_TRUE(log.Contains("NotoSansArabic-Regular.ttf")) << log.text();
  // One for each of the four Arabic letters; the Latin letters and the space are still covered.
  EXPECT_EQ(bitmap->metrics.missingGlyphs, 4);
  EXPECT_GT(InkPixels(*bitmap), 0);
  EXPECT_EQ(system.Render("Car", Settings())->metrics.missingGlyphs, 0);
}

TEST_F(MissingFonts, DisplayFaceMissingFallsBackToTheBodyFace) {
  Stage("Andika");
  engine::LogCapture log;
  TextSystem system(folder_.string());
  TextSettings settings = Settings();
  settings.family = FontFamily::Display;
  const auto bitmap = system.Render("Lavimo", settings);
  EXPECT_TRUE(log.Contains("Andika-Regular.ttf")) << log.text();
  EXPECT_EQ(bitmap->metrics.missingGlyphs, 0);
  EXPECT_EQ(bitmap->metrics.runs[0].font, "NotoSans-Regular.ttf");
}

TEST_F(MissingFonts, NoFontAtAllGivesAnEmptyImageAndAnError) {
  // Stage is not called, so the folder is empty and no face can open.
  engine::LogCapture log;
  TextSystem system(folder_.string());
  const auto bitmap = system.Render("Lavimo", Settings());
  EXPECT_TRUE(log.Contains("no font of the chain opens")) << log.text();
  EXPECT_EQ(bitmap->metrics.missingGlyphs, 6);
  EXPECT_EQ(InkPixels(*bitmap), 0);
  // Each of the six letters still gets an entry without any font, so callers can keep indexing by
  // character.
  EXPECT_TRUE(system.CharacterAdvances("Lavimo", Settings()).size() == 6u);
}

TEST(TextAnchors, PointsOfABlock) {
  // Filled in by hand, so the anchors are tested without fonts. The expected points are 0, half or
  // all of each side, with y growing downwards: the middle of 120 by 40 is (60, 20).
  TextMetrics metrics;
  metrics.width = 120, metrics.height = 40;
  const struct {
    TextAnchor anchor;
    float x, y;
  } kCases[] = {{TextAnchor::UpperLeft, 0, 0},     {TextAnchor::UpperRight, 120, 0}, {TextAnchor::MiddleCenter, 60, 20},
                {TextAnchor::MiddleLeft, 0, 20},   {TextAnchor::LowerCenter, 60, 40}, {TextAnchor::LowerRight, 120, 40}};
  for (const auto& c : kCases) {
    const PixelPoint point = AnchorPoint(metrics, c.anchor);
    EXPECT_FLOAT_EQ(point.x, c.x) << static_cast<int>(c.anchor);
    EXPECT_FLOAT_EQ(point.y, c.y) << static_cast<int>(c.anchor);
  }
}

// Checks the installation rather than the code: if a font file is absent here, failures in the
// rendering tests probably have the same cause.
TEST(FontStaging, EveryFontOfTheChainIsStaged) {
  for (const auto& file : FontLibrary::AllFiles()) {
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(TextSystem::DefaultFontFolder()) / file)) << file;
  }
}

TEST(Languages, SystemLanguageNumbersGiveTags) {
  // Takes both ends of the known range, 0 and 42, and numbers just outside it: -1, 43 and 44 give
  // an empty tag rather than an error.
  const std::pair<int, const char*> kCases[] = {{0, "af"},  {1, "ar"},      {10, "en"},      {17, "he"}, {22, "ja"},
                                                {23, "ko"}, {40, "zh-Hans"}, {41, "zh-Hant"}, {42, "hi"}, {43, ""},
                                                {-1, ""},   {44, ""}};
  for (const auto& [id, tag] : kCases) EXPECT_EQ(LanguageTagForSystemLanguage(id), tag) << id;
}

}  // namespace
