/*
 * Runs the road level from the car's arrival to its departure. Init hooks up the car's movement,
 * the pedals and the back button and picks one landscape; from then on callbacks drive it. The
 * finished drive-in shows the pedals, and a speed report goes to the wheels, the landscape and
 * curSpeedKoeff, which the puddle strip reads through CurSpeedKoeff. On a run from the menu Update
 * watches the car's draw alpha, and at 1 StartComplete sends the car away; the end of that drive
 * changes the scene.
 */
#include "levels/introduction/Introduction_General.h"

#include "car/NCar_Animation.h"
#include "car/NCar_Draw.h"
#include "car/NCar_General.h"
#include "car/NCar_Move.h"
#include "car/NCarsManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "shell/LevelPrefabController.h"
#include "toolkit/AudioController.h"

namespace levels::introduction {

using TRIGGER_TYPE = car::NCar_Animation::TRIGGER_TYPE;

int Introduction_General::paralaxId = 0;

// The cast yields null both when no main class is set and when it is another level's, so callers
// get the neutral factor 1 without checking.
float Introduction_General::CurSpeedKoeff() {
  auto* road = dynamic_cast<Introduction_General*>(shell::GameMainClass::instance);
  return road ? road->curSpeedKoeff : 1.0f;
}

bool Introduction_General::FromMenu() const {
  return shell::LevelPrefabController::prevLevelType == shell::LEVEL_TYPE::Menu;
}

parallax::ParalaxController* Introduction_General::ActiveParalax() const {
  if (paralaxId < 0 || paralaxId >= static_cast<int>(list_Paralax.size())) return nullptr;
  return list_Paralax[paralaxId].get();
}

void Introduction_General::Init() {
  car::NCarsManager* cars = car::NCarsManager::instance;
  curCar = cars ? cars->GetCarSelected() : nullptr;
  engine::Ref<Introduction_General> self(this);
  if (curCar) {
    curCar->gameObject()->SetActive(true);
    curCar->Init();
    if (FromMenu()) curCar->InitDraw();
    if (car::NCar_Move* move = curCar->script_Move) {
      move->OnCarMove_HideComplete = [self](car::NCar_General*) {
        if (self) self->OnCarHideComplete();
      };
      move->OnCarMove_ShowComplete = [self](car::NCar_General*) {
        if (self) self->OnCarShowComplete();
      };
      move->OnCarMove_ShowStart = [self](car::NCar_General*) {
        if (self) self->OnCarShowStart();
      };
    }
    if (!carContainer) carContainer = transform();
    curCar->transform()->SetParent(carContainer, false);
    curCar->transform()->SetLocalPosition({0, 0, 0});
    curCar->transform()->SetLocalScale({1, 1, 1});
    if (curCar->script_Move) curCar->script_Move->Show(-1, 1, 0, engine::Ease::OutSine, true);
    curCar->SetWhellSpeed(whellSpeed, 1);
  } else {
    engine::Log::Error("Introduction_General", "Init", "there is no selected car to drive");
  }

  if (carUI) {
    // This Init sends the starting speed before OnSpeedUpdate is set below, so a first report
    // reaches nobody; the wheels and the landscape get their starting speeds directly in this
    // method.
    carUI->Init();
    carUI->OnSpeedUpdate = [self](float speed) {
      if (self) self->OnSpeedUpdate(speed);
    };
  }
  if (button_Back) {
    button_Back->Init();
    button_Back->OnButtonsGeneral_Click = [self](toolkit::ButtonGeneral*) {
      if (self) self->OnBack();
    };
    button_Back->Show();
  }

  if (FromMenu() && !list_Paralax.empty()) paralaxId = engine::Random::Range(0, static_cast<int>(list_Paralax.size()));
  // The index outlives the scene, so it may not fit this list: a kept 3 with two landscapes falls
  // back to 0.
  if (paralaxId >= static_cast<int>(list_Paralax.size())) paralaxId = 0;
  for (int i = 0; i < static_cast<int>(list_Paralax.size()); ++i)
    if (list_Paralax[i]) list_Paralax[i]->gameObject()->SetActive(i == paralaxId);
  if (parallax::ParalaxController* landscape = ActiveParalax()) {
    landscape->Init();
    landscape->SetSpeed(paralaxSpeed, 0, engine::Ease::Linear);
  }
  if (script_CarMound) script_CarMound->Init(curCar.get());
}

// Scales both base speeds by the factor: at 1.75 the defaults give 0.03 * 1.75 = 0.0525 for the
// wheels and -1.75 for the landscape.
void Introduction_General::OnSpeedUpdate(float speed) {
  curSpeedKoeff = speed;
  if (curCar) curCar->SetWhellSpeed(whellSpeed * speed, speed);
  if (parallax::ParalaxController* landscape = ActiveParalax()) landscape->OnSetSpeedUpdate(paralaxSpeed * speed);
}

void Introduction_General::OnCarShowStart() {
  if (curCar && curCar->script_Animation) curCar->script_Animation->SetTrigger(TRIGGER_TYPE::move_Smile);
}

void Introduction_General::OnCarShowComplete() {
  // isComplete keeps the controls from coming back once the ending has begun.
  if (carUI && !isComplete) carUI->Show();
}

void Introduction_General::OnCarHideComplete() {
  // The sprites stay with the level, not with the car that leaves it.
  if (script_CarMound) script_CarMound->transform()->SetParent(transform(), true);
  levelToLoad = nextLevel;
  OnSceneChange();
}

void Introduction_General::OnTouchSimple_Down(const std::vector<engine::Touch>& /*touches*/, int objectDownCount) {
  if (objectDownCount > 0 || !curCar || !curCar->gameObject()->activeInHierarchy()) return;
  if (toolkit::AudioController* audio = toolkit::AudioController::instance) audio->PlaySound(toolkit::SOUND_TYPE::beep);
  if (curCar->script_Animation) curCar->script_Animation->SetWonder();
}

void Introduction_General::Update() {
  GameMainClass::Update();
  if (!FromMenu() || isComplete || !curCar || !curCar->script_Draw) return;
  if (curCar->script_Draw->DrawAlpha() >= 1.0f) StartComplete();
}

void Introduction_General::StartComplete() {
  // Without this flag Update would start the ending again on every frame with full alpha. curCar
  // is not tested in this method because Update has already done so.
  isComplete = true;
  if (script_CarMound) script_CarMound->Show();
  if (curCar->script_Animation) curCar->script_Animation->SetTrigger(TRIGGER_TYPE::move_Sad);
  // Hiding the controls also lets go of a held pedal, so it stops pushing the speed.
  if (carUI) carUI->Hide();
  if (button_Back) button_Back->Hide();
  if (curCar->script_Move) curCar->script_Move->Hide(+1, 1, 4);
}

}  // namespace levels::introduction
