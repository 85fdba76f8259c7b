// Plays the game's music by typed identifier, each track an instance with an audio source of its own whose
// loudness is the product of named factors (the user's switch, the service layer's pause, the fade), so
// that those never overwrite each other. Implements the service layer's audio interface.
//
// This first version plays music; sound effects are asked for through the same controller once the
// effect instances exist (StopSound already accepts them).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "service/core/BrumoInterfaces.h"
#include "toolkit/AudioTypes.h"

namespace toolkit {

class AudioController final : public engine::Component, public service::IBrumoAudioController {
 public:
  static AudioController* instance;

  void Init();

  // Starts a track (looping) and fades it in over fadeTime. With isMusicOnce an instance of that track that
  // is already live (even fading out) is taken over and faded back in instead of starting a second one.
  void PlayMusic(MUSIC_TYPE musicType, float fadeTime, bool isMusicOnce);
  // Fades the track (ALL: every track) out over fadeTime and then destroys it; 0 stops at once.
  void StopMusic(MUSIC_TYPE musicType, float fadeTime);
  void StopSound(SOUND_TYPE soundType, float fadeTime);

  bool IsMusicPlay(MUSIC_TYPE musicType) const;
  int liveMusicCount() const { return static_cast<int>(music_.size()); }
  // The current loudness of the first live instance of the track (0 when none).
  float MusicVolume(MUSIC_TYPE musicType) const;

  // IBrumoAudioController
  void SetPauseOn() override;
  void UpdateChange() override;
  void SetPauseOff() override;

  void OnDestroy() override;

 private:
  struct Instance {
    MUSIC_TYPE type = MUSIC_TYPE::NONE;
    engine::Ref<engine::GameObject> object;
    engine::AudioSource* source = nullptr;
    std::map<std::string, float> factors;
    bool stopping = false;
  };
  Instance* FindLive(MUSIC_TYPE type);
  static void UpdateVolume(Instance& i);
  void Fade(Instance& i, float to, float fadeTime, bool destroyAfter);
  void Drop(engine::GameObject* object);

  std::vector<std::unique_ptr<Instance>> music_;  // stable addresses: fades hold them
  bool _isPlayMusic = true;
  bool _isPlaySfx = true;
};

void RegisterAudioControllerComponents();

}  // namespace toolkit
