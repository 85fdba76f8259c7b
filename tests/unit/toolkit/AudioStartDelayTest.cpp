// A sound's start delay runs in game time: a slowed game stretches it, a paused game (time scale 0) holds the
// sound back until the game goes on. An instance made outside the controller with the flag cleared waits in
// real time instead.
#include <gtest/gtest.h>

#include <string>

#include "AudioTestWorld.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "toolkit/AudioClipCollector.h"
#include "toolkit/AudioController.h"
#include "toolkit/PlaySoundClass.h"

using namespace toolkit;

namespace {

bool Heard(const PlaySoundClass* s) { return s && s->AudioSource() && s->AudioSource()->isPlaying(); }

class AudioStartDelayTest : public audiotest::AudioWorld {
 protected:
  void SetUp() override {
    AudioWorld::SetUp();
    MakeController();
    Frames(1);
  }
  // Real seconds until the instance is heard, in frames of 1/60 s; -1 if not within `limit` seconds.
  double RealSecondsUntilHeard(const PlaySoundClass* s, double limit) {
    for (int frame = 1; frame <= static_cast<int>(limit * 60); ++frame) {
      Frames(1);
      if (Heard(s)) return frame / 60.0;
    }
    return -1;
  }
};

struct Form {
  const char* name;
  PlaySoundClass* (*play)(AudioController*);  // starts beep or the engine loop with a 0.3 s delay
};
const Form kForms[] = {
    {"PlaySound(type, delay)", [](AudioController* a) { return a->PlaySound(SOUND_TYPE::beep, 0.3f); }},
    {"PlaySoundLoop(type, fade, delay)",
     [](AudioController* a) { return a->PlaySoundLoop(SOUND_TYPE::car_move, 0.0f, 0.3f); }},
};

TEST_F(AudioStartDelayTest, DelayFollowsTheGamesTimeScale) {
  struct Case {
    const char* name;
    float timeScale;
    double realSeconds;  // 0.3 s of game time at that scale
  };
  const Case kCases[] = {{"normal speed", 1.0f, 0.3}, {"half speed", 0.5f, 0.6}, {"double speed", 2.0f, 0.15}};
  for (const Form& form : kForms) {
    for (const Case& c : kCases) {
      SCOPED_TRACE(std::string(form.name) + ", " + c.name);
      engine::Time::SetTimeScale(c.timeScale);
      PlaySoundClass* s = form.play(audio);
      ASSERT_TRUE(s);
      const float asked = engine::Time::unscaledTime();
      EXPECT_NEAR(RealSecondsUntilHeard(s, 2.0), c.realSeconds, 1.5 / 60);
      EXPECT_NEAR(s->TimePlayBegin() - asked, c.realSeconds, 1.5 / 60) << "the start is noted in real time";
      audio->StopAll();
      Frames(1);
    }
  }
}

TEST_F(AudioStartDelayTest, PausedGameHoldsADelayedSoundBackUntilItGoesOn) {
  for (const Form& form : kForms) {
    SCOPED_TRACE(form.name);
    engine::Time::SetTimeScale(0);
    PlaySoundClass* s = form.play(audio);
    ASSERT_TRUE(s);
    Seconds(2);
    EXPECT_FALSE(Heard(s)) << "no game time has passed";
    EXPECT_EQ(s->TimePlayBegin(), -1.0f);
    EXPECT_TRUE(audio->IsSoundPlay(s->selfSoundType)) << "still waiting, not dropped";
    engine::Time::SetTimeScale(1);
    EXPECT_NEAR(RealSecondsUntilHeard(s, 1.0), 0.3, 1.5 / 60);
    audio->StopAll();
    Frames(1);
  }
}

TEST_F(AudioStartDelayTest, InstanceWithTheFlagClearedWaitsInRealTime) {
  engine::GameObject* go = engine::GameObject::Create("Own sound");
  auto* s = go->AddComponent<PlaySoundClass>();
  s->SetAudioPath(AudioClipCollector::instance->GetAudioClip(SOUND_TYPE::beep),
                  go->AddComponent<engine::AudioSource>(), false);
  s->SetPlayDelay(0.3f, false);
  engine::Time::SetTimeScale(0);
  s->Play();
  EXPECT_NEAR(RealSecondsUntilHeard(s, 1.0), 0.3, 1.5 / 60) << "a paused game does not hold it back";
}

}  // namespace
