// Building request addresses and keeping secrets out of log lines.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

using HttpQuery = std::vector<std::pair<std::string, std::string>>;

// Percent-encodes every byte except the unreserved ones (A-Z a-z 0-9 - . _ ~), so the result is safe as a
// query name or value and as one path segment. A space becomes "%20", never "+".
std::string EscapeURL(std::string_view text);

// url + "?" (or "&" when url already has a query) + the escaped name=value pairs, in order.
std::string AppendQuery(std::string url, const HttpQuery& query);

// The line with the value of every query parameter named "token" (any case) replaced by "***".
std::string MaskSecrets(std::string_view line);

}  // namespace platform
