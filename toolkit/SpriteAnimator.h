// Flips the picture of one sprite renderer through a list of frames at a fixed rate. An animator holds several
// named animations; each ends by stopping on its last frame, looping, or turning back (ping-pong).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/templates/FieldCodec.h"

namespace toolkit {

struct SpriteAnimatorStruct {
  enum class LOOP_TYPE : int { none = 0, loop = 1, pingpong = 2 };

  std::string name;
  LOOP_TYPE loopType = LOOP_TYPE::none;
  float fps = 10;
  std::vector<engine::SpritePtr> list_Img;  // the frames, in order
};

using actionSpriteAnimator = std::function<void(const SpriteAnimatorStruct&)>;

class SpriteAnimator final : public engine::Component {
 public:
  enum class ANIMATION_STATE : int { play = 0, stop = 1, pause = 2, disable_pause = 3 };

  actionSpriteAnimator OnSpriteAnimatorComplete;     // a `none` animation has shown its last frame
  actionSpriteAnimator OnSpriteAnimatorFrameUpdate;  // a frame has been shown

  // Scene data.
  engine::Ref<engine::SpriteRenderer> selfSprite;  // the renderer on this object when unset
  int playOnAwakeID = -1;                          // negative: play nothing when the object starts
  std::vector<SpriteAnimatorStruct> list_SpriteAnimatorStruct;

  int curAnimStruct = -1;  // index of the current animation in list_SpriteAnimatorStruct; -1 before the first
  int curImg = 0;          // the next frame to show

  ANIMATION_STATE AnimationState() const { return animationState; }
  const SpriteAnimatorStruct* CurrentAnimation() const;

  // Makes animation _id current and plays it from the kept frame position.
  void Play(int _id);
  // The first animation of that name; the first animation when none has it.
  void Play(std::string_view name);
  void Play() { Play(0); }
  void Pause();
  void Resume();
  // Back to the first frame, stopped.
  void Stop();
  static float GetDelay(const SpriteAnimatorStruct& anim) { return 1.0f / anim.fps; }

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine FrameRoutine();
  void ShowFrame(const engine::SpritePtr& frame);

  ANIMATION_STATE animationState = ANIMATION_STATE::stop;
};

void RegisterSpriteAnimator();

}  // namespace toolkit

namespace engine {

// An animation in a template:
//   {"name": "Jet", "loopType": "loop", "fps": 12, "list_Img": ["Sprites/Jet/1", "Sprites/Jet/2"]}
// or with "folder": "Sprites/Jet" for every picture of a folder in name order. A frame that does not load is
// logged and left out.
template <>
struct FieldCodec<toolkit::SpriteAnimatorStruct> {
  using Parsed = toolkit::SpriteAnimatorStruct;
  static bool Parse(const JsonView& v, Parsed& out, ParseContext& ctx);
  static void Apply(toolkit::SpriteAnimatorStruct& field, const Parsed& p, const InstanceContext&) { field = p; }
};

}  // namespace engine
