// The sound tables and the clip collector: resource paths, the random decor key, the cache and the preload.
#include "toolkit/AudioClipCollector.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "AudioTestWorld.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/resources/Resources.h"
#include "engine/templates/Template.h"
#include "toolkit/AudioDefines.h"

using namespace toolkit;
using AUDIO_TYPE = PlaySoundClass::AUDIO_TYPE;

namespace {

// Fills the other tables with NONE, so the path depends on the sound alone.
std::string SoundPath(SOUND_TYPE type) {
  return AudioClipCollector::GetPath(AUDIO_TYPE::sound, type, MUSIC_TYPE::NONE, VOICE_TYPE::NONE);
}
std::string MusicPath(MUSIC_TYPE type) {
  return AudioClipCollector::GetPath(AUDIO_TYPE::music, SOUND_TYPE::NONE, type, VOICE_TYPE::NONE);
}

class AudioClipCollectorTest : public audiotest::AudioWorld {
 protected:
  // Sets the flag before the first request, so each test decides for itself whether loaded effects
  // are kept.
  AudioClipCollector* MakeCollector(bool cache) {
    auto* c = engine::GameObject::Create("Collector")->AddComponent<AudioClipCollector>();
    c->isCollectLoadingSound = cache;
    return c;
  }
};

}  // namespace

