// The sprite animator: which frame shows when, how each end kind goes on, and pause, stop and hiding.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/templates/Template.h"
#include "toolkit/SpriteAnimationComponents.h"
#include "toolkit/SpriteAnimator.h"

using namespace engine;
using toolkit::SpriteAnimator;
using toolkit::SpriteAnimatorStruct;
using LOOP = toolkit::SpriteAnimatorStruct::LOOP_TYPE;
using STATE = toolkit::SpriteAnimator::ANIMATION_STATE;

namespace {

// Plays short lists of distinct pictures on a sprite animator and reads back which one the
// renderer shows as the world ticks in steps of 0.01 s. The first fixture fills the animator
// directly, collects logged errors and samples the screen in the middle of each frame period. The
// second writes pictures to a temporary folder and loads animators from template text, both valid
// and broken. Log sink, resource root and caches are shared by the process, so the tests restore
// or clear them.
constexpr double kStep = 0.01;

// Makes a separate sprite for each index, so a frame can be recognised by comparing sprite
// pointers.
std::vector<SpritePtr> Frames(int n) {
  std::vector<SpritePtr> out;
  for (int i = 0; i < n; ++i) out.push_back(Sprite::Create(Texture::Create(1, 1, "frame" + std::to_string(i))));
  return out;
}

// One object with a renderer and an animator, and three pictures to choose frames from. The
// animation list starts empty, and each test fills it before playing.
struct SpriteAnimatorTest : ::testing::Test {
  World world;
  GameObject* go = nullptr;
  SpriteRenderer* renderer = nullptr;
  SpriteAnimator* animator = nullptr;
  std::vector<SpritePtr> frames = Frames(3);
  std::vector<std::string> errors;
  Log::Sink previousSink;

  void SetUp() override {
    // Only error lines are kept, so tests can count them without other log output getting in the
    // way.
    previousSink = Log::SetSink([this](LogLevel level, std::string_view line) {
      if (level == LogLevel::Error) errors.emplace_back(line);
    });
    go = GameObject::Create("Jet");
    renderer = go->AddComponent<SpriteRenderer>();
    animator = go->AddComponent<SpriteAnimator>();
  }
  // The sink captures this fixture and would outlive it if it stayed installed.
  void TearDown() override { Log::SetSink(previousSink); }

