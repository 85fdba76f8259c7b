// The profile frame: one sign-in button, which does nothing in this game.
#pragma once

#include "service/ui/FrameTabbed.h"

namespace service {

class FrameProfile final : public FrameTabbed {
 public:
  static FrameProfile* instance();
  void Init() override;
  void SetLanguage(int _languageID) override;
  void OnDestroy() override;
};

}  // namespace service
