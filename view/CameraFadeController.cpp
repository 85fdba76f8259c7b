/*
 * Drives the cover's alpha with a tween and reports when it ends. The fade calls store whom to
 * tell and go through UpdateColor, which replaces the running tween. Its completion,
 * OnColorComplete, messages the named target first and the interface receiver second. Init
 * publishes the instance and must run before others look the controller up there.
 */
#include "view/CameraFadeController.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/templates/TemplateRegistry.h"
#include "engine/tween/Tween.h"
#include "view/CameraController.h"

namespace shell {

CameraFadeController* CameraFadeController::instance = nullptr;

void CameraFadeController::Init() {
  SetAlpha(1);
  if (selfSprite) selfSprite->SetEnabled(true);
  instance = this;
}

void CameraFadeController::OnDestroy() {
  if (instance == this) instance = nullptr;
}

float CameraFadeController::alpha() const { return selfSprite ? selfSprite->color.a : 0; }

void CameraFadeController::SetAlpha(float a) {
  if (selfSprite) selfSprite->color.a = a;
}

void CameraFadeController::CameraFadeIn(ICameraFade* _eventReceiver, float delay) {
  eventReceiver = _eventReceiver;
  UpdateColor(1, delay);
}
void CameraFadeController::CameraFadeIn(engine::GameObject* target, std::string _oncomplete) {
  FadeNotifyingByName(1, target, std::move(_oncomplete));
}
void CameraFadeController::CameraFadeIn() { FadeNotifyingByName(1, nullptr, {}); }
void CameraFadeController::CameraFadeOut(ICameraFade* _eventReceiver) {
  eventReceiver = _eventReceiver;
  UpdateColor(0, 0);
}
void CameraFadeController::CameraFadeOut(engine::GameObject* target, std::string _oncomplete) {
  FadeNotifyingByName(0, target, std::move(_oncomplete));
}
void CameraFadeController::CameraFadeOut() { FadeNotifyingByName(0, nullptr, {}); }

void CameraFadeController::FadeNotifyingByName(float to, engine::GameObject* target, std::string operation) {
  // eventReceiver is left as it was, so a receiver still waiting from an interrupted fade is told
  // when this one ends.
  oncompletetarget = target;
  oncomplete = std::move(operation);
  UpdateColor(to, 0);
}

void CameraFadeController::UpdateColor(float to, float delay) {
  // A completed fade out may have disabled the cover; it has to draw again before its alpha can
  // show.
  if (selfSprite && !selfSprite->enabled()) selfSprite->SetEnabled(true);
  engine::Tween::Kill(gameObject());
  isFadeInProgress = true;
  // Starting from the present alpha avoids a jump when one fade interrupts another. The duration
  // stays timeCameraFade even for a shorter way, such as 0.5 to 1.
  engine::Tween::Value(gameObject(), alpha(), to, timeCameraFade, [this](float a) { SetAlpha(a); })
      .SetDelay(delay)
      .SetEase(engine::Ease::Linear)
      .SetIgnoreTimeScale(true)
      .OnComplete([this] { OnColorComplete(); });
}

void CameraFadeController::OnColorComplete() {
  // Cleared before anyone is told, so a fade started from a notification keeps its own flag set.
  isFadeInProgress = false;
  if (engine::GameObject* target = oncompletetarget.get(); target && !oncomplete.empty()) {
    for (auto* receiver : target->GetComponents<engine::Component>()) {
      if (auto* r = dynamic_cast<IFadeMessageReceiver*>(receiver)) r->OnFadeMessage(oncomplete);
    }
  }
  if (!eventReceiver) return;
  ICameraFade* receiver = std::exchange(eventReceiver, nullptr);  // it may start the next fade
  if (alpha() == 0.0f) {
    // Has to come before the call below: a fade started there enables the cover, and disabling it
    // afterwards would hide that fade.
    if (selfSprite) selfSprite->SetEnabled(false);
    receiver->OnCameraFadeOutComplete();
  } else {
    receiver->OnCameraFadeInComplete();
  }
}

void RegisterCameraComponents() {
  engine::TemplateRegistry::Register<CameraController>("CameraController")
      .Field("mainCamera", &CameraController::mainCamera)
      .Field("guiCamera", &CameraController::guiCamera)
      .Field("mainCameraTransform", &CameraController::mainCameraTransform)
      .Field("guiCameraTransform", &CameraController::guiCameraTransform);
  engine::TemplateRegistry::Register<CameraFadeController>("CameraFadeController")
      .Field("selfSprite", &CameraFadeController::selfSprite)
      .Field("timeCameraFade", &CameraFadeController::timeCameraFade);
}

}  // namespace shell
