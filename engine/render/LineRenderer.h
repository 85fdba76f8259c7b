// Draws a polyline of a given width and colour (untextured), in world or local coordinates.
#pragma once

#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

class LineRenderer final : public Renderer {
 public:
  std::vector<Vector3> positions;
  float startWidth = 0.02f, endWidth = 0.02f;  // world units
  Color startColor = Color::white(), endColor = Color::white();
  bool useWorldSpace = true;
  bool loop = false;

  Bounds bounds() const override;
  void Submit(DrawList& list, const Matrix4x4& toScreen) const override;

 private:
  Vector3 WorldPoint(size_t i) const;
};

}  // namespace engine
