// One toy that can sit on a car: its kind, its measured box for touches, its own highlight (shown around it when
// its place is offered again) and the effector that brings it to life.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Transform;
}
namespace shell {
class objectSizeGetter;
}

namespace car {

class NC_DecorPoint;
class NC_DecorItemEffector;

class NC_DecorItem final : public engine::Component {
 public:
  enum class DECOR_TYPE : int {
    air_ball = 0,
    air_snake = 1,
    bubble_stick = 2,
    flag = 3,
    key = 4,
    konfetti = 5,
    magic_stick = 6,
    music_speaker = 7,
    rocket = 8,
    siren = 9,
    stick = 10,
    toy = 11,
  };
  static constexpr int kDecorTypeCount = 12;

  // Scene data.
  engine::Transform* _transform = nullptr;  // this object's own transform when unset
  int itemId = 0;                           // the decoration tool's catalogue entry it was made from
  DECOR_TYPE decorType = DECOR_TYPE::air_ball;
  engine::Ref<shell::objectSizeGetter> script_sizeGetter;
  engine::Ref<NC_DecorPoint> script_DecorPoint;        // the toy's own highlight; holds no toy itself
  engine::Ref<NC_DecorItemEffector> script_Effector;  // none: the toy just sits there

  // pos lies in the toy's measured box: left and bottom edges included, right and top edges excluded.
  bool CheckTouch(engine::Vector3 pos);
  // The toy has just been attached: it is measured from its own transform again, its highlight rests fully
  // visible, and its effector hears of it.
  void Connect();
  void Disconnect();
  void SetAcceleration(float val);

  engine::Transform* Root() const;
};

// The template name of a kind ("flag"), or "" for a value outside the list.
const char* DecorTypeName(NC_DecorItem::DECOR_TYPE type);

}  // namespace car
