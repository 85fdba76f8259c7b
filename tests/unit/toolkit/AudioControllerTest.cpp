// The audio controller as the game uses it: instances, factors, fades, stops, lookups, pauses, focus, and the
// removal of finished instances.
#include "toolkit/AudioController.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AudioTestWorld.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/templates/Template.h"
#include "toolkit/AudioClipCollector.h"

using namespace toolkit;
using AUDIO_TYPE = PlaySoundClass::AUDIO_TYPE;
using FADE_TYPE = PlaySoundClass::FADE_TYPE;

namespace {

// Reads the fade factor alone, apart from the switch and any caller's factor. A key that was not
// set reads as -1, so an instance without a fade cannot be mistaken for one faded out to 0.
float Fade(const PlaySoundClass* s) { return s->GetVolumeKoeff(PlaySoundClass::kFadeKoeff); }
// Returns -1 when there is no source, so that a missing source cannot pass for one at volume 0 in
// the silence checks below.
float Volume(const PlaySoundClass* s) { return s->AudioSource() ? s->AudioSource()->volume : -1.0f; }
// True while the source is playing, whatever its volume. A paused or switched-off game leaves this
// true with Volume() at 0, and the tests use the pair to tell silenced from stopped.
bool Heard(const PlaySoundClass* s) { return s->AudioSource() && s->AudioSource()->isPlaying(); }

class AudioControllerTest : public audiotest::AudioWorld {
 protected:
  void SetUp() override {
    AudioWorld::SetUp();
    Frames(1);  // a frame has passed, as in the game, so fades see a frame time
  }
  // Removals of finished instances run on workers, so the list may still hold them when a lookup
  // already leaves them out. Waiting first makes the count the same on each run.
  size_t Listed() {
    audio->WaitForRemovals();
    return audio->List_PlaySound().size();
  }
};

}  // namespace

// The first call creates the instance; the next two find it by its sound alone, so 42 is dropped
// and the instance keeps identifier 0. The two plain plays each add their own, giving 1 + 2 = 3.
// No frame runs here, so the 0.5 s clip cannot end between the checks.
TEST_F(AudioControllerTest, PlayOnceReusesTheLiveInstanceWhilePlainPlayAddsOne) {
  MakeController();
  PlaySoundClass* first = audio->PlaySoundOnce(SOUND_TYPE::beep);
  ASSERT_TRUE(first);
  EXPECT_EQ(audio->PlaySoundOnce(SOUND_TYPE::beep), first);
  EXPECT_EQ(audio->PlaySoundOnce(SOUND_TYPE::beep, false, 0, 42), first) << "the identifier plays no part";
  EXPECT_EQ(first->InstanceID(), 0);
  EXPECT_EQ(audio->GetPlaySoundClass(SOUND_TYPE::beep).size(), 1u);

  PlaySoundClass* a = audio->PlaySound(SOUND_TYPE::beep);
  PlaySoundClass* b = audio->PlaySound(SOUND_TYPE::beep);
  EXPECT_NE(a, b);
  EXPECT_NE(a, first);
  EXPECT_EQ(audio->GetPlaySoundClass(SOUND_TYPE::beep).size(), 3u);
  for (PlaySoundClass* s : {first, a, b}) EXPECT_TRUE(Heard(s));
}

// The stop takes 0.5 s, so after 0.25 s the fade factor stands near 0.5. The second play must hand
// back the same instance, cancel the pending destruction and raise the fade from there. The
// looping engine sound is used because it cannot end by itself and blur the result.
TEST_F(AudioControllerTest, PlayOnceDuringAStopFadesTheSoundBackInAndKeepsIt) {
  MakeController();
  PlaySoundClass* engine = audio->PlaySoundLoop(SOUND_TYPE::car_move, 0);
  ASSERT_TRUE(engine);
  EXPECT_FLOAT_EQ(Fade(engine), 1.0f);
  // The reference turns false once the instance is destroyed, which the plain pointer cannot show.
  // The ASSERT on it further down ends the test before a dead pointer would be read.
  engine::Ref<PlaySoundClass> kept(engine);

  audio->StopSound(SOUND_TYPE::car_move, 0.5f);
  Seconds(0.25);
  EXPECT_NEAR(Fade(engine), 0.5f, 0.05f) << "half way out";
  EXPECT_EQ(audio->PlaySoundOnce(SOUND_TYPE::car_move, true, 0.5f), engine);

  // One second outlasts both the 0.25 s left of the stop and the 0.5 s fade-in, so a stop that was
  // still pending would have destroyed the instance by now.
  Seconds(1.0);
  ASSERT_TRUE(kept) << "the stop was cancelled";
  EXPECT_TRUE(audio->IsSoundPlay(SOUND_TYPE::car_move));
  EXPECT_FLOAT_EQ(Fade(engine), 1.0f);
  EXPECT_FLOAT_EQ(Volume(engine), 1.0f);
  EXPECT_TRUE(Heard(engine));
}

