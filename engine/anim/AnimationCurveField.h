// Lets template fields hold animation curves: {"keys": [[0, 0, 0, 0], [1, 1, 0, 0]], "postWrap": "loop"}
// or a bare list of keys. Include where a component with a curve field is registered.
#pragma once

#include <string>

#include "engine/anim/AnimationCurve.h"
#include "engine/templates/FieldCodec.h"

namespace engine {

template <>
struct FieldCodec<AnimationCurve> {
  using Parsed = AnimationCurve;
  static bool Parse(const JsonView& v, Parsed& out, ParseContext& ctx) {
    std::string error;
    if (ReadAnimationCurve(v, out, error)) return true;
    ctx.Fail("animation curve: " + error);
    return false;
  }
  static void Apply(AnimationCurve& field, const Parsed& p, const InstanceContext&) { field = p; }
};

template <>
struct EnumNames<WrapMode> {
  static constexpr std::pair<const char*, WrapMode> kNames[] = {{"once", WrapMode::Once},
                                                                {"loop", WrapMode::Loop},
                                                                {"pingpong", WrapMode::PingPong},
                                                                {"clamp", WrapMode::ClampForever}};
};

}  // namespace engine
