/*
 * Registers each camera with the render system and converts positions between world, viewport and
 * screen space. World-viewport conversions rest on the transform, orthographicSize and the aspect
 * taken from pixelRect; viewport-screen ones need pixelRect alone, and the world-screen pair
 * chains the two. The static lookups walk the render system's camera list afresh on each call.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"

namespace engine {

Camera::Camera() {
  RenderSystem& rs = RenderSystem::Get();
  creationIndex_ = rs.NextCreationIndex();
  rs.Add(this);
}

Camera::~Camera() {
  // Either lookup may give null, and then there is no list to leave.
  if (World* w = World::Current())
    if (auto* rs = w->FindService<RenderSystem>()) rs->Remove(this);
}

Rect Camera::pixelRect() const {
  const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  const float x0 = Mathf::Clamp01(rect.x), y0 = Mathf::Clamp01(rect.y);
  // Clamping the far edge, not the width, keeps just the on-screen part: x -0.25 with width 0.5
  // gives edges 0 and 0.25, a quarter of the screen.
  const float x1 = Mathf::Clamp01(rect.x + rect.width), y1 = Mathf::Clamp01(rect.y + rect.height);
  return {x0 * w, y0 * h, (x1 - x0) * w, (y1 - y0) * h};
}

float Camera::aspect() const {
  const Rect p = pixelRect();
  // A viewport without height counts as square, which avoids dividing by zero.
  return p.height > 0 ? p.width / p.height : 1.0f;
}

Rect Camera::worldRect() const {
  const Vector3 c = transform()->position();
  const float hh = orthographicSize, hw = orthographicSize * aspect();
  return {c.x - hw, c.y - hh, 2 * hw, 2 * hh};
}

Bounds Camera::visibleBounds() const {
  // A rotated camera sees a rotated rectangle: take the box around it.
  const Vector3 c = transform()->position();
  const float hh = orthographicSize, hw = orthographicSize * aspect();
  const Quaternion q = transform()->rotation();
  Bounds b(c, Vector3::zero());
  for (float sx : {-1.0f, 1.0f})
    for (float sy : {-1.0f, 1.0f}) b.Encapsulate(c + q * Vector3(sx * hw, sy * hh, 0));
  // Unbounded in z, so only x and y limit what is visible.
  b.extents.z = Mathf::Infinity;
  return b;
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  const Vector3 c = transform()->position();
  const Vector3 local = transform()->rotation().inverse() * (world - c);
  const float hh = orthographicSize, hw = orthographicSize * aspect();
  // With orthographicSize 5 and aspect 2, local x 10 gives 10 / 20 + 0.5 = 1, the right edge.
  return {local.x / (2 * hw) + 0.5f, local.y / (2 * hh) + 0.5f, local.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
  const float hh = orthographicSize, hw = orthographicSize * aspect();
  const Vector3 local((v.x - 0.5f) * 2 * hw, (v.y - 0.5f) * 2 * hh, v.z);
  return transform()->position() + transform()->rotation() * local;
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
  const Rect p = pixelRect();
  return {p.x + v.x * p.width, p.y + v.y * p.height, v.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
  const Rect p = pixelRect();
  return {p.width > 0 ? (s.x - p.x) / p.width : 0, p.height > 0 ? (s.y - p.y) / p.height : 0, s.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }
Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out;
  if (!World::Current()) return out;
  for (Camera* c : RenderSystem::Get().cameras())
    if (c->isActiveAndEnabled()) out.push_back(c);
  // Stable, so cameras of equal depth keep their order in the render system's list.
  std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return out;
}

Camera* Camera::main() {
  if (!World::Current()) return nullptr;
  Camera* first = nullptr;
  for (Camera* c : RenderSystem::Get().cameras()) {
    if (!c->isActiveAndEnabled()) continue;
    if (c->CompareTag("MainCamera")) return c;
    // Kept as the fallback while the search for a tagged camera goes on.
    if (!first) first = c;
  }
  return first;
}

}  // namespace engine
