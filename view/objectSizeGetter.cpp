#include "view/objectSizeGetter.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/templates/TemplateRegistry.h"

namespace engine {
template <>
struct EnumNames<shell::objectSizeGetter::OBJECT_TYPE> {
  using T = shell::objectSizeGetter::OBJECT_TYPE;
  static constexpr std::pair<const char*, T> kNames[] = {
      {"none", T::none}, {"spriteRender", T::spriteRender}, {"boxCollider2D", T::boxCollider2D}};
};
}  // namespace engine

namespace shell {

using engine::Vector2;
using engine::Vector3;

engine::Transform* objectSizeGetter::root() const { return _transform ? _transform : transform(); }

Vector3 objectSizeGetter::OffsetFromRoot(const engine::Transform* part) const {
  const engine::Transform* top = root();
  Vector3 local;
  const engine::Transform* t = part;
  for (; t && t != top; t = t->parent()) {
    const Vector3 parentScale = t->parent() ? t->parent()->lossyScale() : Vector3::one();
    local += Vector3::Scale(t->localPosition(), parentScale);
  }
  // A part outside the root cannot be walked up to it: take its plain world offset instead.
  if (!t) return part->position() - top->position();
  return local;
}

void objectSizeGetter::Measure() {
  if (isInit) return;
  center = Vector3::zero();
  size = Vector2::zero();
  if (!isUpdateCalculation) isInit = true;

  float minX = engine::Mathf::Infinity, minY = engine::Mathf::Infinity;
  float maxX = -engine::Mathf::Infinity, maxY = -engine::Mathf::Infinity;
  bool any = false;
  // c: the part's centre relative to the root, negated; e: the half extents of its world box.
  auto add = [&](Vector3 c, Vector3 e) {
    any = true;
    minX = std::min(minX, c.x - e.x);
    maxX = std::max(maxX, c.x + e.x);
    minY = std::min(minY, c.y - e.y);
    maxY = std::max(maxY, c.y + e.y);
  };
  auto counts = [this](const engine::Component* part) {
    return part && (isHideObjectCalculation || part->gameObject()->activeInHierarchy());
  };

  if (objectType == OBJECT_TYPE::spriteRender) {
    for (const auto& ref : list_spritesRender) {
      const engine::SpriteRenderer* r = ref.get();
      if (!counts(r)) continue;
      // A missing picture leaves a plain renderer nothing to measure; a sliced one keeps its drawn size.
      const engine::Rect own = r->localRect();
      if (own.width == 0 || own.height == 0) continue;
      // The drawn rectangle's centre within the object (the sprite's bounds centre for a plain sprite).
      engine::Rect drawn = r->localRect();
      if (r->flipX) drawn.x = -drawn.x - drawn.width;
      if (r->flipY) drawn.y = -drawn.y - drawn.height;
      const Vector3 scale = r->transform()->lossyScale();
      const Vector3 inObject = Vector3::Scale(scale, Vector3(drawn.center()));
      add(-(OffsetFromRoot(r->transform()) + inObject), r->bounds().extents);
    }
  } else if (objectType == OBJECT_TYPE::boxCollider2D) {
    for (const auto& ref : list_boxColliders2D) {
      const engine::BoxCollider2D* b = ref.get();
      if (!counts(b)) continue;
      const Vector3 scale = b->transform()->lossyScale();
      add(-(OffsetFromRoot(b->transform()) + Vector3::Scale(scale, Vector3(b->offset))), b->bounds().extents);
    }
  }

  // Nothing to measure (every part skipped) reads as an empty box on the root.
  if (any) {
    size = {std::fabs(maxX - minX), std::fabs(maxY - minY)};
    center = {minX + size.x / 2, minY + size.y / 2, 0};
  }
  objectRect = {center.x - size.x / 2, center.y - size.y / 2, size.x, size.y};
}

Vector2 objectSizeGetter::Size() {
  Measure();
  return size;
}

Vector3 objectSizeGetter::GetObjectPosition(int pivot_x, int pivot_y) {
  Measure();
  const Vector3 p = root()->position();
  return {p.x - center.x + size.x / 2 * static_cast<float>(pivot_x),
          p.y - center.y + size.y / 2 * static_cast<float>(pivot_y), p.z};
}

Vector3 objectSizeGetter::GetLocalDistance(int pivot_x, int pivot_y) {
  Vector3 d = root()->position() - GetObjectPosition(pivot_x, pivot_y);
  d.z = 0;
  return d;
}

engine::Rect objectSizeGetter::GetObjectRect() {
  const Vector3 corner = GetObjectPosition(-1, -1);
  return {corner.x, corner.y, size.x, size.y};
}

void objectSizeGetter::ReInit() {
  isInit = false;
  Measure();
}

void objectSizeGetter::ManualInit(engine::Rect _rc) {
  objectRect = _rc;
  center = Vector3::zero();
  size = _rc.size();  // without it the kept box would have no size at all
  isInit = true;
}

void RegisterObjectSizeGetter() {
  engine::TemplateRegistry::Register<objectSizeGetter>("objectSizeGetter")
      .Field("objectType", &objectSizeGetter::objectType)
      .Field("_transform", &objectSizeGetter::_transform)
      .Field("list_boxColliders2D", &objectSizeGetter::list_boxColliders2D)
      .Field("list_spritesRender", &objectSizeGetter::list_spritesRender)
      .Field("isUpdateCalculation", &objectSizeGetter::isUpdateCalculation)
      .Field("isHideObjectCalculation", &objectSizeGetter::isHideObjectCalculation);
}

}  // namespace shell
