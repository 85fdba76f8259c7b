#include "app/ShowcaseLevel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "engine/templates/TemplateRegistry.h"

namespace app {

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
  const bool narrow = cam && IsNarrow(cam->aspect());
  if (narrow)
    for (ShowcaseNarrowPlacement* placement : GetComponentsInChildren<ShowcaseNarrowPlacement>(true)) placement->Apply();
  for (const auto& panel : narrow ? list_NarrowPanels : list_WidePanels)
    if (panel) panel->Init();
}

void ShowcaseLevel::Init() {
  Arrange();  // before the play button computes its places from where it stands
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
  engine::TemplateRegistry::Register<ShowcaseNarrowPlacement>("ShowcaseNarrowPlacement")
      .Field("localPosition", &ShowcaseNarrowPlacement::localPosition)
      .Field("scale", &ShowcaseNarrowPlacement::scale)
      .Field("text", &ShowcaseNarrowPlacement::text);
  engine::TemplateRegistry::Register<ShowcaseLevel>("ShowcaseLevel")
      .Inherits("GameMainClass")
      .Field("button_play", &ShowcaseLevel::button_play)
      .Field("narrowBelowAspect", &ShowcaseLevel::narrowBelowAspect)
      .Field("list_WidePanels", &ShowcaseLevel::list_WidePanels)
      .Field("list_NarrowPanels", &ShowcaseLevel::list_NarrowPanels);
}

}  // namespace app