// Runs the same checks over each way of stopping. Lookups and the source must go quiet within the
// call itself; the objects are expected to be gone one frame later, and the list entry once the
// workers are done.
TEST_F(AudioControllerTest, EveryStopWithZeroTimeEndsTheSoundBeforeItReturns) {
  struct Case {
    const char* name;
    std::function<void(AudioController&)> stop;
  };
  const Case kCases[] = {
      {"StopSound", [](AudioController& a) { a.StopSound(SOUND_TYPE::beep, 0); }},
      {"StopSound ALL", [](AudioController& a) { a.StopSound(SOUND_TYPE::ALL, 0); }},
      {"StopSound by id", [](AudioController& a) { a.StopSound(SOUND_TYPE::beep, 0, 5); }},
      {"StopByInstanceID", [](AudioController& a) { a.StopByInstanceID(5, 0); }},
      {"StopByTag", [](AudioController& a) { a.StopByTag(0, "car"); }},
      {"StopAll(0)", [](AudioController& a) { a.StopAll(0); }},
      {"StopAll()", [](AudioController& a) { a.StopAll(); }},
  };
  MakeController();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // One sound that all the rows can find: it is a beep, carries identifier 5 and has the tag
    // "car". A new row whose stop selects by something else needs that set here too.
    PlaySoundClass* s = audio->PlaySound(SOUND_TYPE::beep, 0, true, false, 0, FADE_TYPE::none, 5, "car", nullptr);
    ASSERT_TRUE(s);
    // Both references are taken before the stop, because the instance and its source are destroyed
    // soon after it. From here on the plain pointer is no longer used.
    engine::Ref<PlaySoundClass> instance(s);
    engine::Ref<engine::AudioSource> source(s->AudioSource());
    c.stop(*audio);
    EXPECT_FALSE(audio->IsSoundPlay(SOUND_TYPE::beep));
    EXPECT_FALSE(audio->IsSoundPlay(SOUND_TYPE::beep, 5));
    EXPECT_FALSE(source->isPlaying()) << "silent at once";
    // Destruction is checked after a full frame, whereas the lookups above had to change without
    // one.
    Frames(1);
    EXPECT_FALSE(instance) << "instance destroyed";
    EXPECT_FALSE(source) << "source destroyed";
    EXPECT_EQ(Listed(), 0u) << "removed from the live list";
  }
}

// A stop with zero time does not cut a start delay short. The instance keeps counting as playing
// while it waits: with a 0.3 s delay it is still there at 0.2 s and gone at 0.4 s. Code that stops
// a delayed sound must therefore not expect the lookup to turn false at once.
TEST_F(AudioControllerTest, StopDuringTheStartDelayTakesEffectOnceTheSourceHasStarted) {
  MakeController();
  PlaySoundClass* s = audio->PlaySound(SOUND_TYPE::beep, 0.3f);
  ASSERT_TRUE(s);
  EXPECT_FALSE(Heard(s));
  // -1 marks a sound that has not started yet; a started one holds a time of 0 or more.
  EXPECT_EQ(s->TimePlayBegin(), -1.0f);
  EXPECT_TRUE(audio->IsSoundPlay(SOUND_TYPE::beep)) << "counts from its creation";

  audio->StopSound(SOUND_TYPE::beep, 0);
  EXPECT_TRUE(audio->IsSoundPlay(SOUND_TYPE::beep));
  Seconds(0.2);
  EXPECT_TRUE(audio->IsSoundPlay(SOUND_TYPE::beep)) << "still waiting for its start";
  Seconds(0.2);
  EXPECT_FALSE(audio->IsSoundPlay(SOUND_TYPE::beep));
  EXPECT_EQ(Listed(), 0u);
}

