#include "toolkit/PlaySoundClass.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "toolkit/AudioController.h"

namespace toolkit {

namespace {
constexpr const char* kPlayRoutine = "Play";
constexpr const char* kFadeRoutine = "VolumeFade";
}  // namespace

void PlaySoundClass::SetParent(AudioController* parent) { m_parent = parent; }

float PlaySoundClass::GetVolumeKoeff(const std::string& key) const {
  auto it = dictVolumeKoeff.find(key);
  return it == dictVolumeKoeff.end() ? -1.0f : it->second;
}

float PlaySoundClass::GetVolume() const {
  float volume = 1.0f;
  for (const auto& [name, factor] : dictVolumeKoeff) volume *= factor;
  return volume;
}

void PlaySoundClass::UpdateVolume() {
  if (engine::AudioSource* source = audioSource.get()) source->volume = GetVolume();
}

bool PlaySoundClass::SetAudioPath(std::shared_ptr<engine::AudioClip> clip, engine::AudioSource* source, bool loop) {
  audioSource = source;
  isLoop = loop;
  if (source) {
    source->clip = std::move(clip);
    source->playOnAwake = false;
    source->loop = loop;
  }
  return true;
}

void PlaySoundClass::Play() {
  if (completed_) return;
  StopRoutine(kPlayRoutine);
  StartRoutine(kPlayRoutine, PlayRoutine());
}

engine::Routine PlaySoundClass::PlayRoutine() {
  if (playDelay > 0) {
    if (playDelayTimeScaleIgnore) {
      co_await engine::Seconds{playDelay};
    } else {
      co_await engine::SecondsRealtime{playDelay};
    }
  }
  timePlayBegin = engine::Time::unscaledTime();
  if (engine::AudioSource* source = audioSource.get()) source->Play();
  if (isLoop) co_return;  // a looping instance lives until it is stopped
  // A paused source is not an ended one.
  while (audioSource && (audioSource->isPlaying() || paused_)) co_await engine::NextFrame{};
  Complete();  // the clip has ended, or there was no source or clip to play
}

bool PlaySoundClass::WaitsForStart() const {
  // A source that cannot play (its clip did not load) is not waited for: a looping instance without a clip
  // would otherwise never finish its stop and stay in the live list for ever.
  const engine::AudioSource* source = audioSource.get();
  return source && source->clip && !source->clip->empty() && !source->isPlaying();
}

void PlaySoundClass::VolumeFade(FADE_TYPE fadeType, float time, bool isDestroy) {
  if (completed_) return;
  StopRoutine(kFadeRoutine);
  if (fadeType == FADE_TYPE::none) {
    UpdateVolume();
    return;
  }
  const float current = GetVolumeKoeff(kFadeKoeff);
  const bool hasFade = dictVolumeKoeff.count(kFadeKoeff) != 0;
  const float from = hasFade ? current : (fadeType == FADE_TYPE::fadeIn ? 0.0f : 1.0f);
  const float to = fadeType == FADE_TYPE::fadeIn ? 1.0f : 0.0f;
  StartRoutine(kFadeRoutine, FadeRoutine(from, to, time, isDestroy));
}

engine::Routine PlaySoundClass::FadeRoutine(float from, float to, float time, bool isDestroy) {
  while (WaitsForStart()) co_await engine::NextFrame{};
  float elapsed = 0;
  while (true) {
    elapsed += engine::Time::unscaledDeltaTime();
    const float t = time <= 0 ? 1.0f : std::clamp(elapsed / time, 0.0f, 1.0f);
    SetVolumeKoeff(kFadeKoeff, from + t * (to - from));
    UpdateVolume();
    if (t >= 1.0f) break;
    co_await engine::NextFrame{};
  }
  if (isDestroy) Complete();
}

void PlaySoundClass::SetPause(bool flag) {
  engine::AudioSource* source = audioSource.get();
  if (!source || completed_) return;
  if (flag) {
    if (!source->isPlaying()) return;
    paused_ = true;
    source->Pause();
  } else if (paused_) {
    // Only a paused source plays on: a playing one would restart from the beginning, one still waiting for
    // its start delay is started by its routine, and an ended clip is not played again.
    paused_ = false;
    source->Play();
  }
}

void PlaySoundClass::Complete() {
  if (completed_) return;
  completed_ = true;
  StopAllRoutines();  // the routine that completes us ends when it returns
  if (AudioController* parent = m_parent.get()) {
    parent->OnPlaySoundComplete(this);
    return;
  }
  // Without a controller the instance cleans up after itself.
  if (engine::AudioSource* source = audioSource.get()) {
    source->Stop();
    engine::Destroy(source);
  }
  engine::Destroy(this);
}

}  // namespace toolkit
