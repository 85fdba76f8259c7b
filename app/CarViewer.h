// Every car of the catalogue on a stand by the road, to look at and dress up: big arrows (or the arrow keys)
// flip through the cars, picture buttons make the shown car dirty, wash half of it, paint it, put a sticker on,
// change its tyres, put a toy on every decor place and let it drive, the road and its passing traffic moving
// behind it. The actions are public so runs and tests can call them without touches.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class SpriteRenderer;
class Transform;
}  // namespace engine
namespace car {
class NCar_General;
class NCarsManager;
}  // namespace car
namespace parallax {
class ParalaxController;
}

namespace app {

class CarViewer final : public engine::Component {
 public:
  enum class BUTTON : int { Left = 0, Right, Dirty, Wash, Paint, Sticker, Tires, Toys, Drive, Count };

  // Scene data.
  car::NCarsManager* script_CarsManager = nullptr;
  parallax::ParalaxController* script_Road = nullptr;  // moves while the car drives
  engine::Transform* carStand = nullptr;               // where the shown car stands
  std::vector<engine::SpriteRenderer*> list_Buttons;   // in BUTTON order; their pictures are the hit areas
  int startCarID = 0;
  float driveSpeed = -1.5f;      // the road's speed while driving, world units a second
  float driveEaseTime = 0.6f;    // seconds to reach it, and to stop

  car::NCar_General* CurCar() const { return curCar; }
  int CurCarID() const { return curCarID; }
  bool IsDriving() const { return isDriving; }

  void ShowCar(int carId);
  void NextCar(int step);  // +1 the next car, -1 the one before, wrapping round
  void MakeDirty();
  void WashHalf();
  void Paint();
  void PutSticker();
  void ChangeTires();
  void PutToys();
  void SetDrive(bool drive);
  void Press(BUTTON button);

  void Awake() override;
  void Update() override;
  static void Register();

 private:
  void TakeTouches();

  car::NCar_General* curCar = nullptr;
  int curCarID = -1;
  int tireID = 0;
  bool isDriving = false;
};

}  // namespace app
