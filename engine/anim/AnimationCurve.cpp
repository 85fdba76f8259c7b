/*
 * Evaluates keyframe curves and reads them from JSON. The constructor passes each key through
 * AddKey, which keeps times sorted and unique, and the binary search in Evaluate depends on that
 * order. Between two keys the value is a cubic Hermite blend of their values and slopes, and an
 * infinite slope marks a step. Reading collects raw keys first, lets ComputeTangents fill the
 * slopes the file left out, and only then builds the curve.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/JsonRead.h"

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) {
  for (const Keyframe& k : keys) AddKey(k);
}

// Equal slopes at both ends make the cubic a straight line: from (0, 0) to (2, 1) the slope is
// 0.5. With t0 equal to t1 the slope is 0 to avoid dividing by zero, and the second key replaces
// the first.
AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
  return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
  return AnimationCurve({{t0, value, 0, 0}, {t1, value, 0, 0}});
}

// A key at an existing time replaces the old one, so no segment has zero length and the last key
// given for a time wins.
void AnimationCurve::AddKey(Keyframe key) {
  auto it = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                             [](const Keyframe& k, float t) { return k.time < t; });
  if (it != keys_.end() && it->time == key.time) {
    *it = key;
  } else {
    keys_.insert(it, key);
  }
}

namespace {

// Needs a span above 0, which Evaluate makes sure of before calling.
float WrapTime(float t, float start, float span, WrapMode mode) {
  switch (mode) {
    case WrapMode::Loop: {
      float u = std::fmod(t - start, span);
      // fmod keeps the sign of its input, so times before the start need one more span: with start
      // 0 and span 2, -0.5 becomes 1.5.
      if (u < 0) u += span;
      return start + u;
    }
    case WrapMode::PingPong: {
      // A full cycle runs there and back, hence twice the span: with start 0 and span 2, time 3
      // folds back to 1.
      float u = std::fmod(t - start, 2 * span);
      if (u < 0) u += 2 * span;
      return start + (u > span ? 2 * span - u : u);
    }
    case WrapMode::Once:
    case WrapMode::ClampForever:
      break;
  }
  return std::clamp(t, start, start + span);
}

}  // namespace

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0;
  const Keyframe& first = keys_.front();
  const Keyframe& last = keys_.back();
  const float span = last.time - first.time;
  if (keys_.size() == 1 || !(span > 0)) return first.value;
  // NaN fails every comparison, so it would pass all the range tests below and the search would
  // then run off the end of the keys.
  if (std::isnan(time)) return first.value;
  // Only times outside the keys are wrapped, by the mode of the side they lie on. With keys from 0
  // to 2 and Loop after the end, 2 still gives the last value and 2.5 gives the value at 0.5.
  if (time < first.time) time = WrapTime(time, first.time, span, preWrapMode);
  if (time > last.time) time = WrapTime(time, first.time, span, postWrapMode);
  // These two returns also guarantee that the search finds a key with another one before it.
  if (time >= last.time) return last.value;
  if (time <= first.time) return first.value;

  // Finds the first key strictly later, so a time exactly on a key starts that key's segment, and
  // a step changes at the key's own time.
  const auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                     [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& k1 = *next;
  const Keyframe& k0 = *(next - 1);
  // One infinite slope on either side makes the whole segment hold its left value. It also keeps
  // infinity out of the blend, where infinity times 0 would give NaN.
  if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;
  const float dt = k1.time - k0.time;
  const float s = (time - k0.time) / dt;
  const float s2 = s * s, s3 = s2 * s;
  const float h00 = 2 * s3 - 3 * s2 + 1;
  const float h10 = s3 - 2 * s2 + s;
  const float h01 = -2 * s3 + 3 * s2;
  const float h11 = s3 - s2;
  // Slopes are per second while s runs from 0 to 1, so they are scaled by dt.
  return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

// Keys flagged in given keep their slopes; a list that is short or empty leaves the remaining keys
// to be computed.
void ComputeTangents(std::vector<Keyframe>& keys, TangentMode mode, const std::vector<bool>& given) {
  const size_t n = keys.size();
  auto secant = [&](size_t a, size_t b) {
    const float dt = keys[b].time - keys[a].time;
    return dt > 0 ? (keys[b].value - keys[a].value) / dt : 0.0f;
  };
  for (size_t i = 0; i < n; ++i) {
    if (i < given.size() && given[i]) continue;
    Keyframe& k = keys[i];
    switch (mode) {
      case TangentMode::Constant:
        k.inTangent = k.outTangent = AnimationCurve::kConstant;
        break;
      case TangentMode::Linear:
        // An end key has a segment on one side only and uses its slope for both tangents. A lone
        // key gets 0.
        k.inTangent = i > 0 ? secant(i - 1, i) : (n > 1 ? secant(0, 1) : 0.0f);
        k.outTangent = i + 1 < n ? secant(i, i + 1) : k.inTangent;
        break;
      case TangentMode::Smooth: {
        float m = 0;
        // The end keys stay flat, and so does a peak, a dip or a key next to a level segment, so
        // the curve does not overshoot there.
        if (i > 0 && i + 1 < n) {
          const float d0 = secant(i - 1, i), d1 = secant(i, i + 1);
          if (d0 * d1 > 0) {
            // The slope through both neighbours, limited so that the segment stays between its keys.
            const float dt = keys[i + 1].time - keys[i - 1].time;
            m = dt > 0 ? (keys[i + 1].value - keys[i - 1].value) / dt : 0.0f;
            // For keys (0, 0), (1, 1), (2, 10) the segment slopes are 1 and 9. The slope through
            // both neighbours is 5, and the limit of 3 times the smaller one cuts it to 3.
            const float limit = 3 * std::min(std::fabs(d0), std::fabs(d1));
            m = std::copysign(std::min(std::fabs(m), limit), m);
          }
        }
        k.inTangent = k.outTangent = m;
        break;
      }
    }
  }
}

// Leaves out untouched when the name is unknown, so callers can pass a variable that already holds
// their default.
bool ParseWrapMode(std::string_view name, WrapMode& out) {
  if (name == "once") out = WrapMode::Once;
  else if (name == "loop") out = WrapMode::Loop;
  else if (name == "pingpong" || name == "pingPong") out = WrapMode::PingPong;
  else if (name == "clamp" || name == "clampForever") out = WrapMode::ClampForever;
  else return false;
  return true;
}

namespace {

bool ReadTangent(const JsonView& v, float& out) {
  if (v.isString() && v.asString() == "constant") {
    out = AnimationCurve::kConstant;
    return true;
  }
  return animjson::ReadFloat(v, out);
}

bool ReadTangentMode(const JsonView& v, TangentMode& out) {
  const std::string s = v.asString();
  if (s == "smooth") out = TangentMode::Smooth;
  else if (s == "linear") out = TangentMode::Linear;
  else if (s == "constant") out = TangentMode::Constant;
  else return false;
  return true;
}

}  // namespace

bool ReadAnimationCurve(const JsonView& json, AnimationCurve& out, std::string& error) {
  using animjson::Describe;
  using animjson::Problem;
  // Anything but an object is read as a bare key list, so [[0, 0], [1, 1]] is a complete curve
  // with smooth tangents.
  if (!json.isObject()) return animjson::ReadCurveKeys(json, JsonView(), "", out, error);
  for (const std::string& key : json.keys()) {
    if (key != "keys" && key != "tangents" && key != "preWrap" && key != "postWrap") {
      error = Problem(key, "unknown key (expected keys, tangents, preWrap, postWrap)");
      return false;
    }
  }
  WrapMode pre = WrapMode::ClampForever, post = WrapMode::ClampForever;
  for (auto [name, target] : {std::pair{"preWrap", &pre}, std::pair{"postWrap", &post}}) {
    JsonView w = json.get(name);
    if (w.exists() && !(w.isString() && ParseWrapMode(w.asString(), *target))) {
      error = Problem(name, "expected \"clamp\", \"loop\" or \"pingpong\", got " + Describe(w));
      return false;
    }
  }
  if (!animjson::ReadCurveKeys(json.get("keys"), json.get("tangents"), "", out, error)) return false;
  // Set last, because ReadCurveKeys assigns a whole new curve to out and would wipe them.
  out.preWrapMode = pre;
  out.postWrapMode = post;
  return true;
}

// Shared by clip curves and standalone curves; base is the place put in front of error messages.
// The result is assigned only at the end, so a failed read leaves out as it was. An empty list
// passes and gives a curve that evaluates to 0.
bool animjson::ReadCurveKeys(const JsonView& keysJson, const JsonView& tangents, std::string_view base,
                             AnimationCurve& out, std::string& error) {
  using animjson::Describe;
  using animjson::Element;
  using animjson::Problem;
  const std::string where = Member(base, "keys");
  TangentMode mode = TangentMode::Smooth;
  if (tangents.exists() && !ReadTangentMode(tangents, mode)) {
    error = Problem(Member(base, "tangents"), "expected \"smooth\", \"linear\" or \"constant\", got " +
                                                  Describe(tangents));
    return false;
  }
  if (!keysJson.isArray()) {
    error = Problem(where, "expected a list of keys, got " + Describe(keysJson));
    return false;
  }
  std::vector<Keyframe> keys;
  std::vector<bool> given;
  for (size_t i = 0; i < keysJson.size(); ++i) {
    const JsonView k = keysJson[i];
    const std::string at = Element(where, i);
    if (!k.isArray() || (k.size() != 2 && k.size() != 4)) {
      error = Problem(at, "expected [time, value] or [time, value, inTangent, outTangent], got " + Describe(k));
      return false;
    }
    Keyframe key;
    if (!animjson::ReadFloat(k[0], key.time)) {
      error = Problem(Element(at, 0), "expected a time in seconds, got " + Describe(k[0]));
      return false;
    }
    // Lets on/off properties be written as true and false, stored as 1 and 0.
    if (k[1].isBool()) {
      key.value = k[1].asBool() ? 1.0f : 0.0f;
    } else if (!animjson::ReadFloat(k[1], key.value)) {
      error = Problem(Element(at, 1), "expected a number, got " + Describe(k[1]));
      return false;
    }
    if (k.size() == 4) {
      for (size_t j = 2; j < 4; ++j) {
        if (!ReadTangent(k[j], j == 2 ? key.inTangent : key.outTangent)) {
          error = Problem(Element(at, j), "expected a slope or \"constant\", got " + Describe(k[j]));
          return false;
        }
      }
    }
    // Checked here because AddKey would otherwise quietly reorder the keys or drop a duplicate.
    if (!keys.empty() && key.time <= keys.back().time) {
      error = Problem(Element(at, 0), "key times must increase (" + std::to_string(key.time) + " after " +
                                          std::to_string(keys.back().time) + ")");
      return false;
    }
    keys.push_back(key);
    // Recorded per key, so one list can mix keys that bring their own slopes with keys whose
    // slopes are computed.
    given.push_back(k.size() == 4);
  }
  ComputeTangents(keys, mode, given);
  out = AnimationCurve(std::move(keys));
  return true;
}

}  // namespace engine
