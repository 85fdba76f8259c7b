// The workshop's second visit: the washed car drives in smiling, the dryer rolls over it, then four buttons
// offer the paint brush, stickers, tyres and toys, each through its board of choices. The level's next button
// lets the finished car drive off to the right, keeping its new look.
#pragma once

#include <vector>

#include "car/NC_Draw.h"
#include "car/NCar_Animation.h"
#include "engine/core/Object.h"
#include "levels/workshop/Workshop_Action_General.h"
#include "levels/workshop/Workshop_PopUp_Controller.h"
#include "levels/workshop/Workshop_Tool_AutoWashing.h"
#include "levels/workshop/Workshop_Tool_Decoration.h"
#include "levels/workshop/Workshop_Tool_General.h"
#include "toolkit/ButtonGeneral.h"

namespace levels::workshop {

class Workshop_Action_Painting final : public Workshop_Action_General {
 public:
  static constexpr float kCarHideSpeed = 1.0f;

  // Scene data.
  engine::Ref<toolkit::ButtonGeneral> button_PaintBrush, button_PaintStick, button_Whell, button_Decor;
  engine::Ref<Workshop_Tool_General> script_PaintBrush;  // a Workshop_Tool_PaintBrush
  engine::Ref<Workshop_Tool_General> script_Sticker;     // a Workshop_Tool_Sticker
  engine::Ref<Workshop_Tool_Decoration> script_Decoration;
  engine::Ref<Workshop_Tool_AutoWashing> script_AutoDrayer;
  engine::Ref<Workshop_PopUp_Controller> script_PopUpController;

  void Init() override;
  void CarShow(float delay) override;
  void CarHide() override;
  void SetToolMove(engine::Vector3 pos, const std::vector<engine::Touch>& touches) override;
  void OnCarMove_ShowStart(car::NCar_General* car) override;
  void OnCarMove_ShowComplete(car::NCar_General* car) override;

  // A decor choice: the decoration tool slides in holding toy `toolId`.
  void ShowDecorationTool(int toolId);
  // Hides the four buttons and opens the board.
  void ShowPopUp(BOARD_TYPE boardType);

  // The four buttons in their order: paint brush, stickers, wheels, decor.
  std::vector<toolkit::ButtonGeneral*> Buttons() const;
  // The dryer has gone and the painting buttons are up.
  bool IsPainting() const { return m_isPainting; }

  void OnButtonPaintBrush_Click();
  void OnButtonPaintStick_Click();
  void OnButtonWhell_Click();
  void OnButtonDecor_Click();

 private:
  // The paint brush's or sticker's button: its tool comes, the others go, its board opens, the painter takes
  // the drawing tool.
  void ChooseHandTool(toolkit::ButtonGeneral* button, Workshop_Tool_General* chosen, BOARD_TYPE boardType,
                      car::NC_Draw::TOOL_TYPE drawingTool);
  void OnDryerHideComplete();
  void ShowButtons();
  void HideButtons();
  void SetTrigger(car::NCar_Animation::TRIGGER_TYPE trigger) const;
  toolkit::ButtonGeneral* LevelNextButton() const;

  bool m_isPainting = false;
};

}  // namespace levels::workshop
