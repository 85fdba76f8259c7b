// A panel of the menu: an ordered list of buttons shown and hidden together. The panel reports that it is
// shown (or hidden) once the last of its buttons has finished its animation, and carries what is to happen
// next, so the panel owner can chain one panel after another.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "toolkit/ButtonGeneral.h"

namespace levels::menu {

class Menu_UI_General : public engine::Component {
 public:
  enum class ACTION_TYPE : int { menu = 0, select_car = 1, play = 2 };
  using actionUI = std::function<void(ACTION_TYPE)>;

  actionUI OnUI_ShowComplete;
  actionUI OnUI_HideComplete;

  // Scene data.
  std::vector<engine::Ref<toolkit::ButtonGeneral>> list_Buttons;

  ACTION_TYPE nextActionType = ACTION_TYPE::menu;

  void Init();
  void Show();
  void Hide(ACTION_TYPE _nextAction);

 protected:
  virtual void OnButtons_Click(toolkit::ButtonGeneral* /*button*/) {}
  virtual void OnHide_Complete() {}
  virtual void OnShow_Complete() {}
  virtual void Hide_Virtual(ACTION_TYPE /*_nextAction*/) {}
  virtual void Show_Virtual() {}
  virtual void Init_Virtual() {}

 private:
  void OnButtonShow_Complete(toolkit::ButtonGeneral* button);
  void OnButtonHide_Complete(toolkit::ButtonGeneral* button);
  bool AllButtonsIn(toolkit::ObjectAnimation::OBJECT_STATE state) const;
};

// The main panel: play, exit, settings, and any decorative buttons (their clicks do nothing).
class Menu_UI_Menu final : public Menu_UI_General {
 public:
  engine::Ref<toolkit::ButtonGeneral> button_Play;
  engine::Ref<toolkit::ButtonGeneral> button_Exit;
  engine::Ref<toolkit::ButtonGeneral> button_Rate;  // opens the settings behind the parent gate

 protected:
  void OnButtons_Click(toolkit::ButtonGeneral* button) override;
};

// The car selection panel: back to the main panel; the arrows belong to the carousel.
class Menu_UI_CarSelect final : public Menu_UI_General {
 public:
  engine::Ref<toolkit::ButtonGeneral> button_Back;
  engine::Ref<toolkit::ButtonGeneral> button_Left;
  engine::Ref<toolkit::ButtonGeneral> button_Right;

 protected:
  void OnButtons_Click(toolkit::ButtonGeneral* button) override;
};

// Owns both panels and chains them: a panel hidden towards `select_car` shows the car selection, towards
// `menu` the main panel, towards `play` nothing.
class Menu_UI_Controller final : public engine::Component {
 public:
  engine::Ref<Menu_UI_Menu> script_UIMenu;
  engine::Ref<Menu_UI_CarSelect> script_UICarSelect;

  void Init();
  void Show_Menu();
  void Show_CarSelect();
  void Hide_CarSelect();

 private:
  void OnUI_HideComplete(Menu_UI_General::ACTION_TYPE action);
};

}  // namespace levels::menu
