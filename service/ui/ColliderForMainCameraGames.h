// Invisible colliders that stand in front of the game's camera where a service screen or the banner lies over
// the game, so the game's touch picking finds them first. The object follows the game's main camera.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "service/api/BrumoTypes.h"

namespace engine {
class BoxCollider2D;
}

namespace service {

class IColliderForMainCameraGames {
 public:
  virtual ~IColliderForMainCameraGames() = default;
  virtual void SetBanner(bool _status) = 0;
  virtual void SetFullScreen(bool _status) = 0;
  virtual void SetOrientationPortrait(engine::Vector2 _size) = 0;
  virtual void SetOrientationLandscape(engine::Vector2 _size) = 0;
  virtual void SetGravity(EGravity _eGravity) = 0;
};

class ColliderForMainCameraGames final : public engine::Component, public IColliderForMainCameraGames {
 public:
  static constexpr float kDistanceInFront = 0.5f;  // world units in front of the game's camera

  static IColliderForMainCameraGames* _this();
  static ColliderForMainCameraGames* instance();

  // Scene data (each may be absent).
  engine::BoxCollider2D* mh_colliderBanner_2D = nullptr;
  engine::BoxCollider2D* mh_colliderFullScreen_2D = nullptr;
  // The banner's height as a share of the screen height (the banner tells it; 0 without banners).
  float m_bannerHeightShare = 0;

  // The first one made becomes the instance and switches its colliders off; later ones do nothing.
  void Init();
  void SetBanner(bool _status) override;
  void SetFullScreen(bool _status) override;
  // The full-screen collider takes the size of the game camera's view (the service screen's size is in service
  // world units); the banner's the width of that view and twice the banner's height share.
  void SetOrientationPortrait(engine::Vector2 _size) override { SetOrientation(_size); }
  void SetOrientationLandscape(engine::Vector2 _size) override { SetOrientation(_size); }
  void SetGravity(EGravity _eGravity) override;

  void OnDestroy() override;
  void LateUpdate() override;

 private:
  void SetOrientation(engine::Vector2 _size);
  bool initialised_ = false;
};

void RegisterColliderForMainCameraGames();

}  // namespace service
