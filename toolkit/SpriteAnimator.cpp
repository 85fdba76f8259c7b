/*
 * Reads sprite animations from templates and plays them on a sprite renderer. Parse fills the
 * animation structs, Play picks one by index, and Resume starts FrameRoutine, which shows a frame,
 * advances curImg and waits. The state, curImg and curAnimStruct outlive the routine, so a stopped
 * routine can be replaced by a new one that carries on from the same place. The disable_pause
 * state marks playback to be resumed when the object is enabled again.
 */
#include "toolkit/SpriteAnimator.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/RenderComponents.h"
#include "engine/resources/Resources.h"
#include "engine/templates/TemplateRegistry.h"

namespace engine {
template <>
struct EnumNames<toolkit::SpriteAnimatorStruct::LOOP_TYPE> {
  using T = toolkit::SpriteAnimatorStruct::LOOP_TYPE;
  static constexpr std::pair<const char*, T> kNames[] = {
      {"none", T::none}, {"loop", T::loop}, {"pingpong", T::pingpong}};
};

bool FieldCodec<toolkit::SpriteAnimatorStruct>::Parse(const JsonView& v, Parsed& out, ParseContext& ctx) {
  if (!v.isObject())
    return ctx.Fail("expected an animation {\"name\", \"loopType\", \"fps\", \"list_Img\" or \"folder\"}, got " +
                    detail::Describe(v)),
           false;
  // Most errors only clear this flag and parsing goes on, so one pass can report several mistakes.
  bool ok = true;
  for (const std::string& key : v.keys()) {
    if (key != "name" && key != "loopType" && key != "fps" && key != "list_Img" && key != "folder") {
      ctx.Fail("unknown key \"" + key + "\" in an animation");
      ok = false;
    }
  }
  // The Parse call stands left of && so that it runs even after an earlier failure. The name is
  // read first because later messages quote it.
  if (v.has("name")) ok = FieldCodec<std::string>::Parse(v.get("name"), out.name, ctx) && ok;
  if (v.has("loopType"))
    ok = FieldCodec<toolkit::SpriteAnimatorStruct::LOOP_TYPE>::Parse(v.get("loopType"), out.loopType, ctx) && ok;
  if (v.has("fps")) {
    if (!FieldCodec<float>::Parse(v.get("fps"), out.fps, ctx)) {
      // Written as a negated test so that NaN is rejected along with 0 and negative rates.
      ok = false;
    } else if (!(out.fps > 0)) {
      ctx.Fail("fps of animation '" + out.name + "' must be above 0, got " + detail::Describe(v.get("fps")));
      ok = false;
    }
  }
  if (v.has("list_Img") && v.has("folder")) {
    ctx.Fail("animation '" + out.name + "' has both \"list_Img\" and \"folder\"; give one");
    return false;
  }
  if (v.has("list_Img")) {
    std::vector<SpritePtr> frames;
    ok = FieldCodec<std::vector<SpritePtr>>::Parse(v.get("list_Img"), frames, ctx) && ok;
    // Skipping empty entries closes the gaps: with the second of three pictures missing, the third
    // becomes frame 1.
    for (auto& f : frames)
      if (f) out.list_Img.push_back(std::move(f));  // a missing picture was logged by the loader
  } else if (v.has("folder")) {
    std::string folder;
    if (FieldCodec<std::string>::Parse(v.get("folder"), folder, ctx)) {
      // An empty folder is logged but does not fail the parse; playing such an animation ends in
      // FrameRoutine's no-frames error.
      out.list_Img = Resources::LoadAll<Sprite>(folder);
      if (out.list_Img.empty())
        Log::Error("SpriteAnimator: animation '" + out.name + "': no pictures in folder '" + folder + "'");
    } else {
      ok = false;
    }
  }
  return ok;
}
}  // namespace engine

