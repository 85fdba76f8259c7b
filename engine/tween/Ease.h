// Robert Penner's easing curves, plus linear: progress t in [0, 1] to eased progress.
#pragma once

#include <optional>
#include <string_view>

namespace engine {

enum class Ease {
  Linear,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InSine, OutSine, InOutSine,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InElastic, OutElastic, InOutElastic,
  InBack, OutBack, InOutBack,
  InBounce, OutBounce, InOutBounce,
};
inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

float EaseValue(Ease ease, float t);
std::string_view EaseName(Ease ease);  // "InOutSine"
// Accepts "InOutSine", "easeInOutSine" and "linear", in any letter case.
std::optional<Ease> EaseFromName(std::string_view name);

}  // namespace engine
