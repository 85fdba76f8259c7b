/*
 * Play requests end in PlaySound or PlayMusic, which either reuse a live instance or have
 * CreateInstance build one, append it to the live list, start it and then fade it. Stops, fades,
 * volume changes and lookups first take a filtered copy of the list through Collect and then work
 * on that copy. A finished instance comes back through OnPlaySoundComplete, where a worker thread
 * erases its entry by serial number while the calling thread gives up the objects. Init has to run
 * before Instance() returns the controller, and the workers have to be joined before it dies.
 */
#include "toolkit/AudioController.h"

#include <algorithm>
#include <limits>
#include <system_error>
#include <utility>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/templates/TemplateRegistry.h"
#include "service/center/BrumoCenter.h"
#include "view/CameraFadeController.h"
#include "toolkit/AudioClipCollector.h"
#include "toolkit/AudioDefines.h"

namespace toolkit {

namespace {
// CreateInstance sets one of these factors, and the pause methods later overwrite the music and
// effects ones. Both sides must use the same key: another spelling would add a second factor to
// the product instead of replacing the first.
constexpr const char* kIsPlaySfx = "IsPlaySfx";
constexpr const char* kIsPlayMusic = "IsPlayMusic";
constexpr const char* kIsPlayVoice = "IsPlayVoice";
constexpr const char* kDefault = "default";

float Switch(bool on) { return on ? 1.0f : 0.0f; }

// The screen fade's duration: level music and the short music calls fade with the screen.
float CameraFadeTime() {
  // Read on each call, so a changed timeCameraFade counts from the next request on; 0.8 applies
  // while there is no fade controller.
  auto* fade = shell::CameraFadeController::instance;
  return fade ? fade->timeCameraFade : 0.8f;
}
}  // namespace

AudioController* AudioController::instance = nullptr;

void AudioController::Init() {
  instance = this;
  if (!AudioClipCollector::instance) gameObject()->AddComponent<AudioClipCollector>();
  // Has to come before the first request, because CreateInstance copies the switches into each new
  // instance.
  UpdateChange();
}

// ---- instances and the live list

PlaySoundClass* AudioController::CreateInstance(AUDIO_TYPE audioType, SOUND_TYPE soundType, MUSIC_TYPE musicType,
                                                float delay, bool isLoop, int32_t instanceID, const std::string& tag,
                                                engine::Transform* targetTransform) {
  // Checked before any component is added, so a refused request leaves nothing behind. Otherwise
  // the instance is returned set up but neither listed nor playing: the caller has to Append it
  // and then Play it.
  if (isAudioControllerLock) return nullptr;
  auto* sound = gameObject()->AddComponent<PlaySoundClass>();
  switch (audioType) {
    // Voice carries two factors: 1 * 0.85 = 0.85 with the switch on, 0 * 0.85 = 0 with it off.
    case AUDIO_TYPE::voice:
      sound->SetVolumeKoeff(kIsPlayVoice, Switch(_isPlayVoice));
      sound->SetVolumeKoeff(kDefault, VoiceDefines::GetVolume(VOICE_TYPE::NONE));
      break;
    case AUDIO_TYPE::music: sound->SetVolumeKoeff(kIsPlayMusic, Switch(_isPlayMusic)); break;
    case AUDIO_TYPE::sound: sound->SetVolumeKoeff(kIsPlaySfx, Switch(_isPlaySfx)); break;
    case AUDIO_TYPE::none: break;
  }
  AudioClipCollector* collector = AudioClipCollector::instance;
  if (!collector) collector = gameObject()->AddComponent<AudioClipCollector>();
  auto* source = gameObject()->AddComponent<engine::AudioSource>();
  // The clip may be null, when nothing loads or the kind is voice or none; the instance is built
  // all the same.
  sound->SetAudioPath(collector->GetAudioClip(audioType, soundType, musicType), source, isLoop);
  sound->SetPlayDelay(delay, true);
  sound->SetInstanceID(instanceID);
  sound->SetInstanceTag(tag);
  // The lookups filter on these fields. An effect carries MUSIC_TYPE::NONE and a track carries
  // SOUND_TYPE::NONE.
  sound->selfAudioType = audioType;
  sound->selfSoundType = soundType;
  sound->selfMusicType = musicType;
  sound->selfVoiceType = VOICE_TYPE::NONE;
  sound->SetTargetTransform(targetTransform);
  sound->SetParent(this);
  return sound;
}

void AudioController::Append(PlaySoundClass* sound) {
  std::lock_guard<std::recursive_mutex> guard(_lock);
  // Serials start at 1 and are not reused, so 0 can mean "not listed" in OnPlaySoundComplete.
  // Adding at the back keeps creation order, which makes the front of a lookup the oldest live
  // instance.
  list_PlaySound.push_back({sound, nextSerial_++});
}

// Lets go of its lock before the caller walks the result, so a stop that completes an instance
// during the walk cannot invalidate the iteration. The filter itself runs under the lock and
// should stay short.
template <class Keep>
AudioController::SoundList AudioController::Collect(Keep&& keep) const {
  SoundList out;
  std::lock_guard<std::recursive_mutex> guard(_lock);
  for (const Entry& e : list_PlaySound) {
    PlaySoundClass* s = e.sound.get();
    // A finished entry stays in the list until its worker has run; these tests hide it from
    // lookups straight away.
    if (s && !s->isCompleted() && !s->IsDestroying() && keep(*s)) out.push_back(s);
  }
  return out;
}

void AudioController::OnPlaySoundComplete(PlaySoundClass* sound) {
  if (engine::AudioSource* source = sound->AudioSource()) {
    source->Stop();
    engine::Destroy(source);
  }
  // Stays 0 when the sound was never listed; then there is nothing to erase and no worker is
  // started.
  uint64_t serial = 0;
  {
    std::lock_guard<std::recursive_mutex> guard(_lock);
    for (const Entry& e : list_PlaySound)
      if (e.sound == sound) serial = e.serial;
  }
  if (serial != 0) {
    // Clears away the threads of earlier removals, so removers_ does not grow with every sound
    // played.
    JoinFinishedRemovers();
    // Captures this, so the controller must outlive the worker; OnDestroy and the destructor
    // ensure it by joining.
    auto remove = [this, serial] {
      std::lock_guard<std::recursive_mutex> guard(_lock);
      std::erase_if(list_PlaySound, [serial](const Entry& e) { return e.serial == serial; });
    };
    // Shared between the worker and removers_. It is set after remove() has returned, so a true
    // value means the worker no longer holds the lock.
    auto done = std::make_shared<std::atomic<bool>>(false);
    try {
      // The worker only compares serial numbers under the lock; it never touches an instance or the engine.
      std::thread worker([remove, done] {
        remove();
        done->store(true);
      });
      removers_.push_back({std::move(worker), std::move(done)});
    } catch (const std::system_error& e) {
      engine::Log::Warning(std::string("AudioController: no worker thread for a removal (") + e.what() +
                           "); removed at once");
      // Runs on the calling thread. If StopAll already holds the lock there, the recursive mutex
      // lets it in again.
      remove();
    }
  }
  engine::Destroy(sound);
}

void AudioController::JoinFinishedRemovers() {
  std::erase_if(removers_, [](Remover& r) {
    // An unfinished worker is skipped rather than joined: during StopAll it may be waiting for the
    // lock this very thread holds, and the join would never return.
    if (!r.done->load()) return false;
    r.thread.join();  // it has left the lock: returns at once
    return true;
  });
}

// Unlike JoinFinishedRemovers this also blocks on unfinished workers. The list is emptied
// afterwards, so a second call returns at once.
void AudioController::WaitForRemovals() {
  for (Remover& r : removers_) r.thread.join();
  removers_.clear();
}

std::vector<engine::Ref<PlaySoundClass>> AudioController::List_PlaySound() const {
  std::vector<engine::Ref<PlaySoundClass>> out;
  std::lock_guard<std::recursive_mutex> guard(_lock);
  for (const Entry& e : list_PlaySound) out.push_back(e.sound);
  return out;
}

// ---- sound effects

PlaySoundClass* AudioController::PlaySound(SOUND_TYPE soundType, float delay, bool isLoop, bool isSoundOnce,
                                           float fadeTime, FADE_TYPE fadeType, int32_t instanceID,
                                           const std::string& tag, engine::Transform* targetTransform) {
  // ALL is refused as well, since it is a wildcard for lookups and has no clip of its own.
  if (soundType == SOUND_TYPE::NONE || soundType == SOUND_TYPE::ALL) return nullptr;
  PlaySoundClass* sound = nullptr;
  if (isSoundOnce) {
    // The oldest live instance is taken over. It keeps its own delay, loop flag, identifier, tag
    // and target; only the fade of this request is applied to it.
    SoundList live = GetPlaySoundClass(soundType);
    if (!live.empty()) sound = live.front();
  }
  if (!sound) {
    sound = CreateInstance(AUDIO_TYPE::sound, soundType, MUSIC_TYPE::NONE, delay, isLoop, instanceID, tag,
                           targetTransform);
    if (!sound) return nullptr;
    // Must precede Play: a one-shot without a clip completes at once, and if it were appended
    // afterwards its removal would find no serial and the dead entry would stay in the list.
    Append(sound);
    sound->Play();
  }
  sound->VolumeFade(fadeType, fadeTime, false);
  // The instance may have completed during Play or the fade; the caller then gets null instead of
  // an object about to be destroyed.
  return sound->isCompleted() ? nullptr : sound;
}

PlaySoundClass* AudioController::PlaySound(SOUND_TYPE soundType) {
  return PlaySound(soundType, 0, false, false, 0, FADE_TYPE::none, 0, "", nullptr);
}
PlaySoundClass* AudioController::PlaySound(SOUND_TYPE soundType, float delay) {
  return PlaySound(soundType, delay, false, false, 0, FADE_TYPE::none, 0, "", nullptr);
}
PlaySoundClass* AudioController::PlaySound(SOUND_TYPE soundType, engine::Transform* targetTransform) {
  return PlaySound(soundType, 0, false, false, 0, FADE_TYPE::none, 0, "", targetTransform);
}
PlaySoundClass* AudioController::PlaySound(SOUND_TYPE soundType, const std::string& tag) {
  return PlaySound(soundType, 0, false, false, 0, FADE_TYPE::none, 0, tag, nullptr);
}
PlaySoundClass* AudioController::PlaySoundOnce(SOUND_TYPE soundType) {
  return PlaySound(soundType, 0, false, true, 0, FADE_TYPE::fadeIn, 0, "", nullptr);
}
PlaySoundClass* AudioController::PlaySoundOnce(SOUND_TYPE soundType, bool isLoop, float fadeTime) {
  return PlaySound(soundType, 0, isLoop, true, fadeTime, FADE_TYPE::fadeIn, 0, "", nullptr);
}
PlaySoundClass* AudioController::PlaySoundOnce(SOUND_TYPE soundType, bool isLoop, float fadeTime,
                                               int32_t instanceID) {
  return PlaySound(soundType, 0, isLoop, true, fadeTime, FADE_TYPE::fadeIn, instanceID, "", nullptr);
}
PlaySoundClass* AudioController::PlaySoundOnce(SOUND_TYPE soundType, bool isLoop, float fadeTime, int32_t instanceID,
                                               engine::Transform* targetTransform) {
  return PlaySound(soundType, 0, isLoop, true, fadeTime, FADE_TYPE::fadeIn, instanceID, "", targetTransform);
}
PlaySoundClass* AudioController::PlaySoundLoop(SOUND_TYPE soundType, float fadeTime) {
  return PlaySound(soundType, 0, true, false, fadeTime, FADE_TYPE::fadeIn, 0, "", nullptr);
}
PlaySoundClass* AudioController::PlaySoundLoop(SOUND_TYPE soundType, float fadeTime, float delay) {
  return PlaySound(soundType, delay, true, false, fadeTime, FADE_TYPE::fadeIn, 0, "", nullptr);
}
PlaySoundClass* AudioController::PlaySoundLoop(SOUND_TYPE soundType, float fadeTime, int32_t instanceID) {
  return PlaySound(soundType, 0, true, false, fadeTime, FADE_TYPE::fadeIn, instanceID, "", nullptr);
}
PlaySoundClass* AudioController::PlaySoundLoop(SOUND_TYPE soundType, float fadeTime, int32_t instanceID,
                                               engine::Transform* targetTransform) {
  return PlaySound(soundType, 0, true, false, fadeTime, FADE_TYPE::fadeIn, instanceID, "", targetTransform);
}
PlaySoundClass* AudioController::PlaySoundLoop(SOUND_TYPE soundType, float fadeTime,
                                               engine::Transform* targetTransform) {
  return PlaySound(soundType, 0, true, false, fadeTime, FADE_TYPE::fadeIn, 0, "", targetTransform);
}
PlaySoundClass* AudioController::PlaySoundLoop(SOUND_TYPE soundType, float fadeTime, const std::string& tag) {
  return PlaySound(soundType, 0, true, false, fadeTime, FADE_TYPE::fadeIn, 0, tag, nullptr);
}

PlaySoundClass* AudioController::PlaySoundAfterTime(SOUND_TYPE soundType, float time) {
  // With no live instance this stays the largest float, the difference below is huge and the sound
  // plays. If one began at 10 and it is now 12, the difference is -2, which is below a time of
  // 0.5, so the request yields null.
  float earliest = std::numeric_limits<float>::max();
  for (PlaySoundClass* s : GetPlaySoundClass(soundType)) earliest = std::min(earliest, s->TimePlayBegin());
  if (earliest - engine::Time::unscaledTime() < time) return nullptr;
  return PlaySound(soundType);
}

// ---- music

void AudioController::PlayMusic(MUSIC_TYPE musicType, float fadeTime, bool isMusicOnce) {
  // Other tracks are left running, so a change of music needs its own StopMusic.
  if (musicType == MUSIC_TYPE::NONE || musicType == MUSIC_TYPE::ALL) return;
  PlaySoundClass* music = nullptr;
  if (isMusicOnce) {
    SoundList live = GetPlaySoundClass(musicType);
    if (!live.empty()) music = live.front();
  }
  if (!music) {
    music = CreateInstance(AUDIO_TYPE::music, SOUND_TYPE::NONE, musicType, 0, true, 0, "", nullptr);
    if (!music) return;
    // Makes a new track rise from silence. A track that is taken over skips this and keeps its
    // present fade factor.
    music->SetVolumeKoeff(PlaySoundClass::kFadeKoeff, 0);
    Append(music);  // listed before it plays, so that a completion always finds its entry
    music->Play();
  }
  music->UpdateVolume();
  music->VolumeFade(FADE_TYPE::fadeIn, fadeTime, false);
}

void AudioController::PlayMusic(MUSIC_TYPE musicType) { PlayMusic(musicType, CameraFadeTime(), false); }
void AudioController::PlayMusic(MUSIC_TYPE musicType, float fadeTime) { PlayMusic(musicType, fadeTime, false); }
void AudioController::PlayMusicOnce(MUSIC_TYPE musicType) { PlayMusic(musicType, CameraFadeTime(), true); }

// NONE and ALL are wildcards in the lookup, so either one stops every track, although PlayMusic
// refuses both.
void AudioController::StopMusic(MUSIC_TYPE musicType, float fadeTime) { Stop(GetPlaySoundClass(musicType), fadeTime); }
void AudioController::StopMusic(MUSIC_TYPE musicType) { StopMusic(musicType, CameraFadeTime()); }

void AudioController::FadeMusic(FADE_TYPE fadeType, float time) {
  Fade(GetPlaySoundClass(AUDIO_TYPE::music), fadeType, time);
}

void AudioController::SetMusicVolume(MUSIC_TYPE musicType, const std::string& volumeKey, float volumeVal) {
  SetVolume(GetPlaySoundClass(musicType), volumeKey, volumeVal);
}

// ---- lookups

AudioController::SoundList AudioController::GetPlaySoundClass(AUDIO_TYPE audioType, SOUND_TYPE soundType,
                                                              VOICE_TYPE voiceType, MUSIC_TYPE musicType) const {
  // A wanted value of 0 or 999999 accepts everything; any other must be equal. The shorter lookups
  // therefore also pass the audio kind: without it, asking for SOUND_TYPE::NONE would return music
  // too.
  auto matches = [](auto wanted, auto actual) {
    const int w = static_cast<int>(wanted);
    return w == 0 || w == 999999 || wanted == actual;
  };
  return Collect([&](const PlaySoundClass& s) {
    return (audioType == AUDIO_TYPE::none || audioType == s.selfAudioType) && matches(soundType, s.selfSoundType) &&
           matches(voiceType, s.selfVoiceType) && matches(musicType, s.selfMusicType);
  });
}

AudioController::SoundList AudioController::GetPlaySoundClass(AUDIO_TYPE audioType) const {
  return GetPlaySoundClass(audioType, SOUND_TYPE::NONE, VOICE_TYPE::NONE, MUSIC_TYPE::NONE);
}
AudioController::SoundList AudioController::GetPlaySoundClass(MUSIC_TYPE musicType) const {
  return GetPlaySoundClass(AUDIO_TYPE::music, SOUND_TYPE::NONE, VOICE_TYPE::NONE, musicType);
}
AudioController::SoundList AudioController::GetPlaySoundClass(SOUND_TYPE soundType) const {
  return GetPlaySoundClass(AUDIO_TYPE::sound, soundType, VOICE_TYPE::NONE, MUSIC_TYPE::NONE);
}
AudioController::SoundList AudioController::GetPlaySoundClass(SOUND_TYPE soundType, int32_t instanceID) const {
  SoundList out = GetPlaySoundClass(soundType);
  // Narrows the type lookup, so its wildcards still work: NONE with identifier 7 gives every live
  // effect whose identifier is 7.
  std::erase_if(out, [instanceID](const PlaySoundClass* s) { return s->InstanceID() != instanceID; });
  return out;
}
AudioController::SoundList AudioController::GetPlaySoundClass(int32_t instanceID) const {
  return Collect([instanceID](const PlaySoundClass& s) { return s.InstanceID() == instanceID; });
}

bool AudioController::IsSoundPlay(SOUND_TYPE soundType) const { return !GetPlaySoundClass(soundType).empty(); }
bool AudioController::IsSoundPlay(SOUND_TYPE soundType, int32_t instanceID) const {
  return !GetPlaySoundClass(soundType, instanceID).empty();
}

// ---- stops, fades, volumes

void AudioController::Stop(const SoundList& sounds, float time) {
  // The final true has the instance destroyed when the fade ends. With time 0 that can happen
  // inside this call.
  for (PlaySoundClass* s : sounds) s->VolumeFade(FADE_TYPE::fadeOut, time, true);
}
void AudioController::Fade(const SoundList& sounds, FADE_TYPE fadeType, float time) {
  for (PlaySoundClass* s : sounds) s->VolumeFade(fadeType, time, false);
}
void AudioController::SetVolume(const SoundList& sounds, const std::string& key, float val) {
  for (PlaySoundClass* s : sounds) {
    s->SetVolumeKoeff(key, val);
    s->UpdateVolume();
  }
}

void AudioController::StopSound(SOUND_TYPE soundType, float fadeTime) { Stop(GetPlaySoundClass(soundType), fadeTime); }
void AudioController::StopSound(SOUND_TYPE soundType, float fadeTime, int32_t instanceID) {
  Stop(GetPlaySoundClass(soundType, instanceID), fadeTime);
}
void AudioController::StopByInstanceID(int32_t instanceID, float time) { Stop(GetPlaySoundClass(instanceID), time); }
void AudioController::StopByTag(float time, const std::string& tag) {
  Stop(Collect([&tag](const PlaySoundClass& s) { return s.InstanceTag() == tag; }), time);
}
void AudioController::StopAll(float time) {
  Stop(Collect([](const PlaySoundClass&) { return true; }), time);
}

void AudioController::StopAll() {
  // The walk keeps the lock: removals started by its own zero-length stops wait until it is done.
  std::lock_guard<std::recursive_mutex> guard(_lock);
  // Collect takes the same lock again, which works only because the mutex is recursive.
  Stop(Collect([](const PlaySoundClass&) { return true; }), 0);
}

void AudioController::FadeAll(FADE_TYPE fadeType, float time) {
  Fade(Collect([](const PlaySoundClass&) { return true; }), fadeType, time);
}
void AudioController::FadeByType(AUDIO_TYPE audioType, FADE_TYPE fadeType, float time) {
  // Compares the kind directly, because GetPlaySoundClass would treat AUDIO_TYPE::none as a match
  // for everything.
  Fade(Collect([audioType](const PlaySoundClass& s) { return s.selfAudioType == audioType; }), fadeType, time);
}
void AudioController::FadeByTag(FADE_TYPE fadeType, float time, const std::string& tag) {
  Fade(Collect([&tag](const PlaySoundClass& s) { return s.InstanceTag() == tag; }), fadeType, time);
}

void AudioController::SetSoundVolume(SOUND_TYPE soundType, const std::string& volumeKey, float volumeVal) {
  SetVolume(GetPlaySoundClass(soundType), volumeKey, volumeVal);
}
void AudioController::SetSoundVolume(SOUND_TYPE soundType, const std::string& volumeKey, float volumeVal,
                                     int32_t instanceID) {
  SetVolume(GetPlaySoundClass(soundType, instanceID), volumeKey, volumeVal);
}

// ---- service interface and application events

void AudioController::SetPauseOn() {
  // Only the factors of live instances change. The stored switches stay as they are, so
  // SetPauseOff knows what to restore.
  SetVolume(GetPlaySoundClass(AUDIO_TYPE::music), kIsPlayMusic, 0);
  SetVolume(GetPlaySoundClass(AUDIO_TYPE::sound), kIsPlaySfx, 0);
}

void AudioController::UpdateChange() {
  // Without a service centre the switches keep their last values, which are true at the start.
  if (service::IBrumoCenter* centre = service::BrumoCenter::_this()) {
    _isPlayMusic = centre->GetMusic();
    _isPlaySfx = centre->GetSound();
    _isPlayVoice = _isPlaySfx;  // voice follows the sound switch
  }
}

void AudioController::SetPauseOff() {
  // With music off and effects on, music gets 0 and effects get 1. Calling this after UpdateChange
  // brings live instances in line with the new switches.
  SetVolume(GetPlaySoundClass(AUDIO_TYPE::music), kIsPlayMusic, Switch(_isPlayMusic));
  SetVolume(GetPlaySoundClass(AUDIO_TYPE::sound), kIsPlaySfx, Switch(_isPlaySfx));
}

void AudioController::OnApplicationFocus(bool focused) {
  if (!focused) return;
  for (PlaySoundClass* s : Collect([](const PlaySoundClass&) { return true; })) s->SetPause(false);
}

void AudioController::OnDestroy() {
  // Another controller may have run Init since, and its registration must survive.
  if (instance == this) instance = nullptr;
  WaitForRemovals();
}

// Covers removals started after OnDestroy; destroying a std::thread that is still joinable would
// terminate the program.
AudioController::~AudioController() { WaitForRemovals(); }

void RegisterAudioControllerComponents() {
  engine::TemplateRegistry::Register<AudioController>("AudioController")
      .Field("isAudioControllerLock", &AudioController::isAudioControllerLock);
  engine::TemplateRegistry::Register<AudioClipCollector>("AudioClipCollector")
      .Field("isLoadSoundFromAwake", &AudioClipCollector::isLoadSoundFromAwake)
      .Field("isCollectLoadingSound", &AudioClipCollector::isCollectLoadingSound);
  // Registered without fields, since CreateInstance sets up each instance in code.
  engine::TemplateRegistry::Register<PlaySoundClass>("PlaySoundClass");
}

}  // namespace toolkit
