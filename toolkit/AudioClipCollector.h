// Turns a typed sound identifier into its resource path and loads the clip; sound effects may be kept in a
// cache, music is loaded on every request.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "toolkit/AudioTypes.h"
#include "toolkit/PlaySoundClass.h"

namespace toolkit {

struct AudioClipCollector_Struct {
  SOUND_TYPE soundType = SOUND_TYPE::NONE;
  std::string soundPath;  // the path computed when the record was made
  std::shared_ptr<engine::AudioClip> audioClip;
};

class AudioClipCollector final : public engine::Component {
 public:
  static AudioClipCollector* instance;

  // Scene data.
  bool isLoadSoundFromAwake = false;  // load every sound effect when the collector is created
  bool isCollectLoadingSound = true;  // keep clips loaded on demand in the cache

  // Searched front to back.
  std::vector<AudioClipCollector_Struct> list_AudioClipStruct;

  // "Sounds/{Voice|Music|Effects}/" + the table's name; empty for any other kind.
  static std::string GetPath(PlaySoundClass::AUDIO_TYPE audioType, SOUND_TYPE soundType, MUSIC_TYPE musicType,
                             VOICE_TYPE voiceType);

  // The first cached record of the type, else a fresh load (cached when isCollectLoadingSound). Null when
  // nothing loads; the resource loader has logged the path.
  std::shared_ptr<engine::AudioClip> GetAudioClip(SOUND_TYPE soundType);
  // Loaded on every call, never cached.
  std::shared_ptr<engine::AudioClip> GetAudioClip(MUSIC_TYPE musicType);
  // sound and music go to the forms above; any other kind yields null.
  std::shared_ptr<engine::AudioClip> GetAudioClip(PlaySoundClass::AUDIO_TYPE audioType, SOUND_TYPE soundType,
                                                  MUSIC_TYPE musicType);

  void Awake() override;
  void OnDestroy() override;

 private:
  // A clip from a path; null for the empty name (NONE, ALL) and for anything that is not a playable clip.
  static std::shared_ptr<engine::AudioClip> LoadClip(const std::string& path);
  static bool MakeRecord(SOUND_TYPE soundType, AudioClipCollector_Struct& out);
};

}  // namespace toolkit
