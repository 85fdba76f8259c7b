/*
 * Runs the wash visit from the car's arrival to its exit. A button click looks up its row of
 * button, hand tool and drawing tool, shows that hand tool, hides the others and switches the
 * car's painter to match. CarHide ends the scrubbing and starts the automatic wash, whose
 * callbacks change the painter's mode, pass on the rinse progress and finally send the car away.
 * Init wires those callbacks and stores the selected car that the later steps act on, so it has to
 * run first.
 */
#include "levels/workshop/Workshop_Action_Washing.h"

#include "car/NCar_Animation.h"
#include "car/NCar_Draw.h"
#include "car/NCar_General.h"
#include "car/NCar_Move.h"
#include "car/NCarsManager.h"
#include "engine/core/Log.h"
#include "levels/workshop/Workshop_General.h"
#include "shell/GameMainClass.h"

namespace levels::workshop {

using TRIGGER_TYPE = car::NCar_Animation::TRIGGER_TYPE;
using DRAW_TOOL = car::NC_Draw::TOOL_TYPE;

namespace {
constexpr float kCarHideSpeed = 1.0f;

// Null when the running level is not a Workshop_General or has no next button, so callers test the
// result before using it.
toolkit::ButtonGeneral* LevelNextButton() {
  auto* level = dynamic_cast<Workshop_General*>(shell::GameMainClass::instance);
  return level ? level->button_Next.get() : nullptr;
}
}  // namespace

std::vector<Workshop_Action_Washing::Choice> Workshop_Action_Washing::Choices() const {
  // Built afresh from the scene fields on each call; a field left unset gives a null entry, which
  // users of the rows must check.
  return {{button_Wisp.get(), script_Wisp.get(), DRAW_TOOL::WASHING_WISP_TOOL},
          {button_Sprayer.get(), script_Sprayer.get(), DRAW_TOOL::WASHING_SPRAYER_TOOL},
          {button_Brush.get(), script_Brush.get(), DRAW_TOOL::WASHING_BRUSH_TOOL}};
}

std::vector<toolkit::ButtonGeneral*> Workshop_Action_Washing::Buttons() const {
  return {button_Wisp.get(), button_Sprayer.get(), button_Brush.get()};
}

void Workshop_Action_Washing::Init() {
  if (car::NCarsManager::instance) carGeneral = car::NCarsManager::instance->GetCarSelected();
  car::NCar_General* car = carGeneral.get();
  engine::Ref<Workshop_Action_Washing> self(this);
  for (const Choice& c : Choices()) {
    if (!c.button) {
      engine::Log::Error("Workshop_Action_Washing", "Init", "'" + gameObject()->name() + "' lacks a tool button");
      // Only this row is skipped; the other buttons still get their handlers, and the tool
      // belonging to this one is still initialised below.
      continue;
    }
    c.button->Init();
    OnButtonAnimShow(c.button);
    c.button->OnButtonsGeneral_Click = [self](toolkit::ButtonGeneral* b) {
      if (self) self->ChooseTool(b);
    };
  }
  for (Workshop_Tool_General* tool : {script_Wisp.get(), script_Brush.get(), script_Sprayer.get()}) {
    if (tool)
      tool->Init(car);
    else
      engine::Log::Error("Workshop_Action_Washing", "Init", "'" + gameObject()->name() + "' lacks a hand tool");
  }
  if (Workshop_Tool_AutoWashing* wash = script_AutoWashing.get()) {
    wash->Init(car);
    // These handlers carry the whole exit: without the last one the car would never be told to
    // drive off after the wash. Each tests its Ref before calling back into the action.
    wash->OnAutoWashingAnimation_ShowComplete = [self] {
      if (self) self->OnAutoWashingAnimation_ShowComplete();
    };
    wash->OnAutoWashingAnimation_HideStart = [self] {
      if (self) self->OnAutoWashingAnimation_HideStart();
    };
    wash->OnAutoWashingAnimation_HideComplete = [self] {
      if (self) self->OnAutoWashingAnimation_HideComplete();
    };
    wash->OnAutoWashing_Processing = [self](float t) {
      if (self) self->OnAutoWashing_Processing(t);
    };
  } else {
    engine::Log::Error("Workshop_Action_Washing", "Init", "'" + gameObject()->name() + "' has no automatic wash");
  }
}

// Does nothing without a car or its animation script, so the steps below can set a mood without
// checking first.
void Workshop_Action_Washing::SetCarTrigger(TRIGGER_TYPE trigger) const {
  if (carGeneral && carGeneral->script_Animation) carGeneral->script_Animation->SetTrigger(trigger);
}

void Workshop_Action_Washing::OnCarMove_ShowStart(car::NCar_General*) {
  SetCarTrigger(TRIGGER_TYPE::move_Sad);
}

void Workshop_Action_Washing::OnCarMove_ShowComplete(car::NCar_General*) {
  for (toolkit::ButtonGeneral* button : Buttons())
    if (button) button->Show();
  if (toolkit::ButtonGeneral* next = LevelNextButton()) next->Show();
  SetCarTrigger(TRIGGER_TYPE::idle_Sad);
}

void Workshop_Action_Washing::ChooseTool(toolkit::ButtonGeneral* button) {
  // Kept in a local because `chosen` points into this very vector and is compared by address
  // below; a second call to Choices() would give rows at other addresses.
  const std::vector<Choice> choices = Choices();
  const Choice* chosen = nullptr;
  for (const Choice& c : choices)
    if (c.button == button) chosen = &c;
  if (!chosen) return;
  OnButtonAnimClick(button);
  MarkChosenButton(Buttons(), button);
  // Every tool is told to show or hide on each click, so the previously chosen one needs no
  // remembering.
  for (const Choice& c : choices) {
    if (!c.tool) continue;
    if (&c == chosen)
      c.tool->Show();
    else
      c.tool->Hide();
  }
  if (carGeneral && carGeneral->script_Draw) carGeneral->script_Draw->SetTool(chosen->drawTool);
}

void Workshop_Action_Washing::SetToolMove(engine::Vector3 pos, const std::vector<engine::Touch>& touches) {
  // All the tools receive the move, whichever is chosen, so any filtering is left to the tools
  // themselves.
  for (Workshop_Tool_General* tool : {script_Brush.get(), script_Wisp.get(), script_Sprayer.get()})
    if (tool) tool->SetToolMove(pos, touches);
}

void Workshop_Action_Washing::CarHide() {
  for (Workshop_Tool_General* tool : {script_Brush.get(), script_Wisp.get(), script_Sprayer.get()})
    if (tool) tool->Hide();
  for (toolkit::ButtonGeneral* button : Buttons())
    if (button) button->Hide();
  if (toolkit::ButtonGeneral* next = LevelNextButton()) next->Hide();
  // With a machine, the car's departure waits for the hide-complete callback; the hand tools and
  // buttons have already been told to hide by then.
  if (script_AutoWashing) {
    script_AutoWashing->Show();
  } else {
    // Without a machine the car still leaves, so the game goes on.
    OnAutoWashingAnimation_HideComplete();
  }
}

void Workshop_Action_Washing::OnAutoWashingAnimation_ShowComplete() {
  // The painter must leave the hand tools' mode before the rinse steps arrive through
  // Autowash_Wash.
  if (carGeneral && carGeneral->script_Draw)
    carGeneral->script_Draw->SetDrawMode(car::NC_Draw::DRAW_MODE::AUTO_WASHING_MODE);
  SetCarTrigger(TRIGGER_TYPE::idle_Doing);
}

void Workshop_Action_Washing::OnAutoWashing_Processing(float t) {
  if (carGeneral && carGeneral->script_Draw) carGeneral->script_Draw->Autowash_Wash(t);
}

void Workshop_Action_Washing::OnAutoWashingAnimation_HideStart() {
  SetCarTrigger(TRIGGER_TYPE::idle_Happy);
}

void Workshop_Action_Washing::OnAutoWashingAnimation_HideComplete() {
  // The trigger is set before Hide so the driving animation is requested ahead of the movement.
  SetCarTrigger(TRIGGER_TYPE::move_Smile);
  if (carGeneral && carGeneral->script_Move) carGeneral->script_Move->Hide(+1, kCarHideSpeed, 0);
}

void Workshop_Action_Washing::OnCarMove_HideStart(car::NCar_General*) {
  SetCarTrigger(TRIGGER_TYPE::move_Smile);
}

}  // namespace levels::workshop
