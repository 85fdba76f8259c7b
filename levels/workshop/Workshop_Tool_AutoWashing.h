// The automatic wash machine: it rolls in over the car, runs for `washingTime` seconds reporting its progress
// 0..1 once a frame with its brushes and sprays turning and its sound looping, then rolls out again. It is not
// dragged and never shakes. The painting visit's dryer is the same machine with other looks.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "levels/workshop/Workshop_Tool_General.h"
#include "toolkit/SpriteAnimator.h"

namespace levels::workshop {

class Workshop_Tool_AutoWashing : public Workshop_Tool_General {
 public:
  using actionAutoWashing = std::function<void(float)>;
  using actionAutoWashingAnimation = std::function<void()>;
  static constexpr float kSoundFade = 0.5f;

  actionAutoWashing OnAutoWashing_Processing;  // once a frame while running, with the progress 0..1
  actionAutoWashingAnimation OnAutoWashingAnimation_ShowComplete;  // the machine has arrived
  actionAutoWashingAnimation OnAutoWashingAnimation_HideStart;     // the machine starts to leave
  actionAutoWashingAnimation OnAutoWashingAnimation_HideComplete;  // the machine has left

  // Scene data.
  float washingTime = 5;  // seconds
  std::vector<engine::Ref<toolkit::SpriteAnimator>> list_spriteAnimator;

  bool IsRunning() const { return m_isRunning; }

 protected:
  void OnObjectAnimation_ShowStart(toolkit::ObjectAnimation* self) override;
  void OnObjectAnimation_ShowComplete(toolkit::ObjectAnimation* self) override;
  void OnObjectAnimation_HideStart(toolkit::ObjectAnimation* self) override;
  void OnObjectAnimation_HideComplete(toolkit::ObjectAnimation* self) override;

 private:
  void SetAnimations(bool on);
  engine::Routine RunningRoutine();

  bool m_isRunning = false;
};

}  // namespace levels::workshop
