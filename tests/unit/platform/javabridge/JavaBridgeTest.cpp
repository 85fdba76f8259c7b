/*
 * Checks the bridge between C++ and Java-style classes with a native Counter registered under a
 * Java name. Tests create objects by that name and call methods by string, so argument types and
 * counts are checked at run time and mistakes show up in the log. The last test covers the way
 * back: a native thread calls a proxy, which posts the result to the dispatcher, and a world tick
 * delivers it on the main thread.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/core/Dispatcher.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "platform/javabridge/JavaBridge.h"

using namespace platform;

namespace {

// A stand-in native class: counts, names, and calls back through a proxy from its own thread.
struct Counter {
  int total = 0;
  std::string label;
  void add(int n) { total += n; }
  void scale(float f) { total = static_cast<int>(static_cast<float>(total) * f); }
  void setLabel(std::string s) { label = std::move(s); }
  int get() { return total; }
  void notifyLater(std::shared_ptr<JavaObject> listener) {
    // The detached thread gets a copy of the total and shares ownership of the listener, so it
    // doesn't depend on this Counter still existing.
    std::thread([listener, total = total] { listener->Call("onCount", {JavaValue(total)}); }).detach();
  }
};

// Called by each test that uses the class, so that a test can also run alone.
void RegisterCounter() {
  JavaClass<Counter>::Register("com.example.Counter", [] { return std::make_shared<Counter>(); })
      .Method("add", &Counter::add)
      .Method("scale", &Counter::scale)
      .Method("setLabel", &Counter::setLabel)
      .Method("get", &Counter::get)
      .Method("notifyLater", &Counter::notifyLater);
}

}  // namespace

TEST(JavaBridge, CallsMethodsByNameWithTypedArguments) {
  RegisterCounter();
  AndroidJavaObject c("com.example.Counter");
  ASSERT_TRUE(c.valid());
  c.Call("add", 5);
  c.Call("scale", 2.5f);
  c.Call("setLabel", std::string("wash"));
  // 5 * 2.5 is 12.5, and the cast in scale() cuts it to 12.
  EXPECT_EQ(c.Call<int>("get"), 12);
  AndroidJavaObject other("com.example.Counter");
  EXPECT_EQ(other.Call<int>("get"), 0);  // every New() is a fresh object
}

TEST(JavaBridge, BadCallsAreLoggedAndIgnored) {
  RegisterCounter();
  AndroidJavaObject c("com.example.Counter");
  struct Case {
    std::function<void()> call;
    const char* expected;
  };
  // Covers an unknown method, a wrong type, a wrong count and an unknown class. Arguments are
  // numbered from 1 in the messages.
  const Case cases[] = {
      {[&] { c.Call("fly"); }, "com.example.Counter.fly:no such method"},
      {[&] { c.Call("add", std::string("five")); }, "add:argument 1 is String, expected int"},
      {[&] { c.Call("add", 1, 2); }, "add:takes 1 arguments, got 2"},
      {[&] { AndroidJavaObject missing("com.example.Nothing"); missing.Call("add", 1); }, "no class 'com.example.Nothing'"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.expected);
    engine::LogCapture log;
    k.call();
    EXPECT_TRUE(log.Contains(k.expected)) << log.text();
  }
  // Still 0, so the refused add() calls never reached the object.
  EXPECT_EQ(c.Call<int>("get"), 0);
  EXPECT_EQ(c.Call<std::string>("get"), "");  // a result of another kind reads as the default
}

TEST(JavaBridge, ProxyCallbacksFromAnotherThreadReachTheMainThreadThroughTheDispatcher) {
  RegisterCounter();
  engine::World world;
  struct Listener : AndroidJavaProxy {
    Listener() : AndroidJavaProxy("com.example.CounterListener") {}
    // Atomic because the notifying thread sets it while the test polls it; `seen` and `where` are
    // written by the posted function, on the thread that drains the dispatcher.
    std::atomic<bool> arrived{false};
    int seen = -1;
    std::thread::id where;
    JavaValue Invoke(std::string_view method, const std::vector<JavaValue>& args) override {
      if (method == "onCount") {
        const int n = std::get<int>(args.at(0));
        engine::MainThreadDispatcher::Post([this, n] {
          seen = n;
          where = std::this_thread::get_id();
        });
        // Set after Post(), so once the test sees it the function is already queued for the next
        // tick.
        arrived = true;
      }
      return {};
    }
  };
  auto listener = std::make_shared<Listener>();
  AndroidJavaObject c("com.example.Counter");
  c.Call("add", 7);
  c.Call("notifyLater", std::shared_ptr<JavaObject>(listener));
  // Waits up to about a second without running a frame, so the value must still be unset
  // afterwards.
  for (int i = 0; i < 500 && !listener->arrived; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  ASSERT_TRUE(listener->arrived);
  EXPECT_EQ(listener->seen, -1);  // not before the next frame
  world.Tick(0.016);
  EXPECT_EQ(listener->seen, 7);
  EXPECT_EQ(listener->where, std::this_thread::get_id());
  EXPECT_EQ(JavaBridge::currentActivity()->className(), "android.app.Activity");
}
