/*
 * Evaluates easing curves as closed formulas and translates between curves and their names. The
 * functions keep no state between calls. The enum value doubles as the index into the name table,
 * so the two orders must stay in step.
 */
#include "engine/tween/Ease.h"

#include <cctype>
#include <cmath>
#include <string>

namespace engine {
namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;          // overshoot of the back curves
// About 2.595. InOutBack squeezes each swing into half the time and uses this larger overshoot.
constexpr float kBackInOut = kBack * 1.525f;

// Four parabolas of equal curvature, shifted so that neighbours meet at 1. The second has its low
// point of 0.75 at t = 1.5 / 2.75, and the last one reaches 0.015625 + 0.984375 = 1 at t = 1.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
  if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// Indexed by the integer value of Ease, and EaseFromName casts the index back, so a new curve
// needs its entry at the same position as in the enum.
constexpr std::string_view kNames[kEaseCount] = {
    "Linear",     "InQuad",     "OutQuad",     "InOutQuad",   "InCubic",   "OutCubic",     "InOutCubic",
    "InQuart",    "OutQuart",   "InOutQuart",  "InQuint",     "OutQuint",  "InOutQuint",   "InSine",
    "OutSine",    "InOutSine",  "InExpo",      "OutExpo",     "InOutExpo", "InCirc",       "OutCirc",
    "InOutCirc",  "InElastic",  "OutElastic",  "InOutElastic", "InBack",   "OutBack",      "InOutBack",
    "InBounce",   "OutBounce",  "InOutBounce"};
}  // namespace

// Does not clamp t: callers keep it in [0, 1], since InCirc, for one, would take the root of a
// negative number beyond 1. Results may leave that range for the back and elastic curves.
float EaseValue(Ease ease, float t) {
  using std::pow;
  using std::sqrt;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    // The halves mirror each other around (0.5, 0.5): t = 0.25 gives 0.125 and t = 0.75 gives 1 -
    // 0.25 / 2 = 0.875. The other power curves of this form work alike.
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - pow(-2 * t + 2, 2.0f) / 2;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1 - pow(1 - t, 3.0f);
    case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - pow(-2 * t + 2, 3.0f) / 2;
    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: return 1 - pow(1 - t, 4.0f);
    case Ease::InOutQuart: return t < 0.5f ? 8 * t * t * t * t : 1 - pow(-2 * t + 2, 4.0f) / 2;
    case Ease::InQuint: return t * t * t * t * t;
    case Ease::OutQuint: return 1 - pow(1 - t, 5.0f);
    case Ease::InOutQuint: return t < 0.5f ? 16 * t * t * t * t * t : 1 - pow(-2 * t + 2, 5.0f) / 2;
    case Ease::InSine: return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine: return std::sin(t * kPi / 2);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
    // The power never reaches zero (2^-10 is still about 0.001 at t = 0), so the start is pinned.
    case Ease::InExpo: return t <= 0 ? 0 : pow(2.0f, 10 * t - 10);
    case Ease::OutExpo: return t >= 1 ? 1 : 1 - pow(2.0f, -10 * t);
    case Ease::InOutExpo:
      if (t <= 0) return 0;
      if (t >= 1) return 1;
      return t < 0.5f ? pow(2.0f, 20 * t - 10) / 2 : (2 - pow(2.0f, -20 * t + 10)) / 2;
    case Ease::InCirc: return 1 - sqrt(1 - t * t);
    case Ease::OutCirc: return sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      return t < 0.5f ? (1 - sqrt(1 - pow(2 * t, 2.0f))) / 2 : (sqrt(1 - pow(-2 * t + 2, 2.0f)) + 1) / 2;
    case Ease::InElastic: {
      // Pins both ends to exact values, so a finished tween lands on its target without a residue
      // from the oscillation.
      if (t <= 0) return 0;
      if (t >= 1) return 1;
      constexpr float c4 = 2 * kPi / 3;
      return -pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * c4);
    }
    case Ease::OutElastic: {
      if (t <= 0) return 0;
      if (t >= 1) return 1;
      constexpr float c4 = 2 * kPi / 3;
      return pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * c4) + 1;
    }
    case Ease::InOutElastic: {
      if (t <= 0) return 0;
      if (t >= 1) return 1;
      constexpr float c5 = 2 * kPi / 4.5f;
      return t < 0.5f ? -(pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * c5)) / 2
                      : (pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * c5)) / 2 + 1;
    }
    // Dips below zero first: t = 0.5 gives about 0.338 - 0.425 = -0.088.
    case Ease::InBack: return (kBack + 1) * t * t * t - kBack * t * t;
    case Ease::OutBack: return 1 + (kBack + 1) * pow(t - 1, 3.0f) + kBack * pow(t - 1, 2.0f);
    case Ease::InOutBack:
      return t < 0.5f ? (pow(2 * t, 2.0f) * ((kBackInOut + 1) * 2 * t - kBackInOut)) / 2
                      : (pow(2 * t - 2, 2.0f) * ((kBackInOut + 1) * (t * 2 - 2) + kBackInOut) + 2) / 2;
    // An "in" curve is its "out" curve turned by half a circle: 1 - Out(1 - t).
    case Ease::InBounce: return 1 - OutBounce(1 - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce: return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
  }
  // Reached only by a value outside the enum, which then behaves as linear.
  return t;
}

std::string_view EaseName(Ease ease) {
  const int i = static_cast<int>(ease);
  return i >= 0 && i < kEaseCount ? kNames[i] : "Linear";
}

// Compares lower-case copies, so "easeOutBack" becomes "outback" and matches OutBack. Empty or
// unknown names give nullopt.
std::optional<Ease> EaseFromName(std::string_view name) {
  std::string lower;
  // The cast matters because tolower is undefined for negative char values.
  for (char c : name) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  if (lower.rfind("ease", 0) == 0) lower.erase(0, 4);
  for (int i = 0; i < kEaseCount; ++i) {
    std::string candidate;
    for (char c : kNames[i]) candidate.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    if (candidate == lower) return static_cast<Ease>(i);
  }
  return std::nullopt;
}

}  // namespace engine
