// Base of everything that lives in the world (game objects and components), and weak handles to them.
#pragma once

#include <memory>
#include <string>
#include <type_traits>

namespace engine {

class Object;
void Destroy(Object* object, float delaySeconds);
void DestroyImmediate(Object* object);

class Object {
 public:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  // True once Destroy() has been asked for; the object stays usable until the end of the frame.
  bool IsDestroying() const { return destroying_; }

 protected:
  friend class World;
  friend void Destroy(Object*, float);
  friend void DestroyImmediate(Object*);
  template <class T>
  friend class Ref;
  std::string name_;
  bool destroying_ = false;
  // Shared with every Ref to this object; released when the object is deleted.
  std::shared_ptr<const char> life_ = std::make_shared<const char>('\0');
};

// A weak handle: reads as null once its object has been destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT: a null handle, as in `Ref<T> r = nullptr;`
  Ref(T* object) {  // NOLINT: implicit so that handles read like pointers
    if (object) {
      ptr_ = object;
      life_ = static_cast<const Object*>(object)->life_;
    }
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.get()) {}  // NOLINT

  T* get() const { return (ptr_ && !life_.expired()) ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  void reset() { ptr_ = nullptr; life_.reset(); }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<const char> life_;
};

}  // namespace engine