// The button clip lasts 0.2 s: at 0.1 s it must be alive, at 0.3 s it must be gone. The engine
// loop then runs three more lengths of its 1 s clip, so ending after one pass would show.
TEST_F(AudioControllerTest, OneShotEndsWithItsClipAndLoopPlaysOnUntilStopped) {
  MakeController();
  PlaySoundClass* click = audio->PlaySound(SOUND_TYPE::button);
  PlaySoundClass* engine = audio->PlaySoundLoop(SOUND_TYPE::car_move, 0.2f);
  ASSERT_TRUE(click && engine);
  EXPECT_GE(click->TimePlayBegin(), 0.0f);
  Seconds(audiotest::kButton / 2);
  EXPECT_TRUE(audio->IsSoundPlay(SOUND_TYPE::button));
  Seconds(audiotest::kButton);
  EXPECT_FALSE(audio->IsSoundPlay(SOUND_TYPE::button)) << "ended with its clip";
  EXPECT_EQ(Listed(), 1u) << "and left the live list";

  Seconds(3 * audiotest::kCarMove);
  EXPECT_TRUE(audio->IsSoundPlay(SOUND_TYPE::car_move)) << "a loop never ends by itself";
  EXPECT_TRUE(Heard(engine));
}

// Needs neither a controller nor a clip, since the factors live in the instance itself: the volume
// is their plain product, with 1 for an empty set. The third row gives 1 x 0.5 x 0.4 = 0.2.
// Factors may exceed 1, but a switch at 0 still silences the sound, as 0 x 3 = 0.
TEST(PlaySoundClassTest, VolumeIsTheProductOfItsFactors) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, float>> factors;
    float volume;
  };
  const Case kCases[] = {
      {"no factors", {}, 1.0f},
      {"one", {{"fade", 0.5f}}, 0.5f},
      {"switch, fade and a caller's own", {{"IsPlaySfx", 1}, {"fade", 0.5f}, {"move_update", 0.4f}}, 0.2f},
      {"a switch off silences all", {{"IsPlaySfx", 0}, {"move_update", 3}}, 0.0f},
      {"voice", {{"IsPlayVoice", 1}, {"default", 0.85f}}, 0.85f},
  };
  engine::World world;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Each row gets a new instance, so no factor carries over from the row before.
    auto* s = engine::GameObject::Create("sound")->AddComponent<PlaySoundClass>();
    for (const auto& [key, value] : c.factors) s->SetVolumeKoeff(key, value);
    EXPECT_FLOAT_EQ(s->GetVolume(), c.volume);
    EXPECT_FLOAT_EQ(s->GetVolumeKoeff("absent"), -1.0f);
    // Setting a key twice keeps the last value: the result must be the row's volume x 0.25, where
    // multiplying both in would give x 0.125. Removing the key must then bring back exactly the
    // former product.
    s->SetVolumeKoeff("extra", 0.5f);
    s->SetVolumeKoeff("extra", 0.25f);  // replaces
    EXPECT_FLOAT_EQ(s->GetVolume(), c.volume * 0.25f);
    s->RemoveVolumeKoeff("extra");
    EXPECT_FLOAT_EQ(s->GetVolume(), c.volume);
  }
}

