// The bridge to "Java classes": on a phone, Android classes reached through JNI; on the desktop, C++ classes
// registered under the same full names (the car painter, the service plugin). Objects are created by class
// name, methods called by name with int / float / string / object arguments. An unknown class or method, or
// arguments of the wrong kind, are logged and answered with an empty value: never a crash.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

class JavaObject;

// A value crossing the bridge. Java's int, float, boolean, long, double, String and object references.
using JavaValue = std::variant<std::monostate, bool, int, long long, float, double, std::string,
                               std::shared_ptr<JavaObject>>;

std::string JavaTypeName(const JavaValue& v);

// One "Java" object.
class JavaObject {
 public:
  virtual ~JavaObject() = default;
  virtual const std::string& className() const = 0;
  // Calls a method by name; returns an empty value for void methods or on error (logged).
  virtual JavaValue Call(std::string_view method, const std::vector<JavaValue>& args) = 0;
};

// A Java interface implemented on the game side (callbacks from a plugin). The plugin calls Invoke, possibly
// on its own thread: implementations that touch the game hand the work to the main thread dispatcher.
class AndroidJavaProxy : public JavaObject {
 public:
  explicit AndroidJavaProxy(std::string javaInterface) : interface_(std::move(javaInterface)) {}
  const std::string& className() const override { return interface_; }
  JavaValue Call(std::string_view method, const std::vector<JavaValue>& args) override { return Invoke(method, args); }
  virtual JavaValue Invoke(std::string_view method, const std::vector<JavaValue>& args) = 0;

 private:
  std::string interface_;
};

class JavaBridge {
 public:
  using Factory = std::function<std::shared_ptr<JavaObject>(const std::vector<JavaValue>& constructorArgs)>;

  static void RegisterClass(std::string className, Factory factory);
  static void UnregisterClass(std::string_view className);
  static bool HasClass(std::string_view className);
  // A new object, or null (logged) when the class is unknown or refuses the arguments.
  static std::shared_ptr<JavaObject> New(std::string_view className, const std::vector<JavaValue>& args = {});
  // The current activity: on the desktop a plain object of class "android.app.Activity".
  static std::shared_ptr<JavaObject> currentActivity();
};

// ---- the engine-style wrapper the game uses ----

class AndroidJavaObject {
 public:
  template <class... A>
  explicit AndroidJavaObject(std::string_view className, A&&... args)
      : object_(JavaBridge::New(className, {JavaValue(std::forward<A>(args))...})) {}
  explicit AndroidJavaObject(std::shared_ptr<JavaObject> object) : object_(std::move(object)) {}

  bool valid() const { return object_ != nullptr; }
  const std::shared_ptr<JavaObject>& raw() const { return object_; }

  template <class... A>
  void Call(std::string_view method, A&&... args) {
    if (object_) object_->Call(method, {JavaValue(std::forward<A>(args))...});
  }
  // A method with a result; the default when the call fails or returns another kind.
  template <class R, class... A>
  R Call(std::string_view method, A&&... args) {
    if (!object_) return R{};
    JavaValue v = object_->Call(method, {JavaValue(std::forward<A>(args))...});
    if (auto* r = std::get_if<R>(&v)) return *r;
    return R{};
  }

 private:
  std::shared_ptr<JavaObject> object_;
};

// ---- building desktop "Java classes" from C++ classes ----

namespace detail {
void LogBadCall(std::string_view className, std::string_view method, const std::string& why);

template <class T>
struct JavaArg;
template <>
struct JavaArg<int> {
  static bool Get(const JavaValue& v, int& out) {
    if (auto* p = std::get_if<int>(&v)) return out = *p, true;
    return false;
  }
  static constexpr const char* kName = "int";
};
template <>
struct JavaArg<float> {
  static bool Get(const JavaValue& v, float& out) {
    if (auto* p = std::get_if<float>(&v)) return out = *p, true;
    if (auto* d = std::get_if<double>(&v)) return out = static_cast<float>(*d), true;
    return false;
  }
  static constexpr const char* kName = "float";
};
template <>
struct JavaArg<bool> {
  static bool Get(const JavaValue& v, bool& out) {
    if (auto* p = std::get_if<bool>(&v)) return out = *p, true;
    return false;
  }
  static constexpr const char* kName = "boolean";
};
template <>
struct JavaArg<long long> {
  static bool Get(const JavaValue& v, long long& out) {
    if (auto* p = std::get_if<long long>(&v)) return out = *p, true;
    if (auto* i = std::get_if<int>(&v)) return out = *i, true;
    return false;
  }
  static constexpr const char* kName = "long";
};
template <>
struct JavaArg<std::string> {
  static bool Get(const JavaValue& v, std::string& out) {
    if (auto* p = std::get_if<std::string>(&v)) return out = *p, true;
    return false;
  }
  static constexpr const char* kName = "String";
};
template <>
struct JavaArg<std::shared_ptr<JavaObject>> {
  static bool Get(const JavaValue& v, std::shared_ptr<JavaObject>& out) {
    if (std::holds_alternative<std::monostate>(v)) return out = nullptr, true;  // Java null
    if (auto* p = std::get_if<std::shared_ptr<JavaObject>>(&v)) return out = *p, true;
    return false;
  }
  static constexpr const char* kName = "Object";
};
}  // namespace detail

