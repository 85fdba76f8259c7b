/*
 * Connects the animation components to templates and to loading by path. The registration function
 * first adds loaders that forward to AnimationAssets, then describes how template fields reach
 * Animator and Animation and how one component is copied to another. The codec before it turns the
 * "overrides" object of an Animator into name and path pairs.
 */
#include "engine/anim/AnimationComponents.h"

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationAssets.h"
#include "engine/anim/AnimationCurveField.h"
#include "engine/anim/Animator.h"
#include "engine/resources/Resources.h"
#include "engine/templates/TemplateRegistry.h"

namespace engine {

// Parsed is the field type itself, so applying is a plain assignment. Only the shape is checked
// here; no clip is loaded.
template <>
struct FieldCodec<AnimationClipOverrides> {
  using Parsed = AnimationClipOverrides;
  static bool Parse(const JsonView& v, Parsed& out, ParseContext& ctx) {
    if (!v.isObject()) {
      ctx.Fail("expected {\"original clip name\": \"replacement clip path\", ...}, got " + detail::Describe(v));
      return false;
    }
    for (const std::string& name : v.keys()) {
      const JsonView path = v.get(name);
      if (!path.isString() || path.asString().empty()) {
        ctx.Fail("override '" + name + "': expected a clip path, got " + detail::Describe(path));
        return false;
      }
      out.clips.emplace_back(name, path.asString());
    }
    return true;
  }
  static void Apply(AnimationClipOverrides& field, const Parsed& p, const InstanceContext&) { field = p; }
};

void RegisterAnimationComponents() {
  // Clips and controllers also load by path through Resources; the animation library keeps the one cache.
  Resources::RegisterLoader<AnimationClip>([](const std::string& path) -> std::shared_ptr<void> {
    // The cast is there because the loader returns a pointer to non-const void. The clip is still
    // the shared cached one, so changing it would change it for its other users.
    return std::const_pointer_cast<AnimationClip>(AnimationAssets::LoadClip(path));
  });
  Resources::RegisterLoader<AnimatorController>([](const std::string& path) -> std::shared_ptr<void> {
    return std::const_pointer_cast<AnimatorController>(AnimationAssets::LoadController(path));
  });
  TemplateRegistry::Register<Animator>("Animator")
      .Setter("controller", &Animator::SetControllerPath)
      .Setter("overrides", &Animator::SetClipOverrides)
      .Field("speed", &Animator::speed)
      .Field("keepAnimatorStateOnDisable", &Animator::keepAnimatorStateOnDisable)
      .Copier([](const Animator& from, Animator& to) {
        // The controller in use carries the overrides already applied.
        to.SetRuntimeAnimatorController(from.runtimeAnimatorController());
      });
  TemplateRegistry::Register<Animation>("Animation")
      .Setter("clips", &Animation::SetClipPaths)
      .Field("playAutomatically", &Animation::playAutomatically)
      .Field("speed", &Animation::speed)
      .Setter("wrapMode", &Animation::SetWrapMode)
      .Copier([](const Animation& from, Animation& to) {
        // The wrap mode is copied as a plain member, without the SetWrapMode call that templates
        // go through.
        to.CopyClipsFrom(from);
        to.wrapMode = from.wrapMode;
      });
}

}  // namespace engine
