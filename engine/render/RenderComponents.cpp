/*
 * Ties the render components to the template system: tables pair strings with enum values, a codec
 * turns a resource path into a sprite, and one function lists which members a template may set and
 * under which key. These strings are the format of the template data, so renaming one breaks the
 * templates that use it. RegisterRenderComponents has to run before templates naming these
 * components are read.
 */
#include "engine/render/RenderComponents.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/resources/Resources.h"
#include "engine/templates/TemplateRegistry.h"

namespace engine {

// Pairs the spelling used in templates with the value; a value added to the enum has no name until
// it gets an entry here.
template <>
struct EnumNames<SpriteDrawMode> {
  static constexpr std::pair<const char*, SpriteDrawMode> kNames[] = {{"Simple", SpriteDrawMode::Simple},
                                                                      {"Sliced", SpriteDrawMode::Sliced}};
};
template <>
struct EnumNames<CameraClearFlags> {
  static constexpr std::pair<const char*, CameraClearFlags> kNames[] = {{"SolidColor", CameraClearFlags::SolidColor},
                                                                        {"Nothing", CameraClearFlags::Nothing}};
};
template <>
struct EnumNames<text::TextAnchor> {
  using A = text::TextAnchor;
  static constexpr std::pair<const char*, A> kNames[] = {
      {"UpperLeft", A::UpperLeft},   {"UpperCenter", A::UpperCenter},   {"UpperRight", A::UpperRight},
      {"MiddleLeft", A::MiddleLeft}, {"MiddleCenter", A::MiddleCenter}, {"MiddleRight", A::MiddleRight},
      {"LowerLeft", A::LowerLeft},   {"LowerCenter", A::LowerCenter},   {"LowerRight", A::LowerRight}};
};
template <>
struct EnumNames<text::TextAlign> {
  static constexpr std::pair<const char*, text::TextAlign> kNames[] = {
      {"Left", text::TextAlign::Left}, {"Center", text::TextAlign::Center}, {"Right", text::TextAlign::Right}};
};
template <>
struct EnumNames<text::FontFamily> {
  static constexpr std::pair<const char*, text::FontFamily> kNames[] = {{"Body", text::FontFamily::Body},
                                                                        {"Display", text::FontFamily::Display}};
};

// Returns false only for a value that is neither null nor a string. A path whose picture cannot be
// loaded still returns true, with an empty pointer, so one missing file does not fail the parse.
bool FieldCodec<SpritePtr>::Parse(const JsonView& v, Parsed& out, ParseContext& ctx) {
  // Null is accepted and leaves `out` as the caller passed it.
  if (v.isNull()) return true;
  // The comma runs Fail for its message and then yields false, whatever Fail itself returns.
  if (!v.isString()) return ctx.Fail("expected a sprite path, got " + detail::Describe(v)), false;
  out = Resources::Load<Sprite>(v.asString());  // logs a missing picture itself
  return true;
}

void RegisterRenderComponents() {
  // Later calls return at once, so nothing is registered twice. The flag is a plain bool, so two
  // threads must not make the first call together.
  static bool done = false;
  if (done) return;
  done = true;
  RegisterSpriteLoaders();
  // sortingOrder is listed once here and reaches the three drawing components below through
  // Inherits.
  TemplateRegistry::Register<Renderer>("Renderer").Field("sortingOrder", &Renderer::sortingOrder);
  TemplateRegistry::Register<SpriteRenderer>("SpriteRenderer")
      .Inherits("Renderer")
      .Field("sprite", &SpriteRenderer::sprite)
      .Field("color", &SpriteRenderer::color)
      .Field("flipX", &SpriteRenderer::flipX)
      .Field("flipY", &SpriteRenderer::flipY)
      .Field("drawMode", &SpriteRenderer::drawMode)
      .Field("size", &SpriteRenderer::size);
  TemplateRegistry::Register<TextMesh>("TextMesh")
      .Inherits("Renderer")
      .Field("text", &TextMesh::text)
      .Field("font", &TextMesh::font)
      .Field("fontSize", &TextMesh::fontSize)
      .Field("characterSize", &TextMesh::characterSize)
      .Field("fontStyle", &TextMesh::fontStyle)
      .Field("color", &TextMesh::color)
      .Field("anchor", &TextMesh::anchor)
      .Field("alignment", &TextMesh::alignment)
      .Field("lineSpacing", &TextMesh::lineSpacing)
      .Field("language", &TextMesh::language)
      .Field("wrapWidth", &TextMesh::wrapWidth);
  TemplateRegistry::Register<LineRenderer>("LineRenderer")
      .Inherits("Renderer")
      .Field("positions", &LineRenderer::positions)
      .Field("startWidth", &LineRenderer::startWidth)
      .Field("endWidth", &LineRenderer::endWidth)
      .Field("startColor", &LineRenderer::startColor)
      .Field("endColor", &LineRenderer::endColor)
      .Field("useWorldSpace", &LineRenderer::useWorldSpace)
      .Field("loop", &LineRenderer::loop);
  // There is no Inherits here, so sortingOrder is not a key of a camera; cameras are ordered among
  // themselves by depth.
  TemplateRegistry::Register<Camera>("Camera")
      .Field("orthographicSize", &Camera::orthographicSize)
      .Field("depth", &Camera::depth)
      .Field("clearFlags", &Camera::clearFlags)
      .Field("backgroundColor", &Camera::backgroundColor)
      .Field("cullingMask", &Camera::cullingMask);
}

}  // namespace engine
