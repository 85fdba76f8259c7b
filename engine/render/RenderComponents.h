// Makes the render components known to templates, and sprites loadable by path.
#pragma once

#include "engine/render/Sprite.h"
#include "engine/templates/FieldCodec.h"

namespace engine {

void RegisterRenderComponents();

// A sprite by resource path ("Sprites/Menu/Arrow"). A missing picture is logged and leaves the field empty:
// the object still exists, it just shows nothing.
template <>
struct FieldCodec<SpritePtr> {
  using Parsed = SpritePtr;
  static bool Parse(const JsonView& v, Parsed& out, ParseContext& ctx);
  static void Apply(SpritePtr& field, const Parsed& p, const InstanceContext&) { field = p; }
};

}  // namespace engine
