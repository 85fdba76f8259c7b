// An animation clip: curves on properties of an object and its children, sprite frames and timed events.
//
// Stored as JSON (paths without ".json" under the animation asset folder); see docs/animation.md:
//   {"name": "Wonder", "length": 1.2, "wrapMode": "once",
//    "curves": [{"path": "Body", "property": "localScale.y", "keys": [[0, 1], [0.12, 1.08], [1.2, 1]]},
//               {"path": "Face/Eyes", "property": "sprite", "keys": [[0, "Sprites/Cars/car_1/eyes_open"]]}],
//    "events": [{"time": 0.5, "function": "OnHonk", "string": "short"}]}
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationCurve.h"

namespace engine {

class JsonView;

// A number-valued curve on one property of the object at path ("" the animated object itself).
// Properties: localPosition.x/y/z, localEulerAngles.x/y/z, localScale.x/y/z, active, <Component>.enabled,
// colour channels (color.r/g/b/a, alpha, <Binding>.color.a) and other registered number bindings.
struct ClipCurve {
  std::string path;
  std::string property;
  AnimationCurve curve;
};

// Sprite frames: each key shows its sprite from its time until the next key.
struct SpriteKey {
  float time = 0;
  std::string sprite;
};
struct ClipSpriteCurve {
  std::string path;
  std::string property;  // a sprite binding, "sprite" for "SpriteRenderer.sprite"
  std::vector<SpriteKey> keys;
};

// A call to OnAnimationEvent of the animated object's receivers when playback passes `time`.
struct AnimationEvent {
  float time = 0;
  std::string functionName;
  std::string stringParameter;
  float floatParameter = 0;
  int intParameter = 0;
};

class AnimationClip {
 public:
  const std::string& name() const { return name_; }
  float length() const { return length_; }
  float frameRate() const { return frameRate_; }
  WrapMode wrapMode() const { return wrapMode_; }
  bool isLooping() const { return wrapMode_ == WrapMode::Loop || wrapMode_ == WrapMode::PingPong; }
  const std::vector<ClipCurve>& curves() const { return curves_; }
  const std::vector<ClipSpriteCurve>& spriteCurves() const { return spriteCurves_; }
  const std::vector<AnimationEvent>& events() const { return events_; }  // sorted by time

  // For clips built in code; the length grows to cover what is added unless set.
  explicit AnimationClip(std::string name = "") : name_(std::move(name)) {}
  void SetLength(float seconds);
  void SetFrameRate(float fps) { frameRate_ = fps; }
  void SetWrapMode(WrapMode mode) { wrapMode_ = mode; }
  void SetCurve(std::string path, std::string property, AnimationCurve curve);
  void SetSpriteCurve(std::string path, std::string property, std::vector<SpriteKey> keys);
  void AddEvent(AnimationEvent event);

  // Reads a clip; defaultName is used when the file gives none. Thread-safe (touches nothing shared).
  // On failure returns null and sets error to the place inside the document and what was wrong.
  static std::shared_ptr<AnimationClip> Read(const JsonView& json, std::string_view defaultName, std::string& error);

 private:
  void Cover(float time);

  std::string name_;
  float length_ = 0;
  bool lengthSet_ = false;
  float frameRate_ = 60;
  WrapMode wrapMode_ = WrapMode::Once;
  std::vector<ClipCurve> curves_;
  std::vector<ClipSpriteCurve> spriteCurves_;
  std::vector<AnimationEvent> events_;
};

using AnimationClipRef = std::shared_ptr<const AnimationClip>;

}  // namespace engine

namespace engine {

// Components of an animated object that want its clip events derive from this as well as from Component.
class IAnimationEventReceiver {
 public:
  virtual ~IAnimationEventReceiver() = default;
  virtual void OnAnimationEvent(const AnimationEvent& event) = 0;
};

}  // namespace engine
