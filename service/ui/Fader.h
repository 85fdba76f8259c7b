// The service layer's full-screen black fader: a cover on the service camera, drawn over everything.
// Opacity moves at a fixed rate on real time, so a full darken or clear takes about 0.81 s whatever the
// game's time scale. A new request replaces an unfinished one; the replaced request's callbacks are dropped.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/SpriteRenderer.h"
#include "service/api/BrumoInterfaces.h"

namespace service {

class Fader final : public engine::Component, public IFader {
 public:
  static constexpr float kRate = 1.233f;  // opacity per second

  // Null until a fader exists.
  static IFader* _this();
  static Fader* instance();

  engine::SpriteRenderer* cover = nullptr;  // scene data: the black full-screen sprite

  void StartingTo50(OnFader _onFader50) override;
  void StartingFrom50(OnFader _onFader100) override;
  void StartingTo100(OnFader _onFader50, OnFader _onFader100) override;
  void BlackToTransparent(OnFader _onFader) override;

  float alpha() const { return alpha_; }
  bool isBusy() const { return busy_; }
  void SetAlphaNow(float a);

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void Begin(float target, OnFader atTarget, OnFader afterReturn);
  void Apply();

  float alpha_ = 0;
  float target_ = 0;
  bool busy_ = false;
  OnFader atTarget_;     // called when the target is reached
  OnFader afterReturn_;  // set for a round trip: called when back at transparent
};

void RegisterFaderComponents();

}  // namespace service
