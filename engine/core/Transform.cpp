/*
 * Keeps local position, rotation and scale as the stored truth and derives world values from them
 * on demand. Setters mark the whole subtree dirty, and localToWorldMatrix rebuilds the cached
 * matrix at the next read, parents first. World-space setters convert into parent space and then
 * use the local setters. SetParent keeps the parent link, the child list, the world's root list
 * and the active state in step.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

void Transform::MarkDirty() {
  hasChanged = true;
  // This shortcut holds because localToWorldMatrix cleans the parent before the child, so a clean
  // transform cannot sit below a dirty one.
  if (worldDirty_) return;  // a dirty transform's descendants are already dirty
  worldDirty_ = true;
  for (Transform* child : children_) child->MarkDirty();
}

void Transform::SetLocalPosition(Vector3 p) {
  localPosition_ = p;
  MarkDirty();
}
void Transform::SetLocalRotation(Quaternion q) {
  localRotation_ = q.normalized();
  MarkDirty();
}
void Transform::SetLocalScale(Vector3 s) {
  localScale_ = s;
  MarkDirty();
}

const Matrix4x4& Transform::localToWorldMatrix() const {
  if (worldDirty_) {
    const Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    // The recursive call refreshes dirty ancestors first; world is parent times local, so the
    // order of the product matters.
    world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
    worldDirty_ = false;
  }
  return world_;
}

void Transform::SetPosition(Vector3 p) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

Quaternion Transform::rotation() const {
  // Composed from quaternions rather than taken from the matrix, so scale does not distort it;
  // normalizing stops rounding drift from building up.
  return parent_ ? (parent_->rotation() * localRotation_).normalized() : localRotation_;
}

void Transform::SetRotation(Quaternion q) {
  // World rotation is parent * local, so the local one is the parent's inverse * q, in that order.
  SetLocalRotation(parent_ ? parent_->rotation().inverse() * q : q);
}

Vector3 Transform::lossyScale() const {
  Vector3 s = localScale_;
  // Multiplied per axis up the chain: a local (3, 1, 1) under a parent of (2, 2, 2) gives (6, 2,
  // 2).
  for (const Transform* p = parent_; p; p = p->parent_) s = Vector3::Scale(s, p->localScale_);
  return s;
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (t->parent_) t = t->parent_;
  return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == ancestor) return true;
  return false;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[index];
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    // "Panel/Buttons" yields "Panel" and leaves "Buttons"; the last part leaves an empty path,
    // which ends the loop. An empty path from the start returns this transform itself.
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (!current->parent_) return nullptr;
      current = current->parent_;
      continue;
    }
    const Transform* next = nullptr;
    // The first match in sibling order wins. Objects already marked for destruction are skipped,
    // so a replacement with the same name is found at once.
    for (Transform* child : current->children_)
      if (child->gameObject()->name() == part && !child->gameObject()->IsDestroying()) {
        next = child;
        break;
      }
    if (!next) return nullptr;
    current = next;
  }
  return const_cast<Transform*>(current);
}

int Transform::GetSiblingIndex() const {
  if (parent_) {
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
  }
  const auto& roots = World::Get().roots();
  auto it = std::find(roots.begin(), roots.end(), gameObject());
  // A parentless object that is not in the root list reports 0.
  return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;  // root order is creation order
  auto& list = parent_->children_;
  auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end()) return;
  list.erase(it);
  // Clamped after the erase, so index is the final position and the list's size means last. Moving
  // A to 1 in [A, B, C] leaves [B, C], then gives [B, A, C]. SetAsLastSibling relies on this
  // clamp.
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, this);
}

std::string Transform::GetPath() const {
  std::string path = gameObject()->name();
  for (const Transform* p = parent_; p; p = p->parent_) path = p->gameObject()->name() + "/" + path;
  return path;
}

void Transform::AttachChild(Transform* child, int index) {
  child->parent_ = this;
  index = std::clamp(index, 0, childCount());
  children_.insert(children_.begin() + index, child);
  child->worldDirty_ = false;  // force MarkDirty to walk the new subtree
  child->MarkDirty();
}

void Transform::DetachFromParent() {
  if (!parent_) return;
  auto& list = parent_->children_;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  parent_ = nullptr;
  // Cleared for the same reason as in AttachChild: MarkDirty would return at once on a transform
  // that is already dirty.
  worldDirty_ = false;
  MarkDirty();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  // IsChildOf also accepts the transform itself, so self-parenting is refused too. A cycle would
  // make each walk up the parents endless.
  if (parent && parent->IsChildOf(this)) {
    Log::Error("Transform: cannot make '" + gameObject()->name() + "' a child of its own descendant '" +
               parent->gameObject()->name() + "'");
    return;
  }
  World& world = World::Get();
  // World values must be read before the links change, since they depend on the old parent.
  const Vector3 worldPos = position();
  const Quaternion worldRot = rotation();
  const Vector3 worldScale = lossyScale();

  if (parent_) {
    DetachFromParent();
  } else {
    world.RemoveRoot(gameObject());
  }
  if (parent) {
    parent->AttachChild(this, parent->childCount());
    // Scene loads check this flag on roots only; clearing it here keeps it from taking effect
    // again if the object later becomes a root.
    gameObject()->persistent_ = false;
  } else {
    world.AddRoot(gameObject());
  }

  if (worldPositionStays) {
    if (parent) {
      const Vector3 ps = parent->lossyScale();
      // A world scale of 6 under a parent scale of 2 gives 3; an axis the parent flattens to 0
      // gets 0 instead of a division by zero.
      auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
      localScale_ = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)};
      localRotation_ = (parent->rotation().inverse() * worldRot).normalized();
      worldDirty_ = false;
      MarkDirty();
      localPosition_ = parent->InverseTransformPoint(worldPos);
    } else {
      localPosition_ = worldPos;
      localRotation_ = worldRot;
      localScale_ = worldScale;
    }
    // The local fields were written directly, without the setters, so the cached matrices must be
    // invalidated here.
    worldDirty_ = false;
    MarkDirty();
  }
  // The new parent's activity may differ from the old one's; a root counts as having an active
  // parent.
  world.PropagateActive(gameObject(), parent ? parent->gameObject()->activeInHierarchy() : true);
}

}  // namespace engine
