// A clip bound to one animated object: every curve resolved to the object, component or setter it drives.
// Built when a clip starts playing on an object; paths that name no object are reported once per player.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/AnimationBindings.h"
#include "engine/anim/AnimationClip.h"
#include "engine/core/GameObject.h"

namespace engine {

class ClipBinding {
 public:
  // reported: the messages this player has logged already.
  ClipBinding(GameObject* root, AnimationClipRef clip, std::set<std::string>& reported);

  // Applies every curve at a time within the clip (0..length).
  void Sample(float time);
  const AnimationClipRef& clip() const { return clip_; }

 private:
  struct TransformTrack {
    Ref<Transform> target;
    const AnimationCurve* position[3] = {};
    const AnimationCurve* euler[3] = {};
    const AnimationCurve* scale[3] = {};
  };
  struct FlagTrack {
    Ref<GameObject> object;        // the active flag of this object, or
    Ref<Component> component;      // the enabled flag of this component
    const AnimationCurve* curve = nullptr;
  };
  struct FloatTrack {
    Ref<GameObject> target;
    std::shared_ptr<const AnimationBindings::Float> binding;
    const AnimationCurve* curve = nullptr;
  };
  struct ColorTrack {
    Ref<GameObject> target;
    std::string name;
    std::shared_ptr<const AnimationBindings::ColorBinding> binding;
    const AnimationCurve* channel[4] = {};
  };
  struct SpriteTrack {
    Ref<GameObject> target;
    std::shared_ptr<const AnimationBindings::Sprite> binding;
    const ClipSpriteCurve* curve = nullptr;
    int shown = -1;  // the key shown last; a sprite is set only when the frame changes
  };

  void Bind(const ClipCurve& curve, GameObject* target, std::set<std::string>& reported);
  TransformTrack& TrackFor(Transform* t);
  ColorTrack& ColorTrackFor(GameObject* target, const std::string& name);

  AnimationClipRef clip_;
  std::vector<TransformTrack> transforms_;
  std::vector<FlagTrack> flags_;
  std::vector<FloatTrack> floats_;
  std::vector<ColorTrack> colors_;
  std::vector<SpriteTrack> sprites_;
};

// The unqualified class name of a component ("SpriteRenderer" for engine::SpriteRenderer).
std::string ComponentTypeName(const Component& component);

}  // namespace engine
