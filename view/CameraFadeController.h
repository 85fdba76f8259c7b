// The full-screen cover between levels. A fade in makes it opaque (the picture goes dark), a fade out
// transparent (the level shows). Fades run on real time; the kind of completion is decided by where the
// cover ended up, not by which operation started it.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"

namespace shell {

class ICameraFade {
 public:
  virtual ~ICameraFade() = default;
  virtual void OnCameraFadeInComplete() = 0;   // the cover has become opaque
  virtual void OnCameraFadeOutComplete() = 0;  // the cover has become transparent
};

// Components that can be told by name that a fade finished (the by-name completion form).
class IFadeMessageReceiver {
 public:
  virtual ~IFadeMessageReceiver() = default;
  virtual void OnFadeMessage(const std::string& operation) = 0;
};

class CameraFadeController final : public engine::Component {
 public:
  static CameraFadeController* instance;

  // Scene data.
  engine::SpriteRenderer* selfSprite = nullptr;  // the cover; only its alpha is changed here
  float timeCameraFade = 0.8f;                   // seconds of every fade

  engine::Ref<engine::GameObject> oncompletetarget;
  std::string oncomplete;
  ICameraFade* eventReceiver = nullptr;  // the receiver of the next completion, cleared when notified

  // Opaque at once; makes this the instance.
  void Init();

  void CameraFadeIn(ICameraFade* _eventReceiver, float delay = 0);
  void CameraFadeIn(engine::GameObject* target, std::string _oncomplete);
  void CameraFadeIn();
  void CameraFadeOut(ICameraFade* _eventReceiver);
  void CameraFadeOut(engine::GameObject* target, std::string _oncomplete);
  void CameraFadeOut();
  bool IsFadeInProgress() const { return isFadeInProgress; }

  // Starts a fade to `to` after `delay` seconds (replacing an unfinished one, which then never completes).
  void UpdateColor(float to, float delay);

  void OnDestroy() override;

 private:
  void FadeNotifyingByName(float to, engine::GameObject* target, std::string operation);
  void OnColorComplete();
  float alpha() const;
  void SetAlpha(float a);

  bool isFadeInProgress = false;
};

void RegisterCameraComponents();

}  // namespace shell
