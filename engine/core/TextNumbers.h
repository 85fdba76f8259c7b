// Numbers read from words of text (command lines, touch scripts, check arguments): the whole word must be the
// number, so "12x", "" and "1e400" are refused rather than read in part or as infinity.
#pragma once

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

namespace engine {

// A base-10 integer in [lo, hi]. `out` is set only when the word is one.
inline bool ParseInteger(const std::string& word, long long lo, long long hi, long long& out) {
  if (word.empty()) return false;
  char* end = nullptr;
  errno = 0;
  const long long v = std::strtoll(word.c_str(), &end, 10);
  if (errno != 0 || end != word.c_str() + word.size() || v < lo || v > hi) return false;
  out = v;
  return true;
}

// A finite real number that a double holds without overflow or underflow. `out` is set only when the word is one.
inline bool ParseReal(const std::string& word, double& out) {
  if (word.empty()) return false;
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(word.c_str(), &end);
  if (errno != 0 || end != word.c_str() + word.size() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

}  // namespace engine
