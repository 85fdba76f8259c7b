// The workshop's first visit: the dirty car drives in sad, the child picks the wisp, the sprayer or the brush
// with its button and scrubs; the next button sends the hand tools away and brings the automatic wash, which
// rinses the car from top to bottom while it runs, and the happy car drives off to the right.
#pragma once

#include <vector>

#include "car/NC_Draw.h"
#include "car/NCar_Animation.h"
#include "engine/core/Object.h"
#include "levels/workshop/Workshop_Action_General.h"
#include "levels/workshop/Workshop_Tool_AutoWashing.h"
#include "levels/workshop/Workshop_Tool_General.h"
#include "toolkit/ButtonGeneral.h"

namespace levels::workshop {

class Workshop_Action_Washing final : public Workshop_Action_General {
 public:
  // Scene data.
  engine::Ref<toolkit::ButtonGeneral> button_Wisp, button_Sprayer, button_Brush;
  engine::Ref<Workshop_Tool_General> script_Wisp, script_Brush, script_Sprayer;
  engine::Ref<Workshop_Tool_AutoWashing> script_AutoWashing;

  void Init() override;
  void OnCarMove_ShowStart(car::NCar_General* car) override;
  void OnCarMove_ShowComplete(car::NCar_General* car) override;
  void OnCarMove_HideStart(car::NCar_General* car) override;
  void SetToolMove(engine::Vector3 pos, const std::vector<engine::Touch>& touches) override;
  void CarHide() override;

 private:
  struct Choice {
    toolkit::ButtonGeneral* button;
    Workshop_Tool_General* tool;
    car::NC_Draw::TOOL_TYPE drawTool;
  };
  std::vector<Choice> Choices() const;
  std::vector<toolkit::ButtonGeneral*> Buttons() const;
  void ChooseTool(toolkit::ButtonGeneral* button);
  void SetCarTrigger(car::NCar_Animation::TRIGGER_TYPE trigger) const;

  void OnAutoWashingAnimation_ShowComplete();
  void OnAutoWashingAnimation_HideStart();
  void OnAutoWashingAnimation_HideComplete();
  void OnAutoWashing_Processing(float t);
};

}  // namespace levels::workshop
