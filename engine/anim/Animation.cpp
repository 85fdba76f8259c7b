/*
 * Keeps clips by name and drives one at a time through the AnimationPlayer base. Play without a
 * name finds the default clip's name and calls the named form, which starts the clip with
 * BeginClip. AdvanceAnimation then steps it, and Stop clears the playing state and calls EndClip.
 */
#include "engine/anim/Animation.h"

#include "engine/anim/AnimationAssets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

void Animation::AddClip(AnimationClipRef clip, std::string name) {
  if (!clip) return;
  if (name.empty()) name = clip->name();
  for (Entry& e : clips_) {
    if (e.name == name) {
      // Replacing in place keeps the entry's position, which matters because the first entry is
      // the default when none has been set.
      e.clip = std::move(clip);
      return;
    }
  }
  clips_.push_back({std::move(name), std::move(clip)});
}

void Animation::SetClipPaths(std::vector<std::string> paths) {
  for (const std::string& path : paths) AddClip(AnimationAssets::LoadClip(path));
}

AnimationClipRef Animation::GetClip(std::string_view name) const {
  for (const Entry& e : clips_)
    if (e.name == name) return e.clip;
  return nullptr;
}

AnimationClipRef Animation::clip() const {
  if (defaultClip_) return defaultClip_;
  return clips_.empty() ? nullptr : clips_.front().clip;
}

void Animation::SetClip(AnimationClipRef clip) {
  // Added to the list first, because Play() finds the default clip's name by searching the list
  // for the same clip.
  AddClip(clip);
  defaultClip_ = std::move(clip);
}

bool Animation::Play() {
  const AnimationClipRef c = clip();
  if (!c) return false;
  for (const Entry& e : clips_)
    if (e.clip == c) return Play(e.name);
  return false;
}

bool Animation::Play(std::string_view name) {
  AnimationClipRef c = GetClip(name);
  if (!c) {
    Log::Warning("Animation on '" + gameObject()->name() + "': no clip '" + std::string(name) + "'");
    return false;
  }
  playingName_ = std::string(name);
  playing_ = true;
  // Worked out once at the start, so a later change of wrapMode waits for the next Play.
  const WrapMode wrap = wrapMode.value_or(c->wrapMode());
  BeginClip(std::move(c), 0, wrap);
  return true;
}

void Animation::Stop() {
  playing_ = false;
  playingName_.clear();
  EndClip();
}

void Animation::Stop(std::string_view name) {
  if (playing_ && playingName_ == name) Stop();
}

bool Animation::IsPlaying(std::string_view name) const { return playing_ && playingName_ == name; }

void Animation::OnEnable() {
  AnimationPlayer::OnEnable();
  if (playAutomatically && clip()) Play();
}

void Animation::AdvanceAnimation(float deltaTime) {
  if (!playing_) return;
  // Taken before the step, so that the length compared below belongs to the clip that was stepped.
  const AnimationClipRef c = playingClip();
  if (!StepClip(static_cast<double>(deltaTime) * speed)) return;
  // A clip played once stops after showing its last frame; clamp-forever holds it and keeps playing.
  if (clipWrap() == WrapMode::Once && clipTime() >= c->length()) Stop();
}

}  // namespace engine
