// The profile frame: one sign-in button (its text from the layout's locale key), which does nothing here.
#pragma once

#include "service/ui/FrameTabbed.h"

namespace service {

class FrameProfile final : public FrameTabbed {};

}  // namespace service
