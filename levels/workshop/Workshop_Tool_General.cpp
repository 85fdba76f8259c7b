/*
 * Drives a tool through showing, waiting, dragging, working and hiding. Init comes first: it
 * stores the car and wires the animation callbacks, and the end of the show animation then
 * registers the tool for touch. Drag updates pass through SetToolWork, which switches particles,
 * sound and the subclass hook together according to the working point's position. Release, Hide
 * and SetToolMove use the same method to stop the work. The glide home lives in `m_return`, which
 * is killed before anything else takes over the tool's position.
 */
#include "levels/workshop/Workshop_Tool_General.h"

#include "car/NCar_Animation.h"
#include "car/NCar_Draw.h"
#include "car/NCar_General.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "levels/workshop/Workshop_General.h"
#include "toolkit/AudioController.h"
#include "touch/TouchController.h"

namespace levels::workshop {

using OBJECT_STATE = toolkit::ObjectAnimation::OBJECT_STATE;
using TRIGGER_TYPE = car::NCar_Animation::TRIGGER_TYPE;

namespace {
constexpr const char* kShakeRoutine = "ShakeTimer";
constexpr const char* kEmissionRoutine = "ToolWorkDelay";
}  // namespace

engine::Transform* Workshop_Tool_General::Self() const { return _transform ? _transform : transform(); }

engine::Vector3 Workshop_Tool_General::UsingPointScreen() const {
  const engine::Vector3 world = (usingPoint ? usingPoint : Self())->position();
  engine::Camera* camera = engine::Camera::main();
  // With no main camera the world position is passed on unconverted.
  return camera ? camera->WorldToScreenPoint(world) : world;
}

bool Workshop_Tool_General::IsHiding() const {
  // A tool without an animation never counts as hiding, so on release it goes through the return
  // branch.
  if (!script_ObjectAnimation) return false;
  const OBJECT_STATE state = script_ObjectAnimation->ObjectState();
  return state == OBJECT_STATE::hide || state == OBJECT_STATE::hide_progress;
}

void Workshop_Tool_General::Init(car::NCar_General* _carGeneral) {
  carGeneral = _carGeneral;
  // The touch object and animation are both optional here; a missing animation is logged, and the
  // rest of the setup still runs.
  if (script_TouchObject) script_TouchObject->Init();
  if (toolkit::ObjectAnimation* a = script_ObjectAnimation.get()) {
    // The animation is the tool's own part, so `this` outlives every callback.
    a->OnObjectAnimation_ShowStart = [this](toolkit::ObjectAnimation* o) { OnObjectAnimation_ShowStart(o); };
    a->OnObjectAnimation_ShowComplete = [this](toolkit::ObjectAnimation* o) { OnObjectAnimation_ShowComplete(o); };
    a->OnObjectAnimation_HideStart = [this](toolkit::ObjectAnimation* o) { OnObjectAnimation_HideStart(o); };
    a->OnObjectAnimation_HideComplete = [this](toolkit::ObjectAnimation* o) { OnObjectAnimation_HideComplete(o); };
    // Called after the callbacks are set, so a state change during the animation's own Init would
    // already reach this tool.
    a->Init();
  } else {
    engine::Log::Error("Workshop_Tool_General", "Init", "tool '" + gameObject()->name() + "' has no show animation");
  }
  // Release puts the tool back at this depth, undoing any change of z made during the drag.
  _startPos = Self()->position();
  // Last, so an override finds the car, touch object and animation already set up.
  Init_Virtual();
}

void Workshop_Tool_General::Show() {
  if (script_ObjectAnimation) script_ObjectAnimation->Show();
}

void Workshop_Tool_General::Hide() {
  // Leaving the touch controller comes first, so the tool is no longer offered to fingers while it
  // goes away.
  if (touch::TouchController* controller = touch::TouchController::instance; controller && script_TouchObject)
    controller->RemoveObject(script_TouchObject.get());
  // Hidden while held or on its way back: it stops working at once and the glide back gives way to the hiding.
  m_return.Kill();
  StopShakeTimer();
  SetToolWork(false, true);
  if (script_ObjectAnimation) script_ObjectAnimation->Hide();
}

void Workshop_Tool_General::OnObjectAnimation_ShowComplete(toolkit::ObjectAnimation*) {
  // A tool without a touch object gets neither the shake nor the registration. The others become
  // draggable here, once fully shown, and not while still sliding in.
  if (!script_TouchObject) return;
  StartShakeTimer();
  if (touch::TouchController* controller = touch::TouchController::instance) controller->AddObject(script_TouchObject.get());
}

void Workshop_Tool_General::OnObjectAnimation_HideStart(toolkit::ObjectAnimation*) { StopShakeTimer(); }

void Workshop_Tool_General::StartShakeTimer() {
  if (!anim) return;
  // Restarting replaces the old loop, so the full interval counts again from now and two loops
  // cannot shake the tool together.
  StopRoutine(kShakeRoutine);
  m_isShakeTimer = true;
  StartRoutine(kShakeRoutine, ShakeRoutine());
}

void Workshop_Tool_General::StopShakeTimer() {
  if (!anim) return;
  StopRoutine(kShakeRoutine);
  m_isShakeTimer = false;
  anim->Stop();
  // The shake may be cut off in mid-swing, so the rotation is reset or the tool would stay tilted.
  Self()->SetLocalRotation(engine::Quaternion::identity());
}

engine::Routine Workshop_Tool_General::ShakeRoutine() {
  while (true) {
    // The wait precedes the shake: a tool left alone first shakes after 10 seconds, then again
    // every 10.
    co_await engine::Seconds{kShakeInterval};
    if (anim) anim->Play();
  }
}

void Workshop_Tool_General::OnTouch_Down(touch::TouchObject*, const std::vector<engine::Touch>& touches) {
  StopShakeTimer();
  // The glide home must end here, or it would keep pulling the tool away from the finger.
  m_return.Kill();
  if (carGeneral) {
    if (carGeneral->script_Animation) carGeneral->script_Animation->SetTrigger(TRIGGER_TYPE::idle_Doing);
    if (carGeneral->script_Draw) carGeneral->script_Draw->OnTouch_Down(UsingPointScreen());
  }
  OnTouch_Down_Virtual(touches);
}

void Workshop_Tool_General::OnTouch_DownMove_Update(touch::TouchObject*, const std::vector<engine::Touch>&) {
  if (carGeneral && carGeneral->script_Draw) carGeneral->script_Draw->OnTouch_Drag(UsingPointScreen());
  // The position is tested again on each move update, so work starts and stops as the point
  // crosses the edge of a part while the finger stays down.
  SetToolWork(true, false);
  OnTouch_DownMove_Update_Virtual();
}

void Workshop_Tool_General::OnTouch_UpUniversal(touch::TouchObject*, const std::vector<engine::Touch>&) {
  if (carGeneral) {
    // Let go, the car is sad while it is still being washed and smiles while it is being painted.
    const auto* level = dynamic_cast<const Workshop_General*>(shell::GameMainClass::instance);
    const bool painting = level && level->CurActionType() == Workshop_General::ACTION_TYPE::painting;
    if (carGeneral->script_Animation)
      carGeneral->script_Animation->SetTrigger(painting ? TRIGGER_TYPE::idle_Smile : TRIGGER_TYPE::idle_Sad);
    if (carGeneral->script_Draw) carGeneral->script_Draw->OnTouch_Up(UsingPointScreen());
  }
  engine::Transform* self = Self();
  engine::Vector3 pos = self->position();
  pos.z = _startPos.z;
  self->SetPosition(pos);
  // A tool being hidden gets no glide and no shake, as both would fight the hide animation for its
  // transform.
  if (!IsHiding()) {
    StartShakeTimer();
    engine::Vector3 home = pos;
    if (script_ObjectAnimation && script_ObjectAnimation->script_ObjectPosition) {
      // Home takes x and y from the shown place and keeps the restored z. Let go at (3, 2) with
      // the shown place at (0, -2), the tool has 5 units to go and arrives after 1 second at
      // kReturnSpeed. Without a placement, home is the release point and the tool stays there.
      const engine::Vector3 shown = script_ObjectAnimation->script_ObjectPosition->ShowPos();
      home.x = shown.x;
      home.y = shown.y;
    }
    m_return.Kill();
    m_return = engine::Tween::Move(self, home, kReturnSpeed).SetSpeedBased().SetEase(engine::Ease::Linear);
  }
  SetToolWork(false, true);
  // The subclass hook runs after the work has stopped and the glide has begun.
  OnTouch_UpUniversal_Virtual();
}

void Workshop_Tool_General::OnTouch_Up(touch::TouchObject*, const std::vector<engine::Touch>&) {}
void Workshop_Tool_General::OnTouch_UpOutside(touch::TouchObject*, const std::vector<engine::Touch>&) {}
void Workshop_Tool_General::OnTouch_DownStay_Update(touch::TouchObject*, const std::vector<engine::Touch>&) {}
engine::Vector3 Workshop_Tool_General::OnTouch_DownPosition(touch::TouchObject*, engine::Vector3 newWorldPos) {
  return newWorldPos;
}

bool Workshop_Tool_General::CheckToolPos() const {
  // Before Init has supplied a car, no position counts as working.
  if (!carGeneral) return false;
  return carGeneral->CheckTouchTool((usingPoint ? usingPoint : Self())->position(), toolType);
}

void Workshop_Tool_General::SetToolWork(bool flag, bool isTouchUp) {
  // `flag` is a request: work also needs the working point over a part that accepts this
  // `toolType`. For a false flag the position is not tested at all.
  const bool working = flag && CheckToolPos();
  m_isWorking = working;
  if (engine::ParticleSystem* particles = toolParticleSystem.get()) {
    // A start still waiting in the delay routine counts as emitting. On the first working update
    // the routine starts; on the next, emitting already equals working, so nothing is started
    // twice.
    const bool emitting = particles->emissionEnabled || isSetToolWork_Delay;
    if (emitting != working) {
      if (!working) {
        // A pending start is cancelled too; otherwise it would turn the particles on one frame
        // after the work had ended.
        StopRoutine(kEmissionRoutine);
        isSetToolWork_Delay = false;
        particles->emissionEnabled = false;
      } else if (!isSetToolWork_Delay) {
        isSetToolWork_Delay = true;
        StartRoutine(kEmissionRoutine, EmissionDelayRoutine());
      }
    }
  }
  if (soundType != toolkit::SOUND_TYPE::NONE) {
    if (toolkit::AudioController* audio = toolkit::AudioController::instance) {
      if (working)
        audio->PlaySoundOnce(soundType, true, 0);
      else
        audio->StopSound(soundType, kSoundFadeOut);
    }
  }
  // Called on each SetToolWork, even when nothing changed, so an override has to cope with
  // repeated values. It receives the tested result and not the caller's `flag`.
  SetToolWork_Virtual(working, isTouchUp);
}

engine::Routine Workshop_Tool_General::EmissionDelayRoutine() {
  // Emission begins one frame after the work does, and a stop within that frame prevents it
  // altogether.
  co_await engine::NextFrame{};
  if (toolParticleSystem) {
    if (!toolParticleSystem->isPlaying()) toolParticleSystem->Play();
    toolParticleSystem->emissionEnabled = true;
  }
  isSetToolWork_Delay = false;
}

void Workshop_Tool_General::SetToolMove(engine::Vector3 pos, const std::vector<engine::Touch>& touches) {
  // Moves are accepted only in the fully shown state, so a tool sliding in or out is left to its
  // animation.
  if (!script_ObjectAnimation || script_ObjectAnimation->ObjectState() != OBJECT_STATE::show) return;
  if (!script_TouchObject) return;
  m_return.Kill();
  engine::Transform* self = Self();
  self->SetPosition({pos.x, pos.y, self->position().z});
  // Fingers already holding the tool are released and its work stopped before the new touches are
  // attached, so the old drag and the new one do not overlap.
  if (!script_TouchObject->GetTouchesFingerID().empty()) {
    script_TouchObject->SetTouchUpOutsideManual();
    SetToolWork(false, true);
  }
  if (touch::TouchController* controller = touch::TouchController::instance)
    controller->AddObjectWithTouch(script_TouchObject.get(), touches);
}

}  // namespace levels::workshop
