// A stand-in for a level that is not built yet: it shows its scene and moves on when the screen is
// touched (the back key goes back), so the whole round of levels, fades and music can be seen and played.
#pragma once

#include "shell/GameMainClass.h"

namespace app {

class ShowcaseLevel final : public shell::GameMainClass {
 public:
  void Update() override;
  void OnTouchSimple_Up(const std::vector<engine::Touch>& touches, int objectUpCount,
                        int objectUpOutsideCount) override;

  static void Register();
};

}  // namespace app
