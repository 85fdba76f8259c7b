// The car's face and body moods: a small vocabulary of triggers for the levels over the shared car state
// machine, whose clips each car swaps for its own ("Animation/car_{carId+1}/{clip}") once they have loaded.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {
class Animator;
}

namespace car {

class NCar_General;

class NCar_Animation final : public engine::Component {
 public:
  // Each member's name is also the name of a trigger of the shared state machine.
  enum class TRIGGER_TYPE : int {
    idle_x = 0,
    idle_Doing = 1,
    idle_Happy = 2,
    idle_Normal = 3,
    idle_Sad = 4,
    idle_Smile = 5,
    move_Sad = 6,
    move_Smile = 7,
    Wonder = 8,
  };
  static std::string_view GetName(TRIGGER_TYPE tType);
  // "Animation/car_{carId+1}/{clipName}": where a car keeps its own version of a shared clip.
  static std::string ClipPath(int carId, std::string_view clipName);

  engine::Animator* carAnimator = nullptr;
  NCar_General* carGeneral = nullptr;

  // Stores the car and starts loading its own clips (CacheAnimationClips) as a routine.
  void Init(NCar_General* _carGeneral);
  // Loads the car's clips asynchronously and makes an override of the animator's controller with them;
  // clips a car lacks stay the shared ones. Does nothing once done. Public so another part can run it.
  engine::Routine CacheAnimationClips(int carId);
  // Sends a mood trigger; the same trigger twice in a row reaches the animator once.
  void SetTrigger(TRIGGER_TYPE tType);
  // Plays "Wonder" once, then returns to the mood from before it.
  void SetWonder();

  bool isCachingDone() const { return isCaching; }
  TRIGGER_TYPE currentTrigger() const { return curTriggerType; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  float WonderLength() const;
  void StartCaching();
  engine::Routine ReturnAfterWonder(float length);

  TRIGGER_TYPE curTriggerType = TRIGGER_TYPE::idle_x;
  TRIGGER_TYPE oldTriggerType = TRIGGER_TYPE::idle_x;
  bool isCaching = false;
  bool isSetDelay = false;
};

}  // namespace car
