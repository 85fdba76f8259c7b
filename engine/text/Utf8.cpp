/*
 * Converts UTF-8 bytes to code points with a matching list of byte offsets, and appends single
 * code points to a string as UTF-8.
 */
#include "engine/text/Utf8.h"

namespace engine::text {

namespace {
constexpr char32_t kReplacement = 0xFFFD;
}

DecodedText DecodeUtf8(std::string_view text) {
  DecodedText out;
  out.codepoints.reserve(text.size());
  // One pass of the loop consumes at least one byte, so size() entries are enough; the extra one
  // holds the closing offset.
  out.offsets.reserve(text.size() + 1);
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t size = text.size();
  std::size_t i = 0;
  while (i < size) {
    const std::size_t start = i;
    const unsigned char lead = bytes[i++];
    char32_t cp = 0;
    int extra = 0;
    // Bounds of the second byte narrow the ranges that would be overlong, surrogates or too large.
    unsigned char low = 0x80, high = 0xBF;
    if (lead < 0x80) {
      cp = lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      cp = lead & 0x1F, extra = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      cp = lead & 0x0F, extra = 2;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      cp = lead & 0x07, extra = 3;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      extra = -1;
    }
    bool valid = extra >= 0;
    for (int k = 0; valid && k < extra; ++k) {
      // A byte that does not fit is left unread and becomes the next lead: E2 82 41 gives U+FFFD
      // at offset 0, then 'A' at offset 2.
      if (i >= size || bytes[i] < low || bytes[i] > high) {
        valid = false;
        break;
      }
      cp = (cp << 6) | (bytes[i++] & 0x3F);
      // The narrowed bounds apply to the second byte alone; later bytes use the full continuation
      // range.
      low = 0x80, high = 0xBF;
    }
    if (!valid) {
      if (out.invalidSequences++ == 0) out.firstInvalidOffset = start;
      cp = kReplacement;
    }
    out.codepoints.push_back(cp);
    out.offsets.push_back(start);
  }
  // Lets codepoint k span offsets[k] to offsets[k + 1], the last one included. Empty input yields
  // the single entry 0.
  out.offsets.push_back(size);
  return out;
}

// Picks the length from the size of cp and does not check it, so callers must pass a valid code
// point. U+20AC takes the three-byte branch and becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

}  // namespace engine::text
