// A full service screen, made from a layout template under "Brumo/UI/Layouts/" in front of the service camera.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "service/ui/AView.h"

namespace service {

class ALayout : public AView {
 public:
  static constexpr const char* kLayoutFolder = "Brumo/UI/Layouts/";

  virtual void Show();

  // Makes the layout "Brumo/UI/Layouts/<_pathFull>" as a child of _parent (default: the service camera), at
  // the parent's world position moved _positionZ further from the camera, unrotated, on the parent's layer.
  // Returns its component T; null (with the file named in the log) when the template is missing or broken or
  // has no T at its root.
  template <class T>
  static T* CreateLayout(std::string_view _pathFull, float _positionZ, engine::Transform* _parent = nullptr) {
    engine::GameObject* go = CreateLayoutObject(_pathFull, _positionZ, _parent);
    if (!go) return nullptr;
    if (T* component = go->GetComponent<T>()) return component;
    engine::Log::Error("ALayout", "CreateLayout",
                       std::string(kLayoutFolder) + std::string(_pathFull) + ": no component of the screen's type");
    engine::Destroy(go);
    return nullptr;
  }

  static engine::GameObject* CreateLayoutObject(std::string_view _pathFull, float _positionZ,
                                                engine::Transform* _parent);
};

}  // namespace service
