// The sprayer: it rinses foam and mud off the whole car with a water jet that shows while it sprays. The jet
// keeps going for a moment when the nozzle slips off the car under a finger still down, so a child sweeping
// past the car's edge sees no flicker, and stops the moment the finger lifts.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "levels/workshop/Workshop_Tool_General.h"
#include "toolkit/SpriteAnimator.h"

namespace levels::workshop {

class Workshop_Tool_Sprayer final : public Workshop_Tool_General {
 public:
  static constexpr float kJetStopDelay = 0.5f;  // seconds the jet outlasts the nozzle leaving the car

  // Scene data: the water jet, whose object is active only while it sprays.
  engine::Ref<toolkit::SpriteAnimator> spriteAnimator;

  bool IsJetOn() const;
  bool IsJetStopPending() const { return m_isStopPending; }

 protected:
  void SetToolWork_Virtual(bool flag, bool isTouchUp) override;
  void Init_Virtual() override;

 private:
  void SetJet(bool on);
  void CancelStop();
  engine::Routine StopRoutine_Delay();

  bool m_isStopPending = false;
};

}  // namespace levels::workshop