// Two instances of the same sound differ only in their identifier, so a factor set with 11 must
// leave 22 alone. Fade, pause and the caller's factor are held apart and multiplied, which lets
// each change without undoing the others.
TEST_F(AudioControllerTest, CarEngineVolumeChangesOnlyThatCarAndCombinesWithFadeAndPause) {
  MakeController();
  PlaySoundClass* car11 = audio->PlaySoundLoop(SOUND_TYPE::car_move, 0, 11);
  PlaySoundClass* car22 = audio->PlaySoundLoop(SOUND_TYPE::car_move, 0, 22);
  ASSERT_TRUE(car11 && car22);
  audio->SetSoundVolume(SOUND_TYPE::car_move, "move_update", 0.4f, 11);
  EXPECT_FLOAT_EQ(Volume(car11), 0.4f) << "IsPlaySfx 1 x fade 1 x move_update 0.4";
  EXPECT_FLOAT_EQ(Volume(car22), 1.0f);

  audio->FadeByType(AUDIO_TYPE::sound, FADE_TYPE::fadeOut, 1.0f);
  Seconds(0.5);
  // Half of the 1 s fade has run: 0.4 x 0.5 = 0.2 for the first car and 1 x 0.5 for the second.
  EXPECT_NEAR(Volume(car11), 0.4f * 0.5f, 0.02f);
  EXPECT_NEAR(Volume(car22), 0.5f, 0.04f);
  audio->SetPauseOn();
  EXPECT_FLOAT_EQ(Volume(car11), 0.0f);
  audio->SetPauseOff();
  // Leaving the pause must go back to the fade as it stands, not to full volume. The expected
  // value uses the live fade factor instead of 0.5, which allows a much tighter tolerance than the
  // checks above.
  EXPECT_NEAR(Volume(car11), 0.4f * Fade(car11), 1e-5f);
  Seconds(1.0);
  EXPECT_FLOAT_EQ(Volume(car11), 0.0f) << "faded out";
  EXPECT_TRUE(audio->IsSoundPlay(SOUND_TYPE::car_move, 11)) << "a fade alone destroys nothing";

  // Without an identifier the call reaches both cars, and the first car's 0.4 is replaced under
  // the same key. The fade-in with zero time takes effect without a frame, so both read 1 x 1 x
  // 0.7.
  audio->SetSoundVolume(SOUND_TYPE::car_move, "move_update", 0.7f);
  audio->FadeAll(FADE_TYPE::fadeIn, 0);
  EXPECT_FLOAT_EQ(Volume(car11), 0.7f);
  EXPECT_FLOAT_EQ(Volume(car22), 0.7f);
}

// A change of the switches reaches playing sounds in two steps: UpdateChange reads the stored
// values, and SetPauseOff applies them to the live instances. Music that is switched off still
// runs at volume 0, which is why it can be heard later from the middle of the track.
TEST_F(AudioControllerTest, MusicSwitchedOffPlaysSilentlyAndIsHeardAfterTheSettingsCloseWithoutRestarting) {
  SetSwitches(false, true);
  MakeController();
  audio->PlayMusic(MUSIC_TYPE::MUSIC_BACK, 0, true);
  auto live = audio->GetPlaySoundClass(MUSIC_TYPE::MUSIC_BACK);
  ASSERT_EQ(live.size(), 1u);
  PlaySoundClass* music = live[0];
  EXPECT_TRUE(Heard(music)) << "plays";
  EXPECT_FLOAT_EQ(Volume(music), 0.0f) << "at volume 0";
  Seconds(0.5);

  SetSwitches(true, true);
  audio->UpdateChange();
  EXPECT_FLOAT_EQ(Volume(music), 0.0f) << "reading the switches touches no live instance";
  audio->SetPauseOff();
  EXPECT_FLOAT_EQ(Volume(music), 1.0f);
  // Half a second has been played and no frame has run since, so a restarted track would read
  // about 0. The 2 s clip is long enough that its position has not wrapped around.
  EXPECT_GT(music->AudioSource()->time(), 0.45f) << "not restarted";
  EXPECT_EQ(audio->GetPlaySoundClass(MUSIC_TYPE::MUSIC_BACK), live);
}

// The second PlayMusic comes half way through a 1 s stop. With the last argument true it must
// reuse the fading track; the 1.5 s wait covers both the rest of the stop and the 0.5 s fade-in,
// so a stop left pending would show.
TEST_F(AudioControllerTest, PlayMusicOnceTakesOverATrackThatIsFadingOut) {
  MakeController();
  audio->PlayMusic(MUSIC_TYPE::MUSIC_BACK, 0, true);
  PlaySoundClass* music = audio->GetPlaySoundClass(MUSIC_TYPE::MUSIC_BACK).at(0);
  engine::Ref<PlaySoundClass> kept(music);
  audio->StopMusic(MUSIC_TYPE::ALL, 1.0f);
  Seconds(0.5);
  EXPECT_NEAR(Fade(music), 0.5f, 0.05f);

  audio->PlayMusic(MUSIC_TYPE::MUSIC_BACK, 0.5f, true);
  Seconds(1.5);
  ASSERT_TRUE(kept);
  // Counts the whole music kind and not just this track, so that an extra instance of any other
  // track would fail the check as well.
  EXPECT_EQ(audio->GetPlaySoundClass(AUDIO_TYPE::music).size(), 1u);
  EXPECT_FLOAT_EQ(Fade(music), 1.0f);

  audio->PlayMusic(MUSIC_TYPE::MUSIC_BACK, 0.5f);  // not "once": a second copy
  EXPECT_EQ(audio->GetPlaySoundClass(MUSIC_TYPE::MUSIC_BACK).size(), 2u);
}

