// Curves of keyed values: Hermite segments between keys, infinite tangents as steps, and wrap modes
// for times before the first and after the last key.
#pragma once

#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class JsonView;

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;   // slope arriving at the key
  float outTangent = 0;  // slope leaving the key; infinite on either side of a segment holds the left value
  constexpr Keyframe() = default;
  constexpr Keyframe(float t, float v, float in = 0, float out = 0) : time(t), value(v), inTangent(in), outTangent(out) {}
};

// How a curve, a clip or a legacy animation continues past its ends.
enum class WrapMode {
  Once,          // a clip stops at its end; a curve holds its end values
  Loop,          // starts again from the beginning
  PingPong,      // runs back and forth
  ClampForever,  // holds the end value and keeps playing
};

class AnimationCurve {
 public:
  static constexpr float kConstant = std::numeric_limits<float>::infinity();

  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys);

  // A straight line from (t0, v0) to (t1, v1).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  // Flat tangents at both ends: the smoothstep shape 3s² − 2s³ between the two values.
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
  // The same value from t0 to t1.
  static AnimationCurve Constant(float t0, float t1, float value);

  float Evaluate(float time) const;

  // Keys are kept sorted by time; adding a key at the time of another replaces it.
  void AddKey(Keyframe key);
  const std::vector<Keyframe>& keys() const { return keys_; }
  int length() const { return static_cast<int>(keys_.size()); }
  float startTime() const { return keys_.empty() ? 0.0f : keys_.front().time; }
  float endTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

  WrapMode preWrapMode = WrapMode::ClampForever;
  WrapMode postWrapMode = WrapMode::ClampForever;

 private:
  std::vector<Keyframe> keys_;
};

// How tangents are made for keys written as [time, value] without tangents.
enum class TangentMode {
  Smooth,    // slope through the neighbours, flat at the ends and at peaks and valleys (no overshoot)
  Linear,    // straight segments
  Constant,  // steps
};
void ComputeTangents(std::vector<Keyframe>& keys, TangentMode mode, const std::vector<bool>& given);

// Reads {"keys": [[t, v, in, out] or [t, v], ...], "tangents": "smooth", "preWrap": "clamp", "postWrap": "loop"}
// or a bare list of keys. Tangents may be the string "constant" (a step). On failure returns false and sets error
// to the place inside the value and what was wrong ("keys[2][1]: expected a number, got string").
bool ReadAnimationCurve(const JsonView& json, AnimationCurve& out, std::string& error);
// "once", "loop", "pingpong", "clamp" / "clampForever"; false for anything else.
bool ParseWrapMode(std::string_view name, WrapMode& out);

}  // namespace engine
