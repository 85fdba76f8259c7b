/*
 * Keeps one point in screen, viewport and world coordinates: setting it in screen or world space
 * derives the other two through the camera, and differences and averages treat each space
 * separately.
 */
#include "engine/render/Camera.h"
#include "touch/TouchTypes.h"

namespace touch {

void PositionStruct::SetScreenPos(engine::Vector3 _screenPos, const engine::Camera* camera) {
  screenPos = _screenPos;
  // Without a camera the other two positions keep their old values.
  if (!camera) return;
  viewPos = camera->ScreenToViewportPoint(_screenPos);
  worldPos = camera->ScreenToWorldPoint(_screenPos);
}

void PositionStruct::SetWorldPos(engine::Vector3 _worldPos, const engine::Camera* camera) {
  worldPos = _worldPos;
  if (!camera) return;
  viewPos = camera->WorldToViewportPoint(_worldPos);
  screenPos = camera->WorldToScreenPoint(_worldPos);
}

void PositionStruct::SetDiff(const PositionStruct& diffStruct) {
  worldPos -= diffStruct.worldPos;
  screenPos -= diffStruct.screenPos;
  viewPos -= diffStruct.viewPos;
}

void PositionStruct::SetAverage(const std::vector<PositionStruct>& list_struct) {
  *this = PositionStruct();
  for (const PositionStruct& p : list_struct) {
    worldPos += p.worldPos;
    screenPos += p.screenPos;
    viewPos += p.viewPos;
  }
  // An empty list leaves the default position, and a single entry needs no division.
  if (list_struct.size() >= 2) {
    const float n = static_cast<float>(list_struct.size());
    worldPos = worldPos / n;
    screenPos = screenPos / n;
    viewPos = viewPos / n;
  }
}

}  // namespace touch
