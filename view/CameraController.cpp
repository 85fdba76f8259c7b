/*
 * Publishes the current camera holder through a static pointer and computes the corners of a
 * turned camera rectangle from plain numbers.
 */
#include "view/CameraController.h"

#include <cmath>

namespace shell {

CameraController* CameraController::instance = nullptr;

void CameraController::OnDestroy() {
  // Clears the pointer only while it is still ours, so a newer controller that has taken it stays
  // reachable.
  if (instance == this) instance = nullptr;
}

engine::Camera* CameraController::GuiCamera() {
  if (!guiCamera) guiCamera = engine::Camera::main();
  return guiCamera;
}

engine::Vector3 CameraController::GetCameraCorner(CAMERA_CORNER corner, engine::Vector2 cameraSize,
                                                  engine::Vector2 cameraPosition, float cameraAngle) {
  const int c = static_cast<int>(corner);
  if (c < 0 || c > 3) return {0, 0, 0};
  const float a = cameraAngle * 0.017453292f;
  const float hx = cameraSize.x / 2, hy = cameraSize.y / 2;
  const bool right = corner == CAMERA_CORNER::top_right || corner == CAMERA_CORNER::bottom_right;
  const bool top = corner == CAMERA_CORNER::top_left || corner == CAMERA_CORNER::top_right;
  // Steps half the width along the turned x axis, then half the height at right angles: size 4 by
  // 2 at the origin, turned 90 degrees, puts top_right at (-1, 2).
  const engine::Vector2 along(std::cos(a), std::sin(a));
  const engine::Vector2 p = right ? cameraPosition + along * hx : cameraPosition - along * hx;
  const float up = top ? a + 1.5707964f : a - 1.5707964f;
  const engine::Vector2 q = p + engine::Vector2(std::cos(up), std::sin(up)) * hy;
  return {q.x, q.y, 0};
}

}  // namespace shell
