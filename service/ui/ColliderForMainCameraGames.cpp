/*
 * Keeps one shared set of blocking colliders, switched on and off separately for the banner and
 * the full screen. SetOrientation converts service sizes to the game camera's scale, and
 * LateUpdate moves the object along with that camera. Either collider may be absent, and the calls
 * for it then do nothing.
 */
#include "service/ui/ColliderForMainCameraGames.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/templates/TemplateRegistry.h"

namespace service {
namespace {
ColliderForMainCameraGames* gColliders = nullptr;
}

IColliderForMainCameraGames* ColliderForMainCameraGames::_this() { return gColliders; }
ColliderForMainCameraGames* ColliderForMainCameraGames::instance() { return gColliders; }

void ColliderForMainCameraGames::Init() {
  // An object turned away here stays uninitialised, so it can still become the instance if Init is
  // called again after the first is destroyed.
  if (gColliders || initialised_) return;
  initialised_ = true;
  gColliders = this;
  SetBanner(false);
  SetFullScreen(false);
}

void ColliderForMainCameraGames::OnDestroy() {
  // Only the instance clears the pointer; destroying a surplus object leaves the working one
  // registered.
  if (gColliders == this) gColliders = nullptr;
}

void ColliderForMainCameraGames::SetBanner(bool _status) {
  if (mh_colliderBanner_2D) mh_colliderBanner_2D->SetEnabled(_status);
}

void ColliderForMainCameraGames::SetFullScreen(bool _status) {
  if (mh_colliderFullScreen_2D) mh_colliderFullScreen_2D->SetEnabled(_status);
}

void ColliderForMainCameraGames::SetOrientation(engine::Vector2 _size) {
  // The service world is 2 units tall; the game camera's may differ: scale the size to it.
  float height = 2;
  // An orthographicSize of 5 means a view 10 units tall and a scale of 5, so a 1.2 by 2 screen
  // becomes 6 by 10. Without a main camera the size is used unscaled.
  if (const engine::Camera* game = engine::Camera::main()) height = 2 * game->orthographicSize;
  const float scale = height / 2;
  const engine::Vector2 size{_size.x * scale, _size.y * scale};
  if (mh_colliderFullScreen_2D) mh_colliderFullScreen_2D->size = size;
  if (mh_colliderBanner_2D) {
    // In that 10-unit view a share of 0.1 gives a collider 2 units tall.
    mh_colliderBanner_2D->size = {size.x, 2 * m_bannerHeightShare * height};
  }
}

void ColliderForMainCameraGames::SetGravity(EGravity _eGravity) {
  if (!mh_colliderBanner_2D || static_cast<int>(_eGravity) > 5) return;
  engine::Transform* t = mh_colliderBanner_2D->transform();
  // Reads the height the collider has now, so SetOrientation has to run before this.
  const float h = mh_colliderBanner_2D->size.y;
  const bool top = _eGravity == EGravity::TOP || _eGravity == EGravity::TOP_LEFT || _eGravity == EGravity::TOP_RIGHT;
  const engine::Vector3 p = t->localPosition();
  t->SetLocalPosition({0, top ? 1 - h / 2 : h / 2 - 1, p.z});
}

void ColliderForMainCameraGames::LateUpdate() {
  const engine::Camera* game = engine::Camera::main();
  // Without a main camera the object stays where it last stood; otherwise only the position is
  // followed, not the rotation.
  if (!game) return;
  const engine::Vector3 p = game->transform()->position();
  transform()->SetPosition({p.x, p.y, p.z + kDistanceInFront});
}

void RegisterColliderForMainCameraGames() {
  engine::TemplateRegistry::Register<ColliderForMainCameraGames>("ColliderForMainCameraGames")
      .Field("mh_colliderBanner_2D", &ColliderForMainCameraGames::mh_colliderBanner_2D)
      .Field("mh_colliderFullScreen_2D", &ColliderForMainCameraGames::mh_colliderFullScreen_2D);
}

}  // namespace service
