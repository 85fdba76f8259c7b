/*
 * Checks the UTF-8 decoder and encoder against fixed byte strings. The decoder is judged on three
 * results that belong together: code points, a count of invalid sequences and byte offsets. The
 * encoder appends one code point at a time to a string.
 */
#include "engine/text/Utf8.h"

#include <gtest/gtest.h>

namespace {

using engine::text::DecodeUtf8;

struct Case {
  const char* name;
  std::string bytes;
  std::u32string expected;
  int invalid;
};

// ED A0 80 gives three marks because A0 cannot follow ED, while the valid start E2 82 gives one.
// The literal is split before "A" so that the hex escape does not swallow the letter.
const Case kCases[] = {
    {"ascii", "Car", U"Car", 0},
    {"two three four bytes", "\xC3\xA7\xE2\x82\xAC\xF0\x9F\x9A\x97", U"\u00E7\u20AC\U0001F697", 0},
    {"truncated sequence then ascii", "\xE2\x82" "A", U"\uFFFDA", 1},
    {"lone continuation byte", "a\x80z", U"a\uFFFDz", 1},
    {"overlong slash", "\xC0\xAF", U"\uFFFD\uFFFD", 2},
    {"surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD", 3},
    {"above U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD", 4},
    {"lead byte at the end", "ok\xF0", U"ok\uFFFD", 1},
    {"byte FF", "\xFF", U"\uFFFD", 1},
};

TEST(Utf8, MalformedSequencesBecomeReplacementCharacters) {
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const auto decoded = DecodeUtf8(c.bytes);
    EXPECT_EQ(std::u32string(decoded.codepoints.begin(), decoded.codepoints.end()), c.expected);
    EXPECT_EQ(decoded.invalidSequences, c.invalid);
    ASSERT_EQ(decoded.offsets.size(), decoded.codepoints.size() + 1);
    EXPECT_EQ(decoded.offsets.back(), c.bytes.size());
  }
}

TEST(Utf8, OffsetsPointAtEachCharacter) {
  const auto decoded = DecodeUtf8("a\xC3\xA7\xE2\x82\xAC!");
  // The characters take 1, 2, 3 and 1 bytes; the last entry, 7, is the end of the input.
  EXPECT_EQ(decoded.offsets, (std::vector<std::size_t>{0, 1, 3, 6, 7}));
}

TEST(Utf8, EncodingRoundTrips) {
  const std::u32string text = U"A\u00E7\u0634\u20AC\U0001F697";
  std::string bytes;
  for (char32_t cp : text) engine::text::AppendUtf8(bytes, cp);
  EXPECT_EQ(bytes, "A\xC3\xA7\xD8\xB4\xE2\x82\xAC\xF0\x9F\x9A\x97");
}

}  // namespace
