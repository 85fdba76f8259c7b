// Plays every sound effect and music track of the game by typed identifier. Each request that starts
// something new makes one PlaySoundClass instance with an audio source of its own; it stays in the live list
// until its clip ends or it is stopped. Loudness is the product of named factors on each instance ("IsPlaySfx",
// "IsPlayMusic", "fade", callers' own such as "move_update"). Implements the service layer's audio interface.
//
// Runs on the main thread, except that finished instances leave the live list on a short-lived worker thread
// under the controller's lock; every access to the list takes the same lock, and walks work on a copy.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "service/api/BrumoInterfaces.h"
#include "toolkit/AudioTypes.h"
#include "toolkit/PlaySoundClass.h"

namespace engine {
class Transform;
}

namespace toolkit {

class AudioController final : public engine::Component, public service::IBrumoAudioController {
 public:
  using AUDIO_TYPE = PlaySoundClass::AUDIO_TYPE;
  using FADE_TYPE = PlaySoundClass::FADE_TYPE;
  // Instances handed out stay usable until the end of the frame; keep an engine::Ref across frames.
  using SoundList = std::vector<PlaySoundClass*>;

  static AudioController* instance;  // set by Init()
  static AudioController* Instance() { return instance; }

  // Scene data: while set, no instance is made and every play request yields nothing.
  bool isAudioControllerLock = false;

  // Sets the instance and reads the user's switches. Without a clip collector in the scene one is added to
  // this object (default settings), so clips always load.
  void Init();

  // The core sound operation; returns the instance that plays, or null (NONE, locked, or a clip-less
  // one-shot that completed at once). With isSoundOnce a live instance of the sound (by type alone) is faded
  // in again instead of starting a second copy, which also cancels a stop in progress.
  PlaySoundClass* PlaySound(SOUND_TYPE soundType, float delay, bool isLoop, bool isSoundOnce, float fadeTime,
                            FADE_TYPE fadeType, int32_t instanceID, const std::string& tag,
                            engine::Transform* targetTransform);
  PlaySoundClass* PlaySound(SOUND_TYPE soundType);
  PlaySoundClass* PlaySound(SOUND_TYPE soundType, float delay);
  PlaySoundClass* PlaySound(SOUND_TYPE soundType, engine::Transform* targetTransform);
  PlaySoundClass* PlaySound(SOUND_TYPE soundType, const std::string& tag);
  PlaySoundClass* PlaySoundOnce(SOUND_TYPE soundType);
  PlaySoundClass* PlaySoundOnce(SOUND_TYPE soundType, bool isLoop, float fadeTime);
  PlaySoundClass* PlaySoundOnce(SOUND_TYPE soundType, bool isLoop, float fadeTime, int32_t instanceID);
  PlaySoundClass* PlaySoundOnce(SOUND_TYPE soundType, bool isLoop, float fadeTime, int32_t instanceID,
                                engine::Transform* targetTransform);
  PlaySoundClass* PlaySoundLoop(SOUND_TYPE soundType, float fadeTime);
  // Mind the literal: a float third argument is a delay, an integer one an instance identifier.
  PlaySoundClass* PlaySoundLoop(SOUND_TYPE soundType, float fadeTime, float delay);
  PlaySoundClass* PlaySoundLoop(SOUND_TYPE soundType, float fadeTime, int32_t instanceID);
  PlaySoundClass* PlaySoundLoop(SOUND_TYPE soundType, float fadeTime, int32_t instanceID,
                                engine::Transform* targetTransform);
  PlaySoundClass* PlaySoundLoop(SOUND_TYPE soundType, float fadeTime, engine::Transform* targetTransform);
  PlaySoundClass* PlaySoundLoop(SOUND_TYPE soundType, float fadeTime, const std::string& tag);
  // Plays as PlaySound(soundType) unless the earliest start among live instances of the sound, minus now, is
  // below time: with a positive time it plays only while no instance of the sound is alive.
  PlaySoundClass* PlaySoundAfterTime(SOUND_TYPE soundType, float time);

  // Starts a track (looping, "fade" from 0) and fades it in. With isMusicOnce a live instance of the track
  // (even one fading out) is taken over and faded back in instead. Without fadeTime: the screen fade's time.
  void PlayMusic(MUSIC_TYPE musicType, float fadeTime, bool isMusicOnce);
  void PlayMusic(MUSIC_TYPE musicType);
  void PlayMusic(MUSIC_TYPE musicType, float fadeTime);
  void PlayMusicOnce(MUSIC_TYPE musicType);
  void StopMusic(MUSIC_TYPE musicType, float fadeTime);
  void StopMusic(MUSIC_TYPE musicType);
  void FadeMusic(FADE_TYPE fadeType, float time);  // every track, none destroyed
  void SetMusicVolume(MUSIC_TYPE musicType, const std::string& volumeKey, float volumeVal);

