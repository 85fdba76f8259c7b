// The support frame: one e-mail button, which does nothing in this game. Its tab is never shown.
#pragma once

#include "service/ui/FrameTabbed.h"

namespace service {

class FrameSuport final : public FrameTabbed {
 public:
  static FrameSuport* instance();
  void Init() override;
  void SetLanguage(int _languageID) override;
  void OnDestroy() override;
};

}  // namespace service
