#include "levels/workshop/Workshop_Tool_Sprayer.h"

#include "engine/core/GameObject.h"

namespace levels::workshop {

namespace {
constexpr const char* kJetStopRoutine = "JetStop";
}

bool Workshop_Tool_Sprayer::IsJetOn() const {
  return spriteAnimator && spriteAnimator->gameObject()->activeSelf();
}

void Workshop_Tool_Sprayer::Init_Virtual() {
  // The jet waits switched off until the sprayer first works.
  if (spriteAnimator) SetJet(false);
}

void Workshop_Tool_Sprayer::SetToolWork_Virtual(bool flag, bool isTouchUp) {
  if (!spriteAnimator) return;
  if (flag == IsJetOn()) {
    // Back over the car before the delayed stop came: the jet sprays on without a gap.
    if (flag) CancelStop();
    return;
  }
  if (!flag && !isTouchUp) {
    if (m_isStopPending) return;  // a stop already on its way keeps its time
    m_isStopPending = true;
    StartRoutine(kJetStopRoutine, StopRoutine_Delay());
    return;
  }
  CancelStop();
  SetJet(flag);
}

void Workshop_Tool_Sprayer::CancelStop() {
  if (!m_isStopPending) return;
  StopRoutine(kJetStopRoutine);
  m_isStopPending = false;
}

void Workshop_Tool_Sprayer::SetJet(bool on) {
  engine::GameObject* jet = spriteAnimator->gameObject();
  if (on) {
    jet->SetActive(true);
    spriteAnimator->Play();
  } else {
    spriteAnimator->Stop();
    jet->SetActive(false);
  }
}

engine::Routine Workshop_Tool_Sprayer::StopRoutine_Delay() {
  co_await engine::Seconds{kJetStopDelay};
  m_isStopPending = false;
  if (spriteAnimator) SetJet(false);
}

}  // namespace levels::workshop