  // Takes the first count pictures as frames. The count must be 0 to 3, as the copy runs from the
  // start of a list of three, and 0 gives an animation without frames.
  void Add(const char* name, LOOP loop, float fps = 10, int count = 3) {
    animator->list_SpriteAnimatorStruct.push_back(
        {name, loop, fps, std::vector<SpritePtr>(frames.begin(), frames.begin() + count)});
  }
  // The index of the frame on screen; -1 for none or a foreign picture.
  int Shown() const {
    for (size_t i = 0; i < frames.size(); ++i)
      if (renderer->sprite == frames[i]) return static_cast<int>(i);
    return -1;
  }
  void Run(double seconds) {
    // The margin keeps rounding in the summed steps from adding a tick: 0.15 s is 15 ticks.
    for (double t = 0; t < seconds - 1e-9; t += kStep) world.Tick(kStep);
  }
  // The frame on screen in the middle of each of the next `periods` frame periods.
  std::vector<int> Sample(int periods, float fps = 10) {
    std::vector<int> out;
    const double period = 1.0 / fps;
    // Half a period first, then whole ones: at 10 fps the reads fall at 0.05, 0.15 and 0.25 s. A
    // frame that changes a tick early or late therefore doesn't alter the result.
    Run(period / 2);
    for (int i = 0; i < periods; ++i) {
      out.push_back(Shown());
      Run(period);
    }
    return out;
  }
};

TEST_F(SpriteAnimatorTest, OnceThroughShowsEachFrameOnTimeAndReportsAtTheLast) {
  Add("jet", LOOP::none);
  std::vector<std::pair<double, int>> shown;
  std::vector<double> completed;
  double now = 0;
  // now holds the time at which the current tick began, so the recorded times can be a step off.
  // The checks below allow for one step.
  animator->OnSpriteAnimatorFrameUpdate = [&](const SpriteAnimatorStruct&) { shown.emplace_back(now, Shown()); };
  animator->OnSpriteAnimatorComplete = [&](const SpriteAnimatorStruct& a) {
    EXPECT_EQ(a.name, "jet");
    completed.push_back(now);
  };
  animator->Play();
  for (; now < 0.5; now += kStep) world.Tick(kStep);
  ASSERT_EQ(shown.size(), 2u) << "no frame notice after the last frame";
  // The first notice comes from Play itself, before any tick, with frame 0 already on the
  // renderer.
  EXPECT_EQ(shown[0], (std::pair<double, int>{0, 0}));
  EXPECT_EQ(shown[1].second, 1);
  EXPECT_NEAR(shown[1].first, 0.1, kStep + 1e-9);
  ASSERT_EQ(completed.size(), 1u);
  // The last of the three frames appears at 2 x 0.1 s, and completion is reported then, not a
  // period later.
  EXPECT_NEAR(completed[0], 0.2, kStep + 1e-9);
  EXPECT_EQ(Shown(), 2) << "the last frame stays";
  EXPECT_EQ(animator->AnimationState(), STATE::stop);
  // The position goes back to 0 although the renderer still shows frame 2.
  EXPECT_EQ(animator->curImg, 0);
}

// An end kind and the frames expected from it, one for each period from the start of play.
struct EndCase {
  const char* name;
  LOOP loop;
  std::vector<int> frames;  // on screen in each period
};

TEST_F(SpriteAnimatorTest, EachEndKindGoesOnAsItSays) {
  const EndCase kCases[] = {
      {"none_stops_on_the_last", LOOP::none, {0, 1, 2, 2, 2, 2, 2}},
      {"loop_starts_over", LOOP::loop, {0, 1, 2, 0, 1, 2, 0}},
      {"pingpong_shows_each_end_twice", LOOP::pingpong, {0, 1, 2, 2, 1, 0, 0, 1, 2, 2}},
  };
  for (const EndCase& c : kCases) {
    SCOPED_TRACE(c.name);
    // The animation of the previous case may still be looping, so it is stopped before its list is
    // emptied.
    animator->Stop();
    animator->list_SpriteAnimatorStruct.clear();
    Add(c.name, c.loop);
    animator->Play();
    EXPECT_EQ(Sample(static_cast<int>(c.frames.size())), c.frames);
  }
}

TEST_F(SpriteAnimatorTest, FrameRateSetsThePeriod) {
  Add("fast", LOOP::loop, 25);
  animator->Play();
  EXPECT_EQ(Sample(4, 25), (std::vector<int>{0, 1, 2, 0}));
  // The delay is in seconds: 1 / 25 = 0.04.
  EXPECT_FLOAT_EQ(SpriteAnimator::GetDelay(animator->list_SpriteAnimatorStruct[0]), 0.04f);
}

TEST_F(SpriteAnimatorTest, PlayByNameFallsBackToTheFirstAnimation) {
  Add("first", LOOP::loop, 10, 1);
  Add("second", LOOP::loop, 10, 3);
  // Gives the second animation a picture the first doesn't have, so the renderer alone tells which
  // one is playing.
  animator->list_SpriteAnimatorStruct[1].list_Img = {frames[2]};
  animator->Play("second");
  EXPECT_EQ(animator->curAnimStruct, 1);
  EXPECT_EQ(Shown(), 2);
  animator->Play("missing");
  EXPECT_EQ(animator->curAnimStruct, 0);
  EXPECT_EQ(Shown(), 0);
  EXPECT_EQ(animator->AnimationState(), STATE::play);
}

TEST_F(SpriteAnimatorTest, StopThenPlayStartsFromTheFirstFrame) {
  Add("jet", LOOP::loop);
  animator->Play();
  // Ends halfway through the second period, well away from a frame change.
  Run(0.15);
  ASSERT_EQ(Shown(), 1);
  animator->Stop();
  EXPECT_EQ(animator->AnimationState(), STATE::stop);
  Run(0.3);
  EXPECT_EQ(Shown(), 1) << "stopped: the picture stays";
  animator->Play();
  EXPECT_EQ(Shown(), 0);
}

TEST_F(SpriteAnimatorTest, PauseThenPlayGoesOnFromTheNextFrameForwards) {
  Add("wave", LOOP::pingpong);
  animator->Play();
  Run(0.45);  // 0, 1, 2, 2, 1: going back, the next frame is 0
  ASSERT_EQ(Shown(), 1);
  animator->Pause();
  EXPECT_EQ(animator->AnimationState(), STATE::pause);
  Run(0.5);
  EXPECT_EQ(Shown(), 1);
  animator->Play();
  EXPECT_EQ(Shown(), 0);
  // Had it kept going backwards, the end frame would show twice and the sample would read 0, 0, 1.
  EXPECT_EQ(Sample(3), (std::vector<int>{0, 1, 2})) << "forwards after the resumed frame";
}

TEST_F(SpriteAnimatorTest, ResumeWhilePlayingDoesNotDoubleTheRate) {
  Add("jet", LOOP::loop);
  animator->Play();
  // If this started a second run beside the first, frames would advance twice in a period and the
  // sample would skip some.
  animator->Resume();
  EXPECT_EQ(Sample(3), (std::vector<int>{0, 1, 2}));
}

TEST_F(SpriteAnimatorTest, HidingTheObjectPausesAndShowingItGoesOn) {
  Add("jet", LOOP::loop);
  animator->Play();
  Run(0.15);
  ASSERT_EQ(Shown(), 1);
  go->SetActive(false);
  // A state of its own, apart from the pause set by Pause: showing the object again resumes it
  // without a call to Play.
  EXPECT_EQ(animator->AnimationState(), STATE::disable_pause);
  Run(0.5);
  go->SetActive(true);
  EXPECT_EQ(animator->AnimationState(), STATE::play);
  EXPECT_EQ(Shown(), 2) << "the kept frame position";
}

TEST_F(SpriteAnimatorTest, PlayOnAwakeStartsTheChosenAnimationWhenTheObjectStarts) {
  GameObject* other = GameObject::Create("Flag");
  // Kept inactive while it is set up, so the list and playOnAwakeID are in place before the object
  // starts.
  other->SetActive(false);
  auto* r = other->AddComponent<SpriteRenderer>();
  auto* a = other->AddComponent<SpriteAnimator>();
  a->list_SpriteAnimatorStruct = {{"a", LOOP::loop, 10, {frames[0]}}, {"b", LOOP::loop, 10, {frames[2]}}};
  a->playOnAwakeID = 1;
  other->SetActive(true);
  world.Tick(kStep);
  EXPECT_EQ(a->AnimationState(), STATE::play);
  EXPECT_EQ(r->sprite, frames[2]);
}

TEST_F(SpriteAnimatorTest, SwitchingToAShorterAnimationStartsItAtItsFirstFrame) {
  Add("long", LOOP::loop, 10, 3);
  Add("short", LOOP::loop, 10, 1);
  animator->Play(0);
  Run(0.25);
  // curImg is the next frame to show, not the one on screen. After frame 2 it has wrapped to 0,
  // and at 0.35 s, with frame 0 showing, it is 1.
  ASSERT_EQ(animator->curImg, 0);  // 0, 1, 2 shown: position back at 0 ...
  Run(0.1);
  ASSERT_EQ(animator->curImg, 1);
  // The position is 1 here, but the short animation has only index 0. Play has to reset it, or it
  // would point past the end.
  animator->Play(1);
  EXPECT_EQ(Shown(), 0);
  EXPECT_TRUE(errors.empty());
}

TEST_F(SpriteAnimatorTest, BadAnimationsAreLoggedAndLeaveTheAnimatorStopped) {
  const struct {
    const char* name;
    float fps;
    int frames;
  } kBad[] = {{"no_frames", 10, 0}, {"zero_rate", 0, 3}, {"negative_rate", -5, 3}};
  for (const auto& c : kBad) {
    SCOPED_TRACE(c.name);
    errors.clear();
    animator->list_SpriteAnimatorStruct.clear();
    Add(c.name, LOOP::loop, c.fps, c.frames);
    animator->Play();
    // Time passes before the count, so an animation that logged its error again on later ticks
    // would give more than one.
    Run(0.2);
    EXPECT_EQ(animator->AnimationState(), STATE::stop);
    EXPECT_EQ(errors.size(), 1u);
  }
  errors.clear();
  // The list holds one animation, so index 5 is out of range. The message must name the index
  // asked for.
  animator->Play(5);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("no animation 5"), std::string::npos) << errors[0];
}

