// Small helpers for reading animation files: places inside a JSON document and typed reads with messages.
// Private to the animation module.
#pragma once

#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "engine/templates/JsonView.h"

namespace engine {
class AnimationCurve;
}

namespace engine::animjson {

inline std::string Member(std::string_view base, std::string_view key) {
  return base.empty() ? std::string(key) : std::string(base) + "." + std::string(key);
}
inline std::string Element(std::string_view base, size_t index) {
  return std::string(base) + "[" + std::to_string(index) + "]";
}
inline std::string Describe(const JsonView& v) {
  if (!v.exists()) return "nothing";
  std::string text = v.dump();
  if (text.size() > 40) text = text.substr(0, 37) + "...";
  return v.typeName() + " " + text;
}
// "where: what" (or just what at the top level).
inline std::string Problem(std::string_view where, std::string_view what) {
  return where.empty() ? std::string(what) : std::string(where) + ": " + std::string(what);
}

inline bool ReadFloat(const JsonView& v, float& out) {
  if (!v.isNumber()) return false;
  const double d = v.asNumber();
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;  // a float holds it
  out = static_cast<float>(d);
  return true;
}

// Keys of a curve ([[t, v], [t, v, in, out], ...]; values may be true/false) with an optional tangent mode
// ("smooth", "linear", "constant") for keys given without tangents; base names the place for messages.
bool ReadCurveKeys(const JsonView& keys, const JsonView& tangents, std::string_view base, AnimationCurve& out,
                   std::string& error);

}  // namespace engine::animjson
