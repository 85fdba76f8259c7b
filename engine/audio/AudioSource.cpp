/*
 * Keeps the state and time of each source apart from the mixer, so that sources behave alike with
 * and without sound. Start lists a source with the world's AudioSystem, which advances its time in
 * the Update phase and sends volume changes to the mixer in the Render phase. The end of a clip is
 * decided by time_, not by the mixer. Stop gives back the channel, the clip and the listing.
 */
#include "engine/audio/AudioSource.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// The sources of a world that are playing or paused: their time advances at the start of each frame, and
// volume changes made by game code reach the mixer once the frame's scripts have run.
class AudioSystem final : public WorldService {
 public:
  AudioSystem() {
    World& w = World::Get();
    advanceId_ = w.AddSystem(FramePhase::Update, [this] { Advance(); });
    applyId_ = w.AddSystem(FramePhase::Render, [this] { Apply(); });
  }
  ~AudioSystem() override {
    // Both systems capture this, so they must be removed before the service is gone.
    if (World* w = World::Current()) {
      w->RemoveSystem(advanceId_);
      w->RemoveSystem(applyId_);
    }
  }
  void Add(AudioSource* s) { sources_.push_back(s); }
  void Remove(AudioSource* s) {
    auto it = std::find(sources_.begin(), sources_.end(), s);
    if (it == sources_.end()) return;
    // Advance can stop a source in the middle of a walk. Erasing entry 1 of 0, 1, 2 would move 2
    // into its place and the loop would skip it, so the entry is nulled and Walk erases it
    // afterwards.
    if (walking_) {
      *it = nullptr;
    } else {
      sources_.erase(it);
    }
  }

 private:
  template <class F>
  void Walk(F&& f) {
    walking_ = true;
    // Goes by index and rereads the size, since a source added during the walk may reallocate the
    // vector.
    for (size_t i = 0; i < sources_.size(); ++i)
      if (sources_[i]) f(sources_[i]);
    walking_ = false;
    std::erase(sources_, nullptr);
  }
  void Advance() {
    if (AudioListener::pause()) return;
    const double dt = World::Get().clock().unscaledDeltaTime;
    Walk([dt](AudioSource* s) { s->Advance(dt); });
  }
  void Apply() {
    Walk([](AudioSource* s) { s->ApplyVolume(); });
  }

  std::vector<AudioSource*> sources_;
  bool walking_ = false;
  int advanceId_ = 0, applyId_ = 0;
};
}  // namespace

void AudioSource::Play() {
  // A paused source whose clip was exchanged meanwhile starts the new clip from the beginning.
  if (state_ == State::Paused && playing_ == clip) {
    Start(false);
  } else {
    Start(true);
  }
}

void AudioSource::Pause() {
  if (state_ != State::Playing) return;
  state_ = State::Paused;
  ApplyPause();
}

void AudioSource::UnPause() {
  if (state_ == State::Paused) Start(false);
}

void AudioSource::Stop() {
  state_ = State::Stopped;
  time_ = 0;
  // Halts the channel before playing_ lets go of the clip whose chunk it plays.
  Release();
  playing_.reset();
  if (listed_) {
    listed_ = false;
    if (World* w = World::Current())
      if (auto* system = w->FindService<AudioSystem>()) system->Remove(this);
  }
}

void AudioSource::Start(bool fromBeginning) {
  if (!isActiveAndEnabled()) {
    Log::Warning("AudioSource on '" + gameObject()->name() + "': a disabled source cannot play");
    return;
  }
  if (!clip || clip->empty()) {
    Stop();
    return;
  }
  if (fromBeginning) {
    Release();
    time_ = 0;
    playing_ = clip;
  }
  state_ = State::Playing;
  if (!listed_) {
    listed_ = true;
    World::Get().Service<AudioSystem>().Add(this);
  }
  // Without sound the source still counts as playing, and its time runs on.
  if (!playing_->chunk() || !AudioDevice::playsSound()) return;
  if (!AudioDevice::OwnsChannel(channel_, this)) {
    channel_ = AudioDevice::AcquireChannel(this);
    if (channel_ < 0) return;
    // Set before playing, or the sound would begin at the volume left by the channel's last user.
    ApplyVolume();
    Mix_PlayChannel(channel_, playing_->chunk(), loop ? -1 : 0);
  }
  // Resumes a paused channel, or holds a new one at once if the listener is paused.
  ApplyPause();
}

void AudioSource::Release() {
  AudioDevice::ReleaseChannel(channel_, this);
  channel_ = -1;
  // No real volume is negative, so the next ApplyVolume is sure to reach the mixer.
  appliedVolume_ = -1;
}

void AudioSource::Advance(double seconds) {
  if (state_ != State::Playing || !playing_) return;
  time_ += seconds;
  const double length = playing_->length();
  if (time_ < length) return;
  if (loop) {
    // Keeps the overshoot: with a length of 2 s, a time of 2.25 becomes 0.25.
    time_ = std::fmod(time_, length);
  } else {
    Stop();
  }
}

void AudioSource::ApplyVolume() {
  if (!AudioDevice::OwnsChannel(channel_, this)) return;
  const float v = (volume >= 0 ? Mathf::Clamp01(volume) : 0.0f) * AudioListener::volume();
  if (v == appliedVolume_) return;
  appliedVolume_ = v;
  // A volume of 0.5 under a listener at 0.5 gives 0.25, which is 32 of the mixer's 128 steps.
  Mix_Volume(channel_, static_cast<int>(std::lround(v * MIX_MAX_VOLUME)));
}

void AudioSource::ApplyPause() {
  if (!AudioDevice::OwnsChannel(channel_, this)) return;
  if (AudioListener::pause() || state_ == State::Paused) {
    Mix_Pause(channel_);
  } else {
    Mix_Resume(channel_);
  }
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

AudioSource::~AudioSource() { Stop(); }

}  // namespace engine