// The calls without a time take it from the screen fade, here 0.8 s, so 0.4 s brings the fade to
// about 0.5 in either direction. Each second wait takes the total to 0.9 s, just past the end of
// the fade.
TEST_F(AudioControllerTest, ShortMusicCallsFadeWithTheScreenFadeTime) {
  MakeController();
  audio->PlayMusic(MUSIC_TYPE::MUSIC_INTRO);  // no screen fade in this scene: its default 0.8 s
  PlaySoundClass* music = audio->GetPlaySoundClass(MUSIC_TYPE::MUSIC_INTRO).at(0);
  // One step of 1/60 s in a 0.8 s fade is about 0.021. It needs the frame that SetUp runs
  // beforehand: without it there would be no frame time to step by.
  EXPECT_FLOAT_EQ(Fade(music), 1.0f / 60 / 0.8f) << "starts silent; the first step runs at once";
  Seconds(0.4);
  EXPECT_NEAR(Fade(music), 0.5f, 0.05f);
  Seconds(0.5);
  EXPECT_FLOAT_EQ(Fade(music), 1.0f);
  audio->StopMusic(MUSIC_TYPE::MUSIC_INTRO);
  Seconds(0.4);
  EXPECT_NEAR(Fade(music), 0.5f, 0.05f);
  Seconds(0.5);
  EXPECT_TRUE(audio->GetPlaySoundClass(AUDIO_TYPE::music).empty());
}

// Pausing writes volume 0 to the instances alive at that moment and leaves them playing. Leaving
// the pause gives each its switch value again, so a switch changed in between decides what comes
// back.
TEST_F(AudioControllerTest, PauseSilencesMusicAndEffectsAndSwitchesDecideTheRestore) {
  MakeController();
  audio->PlayMusic(MUSIC_TYPE::MUSIC_BACK, 0, true);
  PlaySoundClass* music = audio->GetPlaySoundClass(MUSIC_TYPE::MUSIC_BACK).at(0);
  PlaySoundClass* engine = audio->PlaySoundLoop(SOUND_TYPE::car_move, 0);
  // The calls go through the service interface instead of the concrete class, so this also checks
  // that the interface reaches the same behaviour.
  service::IBrumoAudioController* service = audio;

  service->SetPauseOn();
  EXPECT_FLOAT_EQ(Volume(music), 0.0f);
  EXPECT_FLOAT_EQ(Volume(engine), 0.0f);
  EXPECT_TRUE(Heard(music) && Heard(engine)) << "silenced, not stopped";
  // The pause is not a state that new sounds look at: one created now gets the volume of its
  // switch, here 1.
  PlaySoundClass* during = audio->PlaySoundLoop(SOUND_TYPE::beep, 0);
  EXPECT_FLOAT_EQ(Volume(during), 1.0f) << "made while paused: starts with its switch";

  SetSwitches(true, false);
  service->UpdateChange();
  service->SetPauseOff();
  EXPECT_FLOAT_EQ(Volume(music), 1.0f);
  EXPECT_FLOAT_EQ(Volume(engine), 0.0f) << "effects switched off";
  // Leaving the pause also reaches the instance that was made during it, which goes from 1 to 0
  // with the effects switch.
  EXPECT_FLOAT_EQ(Volume(during), 0.0f);
  // A sound made after the switch was read starts at 0. It does have a source, as Volume() would
  // give -1 otherwise.
  EXPECT_FLOAT_EQ(Volume(audio->PlaySound(SOUND_TYPE::button)), 0.0f);
}

