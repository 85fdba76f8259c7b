/*
 * Answers small questions about screen, angles, files and pictures without needing an instance.
 * Two static values are shared by all callers: the camera size, filled lazily by CameraSize, and
 * packagePath, which decides the form of location GetPath builds and so must be set before GetPath
 * is called on a device.
 */
#include "view/UsefulFeatures.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"

namespace shell {
namespace {

// Joins two path parts with one separator between them; an empty part adds nothing.
std::string JoinPath(std::string_view a, std::string_view b) {
  if (a.empty()) return std::string(b);
  if (b.empty()) return std::string(a);
  std::string out(a);
  if (out.back() != '/') out += '/';
  // For "a/" and "/b" this gives "a/b". Reading b.front() relies on the empty check above.
  out += b.front() == '/' ? b.substr(1) : b;
  return out;
}

constexpr int kFallbackTextureSize = 4;

}  // namespace

engine::Vector2 UsefulFeatures::cameraSize;
std::string UsefulFeatures::packagePath;

engine::Vector2 UsefulFeatures::CameraSize() {
  // A near-zero size means not measured yet. Without a main camera it stays zero and the next call
  // tries again.
  if (cameraSize.sqrMagnitude() < 1e-10f) {
    if (engine::Camera* cam = engine::Camera::main()) {
      const float h = 2.0f * cam->orthographicSize;
      // A half-height of 5 at aspect 0.5625 gives 5.625 by 10.
      cameraSize = {cam->aspect() * h, h};
    }
  }
  return cameraSize;
}

float UsefulFeatures::GetAngle(engine::Vector3 _from, engine::Vector3 _to) {
  const float dx = _to.x - _from.x, dy = _to.y - _from.y;
  // Negating dx makes angles grow counter-clockwise from up: a target to the left gives 90, one to
  // the right gives -90, wrapped to 270. Depth is ignored.
  float deg = std::atan2(-dx, dy) * 57.29578f;
  if (deg < 0) deg += 360.0f;
  if (deg >= 360.0f) deg -= 360.0f;  // a tiny negative angle rounds up to exactly 360
  return deg;
}

int UsefulFeatures::GetSign() { return engine::Random::Range(0, 100) <= 50 ? 1 : -1; }

engine::TexturePtr UsefulFeatures::CreateTexture2D(const std::vector<unsigned char>& bytes, std::string itemFileName) {
  // Readable, as a picture loaded from bytes is: the car reads the colour under a touch from its layers.
  engine::TexturePtr t = engine::Texture::FromEncoded(bytes, itemFileName, engine::TextureAccess::Readable);
  if (!t) {
    engine::Log::Error("UsefulFeatures", "CreateTexture2D",
                       "'" + itemFileName + "' could not be decoded; a transparent 4x4 texture stands in");
    t = engine::Texture::Create(kFallbackTextureSize, kFallbackTextureSize, itemFileName,
                                engine::TextureAccess::Readable);
  }
  t->SetFilterMode(engine::FilterMode::Bilinear);
  return t;
}

engine::TexturePtr UsefulFeatures::CreateTexture2D(const std::vector<unsigned char>& bytes) {
  return CreateTexture2D(bytes, "");
}

std::string UsefulFeatures::GetPath(std::string_view folder, std::string_view name, std::string_view ex) {
  // The extension is attached before joining, so no separator gets between name and extension.
  const std::string relative = JoinPath(folder, std::string(name) + std::string(ex));
  if (!packagePath.empty()) return JoinPath("jar:file://" + packagePath + "!assets/", relative);
  return JoinPath("file://" + engine::Resources::root(), relative);
}

}  // namespace shell
