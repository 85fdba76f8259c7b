/*
 * Builds a screen from its template: the parent is settled first, then the template is loaded,
 * instantiated, placed and moved to the parent's layer. A failure before instantiation returns
 * null and leaves no object behind.
 */
#include "service/ui/ALayout.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/templates/Template.h"
#include "service/ui/Layouts.h"

namespace service {
namespace {

// Recursive, because setting the layer on the root alone would leave its children on the
// template's layers.
void SetLayerOfTree(engine::GameObject* go, int layer) {
  go->SetLayer(layer);
  engine::Transform* t = go->transform();
  for (int i = 0; i < t->childCount(); ++i) SetLayerOfTree(t->GetChild(i)->gameObject(), layer);
}

}  // namespace

void ALayout::Show() { gameObject()->SetActive(true); }

engine::GameObject* ALayout::CreateLayoutObject(std::string_view _pathFull, float _positionZ,
                                                engine::Transform* _parent) {
  const std::string path = std::string(kLayoutFolder) + std::string(_pathFull);
  // The service camera is needed only as the default parent; a caller that passes its own parent
  // works without one.
  if (!_parent) {
    ILayout* layout = Layouts::_this();
    engine::Camera* camera = layout ? layout->_camera() : nullptr;
    if (!camera) {
      engine::Log::Error("ALayout", "CreateLayout", path + ": no service camera to stand in front of");
      return nullptr;
    }
    _parent = camera->transform();
  }
  engine::TemplateRef layoutTemplate = engine::TemplateLibrary::Load(path);
  if (!layoutTemplate) {
    engine::Log::Error("ALayout", "CreateLayout", path + ": layout missing or broken");
    return nullptr;
  }
  engine::GameObject* go = engine::Instantiate(layoutTemplate, _parent);
  if (!go) return nullptr;
  const engine::Vector3 at = _parent->position();
  // World position, set after parenting: a parent at z -10 and an offset of 3 put the screen at z
  // -7.
  go->transform()->SetPosition({at.x, at.y, at.z + _positionZ});
  go->transform()->SetRotation(engine::Quaternion::identity());
  SetLayerOfTree(go, _parent->gameObject()->layer());
  return go;
}

}  // namespace service