// The lists are compared element by element, so creation order is part of what is tested.
// Identifier 0 stands for "none given": asking for beep with 0 finds nothing, because both beeps
// carry one, while the engine loop made without an identifier is found.
TEST_F(AudioControllerTest, LookupsFilterByKindTypeAndIdentifierInCreationOrder) {
  MakeController();
  PlaySoundClass* beep1 = audio->PlaySound(SOUND_TYPE::beep, 0, true, false, 0, FADE_TYPE::none, 1, "a", nullptr);
  PlaySoundClass* beep2 = audio->PlaySoundLoop(SOUND_TYPE::beep, 0, 2);
  PlaySoundClass* button1 = audio->PlaySound(SOUND_TYPE::button, 0, true, false, 0, FADE_TYPE::none, 1, "a", nullptr);
  PlaySoundClass* engine = audio->PlaySoundLoop(SOUND_TYPE::car_move, 0);
  audio->PlayMusic(MUSIC_TYPE::MUSIC_BACK, 0, true);
  PlaySoundClass* music = audio->GetPlaySoundClass(MUSIC_TYPE::MUSIC_BACK).at(0);
  using List = AudioController::SoundList;
  // The lookups run while the table is being built, before any frame, so all five instances are
  // still alive for each row.
  struct Case {
    const char* name;
    List found;
    List expected;
  };
  const Case kCases[] = {
      {"every kind", audio->GetPlaySoundClass(AUDIO_TYPE::none), {beep1, beep2, button1, engine, music}},
      {"effects", audio->GetPlaySoundClass(AUDIO_TYPE::sound), {beep1, beep2, button1, engine}},
      {"music", audio->GetPlaySoundClass(AUDIO_TYPE::music), {music}},
      {"voice", audio->GetPlaySoundClass(AUDIO_TYPE::voice), {}},
      {"one sound", audio->GetPlaySoundClass(SOUND_TYPE::beep), {beep1, beep2}},
      {"every sound", audio->GetPlaySoundClass(SOUND_TYPE::ALL), {beep1, beep2, button1, engine}},
      {"sound and id", audio->GetPlaySoundClass(SOUND_TYPE::beep, 1), {beep1}},
      {"id 0 only without one", audio->GetPlaySoundClass(SOUND_TYPE::beep, 0), {}},
      {"id 0 matches none given", audio->GetPlaySoundClass(SOUND_TYPE::car_move, 0), {engine}},
      {"id of any kind", audio->GetPlaySoundClass(int32_t{1}), {beep1, button1}},
      {"every track", audio->GetPlaySoundClass(MUSIC_TYPE::ALL), {music}},
      {"general: any kind of one track",
       audio->GetPlaySoundClass(AUDIO_TYPE::none, SOUND_TYPE::NONE, VOICE_TYPE::ALL, MUSIC_TYPE::MUSIC_BACK),
       {music}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.found, c.expected);
  }
  // An identifier counts together with the sound: 2 belongs to a beep, so the same number finds no
  // button.
  EXPECT_TRUE(audio->IsSoundPlay(SOUND_TYPE::beep, 2));
  EXPECT_FALSE(audio->IsSoundPlay(SOUND_TYPE::button, 2));
}

// Four effects with overlapping marks: two share the tag "a" and identifier 1, one has the tag
// "b", one has identifier 7. Each fade or stop must touch its own group and leave the others as
// they were.
TEST_F(AudioControllerTest, TagsAndIdentifiersChooseWhatFadesAndStops) {
  MakeController();
  PlaySoundClass* beep1 = audio->PlaySound(SOUND_TYPE::beep, 0, true, false, 0, FADE_TYPE::none, 1, "a", nullptr);
  // The type of the third argument decides its meaning: a string is a tag, an integer such as the
  // 7 below is an identifier, and a float is a start delay.
  PlaySoundClass* beep2 = audio->PlaySoundLoop(SOUND_TYPE::beep, 0, std::string("b"));
  PlaySoundClass* button1 = audio->PlaySound(SOUND_TYPE::button, 0, true, false, 0, FADE_TYPE::none, 1, "a", nullptr);
  PlaySoundClass* engine = audio->PlaySoundLoop(SOUND_TYPE::car_move, 0, 7);
  EXPECT_EQ(beep2->InstanceTag(), "b");

  audio->FadeByTag(FADE_TYPE::fadeOut, 0, "a");
  EXPECT_FLOAT_EQ(Volume(beep1), 0.0f);
  EXPECT_FLOAT_EQ(Volume(button1), 0.0f);
  EXPECT_FLOAT_EQ(Volume(beep2), 1.0f);
  // Kind none means every kind in a lookup but matches nothing in a fade. The call therefore
  // leaves the engine at 1, while the lookup two lines down still returns all four.
  audio->FadeByType(AUDIO_TYPE::none, FADE_TYPE::fadeOut, 0);
  EXPECT_FLOAT_EQ(Volume(engine), 1.0f) << "kind none fades nothing";
  EXPECT_EQ(audio->GetPlaySoundClass(AUDIO_TYPE::none).size(), 4u) << "fades destroy nothing";

  audio->StopByTag(0, "a");
  EXPECT_EQ(audio->GetPlaySoundClass(AUDIO_TYPE::none), (AudioController::SoundList{beep2, engine}));
  audio->StopByInstanceID(7, 0);
  EXPECT_EQ(audio->GetPlaySoundClass(AUDIO_TYPE::none), (AudioController::SoundList{beep2}));
  // Of four instances three were stopped, and the list shrinks to one without a frame having run.
  EXPECT_EQ(Listed(), 1u);
}

