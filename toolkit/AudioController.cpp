#include "toolkit/AudioController.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/templates/TemplateRegistry.h"
#include "engine/tween/Tween.h"
#include "service/core/BrumoCenter.h"

namespace toolkit {

std::string GetMusicStrByType(MUSIC_TYPE type) {
  switch (type) {
    case MUSIC_TYPE::MUSIC_BACK: return "0";
    case MUSIC_TYPE::MUSIC_INTRO: return "1";
    default: return "";
  }
}

AudioController* AudioController::instance = nullptr;

void AudioController::Init() {
  instance = this;
  UpdateChange();
}

void AudioController::OnDestroy() {
  if (instance == this) instance = nullptr;
}

AudioController::Instance* AudioController::FindLive(MUSIC_TYPE type) {
  for (auto& i : music_)
    if (i->type == type && i->object) return i.get();
  return nullptr;
}

void AudioController::UpdateVolume(Instance& i) {
  float v = 1.0f;  // every track's table volume
  for (const auto& [name, factor] : i.factors) v *= factor;
  if (i.source) i.source->volume = v;
}

void AudioController::Fade(Instance& i, float to, float fadeTime, bool destroyAfter) {
  engine::GameObject* go = i.object.get();
  if (!go) return;
  engine::Tween::Kill(go);  // a new fade replaces the previous one
  i.stopping = destroyAfter;
  if (fadeTime <= 0) {
    i.factors["fade"] = to;
    UpdateVolume(i);
    if (destroyAfter) Drop(go);
    return;
  }
  Instance* self = &i;
  engine::Tween::Value(go, i.factors["fade"], to, fadeTime, [self](float f) {
    self->factors["fade"] = f;
    UpdateVolume(*self);
  })
      .SetIgnoreTimeScale(true)
      .OnComplete([this, self, go, destroyAfter] {
        if (destroyAfter && self->stopping) Drop(go);
      });
}

void AudioController::Drop(engine::GameObject* object) {
  engine::Tween::Kill(object);  // its fade holds the instance, which goes now (the object at the frame's end)
  std::erase_if(music_, [object](const std::unique_ptr<Instance>& i) { return i->object.get() == object; });
  engine::Destroy(object);
}

void AudioController::PlayMusic(MUSIC_TYPE musicType, float fadeTime, bool isMusicOnce) {
  if (musicType == MUSIC_TYPE::NONE || musicType == MUSIC_TYPE::ALL) return;
  Instance* live = isMusicOnce ? FindLive(musicType) : nullptr;
  if (!live) {
    const std::string path = "Sounds/Music/" + GetMusicStrByType(musicType);
    auto clip = engine::Resources::Load<engine::AudioClip>(path);  // a missing clip is logged by the loader
    if (!clip) return;
    auto instance = std::make_unique<Instance>();
    instance->type = musicType;
    engine::GameObject* go = engine::GameObject::Create("Music " + GetMusicStrByType(musicType), transform());
    instance->object = go;
    instance->source = go->AddComponent<engine::AudioSource>();
    instance->source->playOnAwake = false;
    instance->source->loop = true;
    instance->source->clip = clip;
    instance->factors["IsPlayMusic"] = _isPlayMusic ? 1.0f : 0.0f;
    instance->factors["fade"] = 0.0f;
    UpdateVolume(*instance);
    instance->source->Play();
    live = instance.get();
    music_.push_back(std::move(instance));
  }
  UpdateVolume(*live);
  Fade(*live, 1.0f, fadeTime, false);
}

void AudioController::StopMusic(MUSIC_TYPE musicType, float fadeTime) {
  std::vector<Instance*> chosen;
  for (auto& i : music_)
    if (musicType == MUSIC_TYPE::ALL || i->type == musicType) chosen.push_back(i.get());
  for (Instance* i : chosen) Fade(*i, 0.0f, fadeTime, true);
}

void AudioController::StopSound(SOUND_TYPE, float) {}  // no effect instances exist yet

bool AudioController::IsMusicPlay(MUSIC_TYPE musicType) const {
  return std::any_of(music_.begin(), music_.end(), [&](const auto& i) {
    return (musicType == MUSIC_TYPE::ALL || i->type == musicType) && i->source && i->source->isPlaying();
  });
}

float AudioController::MusicVolume(MUSIC_TYPE musicType) const {
  for (const auto& i : music_)
    if (i->type == musicType && i->source) return i->source->volume;
  return 0;
}

void AudioController::SetPauseOn() {
  for (auto& i : music_) {
    i->factors["IsPlayMusic"] = 0;
    UpdateVolume(*i);
  }
}

void AudioController::UpdateChange() {
  if (service::IBrumoCenter* centre = service::BrumoCenter::_this()) {
    _isPlayMusic = centre->GetMusic();
    _isPlaySfx = centre->GetSound();
  }
}

void AudioController::SetPauseOff() {
  for (auto& i : music_) {
    i->factors["IsPlayMusic"] = _isPlayMusic ? 1.0f : 0.0f;
    UpdateVolume(*i);
  }
}

void RegisterAudioControllerComponents() {
  engine::TemplateRegistry::Register<AudioController>("AudioController");
}

}  // namespace toolkit
