/*
 * Hands this button to the stored callback, if one is set, and keeps that callback.
 */
#include "service/ui/AButton.h"

namespace service {

void AButton::OnClick() {
  if (mDL_onClick) mDL_onClick(this);
}

}  // namespace service
