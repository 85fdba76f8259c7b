/*
 * Runs the painting visit from the car's arrival to its departure. The car drives in wet, the
 * dryer passes over it, and only when the dryer has gone do the tool buttons and the level's next
 * button appear. From then on a tool button hides the row of buttons and opens a choice board, and
 * the closing board brings the buttons back. The flag m_isPainting is true only between the
 * dryer's end and CarHide, and ShowButtons obeys it. Init has to come before CarShow, as it
 * attaches the callbacks that carry the visit forward.
 */
#include "levels/workshop/Workshop_Action_Painting.h"

#include "car/NC_Draw.h"
#include "car/NCar_Draw.h"
#include "car/NCar_General.h"
#include "car/NCar_Move.h"
#include "car/NCarsManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "levels/workshop/Workshop_General.h"

namespace levels::workshop {

using TRIGGER_TYPE = car::NCar_Animation::TRIGGER_TYPE;
using DRAW_TOOL = car::NC_Draw::TOOL_TYPE;

// Entries may be null when the template lacks a button, so callers test each one.
std::vector<toolkit::ButtonGeneral*> Workshop_Action_Painting::Buttons() const {
  return {button_PaintBrush.get(), button_PaintStick.get(), button_Whell.get(), button_Decor.get()};
}

void Workshop_Action_Painting::SetTrigger(TRIGGER_TYPE trigger) const {
  if (car::NCar_General* car = CarGeneral(); car && car->script_Animation) car->script_Animation->SetTrigger(trigger);
}

// Looks for the level among this object's parents first and then falls back to the running level.
// The dynamic_cast gives null when that is another kind of level, and callers treat a null button
// as nothing to do.
toolkit::ButtonGeneral* Workshop_Action_Painting::LevelNextButton() const {
  const auto* level = gameObject()->GetComponentInParent<Workshop_General>();
  if (!level) level = dynamic_cast<const Workshop_General*>(shell::GameMainClass::instance);
  return level ? level->button_Next.get() : nullptr;
}

void Workshop_Action_Painting::Init() {
  if (!carGeneral && car::NCarsManager::instance) carGeneral = car::NCarsManager::instance->GetCarSelected();
  car::NCar_General* car = CarGeneral();
  engine::Ref<Workshop_Action_Painting> self(this);
  using Handler = void (Workshop_Action_Painting::*)();
  // Pairing each button with its method lets one loop set them all up; a missing button is logged
  // and the others still work.
  const std::pair<toolkit::ButtonGeneral*, Handler> buttons[] = {
      {button_PaintBrush.get(), &Workshop_Action_Painting::OnButtonPaintBrush_Click},
      {button_PaintStick.get(), &Workshop_Action_Painting::OnButtonPaintStick_Click},
      {button_Whell.get(), &Workshop_Action_Painting::OnButtonWhell_Click},
      {button_Decor.get(), &Workshop_Action_Painting::OnButtonDecor_Click}};
  for (const auto& [button, handler] : buttons) {
    if (!button) {
      engine::Log::Error("Workshop_Action_Painting", "Init", "'" + gameObject()->name() + "' misses a painting button");
      continue;
    }
    button->Init();
    OnButtonAnimShow(button);
    button->OnButtonsGeneral_Click = [self, handler](toolkit::ButtonGeneral*) {
      if (self) (self.get()->*handler)();
    };
  }
  for (Workshop_Tool_General* tool : {script_PaintBrush.get(), script_Sticker.get(),
                                      static_cast<Workshop_Tool_General*>(script_Decoration.get()),
                                      static_cast<Workshop_Tool_General*>(script_AutoDrayer.get())})
    if (tool) tool->Init(car);
  // The dryer is the automatic washing tool put to another use: its progress value drives the
  // drying of the car. Its stages also set the car's mood, busy once the dryer has arrived and
  // happy when it starts to leave, and its complete departure opens the painting.
  if (Workshop_Tool_AutoWashing* dryer = script_AutoDrayer.get()) {
    dryer->OnAutoWashing_Processing = [self](float t) {
      if (self && self->CarGeneral() && self->CarGeneral()->script_Draw) self->CarGeneral()->script_Draw->Autowash_Dry(t);
    };
    dryer->OnAutoWashingAnimation_HideStart = [self] {
      if (self) self->SetTrigger(TRIGGER_TYPE::idle_Happy);
    };
    dryer->OnAutoWashingAnimation_HideComplete = [self] {
      if (self) self->OnDryerHideComplete();
    };
    dryer->OnAutoWashingAnimation_ShowComplete = [self] {
      if (self) self->SetTrigger(TRIGGER_TYPE::idle_Doing);
    };
  } else {
    engine::Log::Error("Workshop_Action_Painting", "Init", "'" + gameObject()->name() + "' has no dryer");
  }
  if (Workshop_PopUp_Controller* board = script_PopUpController.get()) {
    // The board receives the car before its Init, so the car is already there while the board sets
    // itself up.
    board->carGeneral = carGeneral;
    board->Init();
    // The buttons return as soon as the board starts to close, without waiting for it to be gone.
    board->OnPopUp_HideStart = [self] {
      if (self) self->ShowButtons();
    };
    board->OnPopUp_DecorChoice = [self](int toolID) {
      if (self) self->ShowDecorationTool(toolID);
    };
  } else {
    engine::Log::Error("Workshop_Action_Painting", "Init", "'" + gameObject()->name() + "' has no choice board");
  }
}

void Workshop_Action_Painting::CarShow(float delay) {
  // Holds the buttons back until the dryer has finished, even if a board closes in the meantime.
  m_isPainting = false;
  if (!carGeneral && car::NCarsManager::instance) carGeneral = car::NCarsManager::instance->GetCarSelected();
  if (car::NCar_General* car = CarGeneral()) {
    // The car comes from the washing visit set up for drawing, its painted layers shown; a run that opens the
    // workshop without the road brings a car that was never set up, and it is set up here so it can be painted.
    car->Init();
    // A width of zero or less marks a drawing that was never set up. A car that comes from the
    // washing has a positive width and skips this block, keeping its drawing as it is.
    if (car->script_Draw && car->script_Draw->script_Draw && car->script_Draw->script_Draw->_width <= 0) {
      car->InitDraw();
      car->script_Draw->SetDrawAlpha(1);
    }
  }
  Workshop_Action_General::CarShow(delay);
  // The level offers next from its start; in this visit the car may leave only once it is dry.
  if (toolkit::ButtonGeneral* next = LevelNextButton()) {
    next->Hide();
    if (next->script_ObjectAnimation) next->script_ObjectAnimation->SetHide();
  }
}

void Workshop_Action_Painting::OnCarMove_ShowStart(car::NCar_General* car) {
  // The car gets its washed look as it sets off, so the dryer has something to take away once the
  // car has stopped.
  if (car && car->script_Draw) car->script_Draw->Autowash_Wash(1);
  SetTrigger(TRIGGER_TYPE::move_Smile);
}

void Workshop_Action_Painting::OnCarMove_ShowComplete(car::NCar_General*) {
  SetTrigger(TRIGGER_TYPE::idle_Smile);
  // Painting opens only through the dryer's hide completion, so the visit depends on this call to
  // go further.
  if (script_AutoDrayer) script_AutoDrayer->Show();
}

void Workshop_Action_Painting::OnDryerHideComplete() {
  // Has to be set before ShowButtons, which does nothing while the flag is false.
  m_isPainting = true;
  ShowButtons();
  if (car::NCar_General* car = CarGeneral(); car && car->script_Draw) {
    car->script_Draw->SetDrawMode(car::NC_Draw::DRAW_MODE::PAINTING_MODE);
    // Colour 0 and sticker 0 are selected from the start, so a tool has something to draw with
    // before the child picks from a board.
    car->script_Draw->SetPaintColorID(0);
    car->script_Draw->SetPaintStickID(0);
  }
  if (toolkit::ButtonGeneral* next = LevelNextButton()) next->Show();
}

void Workshop_Action_Painting::ShowButtons() {
  // A board closed after next (or before the car is dry) brings no buttons back.
  if (!m_isPainting) return;
  for (toolkit::ButtonGeneral* button : Buttons())
    if (button) button->Show();
}

// Needs no check of the flag, unlike ShowButtons: CarHide clears the flag and still relies on this
// to take the buttons away.
void Workshop_Action_Painting::HideButtons() {
  for (toolkit::ButtonGeneral* button : Buttons())
    if (button) button->Hide();
}

// The buttons make way for the board and come back through its OnPopUp_HideStart handler.
void Workshop_Action_Painting::ShowPopUp(BOARD_TYPE boardType) {
  HideButtons();
  if (script_PopUpController) script_PopUpController->Show(boardType);
}

// The shared path of the two drawing tools. For the brush it marks the brush button, shows the
// brush, hides the sticker and decoration tools, opens the paint board and switches the car's
// drawing to the brush. If the chosen tool is missing, the other tools are still hidden and the
// board still opens.
void Workshop_Action_Painting::ChooseHandTool(toolkit::ButtonGeneral* button, Workshop_Tool_General* chosen,
                                              BOARD_TYPE boardType, car::NC_Draw::TOOL_TYPE drawingTool) {
  OnButtonAnimClick(button);
  // Only these two buttons take part in the marking; the wheel and decoration buttons leave the
  // mark where it is.
  MarkChosenButton({button_PaintBrush.get(), button_PaintStick.get()}, button);
  if (chosen) chosen->Show();
  for (Workshop_Tool_General* tool : {script_PaintBrush.get(), script_Sticker.get(),
                                      static_cast<Workshop_Tool_General*>(script_Decoration.get())})
    if (tool && tool != chosen) tool->Hide();
  ShowPopUp(boardType);
  if (car::NCar_General* car = CarGeneral(); car && car->script_Draw) car->script_Draw->SetTool(drawingTool);
}

void Workshop_Action_Painting::OnButtonPaintBrush_Click() {
  ChooseHandTool(button_PaintBrush.get(), script_PaintBrush.get(), BOARD_TYPE::paint, DRAW_TOOL::PAINTING_BRUSH_TOOL);
}

void Workshop_Action_Painting::OnButtonPaintStick_Click() {
  ChooseHandTool(button_PaintStick.get(), script_Sticker.get(), BOARD_TYPE::stickers, DRAW_TOOL::PAINTING_STICKER_TOOL);
}

// Wheels are chosen on the board alone, so the hand tool that is out and the car's drawing tool
// both stay as they were.
void Workshop_Action_Painting::OnButtonWhell_Click() {
  OnButtonAnimClick(button_Whell.get());
  ShowPopUp(BOARD_TYPE::whell);
}

// All three hand tools are put away before the board opens. The decoration tool returns through
// ShowDecorationTool once an item is chosen, so closing the board without a choice leaves no tool
// out.
void Workshop_Action_Painting::OnButtonDecor_Click() {
  if (script_Sticker) script_Sticker->Hide();
  if (script_PaintBrush) script_PaintBrush->Hide();
  if (script_Decoration) script_Decoration->Hide();
  OnButtonAnimClick(button_Decor.get());
  ShowPopUp(BOARD_TYPE::decor);
}

void Workshop_Action_Painting::ShowDecorationTool(int toolId) {
  if (script_Sticker) script_Sticker->Hide();
  if (script_PaintBrush) script_PaintBrush->Hide();
  if (!script_Decoration) return;
  // The chosen item is set before the tool is shown, so the tool does not appear with the previous
  // one.
  script_Decoration->InitDecoration(toolId);
  script_Decoration->Show();
}

// Passes the touch to the three hand tools and leaves out the dryer, which the child does not
// hold.
void Workshop_Action_Painting::SetToolMove(engine::Vector3 pos, const std::vector<engine::Touch>& touches) {
  for (Workshop_Tool_General* tool : {script_PaintBrush.get(), script_Sticker.get(),
                                      static_cast<Workshop_Tool_General*>(script_Decoration.get())})
    if (tool) tool->SetToolMove(pos, touches);
}

void Workshop_Action_Painting::CarHide() {
  // Cleared before the board is hidden, because a closing board calls ShowButtons, which would
  // otherwise bring the buttons back while the car is leaving.
  m_isPainting = false;
  for (Workshop_Tool_General* tool : {script_PaintBrush.get(), script_Sticker.get(),
                                      static_cast<Workshop_Tool_General*>(script_Decoration.get())})
    if (tool) tool->Hide();
  if (script_PopUpController) script_PopUpController->Hide();
  HideButtons();
  // The direction is the opposite of the -1 used to drive in, so the car that came from the left
  // goes on to the right. The end of this drive reaches the base class, which reports the visit as
  // complete.
  if (car::NCar_General* car = CarGeneral(); car && car->script_Move) car->script_Move->Hide(+1, kCarHideSpeed, 0);
}

}  // namespace levels::workshop
