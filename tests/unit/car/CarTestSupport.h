// Small car templates for catalogue and root tests: a root with NCar_General and its parts, and a body.
#pragma once

#include <string>

#include "car/NCarsManager.h"
#include "engine/anim/AnimationAssets.h"
#include "engine/anim/AnimationComponents.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/RenderComponents.h"
#include "engine/resources/Resources.h"
#include "engine/templates/Template.h"
#include "touch/TouchComponents.h"
#include "view/objectSizeGetter.h"

namespace car_test {

// For tests over the shipped cars: every loader reads the staged asset folder, and the components a car
// template names are registered.
inline void UseShippedCarContent(const char* stagedAssets) {
  engine::Resources::SetRoot(stagedAssets);
  engine::TemplateLibrary::SetRoot(stagedAssets);
  engine::AnimationAssets::SetRoot(stagedAssets);
  engine::RegisterRenderComponents();
  engine::RegisterAnimationComponents();
  engine::RegisterParticleComponents();
  touch::RegisterTouchComponents();
  shell::RegisterObjectSizeGetter();
  car::RegisterCarComponents();
}

// A car template with carId `id` named "Car_<id>", its parts on the root (the decor controller only when asked).
inline engine::TemplateRef CarTemplate(int id, bool withDecor = true, const std::string& path = "") {
  const std::string name = "Car_" + std::to_string(id);
  const std::string decor = withDecor ? R"(, "script_DecorController": {"ref": ""})" : "";
  const std::string decorComponent = withDecor ? R"(, {"type": "NC_DecorController"})" : "";
  const std::string json = R"({"name": ")" + name + R"(", "components": [
      {"type": "NCar_General", "carId": )" + std::to_string(id) + R"(, "script_TouchObject": {"ref": ""},
       "script_TextureController": {"ref": ""}, "script_Move": {"ref": ""}, "script_Draw": {"ref": ""},
       "script_Animation": {"ref": ""}, "script_Physics": {"ref": ""}, "script_SizeGetter": {"ref": ""})" +
                           decor + R"(},
      {"type": "TouchObject", "objectEventReceiver": {"ref": ""}},
      {"type": "objectSizeGetter"}, {"type": "NCar_TextureController"}, {"type": "NCar_Move", "_transform": {"ref": ""}},
      {"type": "NCar_Draw"}, {"type": "NCar_Animation"}, {"type": "NCar_Physics", "rotationBody": {"ref": "Body"}})" +
                           decorComponent + R"(],
    "children": [{"name": "Body", "children": [{"name": "Face"}]}]})";
  return engine::TemplateLibrary::LoadFromText(path.empty() ? "Test/" + name : path, json);
}

}  // namespace car_test
