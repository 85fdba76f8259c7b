// Limits for JSON text from files and servers, checked before the text is parsed, so that no reader of JSON
// recurses without bound (the parser, dump, destructors, or a reader walking the tree).
#pragma once

#include <string>
#include <string_view>

namespace engine {

// Deepest nesting of arrays and objects any JSON text may have.
inline constexpr int kMaxJsonDepth = 256;

// A cheap scan of the brackets outside strings: false, with the line in `error`, when the text nests deeper
// than maxDepth. Says nothing else about the text (the parser finds the other faults).
bool CheckJsonDepth(std::string_view text, std::string& error, int maxDepth = kMaxJsonDepth);

}  // namespace engine
