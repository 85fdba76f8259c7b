/*
 * Init arranges the scene for the camera's aspect and then wires the buttons. A click on play, or
 * a touch where there is no play button, ends in OnLevelComplete; both are ignored while
 * levelToLoad holds anything but None, as is the settings button. Opening the settings switches
 * the game's touches off and leaves it to the panel's callback to pause the sound and to bring
 * both back.
 */
#include "app/ShowcaseLevel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "engine/templates/TemplateRegistry.h"
#include "service/center/BrumoCenter.h"
#include "service/ui/LayoutSettings.h"
#include "toolkit/AudioController.h"
#include "touch/TouchController.h"

namespace app {

// The position is replaced but the scale is multiplied, so a second call would shrink or grow the
// object again: an authored 2 with scale 0.5 becomes 1, then 0.5. Arrange runs once for this
// reason.
void ShowcaseNarrowPlacement::Apply() {
  engine::Transform* t = transform();
  t->SetLocalPosition(localPosition);
  t->SetLocalScale(t->localScale() * scale);
  if (text.empty()) return;
  if (engine::TextMesh* mesh = GetComponent<engine::TextMesh>())
    mesh->text = text;
  else
    engine::Log::Warning("ShowcaseNarrowPlacement: '" + gameObject()->name() + "' has a narrow text but no TextMesh");
}

void ShowcaseLevel::Arrange() {
  if (arranged_) return;
  arranged_ = true;
  engine::Camera* cam = engine::Camera::main();
  // Without a camera the wide arrangement is used. With a limit of 1, an aspect of 0.75 is narrow
  // and 1 is not.
  const bool narrow = cam && IsNarrow(cam->aspect());
  if (narrow)
    for (ShowcaseNarrowPlacement* placement : GetComponentsInChildren<ShowcaseNarrowPlacement>(true)) placement->Apply();
  // Only the rows of the chosen arrangement are initialised; empty references in the list are
  // skipped.
  for (const auto& panel : narrow ? list_NarrowPanels : list_WidePanels)
    if (panel) panel->Init();
  // The settings button keeps to the view's top right corner whatever the screen's shape.
  if (toolkit::ButtonGeneral* settings = button_settings.get(); settings && cam) {
    const engine::Rect view = cam->worldRect();
    engine::Transform* t = settings->transform();
    const engine::Vector3 p = t->position();
    // Half the button plus a margin of 0.1 puts its centre 0.26 inside both edges: with the right
    // edge at 6.4, x becomes 6.14.
    const float inset = 0.1f + kSettingsButtonHalf;  // off the screen's outer edge
    t->SetPosition({view.x + view.width - inset, view.y + view.height - inset, p.z});
  }
}

void ShowcaseLevel::OpenSettings() {
  service::IBrumoCenter* centre = service::BrumoCenter::_this();
  // Leaves before the touches are switched off, since no panel would come to switch them on again.
  if (!centre) return;
  // The panel covers the game: its touches and sound pause while it is open, and the switches may have
  // changed when it closes.
  if (touch::TouchController* touches = touch::TouchController::instance) touches->SetActive(false);
  // One callback serves both ends: false pauses the sound, true gives touches and sound back. It
  // runs later and captures nothing, so it looks the controllers up afresh and allows for either
  // being gone.
  centre->LoadScenaSetting(
      [](bool closed) {
        service::IBrumoAudioController* audio = toolkit::AudioController::instance;
        if (!closed) {
          if (audio) audio->SetPauseOn();
          return;
        }
        if (touch::TouchController* touches = touch::TouchController::instance) touches->SetActive(true);
        if (audio) {
          // The changed switches are taken over before the pause ends, so that sound just turned
          // off is not heard again for a moment.
          audio->UpdateChange();
          audio->SetPauseOff();
        }
      },
      [] {});
}

void ShowcaseLevel::Init() {
  Arrange();  // before the play button computes its places from where it stands
  if (toolkit::ButtonGeneral* play = button_play.get()) {
    // levelToLoad is tested at the click and not when the handler is set, so a press after a level
    // has been chosen does nothing.
    play->OnButtonsGeneral_Click = [this](toolkit::ButtonGeneral*) {
      if (levelToLoad == shell::LEVEL_TYPE::None) OnLevelComplete();
    };
    play->Init();
  }
  if (toolkit::ButtonGeneral* settings = button_settings.get()) {
    settings->OnButtonsGeneral_Click = [this](toolkit::ButtonGeneral*) {
      if (levelToLoad == shell::LEVEL_TYPE::None) OpenSettings();
    };
    settings->Init();
  }
}

void ShowcaseLevel::Update() {
  // While the settings panel is open the back key is the panel's, not the level's.
  if (const service::LayoutSettings* panel = service::LayoutSettings::instance(); panel && panel->IsOpen()) return;
  if (engine::Input::GetKeyDown(engine::KeyCode::Back)) OnBackKey();
}

// Where there is a play button, touches elsewhere do not move the level on. The touch list and the
// counts are not needed, as any lifted touch will do.
void ShowcaseLevel::OnTouchSimple_Up(const std::vector<engine::Touch>&, int, int) {
  if (!button_play && levelToLoad == shell::LEVEL_TYPE::None) OnLevelComplete();
}

void ShowcaseLevel::Register() {
  engine::TemplateRegistry::Register<ShowcaseNarrowPlacement>("ShowcaseNarrowPlacement")
      .Field("localPosition", &ShowcaseNarrowPlacement::localPosition)
      .Field("scale", &ShowcaseNarrowPlacement::scale)
      .Field("text", &ShowcaseNarrowPlacement::text);
  engine::TemplateRegistry::Register<ShowcaseLevel>("ShowcaseLevel")
      .Inherits("GameMainClass")
      .Field("button_play", &ShowcaseLevel::button_play)
      .Field("button_settings", &ShowcaseLevel::button_settings)
      .Field("narrowBelowAspect", &ShowcaseLevel::narrowBelowAspect)
      .Field("list_WidePanels", &ShowcaseLevel::list_WidePanels)
      .Field("list_NarrowPanels", &ShowcaseLevel::list_NarrowPanels);
}

}  // namespace app
