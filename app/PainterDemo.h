// The car painter on a real car: the catalogue's car, with its layers cached, shown where this object is and at
// its scale, made dirty and then washed and painted by touches (a touch script in tests). The tools change on a
// fixed schedule of frames, so a script can show a car going from dirty to foamy, clean and painted; a schedule
// may also run the automatic wash and the dryer.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace car {
class NCar_General;
class NCarsManager;
}

namespace app {

class PainterDemo final : public engine::Component {
 public:
  car::NCarsManager* script_CarsManager = nullptr;  // the scene's catalogue
  int carId = 0;
  int paintColorID = 7;  // blue
  int stickerID = 1;
  // Frames from the start of the scene; what falls before the car is cached is done when it is.
  std::vector<int> toolFrames{60, 190, 300};  // wisp, sprayer, wash brush from these frames on; fewer or none
  std::vector<int> autowashFrames;            // wash start, wash end (dryer start), dryer end; empty: none
  int paintFrame = 360;                       // painting begins
  int stickerFrame = 450;                     // the sticker tool (-1: never)
  int reportFrame = 490;                      // the coverage is logged

  void Start() override;
  void Update() override;
  static void Register();

 private:
  void Show();
  void Schedule();
  void Report();

  car::NCar_General* car_ = nullptr;
  bool cached_ = false;
  int frame_ = 0;
};

}  // namespace app
