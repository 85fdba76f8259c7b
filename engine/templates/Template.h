// Templates: object trees with components and fields, stored as JSON files and instantiated at run time.
// Scenes are templates too.
//
// File format (paths relative to the asset folder, without ".json"):
//   {
//     "name": "Menu", "active": true, "tag": "Untagged", "layer": 0,
//     "position": [0, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1],
//     "components": [ {"type": "Menu_Main", "enabled": true, "prevLevel": "Exit", "button_Play": {"ref": "Buttons/Play"}} ],
//     "children": [ { "name": "Buttons", "children": [ ... ] },
//                   { "template": "Templates/Button", "name": "Exit", "position": [1, 0, 0] } ]
//   }
// A child with "template" is an instance of another template; its name, transform and active flag may be
// given, and its own "components" and "children" are added to the instance's root.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/templates/FieldCodec.h"

namespace engine {

struct TemplateNode;

class Template {
 public:
  ~Template();
  const std::string& path() const { return path_; }
  // The raw value of a field on the first component of the root object that sets it; for
  // choosing among templates without instantiating them (e.g. by a level id).
  JsonView RootField(std::string_view field) const;
  // How many objects one instance creates (nested templates included).
  int objectCount() const;
  // The parsed tree (opaque outside the template module).
  const TemplateNode* root() const { return root_.get(); }

 private:
  friend struct TemplateInternals;
  Template();
  std::string path_;
  std::shared_ptr<const void> document_;  // keeps the parsed JSON alive
  std::unique_ptr<TemplateNode> root_;
};

// Loads templates by path from a folder, caching each; broken ones load as null and log why.
class TemplateLibrary {
 public:
  // Default: the staged asset folder of the build.
  static void SetRoot(std::string folder);
  static const std::string& root();
  static TemplateRef Load(std::string_view path);
  // For tests and tools: a template from text, cached under the given path.
  static TemplateRef LoadFromText(std::string_view path, std::string_view json);
  static void ClearCache();
};

// Makes templates loadable through Resources::Load<Template>(path) as well.
void RegisterTemplateResources();

// Creates an instance under parent (or at the root of the active scene), active as the template says.
// Its components get Awake/OnEnable only once every field of the whole instance has been set.
GameObject* Instantiate(const Template& t, Transform* parent = nullptr);
inline GameObject* Instantiate(const TemplateRef& t, Transform* parent = nullptr) {
  return t ? Instantiate(*t, parent) : nullptr;
}

}  // namespace engine
