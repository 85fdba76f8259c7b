/*
 * Plays animation clips from JSON files in a scratch folder, steps the world by chosen frame
 * lengths and compares what the clips did to objects, components and events with values worked out
 * by hand. Small components record the events, colours and sprites that reach them. The first
 * frame after Play shows time 0 however long it is, so the shown time is the sum of the later
 * steps only. The remaining tests feed malformed, missing or out-of-range clips and controllers to
 * the loaders, and expect null with a precise log message instead of an exception.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "AnimTestSupport.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationBindings.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

// Counts the events it receives, by function name, with their arguments.
struct EventLog : Component, IAnimationEventReceiver {
  // One text per event: the name, then a non-empty string and a non-zero integer, each in
  // brackets. Ring with "ding" gives "Ring(ding)"; an integer of 0 looks the same as none.
  std::vector<std::string> calls;
  // Runs parallel to calls: entry i is the time carried by the event in calls[i].
  std::vector<float> times;
  void OnAnimationEvent(const AnimationEvent& e) override {
    std::string call = e.functionName;
    if (!e.stringParameter.empty()) call.append("(").append(e.stringParameter).append(")");
    if (e.intParameter) call.append("(").append(std::to_string(e.intParameter)).append(")");
    calls.push_back(call);
    times.push_back(e.time);
  }
  // Compares the whole text, so an event that carries a parameter must be asked for with it:
  // "Ring" does not match "Ring(ding)".
  int count(const std::string& call) const { return static_cast<int>(std::count(calls.begin(), calls.end(), call)); }
};

// A stand-in for a renderer: the test registers colour and sprite bindings for it.
struct Probe : Component {
  // The four channels differ, so a write to the wrong channel changes a value that a test can
  // notice.
  Color color{0.2f, 0.4f, 0.6f, 1.0f};
  // Names are appended and never replaced, so setting the same sprite twice in a row leaves two
  // entries.
  std::vector<std::string> sprites;
};

// Has no members because the clip drives only the enabled flag it inherits, through the property
// "Lamp.enabled".
struct Lamp : Component {};

struct ClipTest : animtest::AnimFixture {
  // A legacy player on go with one clip written to the asset folder.
  Animation* Player(GameObject* go, const std::string& clipPath, const std::string& json) {
    // The file is written before the player gets its path, so it exists whenever the player reads
    // it.
    WriteAsset(clipPath, json);
    auto* anim = go->AddComponent<Animation>();
    // Playback must begin at the test's own Play call, or the hand-computed times would not hold.
    anim->playAutomatically = false;
    anim->SetClipPaths({clipPath});
    return anim;
  }
};

// Covers the ways a curve finds its target: a child, a grandchild by a path with a slash, and the
// player's own object by an empty path.
TEST_F(ClipTest, MovesAChildAndTogglesTheActiveFlagOfAGrandchild) {
  GameObject* car = GameObject::Create("Car");
  GameObject* body = Child(car, "Body");
  GameObject* eyes = Child(body, "Eyes");
  Animation* anim = Player(car, "Clips/Drive", R"({
    "length": 1, "curves": [
      {"path": "Body", "property": "localPosition.x", "keys": [[0, 0], [1, 2]], "tangents": "linear"},
      {"path": "Body", "property": "localScale.y", "keys": [[0, 1], [1, 3]], "tangents": "linear"},
      {"path": "Body/Eyes", "property": "active", "keys": [[0, true], [0.5, false]]},
      {"path": "", "property": "localEulerAngles.z", "keys": [[0, 0], [1, 90]], "tangents": "linear"}]})");
  // The clip animates only x of the position, so y = 7 must survive each time the position is
  // written back.
  body->transform()->SetLocalPosition({0, 7, 0});
  ASSERT_TRUE(anim->Play("Drive"));
  world.Tick(0.1);  // the first frame shows time 0
  // Shown time 0.25: x is 0.25 x 2 = 0.5, the y scale is 1 + 0.25 x 2 = 1.5 and the angle is 0.25
  // x 90 = 22.5.
  world.Tick(0.25);
  EXPECT_NEAR(body->transform()->localPosition().x, 0.5f, 1e-5f);
  EXPECT_NEAR(body->transform()->localPosition().y, 7.0f, 1e-5f) << "unanimated parts are kept";
  EXPECT_NEAR(body->transform()->localScale().y, 1.5f, 1e-5f);
  EXPECT_NEAR(car->transform()->localEulerAngles().z, 22.5f, 1e-3f);
  // The flag holds its last key without blending, so it stays true until 0.5 and is false at the
  // next shown time, 0.75.
  EXPECT_TRUE(eyes->activeSelf());
  world.Tick(0.5);
  EXPECT_NEAR(body->transform()->localPosition().x, 1.5f, 1e-5f);
  EXPECT_FALSE(eyes->activeSelf());
}

// The shown times are 0, 0.3, 0.6, 0.9, 1.4, 1.6, 3.6 and 3.61. The step of 2.0 runs from 1.6 to
// 3.6 and passes both 2.5 and 3.5, so the total rises from 2 to 4 in a single frame.
TEST_F(ClipTest, EventsFireOncePerPassEvenWhenAStepJumpsOverSeveral) {
  struct Step {
    double dt;
    int expectedTotal;
  };
  // A one-second loop with an event at 0.5 s: passes at 0.5, 1.5, 2.5, ...
  const Step steps[] = {{0.1, 0}, {0.3, 0}, {0.3, 1}, {0.3, 1}, {0.5, 1}, {0.2, 2}, {2.0, 4}, {0.01, 4}};
  GameObject* go = GameObject::Create("Bell");
  auto* log = go->AddComponent<EventLog>();
  Animation* anim = Player(go, "Clips/Bell", R"({"length": 1, "wrapMode": "loop",
      "events": [{"time": 0.5, "function": "Ring", "string": "ding"}]})");
  anim->Play("Bell");
  // Starts one first step below zero, so that adding 0.1 gives the shown time of 0; it is used
  // only in the failure message.
  double t = -0.1;  // the first frame shows time 0
  for (const Step& s : steps) {
    world.Tick(s.dt);
    t += s.dt;
    EXPECT_EQ(log->count("Ring(ding)"), s.expectedTotal) << "at " << t << " s";
  }
}

TEST_F(ClipTest, EventsAtTheEdgesOfLoopsAndPingPongs) {
  struct Case {
    const char* name;
    // Serves as the clip's wrapMode and also as part of its file name.
    const char* wrap;
    double step;
    int steps;
    std::map<std::string, int> expected;
  };
  // Length 1; events at 0 ("Start"), 0.25 ("Quarter") and 1 ("End"). Shown time after n steps of 0.25: n/4.
  const Case cases[] = {
      // 0 .. 2.0: Start at 0, 1, 2; Quarter at 0.25, 1.25; End at 1, 2.
      {"loop", "loop", 0.25, 8, {{"Start", 3}, {"Quarter", 2}, {"End", 2}}},
      // 0 .. 2.0 forwards, back, forwards: Start at 0 and 2; Quarter at 0.25, 1.75; End at the turn at 1 only.
      {"ping-pong", "pingpong", 0.25, 8, {{"Start", 2}, {"Quarter", 2}, {"End", 1}}},
      // One step over the whole of 0 .. 3 ping-pong: Start 0, 2; Quarter 0.25, 1.75, 2.25; End at 1 and 3.
      {"ping-pong in one step", "pingpong", 3.0, 1, {{"Start", 2}, {"Quarter", 3}, {"End", 2}}},
      // Once: everything once, and holding the end fires nothing more.
      {"once", "once", 0.5, 6, {{"Start", 1}, {"Quarter", 1}, {"End", 1}}},
      {"clamp forever", "clamp", 0.5, 6, {{"Start", 1}, {"Quarter", 1}, {"End", 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* go = GameObject::Create(c.name);
    auto* log = go->AddComponent<EventLog>();
    // Both ping-pong cases use the same path. That does no harm although loaded clips are cached,
    // because the text written for them is identical.
    Animation* anim = Player(go, std::string("Clips/Edges_") + c.wrap,
                             std::string(R"({"length": 1, "wrapMode": ")") + c.wrap + R"(", "events": [
          {"time": 0, "function": "Start"}, {"time": 0.25, "function": "Quarter"}, {"time": 1, "function": "End"}]})");
    // The path differs from case to case, so the name to play is taken from the clip itself.
    anim->Play(anim->clip()->name());
    // Shows time 0 and fires Start there, so the steps that follow begin at exactly 0 and not at
    // 0.01.
    world.Tick(0.01);
    for (int i = 0; i < c.steps; ++i) world.Tick(c.step);
    for (const auto& [name, count] : c.expected) EXPECT_EQ(log->count(name), count) << name;
    Destroy(go);
    // A frame of zero length separates the destroyed object from the next case without advancing
    // any animation time.
    world.Tick(0);
  }
}

TEST_F(ClipTest, ColourAndSpritePropertiesGoThroughRegisteredBindings) {
  // The clip names a single channel, "Probe.color.a", so the binding needs a getter too: the
  // current colour is read, one channel is replaced and the whole colour is written back. An empty
  // result means the object has no Probe.
  AnimationBindings::RegisterColor(
      "Probe.color",
      [](GameObject* go) -> std::optional<Color> {
        if (auto* p = go->GetComponent<Probe>()) return p->color;
        return std::nullopt;
      },
      [](GameObject* go, Color c) { go->GetComponent<Probe>()->color = c; });
  // A sprite binding has only a setter, because a sprite name is replaced whole.
  AnimationBindings::RegisterSprite("Probe.sprite", [](GameObject* go, const std::string& name) {
    go->GetComponent<Probe>()->sprites.push_back(name);
  });
  GameObject* root = GameObject::Create("Root");
  GameObject* face = Child(root, "Face");
  auto* probe = face->AddComponent<Probe>();
  auto* lamp = face->AddComponent<Lamp>();
  Animation* anim = Player(root, "Clips/Face", R"({"length": 1, "curves": [
      {"path": "Face", "property": "Probe.color.a", "keys": [[0, 1], [1, 0]], "tangents": "linear"},
      {"path": "Face", "property": "Probe.sprite", "keys": [[0, "open"], [0.5, "closed"], [0.75, "open"]]},
      {"path": "Face", "property": "Lamp.enabled", "keys": [[0, 1], [0.4, 0]]}]})");
  anim->Play("Face");
  // The five frames show 0, 0.25, 0.5, 0.55 and 0.8. Alpha at 0.25 is 1 - 0.25 = 0.75, and the
  // lamp is still on because its key to 0 lies at 0.4.
  world.Tick(0.1);
  world.Tick(0.25);
  EXPECT_NEAR(probe->color.a, 0.75f, 1e-5f);
  EXPECT_NEAR(probe->color.g, 0.4f, 1e-6f) << "channels the clip does not animate are kept";
  EXPECT_TRUE(lamp->enabled());
  world.Tick(0.25);
  // Shows 0.55, still inside the "closed" span, so a binding called on each frame would leave a
  // second "closed" in the list.
  world.Tick(0.05);
  world.Tick(0.25);
  EXPECT_FALSE(lamp->enabled());
  // The sprite is set when the frame changes, not every frame.
  EXPECT_EQ(probe->sprites, (std::vector<std::string>{"open", "closed", "open"}));
}

TEST_F(ClipTest, UnknownBindingsAndMissingObjectsAreLoggedOnceAndSkipped) {
  GameObject* root = GameObject::Create("Root");
  GameObject* body = Child(root, "Body");
  Animation* anim = Player(root, "Clips/Odd", R"({"length": 1, "curves": [
      {"path": "Body", "property": "Glow.intensity", "keys": [[0, 0], [1, 1]]},
      {"path": "Wheels/Front", "property": "localPosition.x", "keys": [[0, 0], [1, 1]]},
      {"path": "Body", "property": "localPosition.x", "keys": [[0, 0], [1, 4]], "tangents": "linear"}]})");
  // Capturing starts before Play, so messages from resolving the curves as well as from playing
  // them are counted.
  LogCapture log;
  anim->Play("Odd");
  world.Tick(0.1);
  // Playing again starts the clip over and must not repeat the messages. The 0.1 frame then shows
  // 0 and the 0.5 frame shows 0.5, which puts x at 4 x 0.5 = 2.
  anim->Play("Odd");
  world.Tick(0.1);
  world.Tick(0.5);
  EXPECT_NEAR(body->transform()->localPosition().x, 2.0f, 1e-5f) << "the other curves still play";
  const std::string text = log.text();
  // Counts every place where the text occurs in the log; the quotes in the needles tie the match
  // to the name as the message prints it.
  auto occurrences = [&text](const std::string& needle) {
    int n = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(occurrences("'Glow.intensity'"), 1) << text;
  EXPECT_EQ(occurrences("'Wheels/Front'"), 1) << text;
}

TEST_F(ClipTest, BrokenClipFilesAreLoggedWithFileAndPlaceInside) {
  // Kept in a named string because the table below stores only a pointer to its characters, which
  // must stay valid until the loop ends.
  const std::string deep = R"({"curves": [{"path": "", "property": "alpha", "keys": )" + std::string(30000, '[') +
                           std::string(30000, ']') + "}]}";
  struct Bad {
    const char* name;
    const char* json;  // null: no file at all
    // A fragment the message must contain: where in the JSON the fault lies, what was expected, or
    // both.
    const char* detail;
  };
  const Bad cases[] = {
      {"Syntax", R"({"curves": [)", "bad JSON"},
      {"TextValue", R"({"curves": [{"path": "Body", "property": "localPosition.x", "keys": [[0, 0], [1, "high"]]}]})",
       "curves[0].keys[1][1]: expected a number, got string \"high\""},
      {"NoProperty", R"({"curves": [{"path": "Body", "keys": [[0, 0]]}]})", "curves[0].property: expected"},
      {"Unordered", R"({"curves": [{"property": "alpha", "keys": [[1, 0], [0.5, 1]]}]})",
       "curves[0].keys[1][0]: key times must increase"},
      {"EventNoName", R"({"events": [{"time": 0.5}]})", "events[0]: an event needs"},
      {"EventLate", R"({"length": 1, "events": [{"time": 2, "function": "Late"}]})",
       "events[0].time: the event lies after the end"},
      {"Wrap", R"({"wrapMode": "sometimes"})", "wrapMode: expected"},
      {"Length", R"({"length": -1})", "length: expected"},
      {"Extra", R"({"lenght": 1})", "lenght: unknown key"},
      {"Missing", nullptr, "file not found"},
      // Numbers beyond what the parser or the field holds, and nesting deeper than any reader may recurse.
      {"BeyondDouble", R"({"length": 1e400})", "bad JSON"},
      {"LengthBeyondFloat", R"({"length": 1e300})", "length: expected"},
      {"EventIntBeyondInt", R"({"events": [{"time": 0, "function": "Honk", "int": 1e12}]})",
       "events[0].int: expected an integer an int holds"},
      {"DeepArrays", deep.c_str(), "nested deeper than 256 levels"},
  };
  for (const Bad& b : cases) {
    SCOPED_TRACE(b.name);
    const std::string path = std::string("Broken/") + b.name;
    // The "Missing" row writes nothing, so its load meets a path without a file.
    if (b.json) WriteAsset(path, b.json);
    LogCapture log;
    EXPECT_EQ(AnimationAssets::LoadClip(path), nullptr);
    EXPECT_EQ(log.errorCount(), 1);
    EXPECT_TRUE(log.Contains(FileOf(path))) << log.text();
    EXPECT_TRUE(log.Contains(b.detail)) << log.text();
    // Cleared so that the second load is judged alone. It must return null again but stay silent,
    // which means a failure is remembered by path just as a loaded clip is.
    log.Clear();
    EXPECT_EQ(AnimationAssets::LoadClip(path), nullptr);
    EXPECT_EQ(log.errorCount(), 0) << "a broken file is reported once";
  }
}

TEST_F(ClipTest, ReadsTheStoredCarClipsFormat) {
  // The shape the content pipeline writes: a loop flag, [time, value] keys, sprite frames.
  WriteAsset("Animation/car_1/idle_Normal", R"({"name": "idle_Normal", "length": 4.0, "loop": true, "curves": [
      {"path": "Face/Eyes", "property": "sprite", "keys": [[0.0, "Sprites/eyes_open"], [3.82, "Sprites/eyes_closed"]]},
      {"path": "Body", "property": "localPosition.y", "keys": [[0.0, 0.0], [1.0, 0.0075], [2.0, 0.0]]}],
      "events": []})");
  AnimationClipRef clip = AnimationAssets::LoadClip("Animation/car_1/idle_Normal");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->name(), "idle_Normal");
  EXPECT_FLOAT_EQ(clip->length(), 4.0f);
  // This file has no wrapMode key; the loop flag alone has to select the looping mode.
  EXPECT_EQ(clip->wrapMode(), WrapMode::Loop);
  // Sprite curves and number curves are kept in separate lists, so the two curves of the file end
  // up as one in each.
  ASSERT_EQ(clip->spriteCurves().size(), 1u);
  EXPECT_EQ(clip->spriteCurves()[0].property, "sprite");
  ASSERT_EQ(clip->curves().size(), 1u);
  // The bob peaks smoothly: flat at the top, halfway up at half time.
  EXPECT_NEAR(clip->curves()[0].curve.Evaluate(1.0f), 0.0075f, 1e-7f);
  // No tangents are given in the file. With flat tangents at both keys the curve from 0 to 0.0075
  // crosses its midpoint at half time, 0.0075 / 2 = 0.00375.
  EXPECT_NEAR(clip->curves()[0].curve.Evaluate(0.5f), 0.00375f, 1e-7f);
  EXPECT_EQ(AnimationAssets::LoadClip("Animation/car_1/idle_Normal"), clip) << "loaded once, then cached";
}

}  // namespace

// Three ways out of the folder: climbing at once, climbing after entering a subfolder (one level
// down, two up) and an absolute path. Clips and controllers must both refuse each of them.
TEST_F(ClipTest, ClipsAndControllersOutsideTheAssetFolderAreRefused) {
  for (const char* path : {"../outside", "Animation/../../outside", "/etc/passwd"}) {
    SCOPED_TRACE(path);
    LogCapture log;
    EXPECT_EQ(AnimationAssets::LoadClip(path), nullptr);
    EXPECT_TRUE(log.Contains("refused path")) << log.text();
    // Without this, the clip's message would satisfy the check meant for the controller.
    log.Clear();
    EXPECT_EQ(AnimationAssets::LoadController(path), nullptr);
    EXPECT_TRUE(log.Contains("refused path")) << log.text();
  }
}

TEST_F(ClipTest, ControllersWithNumbersBeyondTheirRangeAreLoggedNotThrown) {
  struct Bad {
    const char* name;
    const char* json;
    const char* detail;
  };
  // 1e400 is beyond a double, whose limit is about 1.8e308, so the parser itself rejects the text.
  // -1e300 parses but is beyond a float's range of about 3.4e38, so the field check reports it
  // together with its place.
  const Bad cases[] = {
      {"SpeedBeyondDouble", R"({"states": [{"name": "idle", "speed": 1e400}]})", "bad JSON"},
      {"SpeedBeyondFloat", R"({"states": [{"name": "idle", "speed": -1e300}]})", "states[0].speed: expected a number"},
  };
  for (const Bad& b : cases) {
    SCOPED_TRACE(b.name);
    LogCapture log;
    // The text is passed in directly, so no file is involved and the given name is what identifies
    // the controller in the log.
    EXPECT_EQ(AnimationAssets::ControllerFromText(std::string("Broken/") + b.name, b.json), nullptr);
    EXPECT_EQ(log.errorCount(), 1);
    EXPECT_TRUE(log.Contains(std::string("Animator controller 'Broken/") + b.name + "'")) << log.text();
    EXPECT_TRUE(log.Contains(b.detail)) << log.text();
  }
}