namespace toolkit {

namespace {
constexpr const char* kFrameRoutine = "FrameRoutine";
}

// Returns null for an index outside the list. The pointer goes into the list, so it is good only
// until the list changes.
const SpriteAnimatorStruct* SpriteAnimator::CurrentAnimation() const {
  if (curAnimStruct < 0 || curAnimStruct >= static_cast<int>(list_SpriteAnimatorStruct.size())) return nullptr;
  return &list_SpriteAnimatorStruct[curAnimStruct];
}

void SpriteAnimator::Awake() {
  // A renderer assigned by the template wins over the one found on the object.
  if (!selfSprite) selfSprite = GetComponent<engine::SpriteRenderer>();
}

void SpriteAnimator::Start() {
  // A negative playOnAwakeID means that nothing plays by itself.
  if (playOnAwakeID >= 0) Play(playOnAwakeID);
}

void SpriteAnimator::OnEnable() {
  if (animationState == ANIMATION_STATE::disable_pause) Resume();
}

// Pause sets the plain pause state, so disable_pause has to be written after it. OnEnable resumes
// only that state, which keeps an animation paused by a caller paused when the object is shown
// again.
void SpriteAnimator::OnDisable() {
  if (animationState != ANIMATION_STATE::play) return;
  Pause();
  animationState = ANIMATION_STATE::disable_pause;
}

void SpriteAnimator::Play(int _id) {
  if (_id < 0 || _id >= static_cast<int>(list_SpriteAnimatorStruct.size())) {
    engine::Log::Error("SpriteAnimator: '" + gameObject()->name() + "' has no animation " + std::to_string(_id) +
                       " (it has " + std::to_string(list_SpriteAnimatorStruct.size()) + ")");
    return;
  }
  curAnimStruct = _id;
  // Pause ends the running routine and clears the play state; otherwise Resume would return early.
  // curImg is kept, so a switch made at frame 3 starts the new animation at frame 3 if it has one.
  Pause();
  Resume();
}

// The first animation with a matching name wins. An unknown name falls back to animation 0, and
// with an empty list that call logs the error.
void SpriteAnimator::Play(std::string_view name) {
  for (size_t i = 0; i < list_SpriteAnimatorStruct.size(); ++i)
    if (list_SpriteAnimatorStruct[i].name == name) return Play(static_cast<int>(i));
  Play(0);
}

void SpriteAnimator::Pause() {
  animationState = ANIMATION_STATE::pause;
  StopRoutine(kFrameRoutine);
}

void SpriteAnimator::Resume() {
  // A second routine would flip frames twice as fast.
  if (animationState == ANIMATION_STATE::play && IsRoutineRunning(kFrameRoutine)) return;
  if (!gameObject()->activeInHierarchy()) {
    animationState = ANIMATION_STATE::disable_pause;  // resumes when the object is shown again
    return;
  }
  StartRoutine(kFrameRoutine, FrameRoutine());
}

// Rewinds, so the next Play or Resume begins at frame 0, but the picture on screen stays. The stop
// state is written last because Pause sets its own.
void SpriteAnimator::Stop() {
  curImg = 0;
  Pause();
  animationState = ANIMATION_STATE::stop;
}

void SpriteAnimator::ShowFrame(const engine::SpritePtr& frame) {
  if (engine::SpriteRenderer* r = selfSprite.get()) r->sprite = frame;
}

engine::Routine SpriteAnimator::FrameRoutine() {
  // Local to the routine, so a pingpong resumed while running backwards goes forwards again.
  int direction = 1;
  animationState = ANIMATION_STATE::play;
  while (true) {
    // Looked up anew for each frame, since the list or the index may have changed during the wait.
    const SpriteAnimatorStruct* anim = CurrentAnimation();
    if (!anim || anim->list_Img.empty() || !(anim->fps > 0)) {
      engine::Log::Error(
          "SpriteAnimator: '" + gameObject()->name() + "': animation " + std::to_string(curAnimStruct) +
          (anim ? (anim->list_Img.empty() ? " has no frames" : " has no frame rate above 0") : " does not exist"));
      animationState = ANIMATION_STATE::stop;
      co_return;
    }
    const int count = static_cast<int>(anim->list_Img.size());
    const float delay = GetDelay(*anim);
    if (curImg < 0 || curImg >= count) curImg = 0;  // switched to a shorter animation without a Stop
    ShowFrame(anim->list_Img[curImg]);
    // Advanced before the wait, so a Pause during it makes Resume show the following frame, not
    // the same one again.
    curImg += direction;
    if (curImg == count) {
      switch (anim->loopType) {
        case SpriteAnimatorStruct::LOOP_TYPE::pingpong:
          // Both ends of a pingpong are shown twice: three frames run 0, 1, 2, 2, 1, 0, 0, 1.
          curImg = count - 1;
          direction = -1;
          break;
        case SpriteAnimatorStruct::LOOP_TYPE::loop:
          curImg = 0;
          break;
        case SpriteAnimatorStruct::LOOP_TYPE::none:
          curImg = 0;
          // Index and state are settled before the callback, so a handler that reads the animator
          // finds it stopped and rewound.
          animationState = ANIMATION_STATE::stop;
          if (OnSpriteAnimatorComplete) OnSpriteAnimatorComplete(*anim);
          co_return;  // the last frame stays on screen
      }
    } else if (curImg < 0) {
      curImg = 0;
      direction = 1;
    }
    if (OnSpriteAnimatorFrameUpdate) OnSpriteAnimatorFrameUpdate(*anim);
    // The delay was copied before the callback, so nothing reads anim after a handler may have
    // changed the list.
    co_await engine::Seconds{delay};
  }
}

void RegisterSpriteAnimator() {
  engine::TemplateRegistry::Register<SpriteAnimator>("SpriteAnimator")
      .Field("selfSprite", &SpriteAnimator::selfSprite)
      .Field("playOnAwakeID", &SpriteAnimator::playOnAwakeID)
      .Field("list_SpriteAnimatorStruct", &SpriteAnimator::list_SpriteAnimatorStruct);
}

}  // namespace toolkit
