// Orthographic cameras: what part of the world they show, where on the screen, in which order.
// Screen positions are pixels from the bottom-left corner; viewport positions run 0..1 across the camera.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

enum class CameraClearFlags { SolidColor, Nothing };

class Camera final : public Component {
 public:
  Camera();
  ~Camera() override;

  float orthographicSize = 1.0f;  // half the visible height, world units
  Rect rect{0, 0, 1, 1};          // the viewport: part of the screen, 0..1
  float depth = 0;                // cameras draw from low to high depth
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  Color backgroundColor = Color(0, 0, 0, 1);
  uint32_t cullingMask = 0xFFFFFFFFu;  // bit n: objects on layer n are drawn

  Rect pixelRect() const;  // the viewport in screen pixels
  float aspect() const;    // width / height of the viewport
  // The visible world rectangle (ignoring camera rotation).
  Rect worldRect() const;
  Bounds visibleBounds() const;

  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;  // z: distance in front of the camera
  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;  // z: distance in front of the camera
  Vector3 ScreenToViewportPoint(Vector3 screen) const;
  Vector3 ViewportToScreenPoint(Vector3 viewport) const;

  // The first enabled camera tagged "MainCamera", else the first enabled camera; null if none.
  static Camera* main();
  static std::vector<Camera*> allCameras();  // enabled ones, by depth

  uint64_t creationIndex() const { return creationIndex_; }

 private:
  uint64_t creationIndex_ = 0;
};

}  // namespace engine
