// The scene's one popup manager: popups that were given it report their moves to it. This toolkit's manager
// listens and does nothing; a level that needs to react derives from it.
#pragma once

#include "engine/core/Component.h"

namespace toolkit {

class PopUp_General;

class PopUp_Manager : public engine::Component {
 public:
  static PopUp_Manager* instance;  // the last manager created, until it is destroyed

  void Awake() override;
  void OnDestroy() override;

  // popupState is a PopUp_General::POPUP_STATE.
  virtual void OnPopUp_EventPosition(PopUp_General* /*popapObj*/, int /*popupState*/) {}
};

}  // namespace toolkit
