// Driving in and out: a car enters from one side and stops at its place, or leaves towards a side. A value
// tween drives the local x; the wheels turn with the distance covered, the engine loop swells as the car nears
// its place and fades as it leaves, and smoke puffs while it drives. Levels build their sequences on the five
// callbacks, which a disabled car forgets.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace shell {
class objectSizeGetter;
}

namespace car {

class NCar_General;
class NCar_Whell;
class NCar_Smoke;

using actionCarMove = std::function<void(NCar_General* car)>;

class NCar_Move final : public engine::Component {
 public:
  static constexpr const char* kVolumeKey = "move_update";  // this car's factor on its engine loop
  static constexpr float kShowFadeIn = 0.25f;
  static constexpr float kShowStopFade = 0.5f;

  actionCarMove OnCarMove_MoveUpdate;    // after every position update of a run
  actionCarMove OnCarMove_ShowComplete;  // a drive-in has ended
  actionCarMove OnCarMove_ShowStart;     // a drive-in starts (after its delay)
  actionCarMove OnCarMove_HideComplete;  // a drive-out has ended
  actionCarMove OnCarMove_HideStart;     // a drive-out starts (after its delay)

  // Scene data.
  engine::Transform* _transform = nullptr;  // the transform that moves; levels place the car through it
  shell::objectSizeGetter* script_objectSizeGetter = nullptr;
  std::vector<engine::Ref<NCar_Whell>> list_Whell;
  NCar_Smoke* scritp_Smoke = nullptr;  // none: the car makes no smoke

  NCar_General* carGeneral = nullptr;

  NCar_Move();

  // Stores the car and hands it to every wheel. Called by NCar_General::Init.
  void Init(NCar_General* _carGeneral);
  // Drives in from the side of _dirrection's sign (+1 right, -1 left) to the car's place, at _speed local
  // units a second after _delay seconds. With _isWhellManual the caller turns the wheels and ends the engine
  // loop and the smoke itself (the introduction's pedals).
  void Show(int _dirrection, float _speed, float _delay, engine::Ease _easeType, bool _isWhellManual);
  // Drives out towards the side of dirrection's sign, easing in and out.
  void Hide(int dirrection, float speed, float delay);
  // Every wheel turns NCar_Whell::kSpeedKoeff x wspeed degrees a frame; 0 stops them where they are.
  void SetWhellSpeed(float wspeed);
  void SetWhellTire(int tireId);
  // From the call of Show or Hide until its completion.
  bool IsMove() const { return isMove; }

  // Tags this car's engine-sound calls, so they reach only its own loop.
  int32_t InstanceID() const { return instanceID; }
  // The local x at which the car stands when shown, and off-screen on side d (+1 or -1).
  float RestPosX();
  float OffScreenPosX(int d);

  void OnDisable() override;

 private:
  using Handler = void (NCar_Move::*)();
  void MoveStart(float target, float speed, float delay, engine::Ease ease, Handler onStart, Handler onComplete);
  void MoveUpdate(float x);
  void UpdateVolume();
  void OnShow_Start();
  void OnShow_Complete();
  void OnHide_Start();
  void OnHide_Complete();
  engine::Transform* moved() const { return _transform ? _transform : transform(); }

  bool isMove = false;
  float startPosX = 0, endPosX = 0;  // local x where the engine ramp is 0 and 1
  bool isWhellManual = false;
  int32_t instanceID = 0;
  engine::TweenHandle moveTween;
};

}  // namespace car
