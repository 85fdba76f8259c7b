#include "app/ShowcaseLevel.h"

#include "engine/input/Input.h"
#include "engine/templates/TemplateRegistry.h"

namespace app {

void ShowcaseLevel::Update() {
  if (engine::Input::GetKeyDown(engine::KeyCode::Back)) OnBack();
}

void ShowcaseLevel::OnTouchSimple_Up(const std::vector<engine::Touch>&, int, int) {
  if (levelToLoad == shell::LEVEL_TYPE::None) OnLevelComplete();
}

void ShowcaseLevel::Register() {
  engine::TemplateRegistry::Register<ShowcaseLevel>("ShowcaseLevel").Inherits("GameMainClass");
}

}  // namespace app
