/*
 * Runs one drive at a time as a tween on the local x. Show and Hide fix the two ends of the volume
 * ramp, apply the first volume and hand MoveStart a start and a completion handler. Each tween
 * step then goes through MoveUpdate, which moves the car and refreshes the volume before it calls
 * the level's callback. Both directions share startPosX and endPosX, so these must be set before
 * UpdateVolume runs.
 */
#include "car/NCar_Move.h"

#include <algorithm>
#include <cmath>

#include "car/NCar_Smoke.h"
#include "car/NCar_Whell.h"
#include "car/SoundInstanceID.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "view/UsefulFeatures.h"
#include "view/objectSizeGetter.h"
#include "toolkit/AudioController.h"

namespace car {
namespace {

int SideOf(int dirrection) {
  if (dirrection > 0) return 1;
  if (dirrection < 0) return -1;
  engine::Log::Warning("NCar_Move: direction 0 names no side; the car uses the right");
  return 1;
}

}  // namespace

NCar_Move::NCar_Move() : instanceID(NextSoundInstanceID()) {}

void NCar_Move::Init(NCar_General* _carGeneral) {
  carGeneral = _carGeneral;
  for (const auto& whell : list_Whell)
    if (whell) whell->Init(_carGeneral);
}

float NCar_Move::RestPosX() {
  return script_objectSizeGetter ? script_objectSizeGetter->GetLocalDistance(0, 0).x : 0.0f;
}

// Half the camera width plus half the car width takes the whole picture past the edge. With rest
// at 0, a camera 20 wide, a car 4 wide and scale 1, side 1 gives 12 and side -1 gives -12.
float NCar_Move::OffScreenPosX(int d) {
  const float camW = shell::UsefulFeatures::CameraSize().x;
  const float carW = script_objectSizeGetter ? script_objectSizeGetter->Size().x : 0.0f;
  float s = moved()->lossyScale().x;
  if (std::fabs(s) < 1e-6f) s = 1;  // a car squashed to nothing still leaves the screen
  return (RestPosX() + camW * 0.5f + carW * 0.5f) * static_cast<float>(d) / s;
}

void NCar_Move::Show(int _dirrection, float _speed, float _delay, engine::Ease _easeType, bool _isWhellManual) {
  isWhellManual = _isWhellManual;
  const float x = OffScreenPosX(SideOf(_dirrection));
  moved()->SetLocalPosition({x, 0, 0});
  startPosX = x;
  endPosX = RestPosX();
  if (toolkit::AudioController* audio = toolkit::AudioController::instance)
    audio->PlaySoundLoop(toolkit::SOUND_TYPE::car_move, kShowFadeIn, instanceID, moved());
  // The car stands at the ramp's start, so this sets the loop's factor to 0 for the delay, before
  // any tween step can do it.
  UpdateVolume();
  MoveStart(endPosX, _speed, _delay, _easeType, &NCar_Move::OnShow_Start, &NCar_Move::OnShow_Complete);
}

void NCar_Move::Hide(int dirrection, float speed, float delay) {
  const float target = OffScreenPosX(SideOf(dirrection));
  // The ramp is reversed here: 0 lies at the off-screen target and 1 where the car stands now, so
  // the sound falls as it leaves. Driving from 0 to -12, the car at -3 gets (-3 + 12) / (0 + 12) =
  // 0.75 before easing.
  startPosX = target;
  endPosX = moved()->localPosition().x;
  if (toolkit::AudioController* audio = toolkit::AudioController::instance) {
    const auto loops = audio->GetPlaySoundClass(toolkit::SOUND_TYPE::car_move, instanceID);
    if (loops.empty()) {
      audio->PlaySoundLoop(toolkit::SOUND_TYPE::car_move, 0.0f, instanceID, moved());
    } else {
      // A loop still fading out from the arrival would die under the drive-out: take it back at full fade.
      for (toolkit::PlaySoundClass* loop : loops) loop->VolumeFade(toolkit::PlaySoundClass::FADE_TYPE::fadeIn, 0, false);
    }
  }
  UpdateVolume();
  MoveStart(target, speed, delay, engine::Ease::InOutSine, &NCar_Move::OnHide_Start, &NCar_Move::OnHide_Complete);
}

void NCar_Move::MoveStart(float target, float speed, float delay, engine::Ease ease, Handler onStart,
                          Handler onComplete) {
  // A new run replaces one in progress, which then neither completes nor calls back.
  moveTween.Kill();
  isMove = true;
  // Held by shared pointer so that copies of the step function see the same flag; the start
  // handler runs once, on the first step.
  auto started = std::make_shared<bool>(false);
  moveTween = engine::Tween::Value(gameObject(), moved()->localPosition().x, target, speed,
                                   [this, started, onStart](float x) {
                                     if (!*started) {
                                       *started = true;
                                       (this->*onStart)();
                                     }
                                     MoveUpdate(x);
                                   })
                  .SetSpeedBased()
                  .SetDelay(delay)
                  .SetEase(ease)
                  .OnComplete([this, onComplete] { (this->*onComplete)(); });
}

void NCar_Move::MoveUpdate(float x) {
  engine::Transform* t = moved();
  engine::Vector3 p = t->localPosition();
  // Taken before the position is written, since the speed is the distance of this step: from 12 to
  // 11.8 it is -0.2, and the sign gives the turning direction.
  if (!isWhellManual) SetWhellSpeed(x - p.x);
  p.x = x;
  t->SetLocalPosition(p);
  UpdateVolume();
  if (OnCarMove_MoveUpdate) OnCarMove_MoveUpdate(carGeneral);
}

void NCar_Move::UpdateVolume() {
  toolkit::AudioController* audio = toolkit::AudioController::instance;
  if (!audio) return;
  float a = 0;
  // Equal ends would divide by zero, so the factor stays 0. The clamp covers an ease that
  // overshoots its target.
  if (startPosX != endPosX)
    a = std::clamp((moved()->localPosition().x - startPosX) / (endPosX - startPosX), 0.0f, 1.0f);
  audio->SetSoundVolume(toolkit::SOUND_TYPE::car_move, kVolumeKey, engine::EaseValue(engine::Ease::OutSine, a),
                        instanceID);
}

void NCar_Move::OnShow_Start() {
  if (scritp_Smoke) scritp_Smoke->Show();
  if (OnCarMove_ShowStart) OnCarMove_ShowStart(carGeneral);
}

void NCar_Move::OnHide_Start() {
  if (scritp_Smoke) scritp_Smoke->Show();
  if (OnCarMove_HideStart) OnCarMove_HideStart(carGeneral);
}

void NCar_Move::OnShow_Complete() {
  // A manual arrival also goes without the arrival sound.
  if (!isWhellManual) {
    SetWhellSpeed(0);
    if (toolkit::AudioController* audio = toolkit::AudioController::instance) {
      audio->StopSound(toolkit::SOUND_TYPE::car_move, kShowStopFade, instanceID);
      audio->PlaySound(toolkit::SOUND_TYPE::car_show_complete);
    }
    if (scritp_Smoke) scritp_Smoke->Hide();
  }
  // Cleared before the callback, so a handler that starts the next run there keeps that run's flag
  // set.
  isMove = false;
  if (OnCarMove_ShowComplete) OnCarMove_ShowComplete(carGeneral);
}

void NCar_Move::OnHide_Complete() {
  if (toolkit::AudioController* audio = toolkit::AudioController::instance)
    audio->StopSound(toolkit::SOUND_TYPE::car_move, 0, instanceID);
  if (scritp_Smoke) scritp_Smoke->Hide();
  isMove = false;
  SetWhellSpeed(0);
  if (OnCarMove_HideComplete) OnCarMove_HideComplete(carGeneral);
}

void NCar_Move::SetWhellSpeed(float wspeed) {
  for (const auto& whell : list_Whell)
    if (whell) whell->SetSpeed(wspeed);
}

void NCar_Move::SetWhellTire(int tireId) {
  for (const auto& whell : list_Whell)
    if (whell) whell->SetTire(tireId);
}

void NCar_Move::OnDisable() {
  // A parked car keeps no level's handlers.
  OnCarMove_MoveUpdate = nullptr;
  OnCarMove_ShowComplete = nullptr;
  OnCarMove_ShowStart = nullptr;
  OnCarMove_HideComplete = nullptr;
  OnCarMove_HideStart = nullptr;
}

}  // namespace car
