// The service layer's full-screen black fader: a cover on the service camera, drawn over everything, whose
// full-screen collider swallows every touch while it shows. The fade step moves at 1.233 a second on real
// time (a full darken or clear takes about 0.81 s whatever the game's time scale); the opacity is the colour
// curve at the step. A fade reports done on the frame after its step crossed the end, and a new fade replaces
// an unfinished one, whose callbacks are then never called.
#pragma once

#include <functional>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "service/api/BrumoInterfaces.h"

namespace engine {
class BoxCollider2D;
class GameObject;
}  // namespace engine

namespace service {

class Fader final : public engine::Component, public IFader {
 public:
  static constexpr float kRate = 1.233f;  // fade step per second
  using FaderActionType = std::function<bool()>;

  // Null until a fader exists.
  static IFader* _this();
  static Fader* instance();

  // Scene data: the black full-screen sprite (mh_sprite), its curve and its touch catcher (may be absent).
  engine::SpriteRenderer* cover = nullptr;
  engine::AnimationCurve mac_color = engine::AnimationCurve::Linear(0, 0, 1, 1);
  engine::BoxCollider2D* mh_boxCollider = nullptr;

  void StartingTo50(OnFader _onFader50) override;
  void StartingFrom50(OnFader _onFader100) override;
  void StartingTo100(OnFader _onFader50, OnFader _onFader100) override;
  void BlackToTransparent(OnFader _onFader) override;

  // Makes the cover transparent and hides it (and its collider). Awake calls it for a fader made alone.
  void Init();
  // The cover's sprite and size (and the collider's size).
  void Set(const engine::SpritePtr& _sprite, engine::Vector2 _size);
  void SetOrientation(engine::Vector2 _size);

  float alpha() const { return cover ? cover->color.a : alpha_; }
  float step() const { return m_step; }
  bool isBusy() const { return static_cast<bool>(mDL_faderActionType); }
  bool isFaderBlack() const { return m_isFaderBlack; }
  // Whether the cover (and so its collider) is shown.
  bool isCovering() const;
  // Jumps to an opacity and drops any running fade.
  void SetAlphaNow(float a);

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void SetCallBack(FaderActionType step, OnFader finish, float alpha);
  bool StepUp();
  bool StepDown();
  void SetCovering(bool on);
  void SetAlpha(float a);

  FaderActionType mDL_faderActionType;
  OnFader mDL_faderActionFinish;
  engine::GameObject* mh_obj = nullptr;  // the cover's object when it is not the fader's own
  bool m_isFaderBlack = false;
  float m_step = 0;
  float alpha_ = 0;
  bool initialised_ = false;
};

void RegisterFaderComponents();

}  // namespace service
