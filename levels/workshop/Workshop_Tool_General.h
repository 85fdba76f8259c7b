// The base of every workshop tool: the child drags it over the car; while its working point is over a part the
// tool acts on it works (particles, its sound, the car's pixels change). Let go, it glides back to its place,
// and while it waits there it shakes now and then to be noticed.
#pragma once

#include <vector>

#include "car/TOOL_TYPE.h"
#include "engine/anim/Animation.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/tween/Tween.h"
#include "toolkit/AudioTypes.h"
#include "toolkit/ObjectAnimation.h"
#include "touch/ITouchObject.h"
#include "touch/TouchObject.h"

namespace car {
class NCar_General;
}

namespace levels::workshop {

class Workshop_Tool_General : public engine::Component,
                              public touch::ITouchObject_Up,
                              public touch::ITouchObject_Update,
                              public touch::ITouchObject_Down {
 public:
  using TOOL_TYPE = car::TOOL_TYPE;
  static constexpr float kShakeInterval = 10.0f;  // seconds between two shakes
  static constexpr float kReturnSpeed = 5.0f;     // world units a second back to the shown place
  static constexpr float kSoundFadeOut = 0.5f;

  // Scene data.
  engine::Transform* _transform = nullptr;  // this object's own when unset
  engine::Transform* usingPoint = nullptr;  // the working point; the tool's own transform when unset
  engine::Ref<touch::TouchObject> script_TouchObject;  // may be absent: the tool is not draggable
  engine::Ref<toolkit::ObjectAnimation> script_ObjectAnimation;
  engine::Ref<engine::Animation> anim;  // may be absent: no shake
  TOOL_TYPE toolType = TOOL_TYPE::none;
  toolkit::SOUND_TYPE soundType = toolkit::SOUND_TYPE::NONE;
  engine::Ref<engine::ParticleSystem> toolParticleSystem;  // may be absent

  engine::Ref<car::NCar_General> carGeneral;
  engine::Vector3 _startPos;
  bool isSetToolWork_Delay = false;

  void Init(car::NCar_General* _carGeneral);
  void Show();
  void Hide();
  void SetToolMove(engine::Vector3 pos, const std::vector<engine::Touch>& touches);
  void SetToolWork(bool flag, bool isTouchUp);
  bool CheckToolPos() const;

  // Whether the tool is working now (held over a part it acts on).
  bool IsWorking() const { return m_isWorking; }
  bool IsReturning() const { return m_return.IsActive(); }
  bool IsShakeTimerRunning() const { return m_isShakeTimer; }

  // touch::ITouchObject_Up, _Update, _Down
  void OnTouch_Up(touch::TouchObject* obj, const std::vector<engine::Touch>& touches) override;
  void OnTouch_UpOutside(touch::TouchObject* obj, const std::vector<engine::Touch>& touches) override;
  void OnTouch_UpUniversal(touch::TouchObject* obj, const std::vector<engine::Touch>& touches) override;
  void OnTouch_DownMove_Update(touch::TouchObject* obj, const std::vector<engine::Touch>& touches) override;
  void OnTouch_DownStay_Update(touch::TouchObject* obj, const std::vector<engine::Touch>& touches) override;
  engine::Vector3 OnTouch_DownPosition(touch::TouchObject* obj, engine::Vector3 newWorldPos) override;
  void OnTouch_Down(touch::TouchObject* obj, const std::vector<engine::Touch>& touches) override;

 protected:
  virtual void StartShakeTimer();
  virtual void StopShakeTimer();
  virtual void SetToolWork_Virtual(bool /*flag*/, bool /*isTouchUp*/) {}
  virtual void OnTouch_DownMove_Update_Virtual() {}
  virtual void OnTouch_Down_Virtual(const std::vector<engine::Touch>& /*touches*/) {}
  virtual void OnTouch_UpUniversal_Virtual() {}
  virtual void Init_Virtual() {}
  virtual void OnObjectAnimation_ShowStart(toolkit::ObjectAnimation* /*self*/) {}
  virtual void OnObjectAnimation_ShowComplete(toolkit::ObjectAnimation* self);
  virtual void OnObjectAnimation_HideComplete(toolkit::ObjectAnimation* /*self*/) {}
  virtual void OnObjectAnimation_HideStart(toolkit::ObjectAnimation* self);

  engine::Transform* Self() const;
  // The working point on the screen, in pixels (what the car's drawing component takes).
  engine::Vector3 UsingPointScreen() const;

 private:
  engine::Routine ShakeRoutine();
  engine::Routine EmissionDelayRoutine();
  bool IsHiding() const;

  engine::TweenHandle m_return;
  bool m_isWorking = false;
  bool m_isShakeTimer = false;
};

}  // namespace levels::workshop
