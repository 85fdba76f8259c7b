// The legacy animation player: a list of clips by name, one playing at a time.
//
//   anim->Play("Shake");  if (anim->IsPlaying("Shake")) ...;  anim->Stop();
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationPlayer.h"

namespace engine {

class Animation final : public AnimationPlayer {
 public:
  // Adds a clip under its own name (or the given one); a clip of the same name is replaced.
  void AddClip(AnimationClipRef clip, std::string name = "");
  // Loads clips by resource path and adds them in order (a template field); clips that do not load are logged.
  void SetClipPaths(std::vector<std::string> paths);
  AnimationClipRef GetClip(std::string_view name) const;
  int GetClipCount() const { return static_cast<int>(clips_.size()); }
  // The default clip: the one set, else the first added.
  AnimationClipRef clip() const;
  void SetClip(AnimationClipRef clip);
  // Takes the clips and the default clip of another player (for object copies).
  void CopyClipsFrom(const Animation& other) {
    clips_ = other.clips_;
    defaultClip_ = other.defaultClip_;
  }

  // Plays from the start, stopping any other; false when there is no such clip.
  bool Play();
  bool Play(std::string_view name);
  // Stops and rewinds; the object keeps the pose it has.
  void Stop();
  void Stop(std::string_view name);
  bool IsPlaying(std::string_view name) const;
  bool isPlaying() const { return playing_; }
  const std::string& playingName() const { return playingName_; }
  float time() const { return static_cast<float>(clipTime()); }

  // The default clip plays whenever the component becomes enabled and active.
  bool playAutomatically = true;
  float speed = 1;
  // Overrides the wrap mode of every clip; unset: each clip's own.
  std::optional<WrapMode> wrapMode;
  void SetWrapMode(WrapMode mode) { wrapMode = mode; }

  void OnEnable() override;

 protected:
  void AdvanceAnimation(float deltaTime) override;

 private:
  struct Entry {
    std::string name;
    AnimationClipRef clip;
  };
  std::vector<Entry> clips_;
  AnimationClipRef defaultClip_;
  std::string playingName_;
  bool playing_ = false;
};

}  // namespace engine
