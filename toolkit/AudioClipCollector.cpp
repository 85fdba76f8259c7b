/*
 * Turns sound and music types into resource paths and loads the clips behind them. Sound effects
 * are looked up in a list of records first; a miss is loaded and, if isCollectLoadingSound is set,
 * recorded. Music goes to the loader on each request. Awake publishes the instance and can fill
 * the list up front.
 */
#include "toolkit/AudioClipCollector.h"

#include "engine/resources/Resources.h"
#include "toolkit/AudioDefines.h"

namespace toolkit {

AudioClipCollector* AudioClipCollector::instance = nullptr;

std::string AudioClipCollector::GetPath(PlaySoundClass::AUDIO_TYPE audioType, SOUND_TYPE soundType,
                                        MUSIC_TYPE musicType, VOICE_TYPE voiceType) {
  switch (audioType) {
    case PlaySoundClass::AUDIO_TYPE::voice: return "Sounds/Voice/" + VoiceDefines::GetVoiceStrByType(voiceType);
    case PlaySoundClass::AUDIO_TYPE::music: return "Sounds/Music/" + MusicDefine::GetMusicStrByType(musicType);
    case PlaySoundClass::AUDIO_TYPE::sound: return "Sounds/Effects/" + SoundDefines::GetSoundStrByType(soundType);
    case PlaySoundClass::AUDIO_TYPE::none: break;
  }
  return "";
}

// Gives null for a clip that loads but is empty, so callers need to check only for null.
std::shared_ptr<engine::AudioClip> AudioClipCollector::LoadClip(const std::string& path) {
  // A path that ends in its folder names no clip (NONE, ALL, voice): asking the loader would only log.
  if (path.empty() || path.back() == '/') return nullptr;
  auto clip = engine::Resources::Load<engine::AudioClip>(path);
  return clip && !clip->empty() ? clip : nullptr;
}

// Leaves out untouched on failure.
bool AudioClipCollector::MakeRecord(SOUND_TYPE soundType, AudioClipCollector_Struct& out) {
  // One draw of the name for both the load and the record, so a decor_key record names the clip it holds.
  std::string path = GetPath(PlaySoundClass::AUDIO_TYPE::sound, soundType, MUSIC_TYPE::NONE, VOICE_TYPE::NONE);
  auto clip = LoadClip(path);
  if (!clip) return false;
  out.soundType = soundType;
  out.soundPath = std::move(path);
  out.audioClip = std::move(clip);
  return true;
}

// The first record of the type wins. A failed load is not remembered, so the next request tries
// again.
std::shared_ptr<engine::AudioClip> AudioClipCollector::GetAudioClip(SOUND_TYPE soundType) {
  for (const AudioClipCollector_Struct& record : list_AudioClipStruct)
    if (record.soundType == soundType) return record.audioClip;
  AudioClipCollector_Struct record;
  if (!MakeRecord(soundType, record)) return nullptr;
  if (isCollectLoadingSound) list_AudioClipStruct.push_back(record);
  return record.audioClip;
}

std::shared_ptr<engine::AudioClip> AudioClipCollector::GetAudioClip(MUSIC_TYPE musicType) {
  return LoadClip(GetPath(PlaySoundClass::AUDIO_TYPE::music, SOUND_TYPE::NONE, musicType, VOICE_TYPE::NONE));
}

std::shared_ptr<engine::AudioClip> AudioClipCollector::GetAudioClip(PlaySoundClass::AUDIO_TYPE audioType,
                                                                    SOUND_TYPE soundType, MUSIC_TYPE musicType) {
  switch (audioType) {
    case PlaySoundClass::AUDIO_TYPE::sound: return GetAudioClip(soundType);
    case PlaySoundClass::AUDIO_TYPE::music: return GetAudioClip(musicType);
    // Voice and none end up here and give null, although GetPath can build a voice path.
    default: return nullptr;
  }
}

void AudioClipCollector::Awake() {
  instance = this;
  if (!isLoadSoundFromAwake) return;
  for (SOUND_TYPE type : kAllSoundTypes) {
    AudioClipCollector_Struct record;
    // Types without a clip are skipped and get no record.
    if (MakeRecord(type, record)) list_AudioClipStruct.push_back(std::move(record));
  }
}

void AudioClipCollector::OnDestroy() {
  // A collector replaced by a newer one must not clear the newer one's pointer.
  if (instance == this) instance = nullptr;
}

}  // namespace toolkit
