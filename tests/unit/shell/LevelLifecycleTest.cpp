// The level lifecycle on a game scene built as the game builds it: controllers, a cover, three levels.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "LevelTestScene.h"
#include "car/NCar_General.h"
#include "car/NCarsManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "service/ads/ZerurEru.h"
#include "shell/GameMainClass.h"
#include "shell/LevelPrefabController.h"
#include "toolkit/AudioController.h"
#include "touch/TouchController.h"
#include "touch/TouchObject.h"

using namespace engine;
using leveltest::Events;
using shell::GameMainClass;
using shell::LEVEL_TYPE;
using shell::LevelPrefabController;
using toolkit::MUSIC_TYPE;
using toolkit::SOUND_TYPE;

namespace {

// Each TEST_P here runs twice, with interstitials switched off and on. Expectations that do not
// mention interstitials() must hold in both runs.
struct LevelLifecycleTest : leveltest::LevelSceneTest, ::testing::WithParamInterface<bool> {
  leveltest::SceneOptions Options() const override { return {.interstitials = interstitials()}; }
  bool interstitials() const { return GetParam(); }
  service::ZerurEru* ads() const { return static_cast<service::ZerurEru*>(service::ZerurEru::_this()); }
};

// An event reads as the number of the level, a colon and the hook that ran: 1 is the menu and 40
// the introduction.
TEST_P(LevelLifecycleTest, FirstLevelStartsWithoutAnAdAndEachSwitchOffersOne) {
  FramesUntilVisible(LEVEL_TYPE::Menu);
  ASSERT_TRUE(level());
  EXPECT_EQ(level()->curentLevel, LEVEL_TYPE::Menu);
  EXPECT_EQ(ads()->interstitialRequests(), 0) << "no advertisement before the first level";
  EXPECT_EQ(Events(), (std::vector<std::string>{"1:Init_First", "1:Init", "1:OnSceneStart"}));
  EXPECT_EQ(LevelPrefabController::prevLevelType, LEVEL_TYPE::None);

  // Cleared so that the next comparison sees the events of this switch alone.
  Events().clear();
  level()->OnLevelComplete();
  FramesUntilVisible(LEVEL_TYPE::Introduction);
  // The old level runs all its closing hooks before the new one gets Init_First, so the two never
  // overlap in this sequence.
  EXPECT_EQ(Events(), (std::vector<std::string>{"1:OnSceneChangeDelay", "1:PreDestroy", "1:OnSceneEnd",
                                                "40:Init_First", "40:Init", "40:OnSceneStart"}));
  // The request is counted even in the run with interstitials off, because the controller asks
  // either way.
  EXPECT_EQ(ads()->interstitialRequests(), 1);
  EXPECT_EQ(LevelPrefabController::prevLevelType, LEVEL_TYPE::Menu);
  Frames(2);
  EXPECT_EQ(GameObject::Find("Menu"), nullptr) << "the old level is gone";
}

TEST_P(LevelLifecycleTest, NextLevelComesAFrameAfterTheAdOfferIsOver) {
  FramesUntilVisible(LEVEL_TYPE::Menu);
  level()->OnLevelComplete();
  int framesToNewLevel = 0;
  while (Events().empty() || Events().back() != "1:OnSceneEnd") Frames(1);
  // Counting starts after the frame that recorded OnSceneEnd, so the time the cover takes to close
  // is not part of the number.
  while (!GameObject::Find("Introduction")) {
    Frames(1);
    ++framesToNewLevel;
  }
  // Switched off, the offer is over at once and the level comes one frame later; switched on, the
  // answer takes a main-thread turn more.
  EXPECT_EQ(framesToNewLevel, interstitials() ? 2 : 1);
}

TEST_P(LevelLifecycleTest, RepeatedRequestsCloseTheLevelOnceAndLoadTheLastOne) {
  FramesUntilVisible(LEVEL_TYPE::Menu);
  level()->OnBack();
  level()->OnBack();  // ignored: a switch is under way
  // The first OnBack() chose Exit, the menu's prevLevel. If the second had been acted on, the
  // level would be closed twice, which the count below would show.
  EXPECT_EQ(level()->levelToLoad, LEVEL_TYPE::Exit);
  level()->OnSceneLoad(LEVEL_TYPE::Workshop);  // replaces the target until the cover is opaque
  FramesUntilVisible(LEVEL_TYPE::Workshop);
  int closings = 0;
  // The comparison adds 1 for each matching event and 0 for the others.
  for (const auto& e : Events()) closings += e == "1:OnSceneEnd";
  EXPECT_EQ(closings, 1);
  // The later request replaced Exit as the target, so the quit that came with it must not happen.
  EXPECT_FALSE(Application::isQuitRequested());
}

TEST_P(LevelLifecycleTest, ExitQuitsInsteadOfLoading) {
  FramesUntilVisible(LEVEL_TYPE::Menu);
  level()->OnBack();  // the menu's back leads to Exit
  // About one second at 60 frames per second, well past the half second the cover needs to close.
  Frames(60);
  EXPECT_TRUE(Application::isQuitRequested());
  EXPECT_TRUE(GameObject::Find("Menu")) << "nothing is destroyed";
  EXPECT_EQ(ads()->interstitialRequests(), 0);
}

TEST_P(LevelLifecycleTest, LevelWithoutTemplateFallsBackToTheFirst) {
  FramesUntilVisible(LEVEL_TYPE::Menu);
  // The value 77 is cast in because no level template answers to it; the controller should then
  // show the menu, the first in its list.
  level()->OnSceneLoad(static_cast<LEVEL_TYPE>(77));
  FramesUntilVisible(LEVEL_TYPE::Menu);
  EXPECT_EQ(level()->curentLevel, LEVEL_TYPE::Menu);
}

// Whether a live instance of the track is heard (its source plays), and the loudness of the first one.
bool MusicPlays(MUSIC_TYPE track) {
  // During a fade a track may have more than one live instance, so one playing source among them
  // is enough. An instance without a source is passed over.
  for (toolkit::PlaySoundClass* music : toolkit::AudioController::instance->GetPlaySoundClass(track))
    if (music->AudioSource() && music->AudioSource()->isPlaying()) return true;
  return false;
}
float MusicVolume(MUSIC_TYPE track) {
  auto live = toolkit::AudioController::instance->GetPlaySoundClass(track);
  return live.empty() || !live.front()->AudioSource() ? 0.0f : live.front()->AudioSource()->volume;
}

TEST_P(LevelLifecycleTest, MusicRunsOnBetweenMenuAndWorkshopAndChangesForTheRoad) {
  FramesUntilVisible(LEVEL_TYPE::Menu);
  auto* audio = toolkit::AudioController::instance;
  ASSERT_TRUE(audio);
  EXPECT_TRUE(MusicPlays(MUSIC_TYPE::MUSIC_BACK));
  EXPECT_NEAR(MusicVolume(MUSIC_TYPE::MUSIC_BACK), 1.0f, 1e-3f);

  // Left alone, the menu would lead to the introduction, so its target is overwritten to reach the
  // workshop.
  level()->nextLevel = LEVEL_TYPE::Workshop;
  level()->OnLevelComplete();
  FramesUntilVisible(LEVEL_TYPE::Workshop);
  // Counts music of every track, so a second copy of this one or a stray other one would both fail
  // here.
  EXPECT_EQ(audio->GetPlaySoundClass(toolkit::PlaySoundClass::AUDIO_TYPE::music).size(), 1u)
      << "the same track plays on";
  EXPECT_NEAR(MusicVolume(MUSIC_TYPE::MUSIC_BACK), 1.0f, 1e-3f);

  level()->OnLevelComplete();  // the workshop leads to the road
  FramesUntilVisible(LEVEL_TYPE::Introduction);
  // About 0.67 s, longer than the 0.5 s music fade, so the old track has had time to disappear.
  Frames(40);
  EXPECT_FALSE(MusicPlays(MUSIC_TYPE::MUSIC_BACK)) << "faded out and gone";
  EXPECT_TRUE(audio->GetPlaySoundClass(MUSIC_TYPE::MUSIC_BACK).empty());
  EXPECT_TRUE(MusicPlays(MUSIC_TYPE::MUSIC_INTRO));
}

TEST_P(LevelLifecycleTest, LevelStartResetsTheMainCamera) {
  FramesUntilVisible(LEVEL_TYPE::Menu);
  Camera* camera = Camera::main();
  ASSERT_TRUE(camera);
  EXPECT_FLOAT_EQ(camera->orthographicSize, 1.0f);
  const Vector3 p = camera->transform()->position();
  EXPECT_FLOAT_EQ(p.x, 0);
  EXPECT_FLOAT_EQ(p.y, 0);
  EXPECT_FLOAT_EQ(p.z, -10) << "depth kept";
}

// A touchable object tagged `tag` under the running level, registered with the touch controller.
touch::TouchObject* AddTouchObject(GameMainClass* level, touch::TOUCH_OBJECT_TAG tag) {
  // Made a child of the level, so it is destroyed together with it.
  GameObject* go = GameObject::Create("Touchable", level->transform());
  auto* object = go->AddComponent<touch::TouchObject>();
  object->SetTouchObjectTag(tag);
  // Callers run WaitListOperations() before they look the object up, so that pending changes to
  // the watch list have been applied.
  touch::TouchController::instance->AddObject(object);
  return object;
}
// Compares pointers only and never reads the object itself.
bool Registered(touch::TouchObject* object) {
  for (touch::TouchObject* o : touch::TouchController::instance->GetWatchTouchObjects())
    if (o == object) return true;
  return false;
}

TEST_P(LevelLifecycleTest, DelayedCompletionDropsTheLevelsTouchesAtOnceAndSwitchesAfterTheDelay) {
  // The delay is game time: at half speed 1.5 s take 3 s. Each step starts where the one before led.
  struct Step {
    float timeScale;
    LEVEL_TYPE to;
  };
  // The targets follow the levels' own nextLevel: menu to introduction, then introduction to
  // workshop.
  const Step kSteps[] = {{1.0f, LEVEL_TYPE::Introduction}, {0.5f, LEVEL_TYPE::Workshop}};
  FramesUntilVisible(LEVEL_TYPE::Menu);
  touch::TouchController* touch = touch::TouchController::instance;
  for (const Step& step : kSteps) {
    SCOPED_TRACE("time scale " + std::to_string(step.timeScale));
    // Taken before the switch, because level() returns a different level afterwards and the events
    // still carry the old number.
    const std::string from = std::to_string(static_cast<int>(level()->curentLevel));
    touch::TouchObject* own = AddTouchObject(level(), touch::TOUCH_OBJECT_TAG::def);
    touch::TouchObject* panel = AddTouchObject(level(), touch::TOUCH_OBJECT_TAG::ui);
    touch->WaitListOperations();
    ASSERT_TRUE(Registered(own));
    ASSERT_TRUE(Registered(panel));

    // Set before the delay begins, so the whole delay runs at this speed.
    Time::SetTimeScale(step.timeScale);
    level()->OnLevelCompleteDelay(1.5f);
    touch->WaitListOperations();  // no frame has run
    EXPECT_FALSE(Registered(own)) << "the level's own objects stop reacting before the delay has run";
    EXPECT_TRUE(Registered(panel)) << "objects of other tags stay";
    // The delay is checked 0.1 s before and 0.1 s after its end: at 1.4 and 1.6 s for full speed,
    // at 2.9 and 3.1 s for half speed.
    const double realDelay = 1.5 / step.timeScale;
    Seconds(realDelay - 0.1);
    EXPECT_EQ(Count(from + ":OnSceneChangeDelay"), 0) << "the switch waits for the delay";
    // While the delay runs no target is set yet, so the switch itself has not begun.
    EXPECT_EQ(level()->levelToLoad, LEVEL_TYPE::None);
    Seconds(0.2);
    EXPECT_EQ(Count(from + ":OnSceneChangeDelay"), 1);
    EXPECT_EQ(level()->levelToLoad, step.to);
    // The delayed completion leaves objects with the ui tag registered, and this one is a child of
    // the level about to be destroyed. It is taken off the list by hand first.
    touch->RemoveObject(panel);
    FramesUntilVisible(step.to);
    // The time scale is global, so it is put back before the next step and the next test.
    Time::SetTimeScale(1);
  }
}

TEST_P(LevelLifecycleTest, ClosingBehindTheCoverStopsEveryEffectAndParksEveryCar) {
  FramesUntilVisible(LEVEL_TYPE::Menu);
  toolkit::AudioController* audio = toolkit::AudioController::instance;
  car::NCarsManager* cars = car::NCarsManager::instance;
  // A Ref turns false once its object is destroyed, which lets the test ask later whether the
  // sound and the car survived.
  Ref<toolkit::PlaySoundClass> engineLoop = audio->PlaySoundLoop(SOUND_TYPE::car_move, 0);
  Ref<car::NCar_General> car = cars->GetCar(0, true);
  ASSERT_TRUE(engineLoop);
  ASSERT_TRUE(car);
  // As a child of the level the car would be destroyed with it, unless the closing code moves it
  // back to the manager first.
  car->transform()->SetParent(level()->transform(), false);  // shown in the level, as the levels do

  level()->OnLevelComplete();
  // Stops at the first closing hook, when the cover has only begun to move and the level is still
  // on screen.
  FramesUntil("1:OnSceneChangeDelay");
  EXPECT_TRUE(audio->IsSoundPlay(SOUND_TYPE::car_move)) << "effects play on while the cover closes";
  EXPECT_EQ(car->transform()->parent(), level()->transform());

  FramesUntil("1:OnSceneEnd");  // the frame in which the cover became opaque and the level was destroyed
  EXPECT_FALSE(audio->IsSoundPlay(SOUND_TYPE::car_move)) << "every effect stops at once behind the cover";
  EXPECT_FALSE(engineLoop);
  ASSERT_TRUE(car) << "the car went back to the catalogue instead of dying with the level";
  // The manager is the parent of parked cars, and parking also makes the car inactive.
  EXPECT_EQ(car->transform()->parent(), cars->transform());
  EXPECT_FALSE(car->gameObject()->activeSelf());
  FramesUntilVisible(LEVEL_TYPE::Introduction);
  EXPECT_EQ(cars->GetCar(0, true), car.get()) << "the next level gets the same car";
}

TEST_P(LevelLifecycleTest, BackDuringASwitchIsIgnored) {
  // Each step starts from the level the one before led to; a back action that got through would lead to
  // the level's prevLevel instead (from the menu: quit).
  struct Step {
    const char* name;
    void (*request)(GameMainClass*);
    int framesBeforeBack;
    LEVEL_TYPE expected;
  };
  // The back action arrives in the same frame as the request, then after 10 frames (about 0.17 s)
  // and after 20 (about 0.33 s). All three fall inside the 0.5 s in which the cover closes, when
  // the target could still be replaced.
  const Step kSteps[] = {
      {"menu, completion", [](GameMainClass* l) { l->OnLevelComplete(); }, 0, LEVEL_TYPE::Introduction},
      {"road, load, cover closing", [](GameMainClass* l) { l->OnSceneLoad(LEVEL_TYPE::Workshop); }, 10,
       LEVEL_TYPE::Workshop},
      {"workshop, completion, cover closing", [](GameMainClass* l) { l->OnLevelComplete(); }, 20,
       LEVEL_TYPE::Introduction},
  };
  FramesUntilVisible(LEVEL_TYPE::Menu);
  for (const Step& step : kSteps) {
    SCOPED_TRACE(step.name);
    // Without this the counts below would include hooks from earlier steps.
    Events().clear();
    const std::string from = std::to_string(static_cast<int>(level()->curentLevel));
    step.request(level());
    Frames(step.framesBeforeBack);
    level()->OnBack();
    // OnSceneLoad may replace the target at this stage but OnBack may not, so the requested level
    // must still stand.
    EXPECT_EQ(level()->levelToLoad, step.expected);
    FramesUntilVisible(step.expected);
    EXPECT_EQ(level()->curentLevel, step.expected);
    EXPECT_EQ(Count(from + ":OnSceneChangeDelay"), 1) << "one switch";
    EXPECT_EQ(Count(from + ":OnSceneEnd"), 1) << "closed once";
    EXPECT_FALSE(Application::isQuitRequested());
  }
}

// The first live instance of a track, or null.
toolkit::PlaySoundClass* Track(MUSIC_TYPE track) {
  auto live = toolkit::AudioController::instance->GetPlaySoundClass(track);
  return live.empty() ? nullptr : live.front();
}
// Null and a missing source both read as silence, so a track that has already been destroyed can
// be passed in.
float Volume(const toolkit::PlaySoundClass* music) {
  return music && music->AudioSource() ? music->AudioSource()->volume : 0.0f;
}
// Menu and workshop share one track, which is why a switch between them should leave the music
// untouched. Only the levels used in this test are covered.
MUSIC_TYPE TrackOf(LEVEL_TYPE level) {
  return level == LEVEL_TYPE::Introduction ? MUSIC_TYPE::MUSIC_INTRO : MUSIC_TYPE::MUSIC_BACK;
}

TEST_P(LevelLifecycleTest, MenuAndWorkshopKeepTheirMusicAndTheRoadFadesItOutAndItsOwnIn) {
  // Each step starts from the level the one before led to. The cover and the music fades take 0.5 s.
  struct Step {
    LEVEL_TYPE to;
    bool musicRunsOn;
  };
  // The route is menu, workshop, menu, introduction, workshop, so the change of track is tested
  // both into the introduction and out of it.
  const Step kSteps[] = {{LEVEL_TYPE::Workshop, true},
                         {LEVEL_TYPE::Menu, true},
                         {LEVEL_TYPE::Introduction, false},
                         {LEVEL_TYPE::Workshop, false}};
  FramesUntilVisible(LEVEL_TYPE::Menu);
  Seconds(1);  // the first track has faded in
  for (const Step& step : kSteps) {
    const LEVEL_TYPE from = level()->curentLevel;
    SCOPED_TRACE(std::to_string(static_cast<int>(from)) + " to " + std::to_string(static_cast<int>(step.to)));
    // Held as a Ref because the track may be destroyed while the loop below still asks about it; a
    // plain pointer would dangle.
    Ref<toolkit::PlaySoundClass> old = Track(TrackOf(from));
    ASSERT_TRUE(old);
    // The step must begin at full volume, or the lowest and halfway readings would mean nothing.
    ASSERT_NEAR(Volume(old.get()), 1.0f, 1e-3f);

    Events().clear();
    // Overrides the level's own nextLevel, so the route depends only on the table.
    level()->nextLevel = step.to;
    level()->OnLevelComplete();
    float lowest = 1;
    // Here and in the next variable -1 means not measured, since a real volume is never negative.
    float halfway = -1;
    float newAtStart = -1;
    const std::string visible = std::to_string(static_cast<int>(step.to)) + ":OnSceneStart";
    // Runs until the new level reports OnSceneStart, with 300 frames (about 5 s) as the limit so
    // that a stuck switch fails instead of hanging.
    for (int frame = 1; frame <= 300 && Count(visible) == 0; ++frame) {
      Frames(1);
      if (old) lowest = std::min(lowest, Volume(old.get()));
      // Fifteen frames after frame 1 are 15/60 = 0.25 s, half of the 0.5 s fade, so a linear fade
      // stands near 0.5.
      if (frame == 16) halfway = Volume(old.get());  // 0.25 s into the fade, which starts in frame 1
      toolkit::PlaySoundClass* now = Track(TrackOf(step.to));
      // Keeps only the first reading of a new instance. When the music runs on, the instance found
      // is the old one and the value stays at -1.
      if (newAtStart < 0 && now && now != old.get()) newAtStart = Volume(now);
    }
    ASSERT_EQ(level()->curentLevel, step.to);
    Frames(2);
    if (step.musicRunsOn) {
      EXPECT_GT(lowest, 0.999f) << "the track never dips";
      ASSERT_TRUE(old);
      EXPECT_EQ(Track(TrackOf(step.to)), old.get()) << "the same instance plays on";
      EXPECT_EQ(toolkit::AudioController::instance->GetPlaySoundClass(toolkit::PlaySoundClass::AUDIO_TYPE::music)
                    .size(),
                1u);
    } else {
      EXPECT_NEAR(halfway, 0.5f, 0.1f) << "the old track fades out over the fade time";
      EXPECT_FALSE(old) << "and is gone";
      EXPECT_GE(newAtStart, 0.0f) << "the new track was heard starting";
      EXPECT_LT(newAtStart, 0.1f) << "from silence";
      // The limit is loose because the fade may not be quite finished at this point.
      EXPECT_GT(Volume(Track(TrackOf(step.to))), 0.95f) << "faded in by the time the level is visible";
    }
    // Lets the new track reach full volume, since 0.95 would not pass the stricter check at the
    // start of the next step.
    Seconds(1);
  }
}

// The parameter feeds interstitials(), and the lambda turns it into the suffix Off or On in the
// test name.
INSTANTIATE_TEST_SUITE_P(Interstitials, LevelLifecycleTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "On" : "Off"; });

}  // namespace
