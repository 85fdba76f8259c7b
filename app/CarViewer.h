// Every car of the catalogue on a stand by the road, to look at and dress up: big arrows (or the arrow keys)
// flip through the cars, picture buttons make the shown car dirty, wash half of it, paint it, put a sticker on,
// change its tyres, put a toy on every decor place and let it drive, the road and its passing traffic moving
// behind it. The actions are public so runs and tests can call them without touches.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/templates/FieldCodec.h"
#include "car/NC_DecorItem.h"

namespace engine {
class SpriteRenderer;
class Transform;
}  // namespace engine
namespace car {
class NCar_Draw;
class NCar_General;
class NCarsManager;
class NTextureManager;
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
  car::NTextureManager* script_TextureManager = nullptr;  // the cars' pictures are cached before one is shown
  parallax::ParalaxController* script_Road = nullptr;  // moves while the car drives
  engine::Transform* carStand = nullptr;               // where the shown car stands
  std::vector<engine::SpriteRenderer*> list_Buttons;   // in BUTTON order; their pictures are the hit areas
  int startCarID = 0;
  float driveSpeed = -1.5f;      // the road's speed while driving, world units a second
  float driveEaseTime = 0.6f;    // seconds to reach it, and to stop
  int washFrames = 40;           // frames the wash line takes from above the car to below it

  car::NCar_General* CurCar() const { return curCar; }
  int CurCarID() const { return curCarID; }
  bool IsDriving() const { return isDriving; }
  // The cars' pictures are cached: a car is shown and can be drawn on.
  bool IsReady() const { return isCached; }

  // Shows that car (wrapping round), clean, once the pictures are cached; until then it is remembered.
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

  void Start() override;  // after the catalogue and the cache below it have woken
  void Update() override;
  static void Register();

 private:
  void TakeTouches();
  static constexpr const char* kToyFolder = "Templates/Decor";

  enum class DRAW_STEP { WashHalf, Paint, Sticker };
  // The toy template of a kind, found in kToyFolder on first use; null when there is none.
  engine::TemplateRef ToyTemplate(car::NC_DecorItem::DECOR_TYPE kind);
  // The shown car's drawing part when the painter can work on it; null otherwise.
  car::NCar_Draw* Drawable() const;
  // A wash to the middle, or a brush stroke or a sticker along screen points (pixels, origin bottom-left) after
  // a full wash when the car is not clean yet.
  engine::Routine DrawRoutine(DRAW_STEP step, std::vector<engine::Vector3> points);
  // The shown car's box on the screen: its lower-left corner and its size, in pixels.
  bool CarScreenBox(engine::Vector2& origin, engine::Vector2& size) const;

  car::NCar_General* curCar = nullptr;
  int curCarID = -1;
  int pendingCarID = 0;
  int tireID = 0;
  int paintColorID = 0;
  int stickerID = 0;
  bool isDriving = false;
  bool isCached = false;
  bool isPainting = false;  // the painter is in painting mode
  bool isDirty = false;     // the mud shows
  bool isClean = false;     // the painter's mud is washed off
  bool drawBusy = false;
  std::vector<engine::TemplateRef> toyTemplates;  // by kind
};

}  // namespace app
