// Escaping of query values, appending queries to addresses, and masking of secrets in log lines.
#include <gtest/gtest.h>

#include "platform/http/HttpUrl.h"

namespace {

using platform::AppendQuery;
using platform::EscapeURL;
using platform::HttpQuery;
using platform::MaskSecrets;

// Escaping works on bytes, not characters: ü is the two bytes C3 BC in UTF-8 and so becomes
// %C3%BC.
TEST(HttpUrl, EscapeKeepsUnreservedAndPercentEncodesEverythingElse) {
  struct Case {
    const char* name;
    // A std::string built with an explicit length can hold a zero byte; a plain C string would end
    // there and the "%00" case would test nothing.
    std::string text;
    std::string expected;
  };
  const Case kCases[] = {
      {"unreserved", "azAZ09-._~", "azAZ09-._~"},
      {"space is %20, not +", "a b", "a%20b"},
      {"query syntax", "&=?#+/", "%26%3D%3F%23%2B%2F"},
      {"percent", "100%", "100%25"},
      {"UTF-8 bytes", "\xC3\xBC\xE2\x82\xAC", "%C3%BC%E2%82%AC"},  // ü €
      {"control and zero bytes", std::string("\n\0", 2), "%0A%00"},
      {"empty", "", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(EscapeURL(c.text), c.expected);
  }
}

TEST(HttpUrl, AppendQueryChoosesTheSeparatorAndKeepsTheFragmentLast) {
  struct Case {
    const char* name;
    std::string url;
    HttpQuery query;
    std::string expected;
  };
  // The separator depends on the address: "?" when it has no query, "&" after an existing one, and
  // nothing more when it already ends in "?". New parameters go in front of "#top", since all that
  // follows "#" belongs to the fragment. An empty query leaves the address as it was, without a
  // stray "?".
  const Case kCases[] = {
      {"first parameters", "http://h/p", {{"a", "1"}, {"b", "x y"}}, "http://h/p?a=1&b=x%20y"},
      {"address with a query", "http://h/p?x=0", {{"a", "1"}}, "http://h/p?x=0&a=1"},
      {"address ending in ?", "http://h/p?", {{"a", "1"}}, "http://h/p?a=1"},
      {"fragment", "http://h/p#top", {{"a", "1"}}, "http://h/p?a=1#top"},
      {"escaped names", "http://h/p", {{"a b", "="}}, "http://h/p?a%20b=%3D"},
      {"empty value", "http://h/p", {{"a", ""}}, "http://h/p?a="},
      {"nothing to add", "http://h/p", {}, "http://h/p"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(AppendQuery(c.url, c.query), c.expected);
  }
}

TEST(HttpUrl, MaskSecretsHidesEveryTokenValueAndNothingElse) {
  struct Case {
    const char* name;
    std::string line;
    std::string expected;
  };
  // A value is masked when the whole parameter name is "token" in either case and follows "?" or
  // "&", so "tokens", "mytoken" and "token_id" keep theirs. The value runs up to "&", "#", a space
  // or the end of the line; an escaped %26 is still part of it. An empty value becomes "***" as
  // well.
  const Case kCases[] = {
      {"between parameters", "https://h/api/init?id=7&token=s3cr3t&x=1", "https://h/api/init?id=7&token=***&x=1"},
      {"first parameter", "https://h/?token=s3cr3t", "https://h/?token=***"},
      {"any case", "https://h/?a=1&TOKEN=s3cr3t", "https://h/?a=1&TOKEN=***"},
      {"before a fragment", "https://h/?token=s3cr3t#f", "https://h/?token=***#f"},
      {"inside a sentence", "GET https://h/?token=s3cr3t failed", "GET https://h/?token=*** failed"},
      {"every occurrence", "?token=a&token=b", "?token=***&token=***"},
      {"escaped value", "?token=a%26b%3Dc", "?token=***"},
      {"empty value", "?token=&a=1", "?token=***&a=1"},
      {"similar names stay", "https://h/?tokens=1&mytoken=2&token_id=3", "https://h/?tokens=1&mytoken=2&token_id=3"},
      {"no query", "https://h/token=1", "https://h/token=1"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MaskSecrets(c.line), c.expected);
  }
}

}  // namespace
