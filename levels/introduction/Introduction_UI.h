// The road's controls: a slow and a fast pedal and a speedometer whose needle shows the speed factor. While a
// pedal is held the speed moves towards its end of the range; let go, it drifts back to 1.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "toolkit/ButtonGeneral.h"
#include "toolkit/ObjectAnimation.h"

namespace levels::introduction {

class Introduction_UI_pedal;
using actionPedalTouch = std::function<void(Introduction_UI_pedal*)>;
using actionSpeedUpdate = std::function<void(float)>;

// A pedal: pressed and released looks, a sound while held, and a report every frame while held.
class Introduction_UI_pedal final : public toolkit::ButtonGeneral {
 public:
  actionPedalTouch OnPedalTouch;

  // Scene data.
  engine::Ref<engine::GameObject> touchGO, untouchGO;
  toolkit::SOUND_TYPE soundType = toolkit::SOUND_TYPE::NONE;
  bool isSoundLoop = false;

  bool IsTouch() const { return isTouch; }
  void SetTouch(bool flag);

  void Update() override;

 protected:
  void OnTouch_Down_Virtual() override { SetTouch(true); }
  void OnTouch_UpUniversal_Virtual() override { SetTouch(false); }

 private:
  bool isTouch = false;
  bool isPlaySound = false;
};

class Introduction_UI final : public engine::Component {
 public:
  actionSpeedUpdate OnSpeedUpdate;

  // Scene data.
  engine::Ref<Introduction_UI_pedal> script_PedalSlow, script_PedalFast;
  engine::Ref<toolkit::ObjectAnimation> script_Speedometr;
  engine::Transform* pointerTransform = nullptr;
  engine::Vector2 speedBorder{0.25f, 1.75f};
  float speedKoeffManual = 1;
  float speedKoeffAuto = 1;

  float curSpeed = 1;

  void Init();
  void Show();
  // Lets go of both pedals (their sounds fade) and hides the pedals and the speedometer.
  void Hide();

  void Update() override;

  // The needle's angle for a speed: 85 degrees at the lowest, -85 at the highest.
  static float NeedleAngle(float speed, engine::Vector2 border);
  // One frame of speed change: dir -1 (slow pedal), +1 (fast pedal) or 0 (none held: back towards 1).
  static float NextSpeed(float speed, int dir, float dt, float koeffManual, float koeffAuto, engine::Vector2 border);

 private:
  void OnPedalTouch(Introduction_UI_pedal* pedal);
  void SetSpeed(float speed);
};

}  // namespace levels::introduction
