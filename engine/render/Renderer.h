// Base of everything that draws: a component that, when active and enabled, submits triangles for a camera.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Camera;
class DrawList;

class Renderer : public Component {
 public:
  Renderer();
  ~Renderer() override;

  // World-space box of what this renderer draws (for culling and measuring).
  virtual Bounds bounds() const = 0;
  // Adds this renderer's triangles; `toScreen` maps world x/y to target pixels (y down).
  virtual void Submit(DrawList& list, const Matrix4x4& toScreen) const = 0;

  // Drawing order key after the world z: higher draws later (in front). 0 for everything by default.
  int sortingOrder = 0;
  uint64_t creationIndex() const { return creationIndex_; }

 private:
  uint64_t creationIndex_ = 0;
};

}  // namespace engine