// A refused play returns null and leaves no entry in the list. PlayMusic returns nothing to test,
// so for music the empty list is the evidence.
TEST_F(AudioControllerTest, LockedControllerAndNothingIdentifiersPlayNothing) {
  auto t = engine::TemplateLibrary::LoadFromText(
      "Test/LockedAudio", R"({"name": "Audio", "components": [{"type": "AudioClipCollector"},
        {"type": "AudioController", "isAudioControllerLock": true}]})");
  // Kept in the fixture's own pointer, so that TearDown waits for this controller's removals as it
  // does for one from MakeController.
  audio = engine::Instantiate(t)->GetComponent<AudioController>();
  audio->Init();
  EXPECT_FALSE(audio->PlaySound(SOUND_TYPE::beep));
  EXPECT_FALSE(audio->PlaySoundLoop(SOUND_TYPE::car_move, 0.5f));
  audio->PlayMusic(MUSIC_TYPE::MUSIC_BACK, 0, true);
  EXPECT_TRUE(audio->List_PlaySound().empty());

  audio->isAudioControllerLock = false;
  // NONE and ALL name no single sound, so they are refused even with the lock off.
  EXPECT_FALSE(audio->PlaySound(SOUND_TYPE::NONE));
  EXPECT_FALSE(audio->PlaySoundOnce(SOUND_TYPE::ALL));
  audio->PlayMusic(MUSIC_TYPE::NONE, 0, false);
  EXPECT_TRUE(audio->List_PlaySound().empty());
  // An ordinary sound plays on the same controller, which shows that the refusals above came from
  // the lock and the values and not from a broken setup.
  EXPECT_TRUE(audio->PlaySound(SOUND_TYPE::beep));
  engine::TemplateLibrary::ClearCache();
}

// A missing clip has two outcomes. The one-shot has nothing to play and returns null, while the
// loop yields an instance that stays silent until it is stopped, so callers can keep and stop it
// as usual.
TEST_F(AudioControllerTest, MissingClipIsLoggedAndItsSoundSkipped) {
  MakeController();
  EXPECT_FALSE(audio->PlaySound(SOUND_TYPE::washing_wisp)) << "a one-shot without a clip completes at once";
  EXPECT_FALSE(audio->IsSoundPlay(SOUND_TYPE::washing_wisp));
  EXPECT_TRUE(log.Contains("Sounds/Effects/washing_wisp")) << log.text();

  PlaySoundClass* puddle = audio->PlaySoundLoop(SOUND_TYPE::intro_puddle, 0.2f);
  ASSERT_TRUE(puddle) << "a loop without a clip stays, silent";
  EXPECT_TRUE(log.Contains("Sounds/Effects/Intro/Intro_puddle")) << log.text();
  // TearDown fails on errors still in the log, so the expected messages are cleared once they have
  // been checked.
  log.Clear();
  Seconds(1.0);
  EXPECT_TRUE(audio->IsSoundPlay(SOUND_TYPE::intro_puddle));
  EXPECT_FALSE(Heard(puddle));
  audio->StopSound(SOUND_TYPE::intro_puddle, 0.2f);
  Seconds(0.3);
  EXPECT_FALSE(audio->IsSoundPlay(SOUND_TYPE::intro_puddle)) << "and can still be stopped";
  EXPECT_EQ(Listed(), 0u);
}

TEST_F(AudioControllerTest, WithoutACollectorInTheSceneInitAddsOne) {
  // The static pointer is emptied first, so whatever it holds after Init was put there by this
  // controller.
  AudioClipCollector::instance = nullptr;
  MakeController(false);
  ASSERT_TRUE(AudioClipCollector::instance);
  EXPECT_EQ(AudioClipCollector::instance->gameObject(), audio->gameObject());
  EXPECT_TRUE(Heard(audio->PlaySound(SOUND_TYPE::beep)));
}

