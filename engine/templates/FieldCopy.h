// How a registered field of a live component is copied onto another component of the same type (object copies,
// engine/templates/ObjectCopy.h): values are assigned; a reference into the copied tree points at the copy of
// what it named, a reference outside the tree is kept.
#pragma once

#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

class CopyContext {
 public:
  // The copy of an object or component of the original tree; null when it lies outside the tree.
  Object* CopyOf(const Object* original) const {
    auto it = copies_.find(original);
    return it == copies_.end() ? nullptr : it->second;
  }
  void Add(const Object* original, Object* copy) { copies_[original] = copy; }

 private:
  std::unordered_map<const Object*, Object*> copies_;
};

template <class M, class Enable = void>
struct FieldCopy {
  static void Copy(const M& from, M& to, const CopyContext&) { to = from; }
};

template <class T>
struct FieldCopy<T*, std::enable_if_t<std::is_base_of_v<Component, T> || std::is_same_v<T, GameObject>>> {
  static void Copy(T* const& from, T*& to, const CopyContext& ctx) {
    Object* copy = from ? ctx.CopyOf(from) : nullptr;
    to = copy ? dynamic_cast<T*>(copy) : from;
  }
};

template <class T>
struct FieldCopy<Ref<T>> {
  static void Copy(const Ref<T>& from, Ref<T>& to, const CopyContext& ctx) {
    T* raw = nullptr;
    FieldCopy<T*>::Copy(from.get(), raw, ctx);
    to = raw;
  }
};

template <class E>
struct FieldCopy<std::vector<E>> {
  static void Copy(const std::vector<E>& from, std::vector<E>& to, const CopyContext& ctx) {
    to.resize(from.size());
    for (size_t i = 0; i < from.size(); ++i) FieldCopy<E>::Copy(from[i], to[i], ctx);
  }
};

}  // namespace engine
