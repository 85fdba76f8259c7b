// One layer of a car's picture (a back, front or run-time dirt layer of one car part): where its picture file
// is, and taking the cached sprite of that file when the car is initialised.
#pragma once

#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {
class SpriteRenderer;
}

namespace car {

class NCar_General;

class NCar_Texture final : public engine::Component {
 public:
  enum class CAR_TEXTURE_TYPE : int { body = 0, wing = 1, whell = 2, eye = 3 };
  static constexpr const char* kCarIdPlaceholder = "{CAR_ID}";

  // Scene data.
  std::string TextureFolder;  // may hold "{CAR_ID}", replaced by the car's folder number (carId + 1)
  bool IsCanvas = false;      // drawn at run time (a dirt layer): no picture file
  CAR_TEXTURE_TYPE CarTextureType = CAR_TEXTURE_TYPE::body;

  NCar_General* carGeneral = nullptr;

  // The first call replaces every "{CAR_ID}" by carId + 1; later calls change nothing. Call it before the paths.
  void UpdateFolder(int carId);
  // Stores the car, resolves the folder and shows the cached sprite of the layer's file when there is one. The
  // layer moves so that its picture stays where the template put it under the cached sprite's bottom pivot.
  void Init(NCar_General* _carGeneral);

  // Fixed on first use. The name is the file name (without extension) of the texture the template sprite shows.
  const std::string& TextureName();
  const std::string& TexturePath();
  const std::string& TexturePluginPath();
  engine::SpriteRenderer* TextureSR();
  engine::Transform* TextureTransform();

  bool isFolderUpdate() const { return isFolderUpdate_; }

 private:
  engine::Transform* textureTransform = nullptr;
  engine::SpriteRenderer* textureSR = nullptr;
  std::optional<std::string> textureName, texturePath, texturePluginPath;
  bool isFolderUpdate_ = false;
};

}  // namespace car
