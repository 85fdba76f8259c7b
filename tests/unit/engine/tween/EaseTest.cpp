/*
 * Pins the easing curves to known values, their two end points and their names. One table samples
 * the curves at chosen times, a loop over the enum checks that they run from 0 to 1, and the last
 * test turns names back into enum values.
 */
#include <gtest/gtest.h>

#include "engine/tween/Ease.h"

using engine::Ease;
using engine::EaseValue;

// Expected values worked out by hand from Penner's published formulas (as given on easings.net).
TEST(Ease, MatchesPennerFormulas) {
  struct Case {
    Ease ease;
    float t;
    float expected;
  };
  // The two-part curves are sampled at 0.25, inside their first half: InOutQuad gives 2 * 0.25^2 =
  // 0.125. OutBounce is sampled in separate arcs: at 0.2 it is 7.5625 * 0.2^2 = 0.3025.
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3f},
      {Ease::InQuad, 0.5f, 0.25f},        {Ease::OutQuad, 0.5f, 0.75f},      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::InCubic, 0.5f, 0.125f},      {Ease::OutCubic, 0.5f, 0.875f},    {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InQuart, 0.5f, 0.0625f},     {Ease::OutQuart, 0.5f, 0.9375f},   {Ease::InOutQuart, 0.25f, 0.03125f},
      {Ease::InQuint, 0.5f, 0.03125f},    {Ease::OutQuint, 0.5f, 0.96875f},  {Ease::InOutQuint, 0.25f, 0.015625f},
      {Ease::InSine, 0.5f, 0.292893f},    {Ease::OutSine, 0.5f, 0.707107f},  {Ease::InOutSine, 0.25f, 0.146447f},
      {Ease::InExpo, 0.5f, 0.03125f},     {Ease::OutExpo, 0.5f, 0.96875f},   {Ease::InOutExpo, 0.25f, 0.015625f},
      {Ease::InCirc, 0.5f, 0.133975f},    {Ease::OutCirc, 0.5f, 0.866025f},  {Ease::InOutCirc, 0.25f, 0.0669873f},
      {Ease::InBack, 0.5f, -0.0876975f},  {Ease::OutBack, 0.5f, 1.0876975f},
      {Ease::InOutBack, 0.25f, -0.0996818f},  // c2 = 1.70158 * 1.525: (0.5^2 * ((c2 + 1) * 0.5 - c2)) / 2
      {Ease::InElastic, 0.5f, -0.015625f}, {Ease::OutElastic, 0.5f, 1.015625f},
      {Ease::InOutElastic, 0.25f, 0.0119694f},  // -(2^-5 * sin(-6.125 * 2pi/4.5)) / 2, sin = -0.766044
      {Ease::InBounce, 0.5f, 0.234375f},  {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::OutBounce, 0.2f, 0.3025f},
      {Ease::OutBounce, 0.9f, 0.988125f}, {Ease::InOutBounce, 0.25f, 0.1171875f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(engine::EaseName(c.ease)) + " at " + std::to_string(c.t));
    EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 2e-5f);
  }
}

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
  // Relies on the enum values running from 0 to kEaseCount - 1 without gaps.
  for (int i = 0; i < engine::kEaseCount; ++i) {
    const auto e = static_cast<Ease>(i);
    SCOPED_TRACE(std::string(engine::EaseName(e)));
    // The tolerance is tight on purpose: the bare InExpo formula gives 2^-10, about 0.001, at 0,
    // and would fail here.
    EXPECT_NEAR(EaseValue(e, 0.0f), 0.0f, 1e-5f);
    EXPECT_NEAR(EaseValue(e, 1.0f), 1.0f, 1e-5f);
  }
}

TEST(Ease, NamesParseInBothSpellings) {
  // The "ease" prefix is optional, and an unknown name gives nullopt rather than a default curve.
  EXPECT_EQ(engine::EaseFromName("easeInOutSine"), Ease::InOutSine);
  EXPECT_EQ(engine::EaseFromName("OutBack"), Ease::OutBack);
  EXPECT_EQ(engine::EaseFromName("linear"), Ease::Linear);
  EXPECT_EQ(engine::EaseFromName("wobbly"), std::nullopt);
}
