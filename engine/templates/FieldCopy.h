// How a registered field of a live component is copied onto another component of the same type (object copies,
// engine/templates/ObjectCopy.h): values are assigned; a reference into the copied tree points at the copy of
// what it named, a reference outside the tree is kept. A plain struct holding references names them with
// FieldCopyMembers, below.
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

// A plain struct field whose members hold references names those members, and a copy assigns the struct as a
// value and then copies each named member as a field of its own (into the copy, or kept when outside the tree):
//   template <> struct FieldCopy<Card> : FieldCopyMembers<Card, &Card::renderer, &Card::box> {};
// Without it a struct is assigned whole and its pointers keep naming the original's objects.
template <class S, auto... Members>
struct FieldCopyMembers {
  static void Copy(const S& from, S& to, const CopyContext& ctx) {
    to = from;
    (CopyMember(from, to, Members, ctx), ...);
  }

 private:
  template <class Owner, class M>
  static void CopyMember(const S& from, S& to, M Owner::*member, const CopyContext& ctx) {
    static_assert(std::is_base_of_v<Owner, S>, "a member of this struct or of one of its bases");
    FieldCopy<M>::Copy(from.*member, to.*member, ctx);
  }
};

}  // namespace engine
