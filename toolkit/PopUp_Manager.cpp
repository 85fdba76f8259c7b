/*
 * Publishes the newest awakened manager; destroying an older one leaves it in place.
 */
#include "toolkit/PopUp_Manager.h"

namespace toolkit {

PopUp_Manager* PopUp_Manager::instance = nullptr;

void PopUp_Manager::Awake() { instance = this; }

void PopUp_Manager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

}  // namespace toolkit