// A desktop class whose methods are members of T:
//   JavaClass<GCar>::Register("com.brumo.lavimo.GCar", [] { return std::make_shared<GCar>(); })
//       .Method("initBody", &GCar::initBody) ...;
template <class T>
class JavaClass final : public JavaObject {
 public:
  using Invoker = std::function<JavaValue(T&, const std::vector<JavaValue>&, std::string_view className)>;

  class Builder {
   public:
    explicit Builder(std::shared_ptr<std::map<std::string, Invoker, std::less<>>> methods) : methods_(std::move(methods)) {}
    template <class R, class... P>
    Builder& Method(std::string name, R (T::*fn)(P...)) {
      (*methods_)[name] = [fn, name](T& self, const std::vector<JavaValue>& args, std::string_view cls) -> JavaValue {
        if (args.size() != sizeof...(P)) {
          detail::LogBadCall(cls, name,
                             "takes " + std::to_string(sizeof...(P)) + " arguments, got " + std::to_string(args.size()));
          return {};
        }
        return Invoke(self, fn, name, cls, args, std::index_sequence_for<P...>{});
      };
      return *this;
    }

   private:
    template <class R, class... P, size_t... I>
    static JavaValue Invoke(T& self, R (T::*fn)(P...), const std::string& name, std::string_view cls,
                            const std::vector<JavaValue>& args, std::index_sequence<I...>) {
      std::tuple<std::decay_t<P>...> values;
      bool ok = true;
      std::string why;
      ((ok = ok && Take<std::decay_t<P>>(args[I], std::get<I>(values), I, why)), ...);
      if (!ok) {
        detail::LogBadCall(cls, name, why);
        return {};
      }
      if constexpr (std::is_void_v<R>) {
        (self.*fn)(std::get<I>(values)...);
        return {};
      } else {
        return JavaValue((self.*fn)(std::get<I>(values)...));
      }
    }
    template <class V>
    static bool Take(const JavaValue& v, V& out, size_t index, std::string& why) {
      if (detail::JavaArg<V>::Get(v, out)) return true;
      why = "argument " + std::to_string(index + 1) + " is " + JavaTypeName(v) + ", expected " + detail::JavaArg<V>::kName;
      return false;
    }
    std::shared_ptr<std::map<std::string, Invoker, std::less<>>> methods_;
  };

  // Registers the class; make builds a fresh C++ object for every New().
  static Builder Register(std::string className, std::function<std::shared_ptr<T>()> make) {
    auto methods = std::make_shared<std::map<std::string, Invoker, std::less<>>>();
    JavaBridge::RegisterClass(className, [className, make, methods](const std::vector<JavaValue>&) {
      auto impl = make();
      return impl ? std::shared_ptr<JavaObject>(new JavaClass(className, std::move(impl), methods)) : nullptr;
    });
    return Builder(methods);
  }

  const std::string& className() const override { return className_; }
  JavaValue Call(std::string_view method, const std::vector<JavaValue>& args) override {
    auto it = methods_->find(method);
    if (it == methods_->end()) {
      detail::LogBadCall(className_, method, "no such method");
      return {};
    }
    return it->second(*impl_, args, className_);
  }
  T& impl() { return *impl_; }

 private:
  JavaClass(std::string className, std::shared_ptr<T> impl,
            std::shared_ptr<std::map<std::string, Invoker, std::less<>>> methods)
      : className_(std::move(className)), impl_(std::move(impl)), methods_(std::move(methods)) {}
  std::string className_;
  std::shared_ptr<T> impl_;
  std::shared_ptr<std::map<std::string, Invoker, std::less<>>> methods_;
};

}  // namespace platform
