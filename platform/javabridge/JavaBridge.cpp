/*
 * Maps class names to factories, so that game code can create objects by name. Registration,
 * lookup and removal share one table behind one mutex. New reports an unknown class and a factory
 * that returned null with different log lines, and gives null for both.
 */
#include "platform/javabridge/JavaBridge.h"

#include <mutex>

#include "engine/core/Log.h"

namespace platform {
namespace {

struct Registry {
  std::mutex mutex;
  // The transparent comparator lets find take a string_view without building a string.
  std::map<std::string, JavaBridge::Factory, std::less<>> classes;
};
Registry& R() {
  // Built on first use, so classes can be registered even from static initialisers in other source
  // files.
  static Registry r;
  return r;
}

class Activity final : public JavaObject {
 public:
  const std::string& className() const override {
    // Static because the caller receives a reference to it.
    static const std::string name = "android.app.Activity";
    return name;
  }
  JavaValue Call(std::string_view method, const std::vector<JavaValue>&) override {
    detail::LogBadCall(className(), method, "the desktop activity has no methods");
    return {};
  }
};

}  // namespace

std::string JavaTypeName(const JavaValue& v) {
  // The cases follow the order of types in JavaValue; reordering the variant means reordering
  // these.
  switch (v.index()) {
    case 0: return "null";
    case 1: return "boolean";
    case 2: return "int";
    case 3: return "long";
    case 4: return "float";
    case 5: return "double";
    case 6: return "String";
    default: return "Object";
  }
}

void detail::LogBadCall(std::string_view className, std::string_view method, const std::string& why) {
  engine::Log::Error("JavaBridge:" + std::string(className) + "." + std::string(method) + ":" + why);
}

void JavaBridge::RegisterClass(std::string className, Factory factory) {
  std::lock_guard lock(R().mutex);
  // Registering a name again replaces its factory; existing objects are unaffected.
  R().classes[std::move(className)] = std::move(factory);
}

void JavaBridge::UnregisterClass(std::string_view className) {
  std::lock_guard lock(R().mutex);
  auto it = R().classes.find(className);
  if (it != R().classes.end()) R().classes.erase(it);
}

bool JavaBridge::HasClass(std::string_view className) {
  std::lock_guard lock(R().mutex);
  return R().classes.find(className) != R().classes.end();
}

std::shared_ptr<JavaObject> JavaBridge::New(std::string_view className, const std::vector<JavaValue>& args) {
  // The factory is copied under the lock and run after it is released. The mutex is not recursive,
  // so a factory that itself calls JavaBridge would otherwise deadlock.
  Factory factory;
  {
    std::lock_guard lock(R().mutex);
    auto it = R().classes.find(className);
    if (it != R().classes.end()) factory = it->second;
  }
  if (!factory) {
    engine::Log::Error("JavaBridge:New:no class '" + std::string(className) + "' on this platform");
    return nullptr;
  }
  auto object = factory(args);
  if (!object) engine::Log::Error("JavaBridge:New:class '" + std::string(className) + "' refused its arguments");
  return object;
}

std::shared_ptr<JavaObject> JavaBridge::currentActivity() {
  // Created once; later calls return the same object.
  static auto activity = std::make_shared<Activity>();
  return activity;
}

}  // namespace platform
