// Small static helpers shared by many parts of the game: the visible world size, angles, random signs,
// pictures decoded from bytes and the locations of files shipped with the game.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace shell {

class UsefulFeatures {
 public:
  // Zero until first asked for; then kept for the run.
  static engine::Vector2 cameraSize;
  // The application package file on a device (set by the device port); empty on desktop, where files
  // shipped with the game are the staged asset folder.
  static std::string packagePath;

  // Visible world (width, height) of the main camera: (2 x aspect x half-height, 2 x half-height). Worked out
  // on the first call that finds a camera and kept from then on.
  static engine::Vector2 CameraSize();

  // Degrees in [0, 360): the turn about z that brings the up direction onto _to - _from.
  static float GetAngle(engine::Vector3 _from, engine::Vector3 _to);

  // +1 in 51 cases of 100, -1 otherwise.
  static int GetSign();

  // A new readable texture decoded from PNG or JPEG bytes, bilinear, named itemFileName. Bytes that are not a
  // picture give a 4 x 4 transparent texture of that name and an error in the log, never null.
  static engine::TexturePtr CreateTexture2D(const std::vector<unsigned char>& bytes, std::string itemFileName);
  static engine::TexturePtr CreateTexture2D(const std::vector<unsigned char>& bytes);

  // Location of a file shipped with the game: folder / (name + ex) inside the asset folder, as
  // "file://<assets>/<folder>/<name><ex>"; on a device "jar:file://<package>!assets/<folder>/<name><ex>".
  static std::string GetPath(std::string_view folder, std::string_view name, std::string_view ex);
};

}  // namespace shell
