#include "toolkit/PanelPosition.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace toolkit {

namespace {

struct Item {
  shell::objectSizeGetter* size;
  engine::Transform* transform;
  float width;
  float pivotShift;  // pivot x minus box centre x
};

void SetX(engine::Transform* t, float x, bool local) {
  engine::Vector3 p = local ? t->localPosition() : t->position();
  p.x = x;
  local ? t->SetLocalPosition(p) : t->SetPosition(p);
}

}  // namespace

void PanelPosition::Init() {
  std::vector<Item> items;
  for (const auto& ref : list_OSG) {
    shell::objectSizeGetter* size = ref.get();
    if (!size) continue;  // a missing entry is skipped, as is every missing thing of the game side
    engine::Transform* t = size->_transform ? size->_transform : size->transform();
    items.push_back({size, t, size->Size().x, size->GetLocalDistance(0, 0).x});
  }
  objectsLength = 0;
  for (const Item& item : items) objectsLength += item.width;

  float width = fixedSize;
  if (sizeType == SIZE_TYPE::Camera) {
    engine::Camera* main = engine::Camera::main();
    width = main ? main->aspect() * 2 * main->orthographicSize : 0;
  }
  borderLeft = leftMargin - width / 2;
  borderRight = width / 2 - rightMargin;

  if (!isUseAutoScale) {
    distanceBetween = distanceBetween_Max;
  } else {
    // One object divides by zero: +inf, -inf or NaN, which the clamp turns into the maximum for a positive
    // free width and the minimum otherwise.
    const float free = borderRight - borderLeft - objectsLength;
    const float g = free / static_cast<float>(static_cast<int>(items.size()) - 1);
    distanceBetween = g > distanceBetween_Max ? distanceBetween_Max : g >= distanceBetween_Min ? g : distanceBetween_Min;
  }

  const float n = static_cast<float>(items.size());
  switch (aligmentType) {
    case ALIGMENT_TYPE::left:
    case ALIGMENT_TYPE::width:
    case ALIGMENT_TYPE::center: {
      float x = aligmentType == ALIGMENT_TYPE::center ? -(objectsLength + distanceBetween * (n - 1)) / 2 : borderLeft;
      for (const Item& item : items) {
        x += item.pivotShift + item.width / 2;
        SetX(item.transform, x, isLocalPos);
        x += item.width / 2 + distanceBetween;
      }
      break;
    }
    case ALIGMENT_TYPE::right: {
      float x = borderRight;
      for (auto it = items.rbegin(); it != items.rend(); ++it) {
        x -= it->pivotShift + it->width / 2;
        SetX(it->transform, x, isLocalPos);
        x -= it->width / 2 + distanceBetween;
      }
      break;
    }
    default: break;
  }
}

}  // namespace toolkit
