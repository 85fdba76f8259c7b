// The workshop: visited twice in a row. Entered from the road it washes the car and then loads itself again;
// entered from anywhere else it paints the car and sends it back to the road. Tools never finish a job: the next
// button ends the action and the car drives out.
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "levels/workshop/Workshop_Action_General.h"
#include "parallax/ParalaxController.h"
#include "shell/GameMainClass.h"
#include "toolkit/ButtonGeneral.h"

namespace levels::workshop {

class Workshop_General : public shell::GameMainClass {
 public:
  enum class ACTION_TYPE : int { washing = 0, painting = 1 };
  static constexpr float kCarShowDelay = 0.5f;
  static constexpr float kCloudsSpeed = -0.5f;
  static constexpr float kCarsSpeed = -2.0f;

  struct Visit {
    ACTION_TYPE action;
    shell::LEVEL_TYPE nextLevel;
  };
  // The visit for the level the workshop was entered from.
  static Visit VisitFor(shell::LEVEL_TYPE enteredFrom);

  // Scene data.
  engine::Ref<toolkit::ButtonGeneral> button_Back;
  engine::Ref<toolkit::ButtonGeneral> button_Next;
  engine::Ref<parallax::ParalaxController> script_ParalaxClouds, script_ParalaxCars;
  engine::Ref<Workshop_Action_General> script_Washing;
  engine::Ref<Workshop_Action_General> script_Painting;

  ACTION_TYPE curActionType = ACTION_TYPE::washing;
  ACTION_TYPE CurActionType() const { return curActionType; }
  Workshop_Action_General* CurAction() const;

  void OnTouchSimple_Down(const std::vector<engine::Touch>& touches, int objectDownCount) override;
  // The next button's click: ignored while the car moves and once the action is ending.
  void OnButtonNext_Click();
  bool IsActionEnding() const { return m_isEnding; }

 protected:
  void Init_First() override;
  void Init() override;

 private:
  bool m_isEnding = false;
};

void RegisterWorkshopComponents();

}  // namespace levels::workshop
