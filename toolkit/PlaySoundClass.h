// One sound instance of the audio controller: an audio source of its own, a start delay, a loop flag and a
// map of named volume factors whose product is its volume, so that the user's switches, pauses, fades and
// callers' own modulation never overwrite each other.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "toolkit/AudioTypes.h"

namespace toolkit {

class AudioController;

class PlaySoundClass final : public engine::Component {
 public:
  enum class AUDIO_TYPE : int { none = 0, voice = 1, music = 2, sound = 3 };
  enum class FADE_TYPE : int { fadeIn = 0, fadeOut = 1, none = 2 };

  static constexpr const char* kFadeKoeff = "fade";

  AUDIO_TYPE selfAudioType = AUDIO_TYPE::none;
  VOICE_TYPE selfVoiceType = VOICE_TYPE::NONE;
  SOUND_TYPE selfSoundType = SOUND_TYPE::NONE;
  MUSIC_TYPE selfMusicType = MUSIC_TYPE::NONE;
  std::map<std::string, float> dictVolumeKoeff;
  float playDelay = 0;  // seconds before the source starts
  // Selects the clock of the start delay; every instance the controller makes has it set. Set, the delay runs
  // in game time (the time scale applies); clear, in real time. The name reads the other way round; the
  // behaviour is kept as the game has always had it (the game never changes the time scale).
  bool playDelayTimeScaleIgnore = false;
  bool isLoop = false;

  engine::Transform* TargetTransform() const { return targetTransform.get(); }
  void SetTargetTransform(engine::Transform* target) { targetTransform = target; }
  engine::AudioSource* AudioSource() const { return audioSource.get(); }
  // Real (unscaled) seconds on the frame clock when the source was started; -1 until then.
  float TimePlayBegin() const { return timePlayBegin; }
  int32_t InstanceID() const { return instanceID; }
  void SetInstanceID(int32_t id) { instanceID = id; }
  const std::string& InstanceTag() const { return instanceTag; }
  void SetInstanceTag(std::string tag) { instanceTag = std::move(tag); }

  // Starts the play routine: the start delay, then the source; a non-looping instance completes when its clip
  // has ended (at once without a source or clip).
  void Play();
  // A new fade replaces a running one (and its destroy flag). none: cancel the fade and apply the volume.
  // The first step runs before this returns, so time 0 on a playing instance takes effect (and with isDestroy
  // completes the instance) at once. While the source waits for its start delay, the fade waits too.
  void VolumeFade(FADE_TYPE fadeType, float time, bool isDestroy);
  // true pauses a playing source; false lets a paused one play on where it stopped. Sources that are playing,
  // still waiting for their start delay, or ended are left alone.
  void SetPause(bool flag);

  void SetVolumeKoeff(const std::string& key, float val) { dictVolumeKoeff[key] = val; }
  float GetVolumeKoeff(const std::string& key) const;  // -1 when absent
  void RemoveVolumeKoeff(const std::string& key) { dictVolumeKoeff.erase(key); }
  float GetVolume() const;  // the product of the factors; 1 without any
  void UpdateVolume();      // writes GetVolume() to the source

  // Stores source and loop flag; the source gets the clip, no play on creation and the loop flag.
  bool SetAudioPath(std::shared_ptr<engine::AudioClip> clip, engine::AudioSource* source, bool loop);
  void SetPlayDelay(float delay, bool isTimeScaleIgnore) {
    playDelay = delay;
    playDelayTimeScaleIgnore = isTimeScaleIgnore;
  }
  void SetParent(AudioController* parent);

  // Completed (stopped or ended): its source and the instance are being destroyed.
  bool isCompleted() const { return completed_; }

 private:
  engine::Routine PlayRoutine();
  engine::Routine FadeRoutine(float from, float to, float time, bool isDestroy);
  bool WaitsForStart() const;
  void Complete();

  int32_t instanceID = 0;
  std::string instanceTag;
  engine::Ref<engine::AudioSource> audioSource;
  engine::Ref<engine::Transform> targetTransform;
  float timePlayBegin = -1;
  engine::Ref<AudioController> m_parent;
  bool completed_ = false;
  bool paused_ = false;  // paused by SetPause: the clip has not ended
};

}  // namespace toolkit
