// The support frame: one e-mail button (its text from the layout's locale key), which does nothing here. Its
// tab is never shown.
#pragma once

#include "service/ui/FrameTabbed.h"

namespace service {

class FrameSuport final : public FrameTabbed {};

}  // namespace service
