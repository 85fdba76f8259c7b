// HTTP helpers: escaping, query building and secret masking of one text, and request headers made from it.
#include <cctype>
#include <cstdlib>
#include <string>

#include "platform/http/HttpRequest.h"
#include "platform/http/HttpUrl.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  const std::string_view text = fuzz::Text(data, size);
  const size_t cut = text.find('\n');
  const std::string first(text.substr(0, cut));
  const std::string rest(cut == std::string_view::npos ? std::string_view{} : text.substr(cut + 1));

  const std::string escaped = platform::EscapeURL(text);
  for (char c : escaped)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_' || c == '~' || c == '%'))
      std::abort();
  (void)platform::MaskSecrets(platform::AppendQuery(first, {{rest, first}, {"token", rest}}));
  (void)platform::MaskSecrets(text);
  // A token given as a query value never reaches a log line.
  if (platform::MaskSecrets(platform::AppendQuery("https://host/path", {{"id", first}, {"token", rest}})) !=
      "https://host/path?id=" + platform::EscapeURL(first) + "&token=***")
    std::abort();

  auto request = platform::HttpRequest::Get(first);
  request->SetRequestHeader(first, rest);
  for (const auto& [name, value] : request->requestHeaders())
    if (name.find_first_of("\r\n:") != std::string::npos || value.find_first_of("\r\n") != std::string::npos)
      std::abort();
  return 0;
}
