// The game's drawing client speaks to the painter class with the argument kinds and order it expects.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "car/DrawClient.h"
#include "engine/core/Log.h"
#include "platform/javabridge/JavaBridge.h"

namespace {

using car::DrawClientAndroid;
using car::DrawPlatform;
using car::IDrawClient;

// One log is shared by the painters and the tests, because the painters are built inside the
// bridge's factory and a test holds no pointer to them. The function-local static is built on
// first use.
std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

// Stands in for the painter: each method writes down its name and arguments; the bridge checks their kinds.
struct RecordingPainter {
  // The fold writes a comma after each argument, the last one too, which is why the expected texts
  // end in ",)": Note("setTool", 3) stores "setTool(3,)". Floats take the stream's default form,
  // so 1.0f is written as "1" and 1.35f as "1.35".
  template <class... A>
  void Note(const char* name, A... args) {
    std::ostringstream s;
    s << name << '(';
    ((s << args << ','), ...);
    Calls().push_back(s.str() + ')');
  }
  // The activity is noted as a null check, because its address would differ from run to run; a
  // non-null one prints as 1, giving "init(1,1.35,)".
  void init(std::shared_ptr<platform::JavaObject> activity, float index) { Note("init", activity != nullptr, index); }
  // The table passes InitBody a size of 900 by 400 too, yet the expected call goes from the
  // position straight to the paths: the size stays on the client's side.
  void initBody(int x, int y, std::string back, std::string front, int handle) { Note("initBody", x, y, back, front, handle); }
  void initWheel(int x, int y, std::string path, int handle) { Note("initWheel", x, y, path, handle); }
  void initEyes(int x, int y, std::string back, std::string front, int handle) { Note("initEyes", x, y, back, front, handle); }
  void setBodyPosition(int x, int y) { Note("setBodyPosition", x, y); }
  void setWheelPosition(int x, int y, int n) { Note("setWheelPosition", x, y, n); }
  void setEyePosition(int x, int y, int n) { Note("setEyePosition", x, y, n); }
  void setWashingMode(std::string a, std::string b, std::string c, std::string d) { Note("setWashingMode", a, b, c, d); }
  void setAutoWashingMode(std::string water) { Note("setAutoWashingMode", water); }
  void setPaintingMode(std::string front, float r, float g, float b, float a) { Note("setPaintingMode", front, r, g, b, a); }
  void setSticker(std::string path) { Note("setSticker", path); }
  void setTool(int tool) { Note("setTool", tool); }
  void setColor(float r, float g, float b, float a) { Note("setColor", r, g, b, a); }
  void setStrokeWidth(float w) { Note("setStrokeWidth", w); }
  void drawWater(float x, float y) { Note("drawWater", x, y); }
  void touchDown(float x, float y) { Note("touchDown", x, y); }
  void touchDragg(float x, float y) { Note("touchDragg", x, y); }
  void touchUp(float x, float y) { Note("touchUp", x, y); }
};

void RegisterRecordingPainter() {
  using P = RecordingPainter;
  // The factory notes "new", so a test can count the painters made as well as the calls they get.
  platform::JavaClass<P>::Register(DrawClientAndroid::kClassName, [] {
    Calls().push_back("new");
    return std::make_shared<P>();
  })
      .Method("init", &P::init).Method("initBody", &P::initBody).Method("initWheel", &P::initWheel)
      .Method("initEyes", &P::initEyes).Method("setBodyPosition", &P::setBodyPosition)
      .Method("setWheelPosition", &P::setWheelPosition).Method("setEyePosition", &P::setEyePosition)
      .Method("setWashingMode", &P::setWashingMode).Method("setAutoWashingMode", &P::setAutoWashingMode)
      .Method("setPaintingMode", &P::setPaintingMode).Method("setSticker", &P::setSticker)
      .Method("setTool", &P::setTool).Method("setColor", &P::setColor).Method("setStrokeWidth", &P::setStrokeWidth)
      .Method("drawWater", &P::drawWater).Method("touchDown", &P::touchDown).Method("touchDragg", &P::touchDragg)
      .Method("touchUp", &P::touchUp);
}

struct DrawClientTest : ::testing::Test {
  // The client, the registered class and the log outlive a test, so each is put back here. A class
  // left registered would give WithoutAPainterTheClientDoesNothing a painter, and a client left in
  // place would cost the release test its first "new".
  void TearDown() override {
    DrawPlatform::SetClient(nullptr);
    platform::JavaBridge::UnregisterClass(DrawClientAndroid::kClassName);
    Calls().clear();
  }
};

TEST_F(DrawClientTest, EveryOperationReachesThePainterInItsOrder) {
  RegisterRecordingPainter();
  engine::LogCapture log;
  IDrawClient& client = DrawPlatform::Client();
  struct Case {
    std::function<void(IDrawClient&)> call;
    std::string expected;  // empty: the operation makes no call
  };
  const engine::Color c(0.25f, 0.5f, 0.75f, 1.0f);
  const Case cases[] = {
      {[](IDrawClient& d) { d.InitIndexScreen(1.35f); }, "init(1,1.35,)"},
      {[](IDrawClient& d) { d.InitBody(10, 20, 900, 400, "B", "F", 7); }, "initBody(10,20,B,F,7,)"},
      {[](IDrawClient& d) { d.InitWheel(1, 2, 90, 90, "W", 8); }, "initWheel(1,2,W,8,)"},
      {[](IDrawClient& d) { d.InitEyes(3, 4, 50, 30, "EB", "EF", 9); }, "initEyes(3,4,EB,EF,9,)"},
      {[](IDrawClient& d) { d.SetBodyPosition(5, 6); }, "setBodyPosition(5,6,)"},
      {[](IDrawClient& d) { d.SetWheelPosition(5, 6, 1); }, "setWheelPosition(5,6,1,)"},
      {[](IDrawClient& d) { d.SetEyePosition(5, 6, 0); }, "setEyePosition(5,6,0,)"},
      {[](IDrawClient& d) { d.SetWashingMode("a", "b", "c", "d"); }, "setWashingMode(a,b,c,d,)"},
      {[](IDrawClient& d) { d.SetAutoWashingMode("w"); }, "setAutoWashingMode(w,)"},
      {[c](IDrawClient& d) { d.SetPaintingMode("front", c); }, "setPaintingMode(front,0.25,0.5,0.75,1,)"},
      {[](IDrawClient& d) { d.SetWater("w"); }, ""},
      {[](IDrawClient& d) { d.SetSticker("s"); }, "setSticker(s,)"},
      {[](IDrawClient& d) { d.SetTool(3); }, "setTool(3,)"},
      {[c](IDrawClient& d) { d.SetColor(c); }, "setColor(0.25,0.5,0.75,1,)"},
      {[](IDrawClient& d) { d.SetStrokeWidth(80); }, "setStrokeWidth(80,)"},
      {[](IDrawClient& d) { d.DrawWater(0, 600); }, "drawWater(0,600,)"},
      {[](IDrawClient& d) { d.TouchDown(1, 2); }, "touchDown(1,2,)"},
      {[](IDrawClient& d) { d.TouchDragg(3, 4); }, "touchDragg(3,4,)"},
      {[](IDrawClient& d) { d.TouchUp(5, 6); }, "touchUp(5,6,)"},
  };
  for (const Case& k : cases) {
    // Fetching the client has already noted "new", so the log is emptied before each call and then
    // holds that call's output alone.
    Calls().clear();
    k.call(client);
    if (k.expected.empty()) {
      EXPECT_TRUE(Calls().empty()) << Calls().front();
    } else {
      // ASSERT stops the test before Calls()[0] could read an empty log, and a size above one
      // would reveal a doubled call.
      ASSERT_EQ(Calls().size(), 1u) << k.expected;
      EXPECT_EQ(Calls()[0], k.expected);
    }
  }
  EXPECT_EQ(log.errorCount(), 0) << log.text();
}

TEST_F(DrawClientTest, ReleaseMakesAFreshPainter) {
  RegisterRecordingPainter();
  IDrawClient& client = DrawPlatform::Client();
  // The first fetch builds the painter at once, before any operation is called on the client.
  EXPECT_EQ(Calls(), std::vector<std::string>{"new"});
  // ReleaseSelf replaces the painter behind the client but not the client itself, so a reference
  // taken earlier stays usable.
  client.ReleaseSelf();
  EXPECT_EQ(Calls(), (std::vector<std::string>{"new", "new"}));
  EXPECT_EQ(&DrawPlatform::Client(), &client) << "one client for the whole run";
}

TEST_F(DrawClientTest, WithoutAPainterTheClientDoesNothing) {
  engine::LogCapture log;
  // With no class registered, Client() still returns an object that takes calls; the lack of a
  // painter is logged below error level, so errorCount stays 0.
  IDrawClient& client = DrawPlatform::Client();
  client.InitIndexScreen(1);
  client.TouchDown(1, 1);
  EXPECT_EQ(log.errorCount(), 0) << "the dummy calls nobody";
  EXPECT_TRUE(log.Contains("no car painter")) << log.text();
  EXPECT_TRUE(Calls().empty());
}

}  // namespace