// Templates: animations with frames listed or taken from a folder.
struct SpriteAnimatorTemplateTest : ::testing::Test {
  World world;
  std::filesystem::path root =
      std::filesystem::temp_directory_path() /
      ("lavimo-anim-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
  // Read while the fixture is being constructed, before SetUp points the resources at the
  // temporary folder.
  std::string previousRoot = Resources::root();
  void SetUp() override {
    std::filesystem::create_directories(root / "Sprites/Jet");
    Resources::SetRoot(root.string());
    RegisterRenderComponents();
    toolkit::RegisterSpriteAnimationComponents();
    // Written out of order, so that sorted frames can't come merely from the order in which the
    // files were made.
    for (const char* n : {"b", "a", "c"}) WritePng(std::string("Sprites/Jet/") + n);
  }
  void TearDown() override {
    // Cached entries came from the temporary folder, so they are dropped before the old root
    // returns and the files are deleted.
    Resources::ClearCache();
    TemplateLibrary::ClearCache();
    Resources::SetRoot(previousRoot);
    std::filesystem::remove_all(root);
  }
  // Takes a path without its extension, the same form the templates use. The pixels don't matter,
  // since the frames are told apart by name.
  void WritePng(const std::string& path) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
    IMG_SavePNG(s, (root / (path + ".png")).c_str());
    SDL_FreeSurface(s);
  }
};

