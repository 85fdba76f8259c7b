// The choice board of the painting visit: colours, stickers, tyres or toys over a dimmed screen. While it is open,
// and until the dimming has fully gone, touches on empty space move no tool.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "levels/workshop/Workshop_PopUp_Button.h"
#include "levels/workshop/Workshop_PopUp_Fade.h"
#include "levels/workshop/Workshop_PopUp_Types.h"
#include "toolkit/ButtonGeneral.h"

namespace car {
class NCar_General;
}

namespace levels::workshop {

class Workshop_PopUp_Controller final : public engine::Component {
 public:
  using actionPopUp = std::function<void()>;
  // The board starts to close.
  actionPopUp OnPopUp_HideStart;
  // A decor choice: the painting action shows the decoration tool holding this item.
  std::function<void(int toolID)> OnPopUp_DecorChoice;

  // Scene data.
  engine::Ref<Workshop_PopUp_Fade> script_Fade;
  engine::Ref<toolkit::ButtonGeneral> button_Close;
  std::vector<engine::Ref<Workshop_PopUp_Button>> list_Buttons;

  BOARD_TYPE boardType = BOARD_TYPE::paint;
  // The car the choices change; the selected car of the catalogue when unset.
  engine::Ref<car::NCar_General> carGeneral;

  void Init();
  // Ignored while the board is open; reopens a board that is still closing.
  void Show(BOARD_TYPE _boardType);
  // Ignored while the board is closed or closing.
  void Hide();
  bool IsOpen() const { return m_isOpen; }

 private:
  void OnChoice(Workshop_PopUp_Button* button);
  static void SetWatchLock(bool flag);

  bool m_isOpen = false;
};

}  // namespace levels::workshop
