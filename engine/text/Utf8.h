// UTF-8 decoding that never fails: each malformed sequence becomes U+FFFD.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine::text {

struct DecodedText {
  std::vector<char32_t> codepoints;
  std::vector<std::size_t> offsets;  // byte offset of each codepoint in the source; one extra entry: the size
  int invalidSequences = 0;
  std::size_t firstInvalidOffset = 0;
};

// Follows the "maximal subpart" practice: a broken sequence is replaced by one U+FFFD and decoding resumes at the
// first byte that cannot continue it. Overlong forms, surrogates and values above U+10FFFF are malformed.
DecodedText DecodeUtf8(std::string_view text);
void AppendUtf8(std::string& out, char32_t codepoint);

}  // namespace engine::text
