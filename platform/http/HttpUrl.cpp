/*
 * Builds query strings and masks tokens in text meant for the log. AppendQuery escapes names and
 * values through EscapeURL but leaves the given address as it is, so that part must already be
 * valid. The functions share no state.
 */
#include "platform/http/HttpUrl.h"

#include <cctype>

namespace platform {
namespace {

bool IsUnreserved(unsigned char c) {
  return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// Characters that end a query value inside a log line.
bool EndsValue(char c) { return c == '&' || c == '#' || c == ' ' || c == '\'' || c == '"' || c == '\n'; }

}  // namespace

std::string EscapeURL(std::string_view text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Worst case: each byte becomes three characters.
  out.reserve(text.size() * 3);
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (IsUnreserved(c)) {
      out.push_back(ch);
    } else {
      out.push_back('%');
      // The high four bits come first: a space, 0x20, gives '2' then '0'.
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
  }
  return out;
}

// For example, "a?x=1#top" with y=2 is cut at the '#', gets '&' because a '?' exists, and becomes
// "a?x=1&y=2#top".
std::string AppendQuery(std::string url, const HttpQuery& query) {
  if (query.empty()) return url;
  // A fragment must stay last.
  std::string fragment;
  if (const size_t hash = url.find('#'); hash != std::string::npos) {
    fragment = url.substr(hash);
    url.resize(hash);
  }
  char separator = url.find('?') == std::string::npos ? '?' : '&';
  // An address already ending in '?' or '&' needs no separator before the first pair; 0 means
  // none.
  if (!url.empty() && (url.back() == '?' || url.back() == '&')) separator = 0;
  for (const auto& [name, value] : query) {
    if (separator) url.push_back(separator);
    separator = '&';
    url += EscapeURL(name);
    url.push_back('=');
    url += EscapeURL(value);
  }
  return url + fragment;
}

std::string MaskSecrets(std::string_view line) {
  constexpr std::string_view kName = "token=";
  std::string out;
  out.reserve(line.size());
  size_t i = 0;
  while (i < line.size()) {
    // The leading '?' or '&' is required, so "&mytoken=5" stays readable. The length test keeps
    // the comparison inside the line.
    const bool atParameter = (line[i] == '?' || line[i] == '&') && i + 1 + kName.size() <= line.size() &&
                             EqualsNoCase(line.substr(i + 1, kName.size()), kName);
    if (!atParameter) {
      out.push_back(line[i++]);
      continue;
    }
    out.push_back(line[i]);
    out.append(line.substr(i + 1, kName.size()));
    // The ending character is not consumed, so an '&' can start the next match: "?token=a&token=b"
    // becomes "?token=***&token=***".
    i += 1 + kName.size();
    while (i < line.size() && !EndsValue(line[i])) ++i;
    out.append("***");
  }
  return out;
}

}  // namespace platform
