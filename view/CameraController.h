// The two cameras of the game: the main camera looking at the level world and the interface camera
// looking at screen-fixed objects.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Camera.h"

namespace shell {

class CameraController final : public engine::Component {
 public:
  enum class CAMERA_CORNER : int { top_left = 0, top_right = 1, bottom_left = 2, bottom_right = 3 };

  static CameraController* instance;

  // Scene data.
  engine::Camera* mainCamera = nullptr;
  engine::Camera* guiCamera = nullptr;  // may be unset
  engine::Transform* mainCameraTransform = nullptr;
  engine::Transform* guiCameraTransform = nullptr;

  void Init() { instance = this; }
  void OnDestroy() override;

  // The interface camera; when unset, the engine's main camera is taken (and kept).
  engine::Camera* GuiCamera();

  // A corner of a rectangle of cameraSize centred on cameraPosition and turned by cameraAngle degrees.
  static engine::Vector3 GetCameraCorner(CAMERA_CORNER corner, engine::Vector2 cameraSize,
                                         engine::Vector2 cameraPosition, float cameraAngle);
};

}  // namespace shell
