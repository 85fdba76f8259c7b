// The car painter in the engine: a car assembled from its layer pictures, each with a run-time dirt texture
// handed to the car painter through the game's drawing client (the Java bridge on the desktop). Touches go to the plugin; the tool
// changes on a fixed schedule (wisp, sprayer, wash brush, paint brush, sticker), so a touch script can show
// a car going from dirty to foamy, clean and painted.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

namespace car {
class IDrawClient;
}

namespace app {

class PainterDemo final : public engine::Component {
 public:
  std::string carData = "Data/Cars/car_1";  // the car's layer table
  engine::Color paintColor{0.2f, 0.55f, 1.0f, 1.0f};
  std::string sticker = "Images/Stickers/painting_sticker_1";
  int paintFrame = 300;    // frames after start when painting begins
  int stickerFrame = 390;  // ... and the sticker tool
  int reportFrame = 430;   // the coverage is logged then
  std::vector<int> toolFrames{0, 130, 240};  // wisp, sprayer, wash brush from these frames on

  PainterDemo();
  ~PainterDemo() override;
  void Start() override;
  void Update() override;
  static void Register();

 private:
  struct Layer {
    engine::Transform* transform = nullptr;
    engine::SpritePtr overlay;
  };
  Layer AddLayer(const std::string& name, const std::string& back, const std::string& front, engine::Vector3 position,
                 float z);
  engine::Vector2 PluginPosition(const Layer& layer) const;
  void Report();

  car::IDrawClient* car_ = nullptr;  // the run's one drawing client
  Layer body_;
  std::vector<Layer> wheels_, eyes_;
  int frame_ = 0;
  float indexScreen_ = 1;
};

}  // namespace app
