// A stand-in for a level that is not built yet: it shows its scene and moves on when its play button is
// pressed, or, without one, when the screen is touched (the back key goes back), so the whole round of
// levels, fades and music can be seen and played.
//
// A stand-in lays itself out for the screen it starts on: its scene is authored for a wide screen, and
// when the view is narrower than `narrowBelowAspect` (width / height) the objects that carry a
// ShowcaseNarrowPlacement move to their narrow place. Rows of objects (PanelPosition) of the arrangement
// in use are then laid out between the view's borders, and the play button takes its place last.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "shell/GameMainClass.h"
#include "toolkit/ButtonGeneral.h"
#include "toolkit/PanelPosition.h"

namespace app {

// Where an object of a stand-in level sits when the view is too narrow for the wide arrangement.
class ShowcaseNarrowPlacement final : public engine::Component {
 public:
  // Scene data.
  engine::Vector3 localPosition;
  float scale = 1;   // multiplies the authored local scale
  std::string text;  // when not empty, replaces the text of the object's TextMesh

  void Apply();
};

class ShowcaseLevel final : public shell::GameMainClass {
 public:
  static constexpr float kSettingsButtonHalf = 0.16f;  // half the settings button's drawn size, world units

  // Scene data: moves on when clicked; without it any touch does.
  engine::Ref<toolkit::ButtonGeneral> button_play;
  // Scene data: opens the settings panel (behind the parent gate); kept in the view's top right corner.
  engine::Ref<toolkit::ButtonGeneral> button_settings;
  // Below this view aspect the level takes its narrow arrangement; 0 keeps the wide one everywhere.
  float narrowBelowAspect = 0;
  // Rows laid out once the arrangement is chosen, for the wide and for the narrow arrangement.
  std::vector<engine::Ref<toolkit::PanelPosition>> list_WidePanels;
  std::vector<engine::Ref<toolkit::PanelPosition>> list_NarrowPanels;

  // Whether a view of this aspect takes the narrow arrangement.
  bool IsNarrow(float aspect) const { return aspect > 0 && aspect < narrowBelowAspect; }

  void Init() override;
  void OnTouchSimple_Up(const std::vector<engine::Touch>& touches, int objectUpCount,
                        int objectUpOutsideCount) override;

  static void Register();

 private:
  void Arrange();  // once: a placement moves and scales from the authored place
  void OpenSettings();
  bool arranged_ = false;
};

}  // namespace app
