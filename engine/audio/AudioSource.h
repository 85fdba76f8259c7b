// One playing sound: a clip with volume and loop, started, paused and stopped by game code.
#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource final : public Component {
 public:
  std::shared_ptr<AudioClip> clip;
  float volume = 1;  // 0..1, times the listener's volume
  bool loop = false;
  bool playOnAwake = true;  // play when the component becomes enabled, if it has a clip

  AudioSource() = default;
  ~AudioSource() override;

  // From the start; a paused source continues instead. Without a clip (or with an empty one) nothing plays;
  // a disabled source (or one on an inactive object) refuses with a warning.
  void Play();
  void Pause();
  void UnPause();
  void Stop();
  // Playing and not paused. A clip that ends (without loop) stops the source on the first frame at or after its
  // length; times follow the frame clock (unscaled), so headless runs behave as they would with sound.
  bool isPlaying() const { return state_ == State::Playing; }
  // Seconds into the clip.
  float time() const { return static_cast<float>(time_); }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Called by the audio system of the world and by the listener.
  void Advance(double seconds);
  void ApplyVolume();
  void ApplyPause();

 private:
  enum class State { Stopped, Playing, Paused };
  void Start(bool fromBeginning);
  void Release();

  State state_ = State::Stopped;
  double time_ = 0;
  int channel_ = -1;
  float appliedVolume_ = -1;
  std::shared_ptr<AudioClip> playing_;  // the clip being played (clip may be changed meanwhile)
  bool listed_ = false;
};

}  // namespace engine