TEST_F(SpriteAnimatorTemplateTest, FramesComeFromAListOrAFolderInNameOrder) {
  const TemplateRef t = TemplateLibrary::LoadFromText("AnimTest/Washer", R"({"name": "Washer", "components": [
      {"type": "SpriteRenderer"},
      {"type": "SpriteAnimator", "playOnAwakeID": 1, "list_SpriteAnimatorStruct": [
        {"name": "listed", "loopType": "pingpong", "fps": 12, "list_Img": ["Sprites/Jet/c", "Sprites/Jet/a"]},
        {"name": "folder", "loopType": "loop", "fps": 8, "folder": "Sprites/Jet"}]}]})");
  ASSERT_TRUE(t);
  auto* a = Instantiate(t)->GetComponent<SpriteAnimator>();
  ASSERT_NE(a, nullptr);
  ASSERT_EQ(a->list_SpriteAnimatorStruct.size(), 2u);
  const SpriteAnimatorStruct& listed = a->list_SpriteAnimatorStruct[0];
  EXPECT_EQ(listed.loopType, LOOP::pingpong);
  EXPECT_FLOAT_EQ(listed.fps, 12);
  ASSERT_EQ(listed.list_Img.size(), 2u);
  // The listed frames keep the order they were written in, c before a, while the folder's are
  // sorted.
  EXPECT_EQ(listed.list_Img[0]->name(), "c");
  const SpriteAnimatorStruct& folder = a->list_SpriteAnimatorStruct[1];
  ASSERT_EQ(folder.list_Img.size(), 3u);
  EXPECT_EQ(folder.list_Img[0]->name(), "a");
  EXPECT_EQ(folder.list_Img[2]->name(), "c");
  // Play on awake needs the object to start, which takes a tick after Instantiate.
  world.Tick(0.01);
  EXPECT_EQ(a->AnimationState(), SpriteAnimator::ANIMATION_STATE::play);
  EXPECT_EQ(a->curAnimStruct, 1);
}

// Each broken animation must make the whole template fail to load, with a logged reason. A
// misspelt key is an error instead of being skipped, and an empty list_Img beside a folder still
// counts as a second source.
TEST_F(SpriteAnimatorTemplateTest, BrokenAnimationsFailTheTemplateWithTheReason) {
  const struct {
    const char* name;
    const char* animation;
    const char* reason;
  } kBroken[] = {
      {"zero_rate", R"({"name": "a", "fps": 0, "folder": "Sprites/Jet"})", "above 0"},
      {"unknown_key", R"({"name": "a", "fsp": 10})", "unknown key \"fsp\""},
      {"unknown_loop", R"({"name": "a", "loopType": "bounce"})", "bounce"},
      {"both_sources", R"({"name": "a", "folder": "Sprites/Jet", "list_Img": []})", "both"},
  };
  for (const auto& c : kBroken) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> errors;
    // This fixture installs no sink, so the case sets its own. It is removed right after loading,
    // because it refers to the local errors list.
    Log::Sink previous = Log::SetSink([&](LogLevel level, std::string_view line) {
      if (level == LogLevel::Error) errors.emplace_back(line);
    });
    const std::string json =
        std::string(R"({"name": "W", "components": [{"type": "SpriteAnimator", "list_SpriteAnimatorStruct": [)") +
        c.animation + "]}]}";
    const TemplateRef t = TemplateLibrary::LoadFromText(std::string("AnimTest/") + c.name, json);
    Log::SetSink(previous);
    EXPECT_FALSE(t);
    std::string all;
    // The lines are joined because the reason may stand in any of the logged errors.
    for (const auto& e : errors) all += e + "\n";
    EXPECT_NE(all.find(c.reason), std::string::npos) << all;
  }
}

}  // namespace
