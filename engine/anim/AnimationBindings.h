// How clip properties outside the transform reach their components: modules register setters by name
// ("SpriteRenderer.color", "SpriteRenderer.sprite", "TextMesh.characterSize"), so that the animation module
// needs none of them. A clip property naming no registered binding is logged once and skipped.
//
//   AnimationBindings::RegisterColor("SpriteRenderer.color",
//       [](GameObject* go) -> std::optional<Color> { ... the renderer's colour, or nullopt without one ... },
//       [](GameObject* go, Color c) { ... });
//   AnimationBindings::RegisterSprite("SpriteRenderer.sprite", [](GameObject* go, const std::string& name) { ... });
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

class AnimationBindings {
 public:
  using FloatSetter = std::function<void(GameObject*, float)>;
  using ColorGetter = std::function<std::optional<Color>(GameObject*)>;
  using ColorSetter = std::function<void(GameObject*, Color)>;
  using SpriteSetter = std::function<void(GameObject*, const std::string& spriteName)>;

  // Main thread. Registering a name again replaces the earlier setter for clips bound from then on.
  static void RegisterFloat(std::string name, FloatSetter setter);
  static void RegisterColor(std::string name, ColorGetter getter, ColorSetter setter);
  static void RegisterSprite(std::string name, SpriteSetter setter);

  struct Float {
    FloatSetter set;
  };
  struct ColorBinding {
    ColorGetter get;
    ColorSetter set;
  };
  struct Sprite {
    SpriteSetter set;
  };
  static std::shared_ptr<const Float> FindFloat(std::string_view name);
  static std::shared_ptr<const ColorBinding> FindColor(std::string_view name);
  static std::shared_ptr<const Sprite> FindSprite(std::string_view name);

  // Logs "what" for this binding name the first time only.
  static void ReportUnknown(std::string_view name, std::string_view what);
};

}  // namespace engine
