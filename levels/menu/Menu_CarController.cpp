/*
 * Shows the cars one at a time in the menu, lets the arrows change them and lets a touch pick one.
 * Init caches the pictures of the first car and its neighbours, and OnInitCacheComplete then
 * drives the car in. SetChange locks the controls and sends curCar out as prevCar while the next
 * drives in; once both have stopped, the car after that is prepared, and OnNextCacheComplete gives
 * the old one back and returns the buttons. Menu_SunAnimation is separate and just turns its rays.
 */
#include "levels/menu/Menu_CarController.h"

#include <algorithm>

#include "car/ConfigGames.h"
#include "car/NCar_Animation.h"
#include "car/NCar_General.h"
#include "car/NCar_Move.h"
#include "car/NCarsManager.h"
#include "car/NTextureManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "toolkit/AudioController.h"
#include "touch/TouchObject.h"

namespace levels::menu {

using car::NCar_General;
using TRIGGER_TYPE = car::NCar_Animation::TRIGGER_TYPE;

namespace {

void SetTrigger(NCar_General* car, TRIGGER_TYPE trigger) {
  if (car && car->script_Animation) car->script_Animation->SetTrigger(trigger);
}

bool IsMoving(const engine::Ref<NCar_General>& car) { return car && car->script_Move && car->script_Move->IsMove(); }

}  // namespace

// Wraps at both ends: with 5 cars, 4 + 1 gives 0 and 0 - 1 gives 4. A count of 0 gives 0, not -1.
int Menu_CarController::GetCarID(int carid, int dir, int count) {
  const int next = carid + dir;
  if (next > count - 1) return 0;
  if (next < 0) return std::max(0, count - 1);
  return next;
}

int Menu_CarController::CarsCount() const {
  return car::NCarsManager::instance ? car::NCarsManager::instance->GetCarsCount() : 0;
}

// A missing car, or one without script_Move, counts as stopped, so an empty prevCar does not block
// this.
bool Menu_CarController::BothStopped() const { return !IsMoving(prevCar) && !IsMoving(curCar); }

void Menu_CarController::Cache(const std::vector<int>& carIds, std::function<void(Menu_CarController*)> onComplete) {
  engine::Ref<Menu_CarController> self(this);
  auto done = [self, onComplete = std::move(onComplete)] {
    if (self) onComplete(self.get());
  };
  car::NTextureManager* cache = car::NTextureManager::instance;
  if (!cache) {
    engine::Log::Error("Menu_CarController", "Cache", "no texture cache in the scene: the cars keep their template pictures");
    // Without a cache the callback runs before Cache returns, so a caller must have its state
    // ready before the call.
    done();
    return;
  }
  // Set before Init, so a completion reported from inside it is not lost. It replaces the earlier
  // handler: one request is followed at a time.
  cache->OnCacheComplete = done;
  cache->Init(carIds);
}

void Menu_CarController::Init() {
  if (!_transform) _transform = transform();
  engine::Ref<Menu_CarController> self(this);
  if (button_Left) {
    button_Left->OnButtonsGeneral_Click = [self](toolkit::ButtonGeneral*) {
      if (self) self->SetChange(-1);
    };
    // The left button alone drives the car's lock, which is enough because SetChange and
    // OnNextCacheComplete hide and show both arrows together.
    if (toolkit::ObjectAnimation* anim = button_Left->script_ObjectAnimation.get()) {
      anim->OnObjectAnimation_ShowStart = [self](toolkit::ObjectAnimation*) {
        if (self) self->SetCarLock(false);
      };
      anim->OnObjectAnimation_HideStart = [self](toolkit::ObjectAnimation*) {
        if (self) self->SetCarLock(true);
      };
    }
  }
  if (button_Right)
    button_Right->OnButtonsGeneral_Click = [self](toolkit::ButtonGeneral*) {
      if (self) self->SetChange(+1);
    };

  const int count = CarsCount();
  if (count <= 0) {
    engine::Log::Error("Menu_CarController", "Init", "the car catalogue is empty: nothing to show");
    return;
  }
  const int first = startCarID < 0 ? engine::Random::Range(0, count) : std::min(startCarID, count - 1);
  car::ConfigGames::selectedCarID = first;
  std::vector<int> list{first};
  // The search keeps the ids unique: with two cars both neighbours of 0 are 1, giving {0, 1}, and
  // with one car the list is just {0}.
  for (int id : {GetCarID(first, -1, count), GetCarID(first, +1, count)})
    if (std::find(list.begin(), list.end(), id) == list.end()) list.push_back(id);
  Cache(list, [](Menu_CarController* c) { c->OnInitCacheComplete(); });
}

void Menu_CarController::OnInitCacheComplete() {
  NCar_General* car = car::NCarsManager::instance->GetCar(car::ConfigGames::selectedCarID, true);
  if (!car) {
    engine::Log::Error("Menu_CarController", "OnInitCacheComplete",
                       "car " + std::to_string(car::ConfigGames::selectedCarID) + " could not be made");
    return;
  }
  InitCurCar(car, +1);
  if (OnCarController_InitComplete) OnCarController_InitComplete();
}

void Menu_CarController::InitCurCar(NCar_General* car, int dir) {
  curCar = car;
  car->Init();
  car->SetTouchActive();
  // The new car cannot be picked on its way in; the left arrow's show start unlocks it.
  if (car->script_TouchObject) car->script_TouchObject->SetLockToCheck(true);

  engine::Ref<Menu_CarController> self(this);
  if (car::NCar_Move* move = car->script_Move) {
    auto started = [self](NCar_General* c) {
      if (self) self->OnCarMove_Start(c);
    };
    auto completed = [self](NCar_General* c) {
      if (self) self->OnCarMove_Complete(c);
    };
    move->OnCarMove_ShowStart = started;
    move->OnCarMove_HideStart = started;
    move->OnCarMove_ShowComplete = completed;
    move->OnCarMove_HideComplete = completed;
  }
  car->OnCarGeneral_TouchDown = [self](NCar_General* c) {
    if (self) self->OnCar_TouchDown(c);
  };
  car->transform()->SetParent(_transform, false);
  car->transform()->SetLocalPosition({0, 0, 0});
  // The sign is opposite to the Hide in SetChange: for dir +1 the old car leaves with +1 and the
  // new one comes in with -1.
  if (car->script_Move) car->script_Move->Show(-dir, carSpeed, 0, engine::Ease::InOutSine, false);
}

void Menu_CarController::OnCarMove_Start(NCar_General* car) { SetTrigger(car, TRIGGER_TYPE::move_Smile); }

void Menu_CarController::OnCarMove_Complete(NCar_General* car) {
  SetTrigger(car, TRIGGER_TYPE::idle_Normal);
  // After a change both cars report here. The first to finish finds the other still moving and
  // returns, so the follow-up waits for the second.
  if (!BothStopped()) return;
  if (OnCarController_CarShow) {
    OnCarController_CarShow();
    return;
  }
  // Looks one step further in the same direction: after a change from 2 to 3, car 4 is requested
  // and its pictures are cached before the arrows return.
  const int next = GetCarID(car::ConfigGames::selectedCarID, changeDirrection, CarsCount());
  car::NCarsManager::instance->GetCar(next, false);
  Cache({next}, [](Menu_CarController* c) { c->OnNextCacheComplete(); });
}

void Menu_CarController::OnNextCacheComplete() {
  if (prevCar) {
    car::NCarsManager::instance->SetCar(prevCar.get());
    prevCar = nullptr;
  }
  // Tested again because the handler may have been set while the cache was working.
  if (OnCarController_CarShow) {
    OnCarController_CarShow();
    return;
  }
  SetButtonLock(button_Back, false);
  if (button_Left) button_Left->Show();
  if (button_Right) button_Right->Show();
}

void Menu_CarController::SetChange(int dir) {
  if (!curCar) return;
  changeDirrection = dir;
  SetButtonLock(button_Back, true);
  if (button_Left) button_Left->Hide();
  if (button_Right) button_Right->Hide();
  const int count = CarsCount();
  car::ConfigGames::selectedCarID = GetCarID(car::ConfigGames::selectedCarID, dir, count);

  // Must come before InitCurCar, which overwrites curCar; OnNextCacheComplete needs this Ref to
  // give the old car back.
  prevCar = curCar;
  if (prevCar->script_TouchObject) prevCar->script_TouchObject->SetLockToCheck(true);
  if (prevCar->script_Move) prevCar->script_Move->Hide(dir, carSpeed, 0);
  NCar_General* next = car::NCarsManager::instance->GetCar(car::ConfigGames::selectedCarID, true);
  // If prevCar stayed set here, OnNextCacheComplete would give back the car on show.
  if (next == prevCar.get()) {
    // A catalogue of one car: the same car drives out and straight back in.
    prevCar = nullptr;
  }
  if (next) InitCurCar(next, dir);
}

void Menu_CarController::OnCar_TouchDown(NCar_General* car) {
  if (!BothStopped() || car != curCar.get()) return;
  // A picked car is locked: a second touch in the moments before it drives off picks nothing more.
  if (car->script_TouchObject && car->script_TouchObject->IsLockToCheck()) return;
  SetTrigger(car, TRIGGER_TYPE::Wonder);
  if (toolkit::AudioController* audio = toolkit::AudioController::instance) audio->PlaySound(toolkit::SOUND_TYPE::beep);
  if (car->script_TouchObject) car->script_TouchObject->SetLockToCheck(true);
  if (car->script_Move) car->script_Move->Hide(+1, 2, 1.5f);
  if (OnCarController_CarSelect) OnCarController_CarSelect();
}

void Menu_CarController::SetCarLock(bool locked) {
  if (curCar && curCar->script_TouchObject) curCar->script_TouchObject->SetLockToCheck(locked);
}

void Menu_CarController::SetButtonLock(const engine::Ref<toolkit::ButtonGeneral>& button, bool locked) {
  if (button && button->script_TouchObject) button->script_TouchObject->SetLockToCheck(locked);
}

void Menu_SunAnimation::Awake() {
  if (!raysTransform) raysTransform = transform();
  sign = engine::Random::Range(0, 100) <= 50 ? 1 : -1;
  speed = engine::Random::Range(speedRange.x, speedRange.y);
}

void Menu_SunAnimation::Update() {
  engine::Vector3 e = raysTransform->localEulerAngles();
  // The angle is read back and advanced each frame, by 0.2 degrees at speed 10 and dt 0.02; x and
  // y are written as 0, so a tilt on them is lost.
  raysTransform->SetLocalEulerAngles({0, 0, e.z + speed * engine::Time::deltaTime() * static_cast<float>(sign)});
}

}  // namespace levels::menu