TEST(SoundTables, PathsFollowTheKindAndTheTable) {
  struct Case {
    const char* name;
    AUDIO_TYPE kind;
    SOUND_TYPE sound;
    MUSIC_TYPE music;
    const char* path;
  };
  // Several rows also pass a valid entry of another table, such as beep in the music row. The kind
  // alone must choose the table, and the other arguments must leave no trace in the path.
  const Case kCases[] = {
      {"effect", AUDIO_TYPE::sound, SOUND_TYPE::beep, MUSIC_TYPE::NONE, "Sounds/Effects/beep"},
      {"effect in a folder", AUDIO_TYPE::sound, SOUND_TYPE::intro_star_collect, MUSIC_TYPE::NONE,
       "Sounds/Effects/Intro/Intro_StarCollect"},
      {"music", AUDIO_TYPE::music, SOUND_TYPE::beep, MUSIC_TYPE::MUSIC_INTRO, "Sounds/Music/1"},
      {"voice has no names", AUDIO_TYPE::voice, SOUND_TYPE::beep, MUSIC_TYPE::MUSIC_BACK, "Sounds/Voice/"},
      {"no kind, no path", AUDIO_TYPE::none, SOUND_TYPE::beep, MUSIC_TYPE::MUSIC_BACK, ""},
      {"NONE names nothing", AUDIO_TYPE::sound, SOUND_TYPE::NONE, MUSIC_TYPE::NONE, "Sounds/Effects/"},
      {"ALL names nothing", AUDIO_TYPE::music, SOUND_TYPE::NONE, MUSIC_TYPE::ALL, "Sounds/Music/"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(AudioClipCollector::GetPath(c.kind, c.sound, c.music, VOICE_TYPE::NONE), c.path);
  }
  EXPECT_FLOAT_EQ(SoundDefines::GetVolume(SOUND_TYPE::car_move), 1.0f);
  EXPECT_FLOAT_EQ(MusicDefine::GetVolume(MUSIC_TYPE::MUSIC_BACK), 1.0f);
  EXPECT_FLOAT_EQ(VoiceDefines::GetVolume(VOICE_TYPE::NONE), 0.85f);
}

TEST(SoundTables, EveryEntryNamesAStagedClip) {
  audiotest::StagedAssetRoot();
  for (SOUND_TYPE type : kAllSoundTypes) {
    // These two are wildcards without a clip of their own; their path is just the folder.
    if (type == SOUND_TYPE::NONE || type == SOUND_TYPE::ALL) continue;
    SCOPED_TRACE(static_cast<int>(type));
    // The decor key picks its path anew on each call, so eight draws reach a given one of its two
    // clips with a chance of 255 in 256. The other types just repeat the same lookup.
    for (int draw = 0; draw < 8; ++draw) {  // decor_key: both of its clips
      const std::string file = engine::Resources::FindFile(SoundPath(type), {".ogg", ".wav"});
      EXPECT_FALSE(file.empty()) << SoundPath(type);
    }
  }
  for (MUSIC_TYPE type : {MUSIC_TYPE::MUSIC_BACK, MUSIC_TYPE::MUSIC_INTRO})
    EXPECT_FALSE(engine::Resources::FindFile(MusicPath(type), {".ogg", ".wav"}).empty()) << MusicPath(type);
}

TEST(SoundTables, DecorKeyDrawsEitherClipWithEqualChance) {
  // The fixed seed makes the draws the same on each run, so the result does not vary by chance.
  engine::Random::InitState(20240611);
  std::map<std::string, int> seen;
  constexpr int kDraws = 4000;
  for (int i = 0; i < kDraws; ++i) ++seen[SoundDefines::GetSoundStrByType(SOUND_TYPE::decor_key)];
  // Has to come before the lookups below, because the map's index operator adds a missing key and
  // would hide that a clip was never drawn.
  ASSERT_EQ(seen.size(), 2u);
  // 4000 fair draws: a share outside 46..54 % has a chance far below one in a million.
  EXPECT_NEAR(seen["Decor/Decor_Key_0"], kDraws / 2, kDraws * 0.04);
  // The tolerance is 160 draws, so each clip must be drawn between 1840 and 2160 times. That is
  // about five standard deviations to either side.
  EXPECT_NEAR(seen["Decor/Decor_Key_1"], kDraws / 2, kDraws * 0.04);
}

TEST_F(AudioClipCollectorTest, CachedEffectLoadsOnceAndMusicNeverCaches) {
  AudioClipCollector* c = MakeCollector(true);
  auto first = c->GetAudioClip(SOUND_TYPE::beep);
  ASSERT_TRUE(first);
  EXPECT_NEAR(first->length(), audiotest::kBeep, 1e-3);
  // Compares the clip itself and not its contents, so a second load of the same file would fail.
  EXPECT_EQ(c->GetAudioClip(SOUND_TYPE::beep), first);
  ASSERT_EQ(c->list_AudioClipStruct.size(), 1u);
  EXPECT_EQ(c->list_AudioClipStruct[0].soundType, SOUND_TYPE::beep);
  EXPECT_EQ(c->list_AudioClipStruct[0].soundPath, "Sounds/Effects/beep");

  auto music = c->GetAudioClip(AUDIO_TYPE::music, SOUND_TYPE::beep, MUSIC_TYPE::MUSIC_BACK);
  ASSERT_TRUE(music);
  EXPECT_NEAR(music->length(), audiotest::kMusicBack, 1e-3);
  EXPECT_EQ(c->list_AudioClipStruct.size(), 1u) << "music is not kept";
  // The beep is in the cache at this point, so a lookup that went by the sound alone and ignored
  // the kind would wrongly find it.
  EXPECT_FALSE(c->GetAudioClip(AUDIO_TYPE::voice, SOUND_TYPE::beep, MUSIC_TYPE::MUSIC_BACK));
  EXPECT_FALSE(c->GetAudioClip(AUDIO_TYPE::none, SOUND_TYPE::beep, MUSIC_TYPE::MUSIC_BACK));

  // With the flag off the clip is still delivered but leaves no record behind.
  AudioClipCollector* uncached = MakeCollector(false);
  EXPECT_TRUE(uncached->GetAudioClip(SOUND_TYPE::button));
  EXPECT_TRUE(uncached->list_AudioClipStruct.empty());
}

TEST_F(AudioClipCollectorTest, MissingClipIsLoggedWithItsPathAndYieldsNothing) {
  AudioClipCollector* c = MakeCollector(true);
  // The type has a path in the table but the test assets hold no clip for it. The failed load must
  // not leave an empty record that later requests would find.
  EXPECT_FALSE(c->GetAudioClip(SOUND_TYPE::washing_wisp));
  EXPECT_TRUE(c->list_AudioClipStruct.empty()) << "nothing to keep";
  EXPECT_TRUE(log.Contains("Sounds/Effects/washing_wisp")) << log.text();
  EXPECT_FALSE(c->GetAudioClip(SOUND_TYPE::NONE));
  EXPECT_FALSE(c->GetAudioClip(MUSIC_TYPE::ALL));
  // The one error belongs to the missing clip. NONE and ALL return nothing before any file is
  // looked for, so they add none.
  EXPECT_EQ(log.errorCount(), 1) << "the wildcards ask for no file: " << log.text();
  log.Clear();
}

TEST_F(AudioClipCollectorTest, CachedDecorKeyKeepsItsClipAndUncachedDrawsAgain) {
  engine::Random::InitState(7);
  AudioClipCollector* cached = MakeCollector(true);
  auto kept = cached->GetAudioClip(SOUND_TYPE::decor_key);
  ASSERT_TRUE(kept);
  // If each request drew again, twenty equal results in a row would have a chance of about one in
  // a million.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(cached->GetAudioClip(SOUND_TYPE::decor_key), kept);
  const float keptLength = kept->length();
  const std::string& path = cached->list_AudioClipStruct.at(0).soundPath;
  // The two clips are told apart by length: number 0 is shorter than 0.35 s and number 1 is not.
  // The path must come from the same draw as the clip; a second draw for the record could name the
  // other one.
  EXPECT_EQ(path, keptLength < 0.35f ? "Sounds/Effects/Decor/Decor_Key_0" : "Sounds/Effects/Decor/Decor_Key_1")
      << "the record names the clip it holds";

  AudioClipCollector* uncached = MakeCollector(false);
  int shortOnes = 0;
  // Each comparison adds 0 or 1. About 100 of 200 are expected, and the limits of 60 and 140 lie
  // more than five standard deviations away.
  for (int i = 0; i < 200; ++i) shortOnes += uncached->GetAudioClip(SOUND_TYPE::decor_key)->length() < 0.35f;
  EXPECT_GT(shortOnes, 60);
  EXPECT_LT(shortOnes, 140);
}

// Caching is switched off in this template, yet the preload must fill the list, so the two flags
// work independently.
TEST_F(AudioClipCollectorTest, PreloadFromTheSceneKeepsEveryEffectThatLoadsInTableOrder) {
  engine::Random::InitState(3);
  auto t = engine::TemplateLibrary::LoadFromText(
      "Test/Collector", R"({"name": "Collector", "components": [
        {"type": "AudioClipCollector", "isLoadSoundFromAwake": true, "isCollectLoadingSound": false}]})");
  // The preload runs while the object is instantiated, so the list is complete when the call
  // returns.
  engine::GameObject* go = engine::Instantiate(t);
  ASSERT_TRUE(go);
  auto* c = go->GetComponent<AudioClipCollector>();
  ASSERT_EQ(AudioClipCollector::instance, c);
  std::vector<SOUND_TYPE> kept;
  for (const auto& r : c->list_AudioClipStruct) kept.push_back(r.soundType);
  // Effects without a clip in the test assets are skipped without a gap, and the rest keep the
  // order of the table. Adding a test clip for another effect changes this list.
  EXPECT_EQ(kept, (std::vector<SOUND_TYPE>{SOUND_TYPE::beep, SOUND_TYPE::button, SOUND_TYPE::car_move,
                                           SOUND_TYPE::decor_key}));
  EXPECT_TRUE(log.Contains("Sounds/Effects/washing_wisp")) << "the missing ones are named";
  EXPECT_FALSE(log.Contains("'Sounds/Effects/'")) << "NONE and ALL load nothing";
  auto preloaded = c->list_AudioClipStruct[1].audioClip;
  // Existing records are used even with caching off; the flag only decides whether a later load
  // adds a new one.
  EXPECT_EQ(c->GetAudioClip(SOUND_TYPE::button), preloaded) << "preloaded clips serve later requests";
  log.Clear();
  engine::TemplateLibrary::ClearCache();
}
