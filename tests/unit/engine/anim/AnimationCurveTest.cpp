/*
 * Samples animation curves and compares the results with values worked out by hand. Curves are
 * built in code or read from JSON text through ReadAnimationCurve, and both kinds go through the
 * same table of times and expected values. Two further tests check rules instead of single values:
 * smooth keys stay between their neighbours, and added keys end up sorted with one key per time.
 * The last test feeds in malformed JSON and expects an error that names the exact place.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationCurve.h"
#include "engine/templates/JsonView.h"

using engine::AnimationCurve;
using engine::Keyframe;
using engine::WrapMode;

namespace {

// In a tangent slot this value turns the segment into a step: the left value holds until the next
// key is reached. Either side is enough, the left key's out-tangent or the right key's in-tangent.
constexpr float kStep = AnimationCurve::kConstant;

// Takes the curve by value, so one base curve can serve many rows without a wrap mode leaking from
// one to the next.
AnimationCurve Wrapped(AnimationCurve c, WrapMode pre, WrapMode post) {
  c.preWrapMode = pre;
  c.postWrapMode = post;
  return c;
}

AnimationCurve FromJson(const char* text) {
  // The view is built on a pointer to this document, so it needs a named local that lives through
  // the read.
  const nlohmann::json doc = nlohmann::json::parse(text);
  AnimationCurve c;
  std::string error;
  // EXPECT rather than ASSERT, because gtest's ASSERT macros need a function that returns void.
  // After a failed read the curve is still returned and the row is evaluated.
  EXPECT_TRUE(engine::ReadAnimationCurve(engine::JsonView(&doc), c, error)) << error;
  return c;
}

struct Case {
  const char* name;
  AnimationCurve curve;
  float time;
  float expected;
};

// Smoothstep 3s² − 2s³ at s = 1/4, 1/2, 3/4: 0.15625, 0.5, 0.84375.
TEST(AnimationCurve, EvaluatesHandWorkedValues) {
  const AnimationCurve ramp = AnimationCurve::Linear(0, 0, 2, 4);
  // Value equals time on this curve, so a wrapped result shows the folded time directly: loop
  // turns 1.25 into 0.25, ping-pong turns it into 2 − 1.25 = 0.75.
  const AnimationCurve unit = AnimationCurve::Linear(0, 0, 1, 1);
  // A key is written time, value, in-tangent, out-tangent. The scaled ease row shows both axes at
  // work: time 0.5 of 2 is s = 1/4, so the value is 10 + 10 · 0.15625 = 11.5625.
  const Case cases[] = {
      {"linear inside", ramp, 0.5f, 1.0f},
      {"linear near the end", ramp, 1.5f, 3.0f},
      {"linear clamps before the start", ramp, -1.0f, 0.0f},
      {"linear clamps after the end", ramp, 3.0f, 4.0f},
      {"flat tangents at a quarter", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.25f, 0.15625f},
      {"flat tangents halfway", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.5f, 0.5f},
      {"flat tangents at three quarters", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.75f, 0.84375f},
      {"flat tangents scaled in time and value", AnimationCurve::EaseInOut(0, 10, 2, 20), 0.5f, 11.5625f},
      // h10·m0 + h11·m1 at s = 1/2 with m0 = 1, m1 = −1: 0.125 + 0.125.
      {"hermite bump from tangents", AnimationCurve({{0, 0, 0, 1}, {1, 0, -1, 0}}), 0.5f, 0.25f},
      {"constant tangent holds the left value", AnimationCurve({{0, 1, 0, kStep}, {1, 5, 0, 0}}), 0.99f, 1.0f},
      {"constant tangent reaches the right value at its key", AnimationCurve({{0, 1, 0, kStep}, {1, 5, 0, 0}}),
       1.0f, 5.0f},
      {"constant in-tangent also steps", AnimationCurve({{0, 1, 0, 0}, {1, 5, kStep, 0}}), 0.5f, 1.0f},
      {"constant helper", AnimationCurve::Constant(0, 3, 7), 1.7f, 7.0f},
      {"one key is flat", AnimationCurve({{2, 9, 0, 0}}), -5.0f, 9.0f},
      {"no keys is zero", AnimationCurve(), 1.0f, 0.0f},
      {"loop after the end", Wrapped(unit, WrapMode::ClampForever, WrapMode::Loop), 1.25f, 0.25f},
      {"loop two passes on", Wrapped(unit, WrapMode::ClampForever, WrapMode::Loop), 2.5f, 0.5f},
      {"loop before the start", Wrapped(unit, WrapMode::Loop, WrapMode::ClampForever), -0.25f, 0.75f},
      {"ping-pong on the way back", Wrapped(unit, WrapMode::ClampForever, WrapMode::PingPong), 1.25f, 0.75f},
      {"ping-pong forwards again", Wrapped(unit, WrapMode::ClampForever, WrapMode::PingPong), 2.25f, 0.25f},
      {"ping-pong before the start", Wrapped(unit, WrapMode::PingPong, WrapMode::ClampForever), -0.25f, 0.25f},
      {"wrap keeps the post side clamped", Wrapped(unit, WrapMode::Loop, WrapMode::ClampForever), 1.5f, 1.0f},
      // Keys without tangents: flat at the ends and at the peak, so each half is a smoothstep.
      {"smooth keys peak", FromJson("[[0, 0], [1, 1], [2, 0]]"), 1.25f, 0.84375f},
      // Middle slope (2 − 0) / 2 = 1, end slope 0: h01 + h11·1 at s = 1/2 = 0.5 − 0.125.
      {"smooth keys through a rising middle", FromJson("[[0, 0], [1, 1], [2, 2]]"), 0.5f, 0.375f},
      {"linear keys from a file", FromJson(R"({"keys": [[0, 0], [1, 2], [3, 0]], "tangents": "linear"})"), 2.0f,
       1.0f},
      {"constant keys from a file", FromJson(R"({"keys": [[0, 3], [1, 8]], "tangents": "constant"})"), 0.999f, 3.0f},
      {"explicit tangents and wrap from a file",
       FromJson(R"({"keys": [[0, 0, 1, 1], [1, 1, 1, 1]], "postWrap": "loop"})"), 3.5f, 0.5f},
      {"a step written in the keys", FromJson(R"([[0, 2, 0, "constant"], [1, 4]])"), 0.5f, 2.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-5f);
  }
}

TEST(AnimationCurve, SmoothKeysNeverOvershootTheirNeighbours) {
  // A long flat run then a jump: a plain slope through the neighbours would bulge past 10.
  const AnimationCurve c = FromJson("[[0, 0], [0.1, 9.9], [5, 10]]");
  // The plain slope at the middle key would be (10 − 0) / (5 − 0) = 2. Over the 4.9 s segment that
  // adds up to 2 · 4.9 · 4/27 ≈ 1.45 to 9.9, well past 10. The 0.01 step also puts about ten
  // samples into the short first segment.
  for (float t = 0; t <= 5; t += 0.01f) {
    const float v = c.Evaluate(t);
    ASSERT_GE(v, -1e-4f) << t;
    ASSERT_LE(v, 10 + 1e-4f) << t;
  }
}

TEST(AnimationCurve, AddKeyKeepsOrderAndReplacesSameTime) {
  AnimationCurve c;
  c.AddKey({1, 10});
  // Added after the key at 1 but must come out before it. The next call hits time 1 again and
  // replaces the value 10, so the length is 2 and not 3.
  c.AddKey({0, 0});
  c.AddKey({1, 20});
  ASSERT_EQ(c.length(), 2);
  EXPECT_EQ(c.keys()[0].time, 0);
  EXPECT_EQ(c.keys()[1].value, 20);
}

TEST(AnimationCurve, ReportsWhereAKeyIsWrong) {
  struct Bad {
    const char* json;
    const char* where;
  };
  // The first index is the key and the second the element within it; a key that is too short is
  // reported as a whole. A misspelt field name is an error as well, not silently ignored.
  const Bad cases[] = {
      {R"({"keys": [[0, 0], [1, "x"]]})", "keys[1][1]: expected a number"},
      {R"({"keys": [[0, 0], [0.5]]})", "keys[1]: expected [time, value]"},
      {R"({"keys": [[1, 0], [0.5, 1]]})", "keys[1][0]: key times must increase"},
      {R"({"keys": [[0, 0, "steep", 0]]})", "keys[0][2]: expected a slope"},
      {R"({"keys": [], "postWrap": "bounce"})", "postWrap: expected"},
      {R"({"keys": [], "tangents": "wobbly"})", "tangents: expected"},
      {R"({"key": []})", "key: unknown key"},
  };
  for (const Bad& b : cases) {
    SCOPED_TRACE(b.json);
    const nlohmann::json doc = nlohmann::json::parse(b.json);
    AnimationCurve c;
    std::string error;
    EXPECT_FALSE(engine::ReadAnimationCurve(engine::JsonView(&doc), c, error));
    // Matches part of the message only, so the list of allowed words after "expected" can grow
    // without touching these rows.
    EXPECT_NE(error.find(b.where), std::string::npos) << error;
  }
}

}  // namespace