  // Lookups: live (not completed) instances in creation order, as a new list. 0 and 999999 are wildcards of
  // the identifier tables; AUDIO_TYPE::none matches every kind.
  SoundList GetPlaySoundClass(AUDIO_TYPE audioType, SOUND_TYPE soundType, VOICE_TYPE voiceType,
                              MUSIC_TYPE musicType) const;
  SoundList GetPlaySoundClass(AUDIO_TYPE audioType) const;
  SoundList GetPlaySoundClass(MUSIC_TYPE musicType) const;
  SoundList GetPlaySoundClass(SOUND_TYPE soundType) const;
  // Exact identifier: 0 matches only instances without one.
  SoundList GetPlaySoundClass(SOUND_TYPE soundType, int32_t instanceID) const;
  SoundList GetPlaySoundClass(int32_t instanceID) const;  // any kind
  // From creation (also during the start delay) until completion (also while fading out).
  bool IsSoundPlay(SOUND_TYPE soundType) const;
  bool IsSoundPlay(SOUND_TYPE soundType, int32_t instanceID) const;

  // Stops: a fade-out that destroys the instance at its end; time 0 destroys a playing instance at once.
  void StopSound(SOUND_TYPE soundType, float fadeTime);
  void StopSound(SOUND_TYPE soundType, float fadeTime, int32_t instanceID);
  void StopByInstanceID(int32_t instanceID, float time);
  void StopByTag(float time, const std::string& tag);
  void StopAll(float time);
  void StopAll();  // fade time 0, under the lock for the whole walk

  // Fades without destruction.
  void FadeAll(FADE_TYPE fadeType, float time);
  void FadeByType(AUDIO_TYPE audioType, FADE_TYPE fadeType, float time);  // exact kind; none matches nothing
  void FadeByTag(FADE_TYPE fadeType, float time, const std::string& tag);

  // Sets a factor on every matching sound and applies the volume at once.
  void SetSoundVolume(SOUND_TYPE soundType, const std::string& volumeKey, float volumeVal);
  void SetSoundVolume(SOUND_TYPE soundType, const std::string& volumeKey, float volumeVal, int32_t instanceID);

  // IBrumoAudioController. SetPauseOn silences music and effects without stopping them; UpdateChange re-reads
  // the switches from the service centre (live instances keep their factors); SetPauseOff restores by them.
  void SetPauseOn() override;
  void UpdateChange() override;
  void SetPauseOff() override;

  // The live list as it stands, completed entries not yet removed included (a copy: the list itself is only
  // changed by the controller).
  std::vector<engine::Ref<PlaySoundClass>> List_PlaySound() const;
  // Waits until every scheduled removal has run (shutdown; tests). Not to be called while holding the lock.
  void WaitForRemovals();

  // Called by an instance when it ends or its stop has faded out: destroys its source and the instance and
  // hands the removal from the live list to a worker thread.
  void OnPlaySoundComplete(PlaySoundClass* sound);

  void OnApplicationFocus(bool focused) override;  // gaining focus plays every paused source on
  void OnDestroy() override;
  ~AudioController() override;

 private:
  struct Entry {
    engine::Ref<PlaySoundClass> sound;
    uint64_t serial = 0;  // identifies the entry for its removal; the worker never touches the instance
  };
  struct Remover {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> done;
  };

  PlaySoundClass* CreateInstance(AUDIO_TYPE audioType, SOUND_TYPE soundType, MUSIC_TYPE musicType, float delay,
                                 bool isLoop, int32_t instanceID, const std::string& tag,
                                 engine::Transform* targetTransform);
  void Append(PlaySoundClass* sound);
  // Every live instance (a copy), optionally filtered.
  template <class Keep>
  SoundList Collect(Keep&& keep) const;
  static void Stop(const SoundList& sounds, float time);
  static void Fade(const SoundList& sounds, FADE_TYPE fadeType, float time);
  static void SetVolume(const SoundList& sounds, const std::string& key, float val);
  void JoinFinishedRemovers();

  bool _isPlayMusic = true;
  bool _isPlaySfx = true;
  bool _isPlayVoice = true;

  // Guards list_PlaySound. Recursive: StopAll() holds it across stops that reach Append or a lookup.
  mutable std::recursive_mutex _lock;
  std::vector<Entry> list_PlaySound;
  uint64_t nextSerial_ = 1;
  std::vector<Remover> removers_;  // main thread only
};

void RegisterAudioControllerComponents();

}  // namespace toolkit
