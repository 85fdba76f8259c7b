// The road: the picked car drives onto a scrolling landscape and stays in the middle; two pedals set the speed;
// puddles splash it with mud, faster at higher speed. Once the car is fully dirty it turns sad, the controls go
// and it drives off to the workshop. Entered from anywhere but the menu the car keeps its look, the last
// landscape comes back and the road never ends by itself: the back button leaves it.
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "levels/introduction/Introduction_CarMound.h"
#include "levels/introduction/Introduction_UI.h"
#include "parallax/ParalaxController.h"
#include "shell/GameMainClass.h"
#include "toolkit/ButtonGeneral.h"

namespace car {
class NCar_General;
}

namespace levels::introduction {

class Introduction_General final : public shell::GameMainClass {
 public:
  // Scene data.
  engine::Ref<toolkit::ButtonGeneral> button_Back;
  engine::Transform* carContainer = nullptr;
  engine::Ref<Introduction_CarMound> script_CarMound;
  engine::Ref<Introduction_UI> carUI;
  std::vector<engine::Ref<parallax::ParalaxController>> list_Paralax;
  float paralaxSpeed = -1;
  float whellSpeed = 0.03f;

  engine::Ref<car::NCar_General> curCar;
  float curSpeedKoeff = 1;
  bool isComplete = false;

  // The landscape shown; kept from one visit to the next.
  static int paralaxId;

  // The running road's speed factor; 1 when no road runs.
  static float CurSpeedKoeff();

  void Update() override;
  void OnTouchSimple_Down(const std::vector<engine::Touch>& touches, int objectDownCount) override;

 protected:
  void Init() override;

 private:
  bool FromMenu() const;
  void OnSpeedUpdate(float speed);
  void OnCarShowStart();
  void OnCarShowComplete();
  void OnCarHideComplete();
  void StartComplete();
  parallax::ParalaxController* ActiveParalax() const;
};

void RegisterIntroductionComponents();

}  // namespace levels::introduction
