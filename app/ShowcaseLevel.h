// A stand-in for a level that is not built yet: it shows its scene and moves on when its play button is
// pressed, or, without one, when the screen is touched (the back key goes back), so the whole round of
// levels, fades and music can be seen and played.
#pragma once

#include "engine/core/Object.h"
#include "shell/GameMainClass.h"
#include "toolkit/ButtonGeneral.h"

namespace app {

class ShowcaseLevel final : public shell::GameMainClass {
 public:
  // Scene data: moves on when clicked; without it any touch does.
  engine::Ref<toolkit::ButtonGeneral> button_play;

  void Init() override;
  void Update() override;
  void OnTouchSimple_Up(const std::vector<engine::Touch>& touches, int objectUpCount,
                        int objectUpOutsideCount) override;

  static void Register();
};

}  // namespace app
