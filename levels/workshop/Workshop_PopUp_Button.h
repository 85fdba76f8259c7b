// One choice on the choice board: which board it belongs to and what it sets (a colour, sticker, tyre or toy).
#pragma once

#include "levels/workshop/Workshop_PopUp_Types.h"
#include "toolkit/ButtonGeneral.h"

namespace levels::workshop {

class Workshop_PopUp_Button final : public toolkit::ButtonGeneral {
 public:
  // Scene data.
  BOARD_TYPE boardType = BOARD_TYPE::paint;
  int toolID = 0;  // colour index, sticker id, tyre id or decor item id
};

}  // namespace levels::workshop
