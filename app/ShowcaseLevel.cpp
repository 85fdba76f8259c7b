#include "app/ShowcaseLevel.h"

#include "engine/input/Input.h"
#include "engine/templates/TemplateRegistry.h"

namespace app {

void ShowcaseLevel::Init() {
  if (toolkit::ButtonGeneral* play = button_play.get()) {
    play->OnButtonsGeneral_Click = [this](toolkit::ButtonGeneral*) {
      if (levelToLoad == shell::LEVEL_TYPE::None) OnLevelComplete();
    };
    play->Init();
  }
}

void ShowcaseLevel::Update() {
  if (engine::Input::GetKeyDown(engine::KeyCode::Back)) OnBack();
}

void ShowcaseLevel::OnTouchSimple_Up(const std::vector<engine::Touch>&, int, int) {
  if (!button_play && levelToLoad == shell::LEVEL_TYPE::None) OnLevelComplete();
}

void ShowcaseLevel::Register() {
  engine::TemplateRegistry::Register<ShowcaseLevel>("ShowcaseLevel")
      .Inherits("GameMainClass")
      .Field("button_play", &ShowcaseLevel::button_play);
}

}  // namespace app
