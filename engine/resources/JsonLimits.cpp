/*
 * Walks the text once, counting open brackets outside strings, and stops at the first one beyond
 * maxDepth.
 */
#include "engine/resources/JsonLimits.h"

namespace engine {

bool CheckJsonDepth(std::string_view text, std::string& error, int maxDepth) {
  int depth = 0;
  int line = 1;
  bool inString = false;
  bool escaped = false;
  for (const char c : text) {
    if (c == '\n') ++line;
    if (inString) {
      // The character after a backslash is skipped, so an escaped quote does not end the string.
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
      continue;
    }
    switch (c) {
      case '"':
        inString = true;
        break;
      case '[':
      case '{':
        if (++depth > maxDepth) {
          error = "nested deeper than " + std::to_string(maxDepth) + " levels (line " + std::to_string(line) + ")";
          return false;
        }
        break;
      case ']':
      case '}':
        // Stray closing brackets cannot push depth below zero.
        if (depth > 0) --depth;
        break;
      default:
        break;
    }
  }
  return true;
}

}  // namespace engine