// Each sound is paused by itself here, not through the controller. Regaining focus resumes those
// that had started, from their old position, and must not start one that is still waiting out its
// delay.
TEST_F(AudioControllerTest, RegainingFocusPlaysPausedSoundsOnWhereTheyStopped) {
  MakeController();
  PlaySoundClass* beep = audio->PlaySound(SOUND_TYPE::beep);
  PlaySoundClass* engine = audio->PlaySoundLoop(SOUND_TYPE::car_move, 0);
  Seconds(0.1);
  beep->SetPause(true);
  engine->SetPause(true);
  // Twice the length of the 0.5 s beep: a paused clip's time must not count towards its end.
  Seconds(1.0);
  EXPECT_TRUE(audio->IsSoundPlay(SOUND_TYPE::beep)) << "a paused one-shot has not ended";
  EXPECT_FALSE(Heard(beep));

  PlaySoundClass* later = audio->PlaySound(SOUND_TYPE::button, 0.5f);
  engine::Application::NotifyFocus(false);
  EXPECT_FALSE(Heard(beep)) << "losing focus changes nothing here";
  engine::Application::NotifyFocus(true);
  EXPECT_TRUE(Heard(beep));
  EXPECT_TRUE(Heard(engine));
  EXPECT_NEAR(beep->AudioSource()->time(), 0.1f, 0.02f) << "on from where it was paused";
  Seconds(0.1);
  EXPECT_FALSE(Heard(later)) << "still in its start delay";
  // The beep resumed at 0.1 s and has now run 0.6 s more, past its 0.5 s length.
  Seconds(0.5);
  EXPECT_FALSE(audio->IsSoundPlay(SOUND_TYPE::beep)) << "then ends with its clip";
}

// At 0.3 s the first beep is 0.1 s into its clip, so the second request returns null. It ends at
// 0.2 + 0.5 = 0.7 s, so the request at 0.8 s is accepted.
TEST_F(AudioControllerTest, PlayAfterTimePlaysOnlyWhileNoInstanceIsAlive) {
  MakeController();
  PlaySoundClass* first = audio->PlaySoundAfterTime(SOUND_TYPE::beep, 0.2f);
  ASSERT_TRUE(first);
  Seconds(0.3);
  EXPECT_FALSE(audio->PlaySoundAfterTime(SOUND_TYPE::beep, 0.2f));
  Seconds(0.5);
  EXPECT_TRUE(audio->PlaySoundAfterTime(SOUND_TYPE::beep, 0.2f));
}

TEST_F(AudioControllerTest, FinishedInstancesLeaveTheListWhileLookupsRun) {
  MakeController();
  // Many one-shots ending in different frames: their removals run on workers while this thread keeps
  // walking the list. Only means something under ASan/UBSan (ctest label sanitize, scripts/test's sanitizer
  // job): there a removal racing the walk shows as a use-after-free.
  for (int i = 0; i < 40; ++i) audio->PlaySound(i % 2 ? SOUND_TYPE::button : SOUND_TYPE::beep, 0.01f * i);
  // 90 frames are 1.5 s. The last beep (i = 38) starts at 0.38 s and ends at 0.88 s, the last
  // button at 0.59 s, so all 40 finish inside the loop.
  for (int frame = 0; frame < 90; ++frame) {
    Frames(1);
    // Visits every live effect and writes to it, which makes it the most telling walk of the
    // three. A factor of 1 leaves the volumes unchanged.
    audio->SetSoundVolume(SOUND_TYPE::ALL, "walk", 1.0f);
    (void)audio->IsSoundPlay(SOUND_TYPE::beep);
    (void)audio->List_PlaySound();
  }
  EXPECT_FALSE(audio->IsSoundPlay(SOUND_TYPE::ALL));
  EXPECT_EQ(Listed(), 0u);

  // Loops cannot end on their own, so these 30 all leave together through StopAll, the opposite of
  // the staggered endings above.
  for (int i = 0; i < 30; ++i) audio->PlaySoundLoop(SOUND_TYPE::car_move, 0, i);
  audio->StopAll();
  EXPECT_TRUE(audio->GetPlaySoundClass(AUDIO_TYPE::none).empty());
  EXPECT_EQ(Listed(), 0u);
}
