/*
 * Forwards painting calls to a Java object and decides which painter client the game gets.
 * DrawPlatform keeps one client in a slot, filled on the first request and reused until SetClient
 * replaces it. The Android client turns each operation into a call by method name, so those
 * strings and the argument order must agree with the Java class, which the C++ compiler can't
 * check.
 */
#include "car/DrawClient.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "platform/javabridge/JavaBridge.h"

namespace car {

DrawClientAndroid::DrawClientAndroid() : car_(std::make_unique<platform::AndroidJavaObject>(kClassName)) {}
// Defined here because the header only forward-declares AndroidJavaObject, and unique_ptr needs
// the complete type to destroy it.
DrawClientAndroid::~DrawClientAndroid() = default;

// The new Java object is built before the old one is dropped, so both exist for a moment. car_ is
// replaced, not emptied, which is why the other methods use it without a null check.
void DrawClientAndroid::ReleaseSelf() { car_ = std::make_unique<platform::AndroidJavaObject>(kClassName); }

void DrawClientAndroid::InitIndexScreen(float _indexScreen) {
  car_->Call("init", platform::JavaBridge::currentActivity(), _indexScreen);
}
// The two unnamed integers are the width and height of the interface and go no further:
// InitBody(10, 20, 300, 200, back, front, 7) sends 10, 20, back, front, 7. InitWheel and InitEyes
// drop them too.
void DrawClientAndroid::InitBody(int _x, int _y, int, int, const std::string& _pathBodyBack,
                                 const std::string& _pathBodyFront, int _textureHandle) {
  car_->Call("initBody", _x, _y, _pathBodyBack, _pathBodyFront, _textureHandle);
}
void DrawClientAndroid::InitWheel(int _x, int _y, int, int, const std::string& _pathWheel, int _textureHandle) {
  car_->Call("initWheel", _x, _y, _pathWheel, _textureHandle);
}
void DrawClientAndroid::InitEyes(int _x, int _y, int, int, const std::string& _pathEyesBack,
                                 const std::string& _pathEyesFront, int _textureHandle) {
  car_->Call("initEyes", _x, _y, _pathEyesBack, _pathEyesFront, _textureHandle);
}
void DrawClientAndroid::SetBodyPosition(int _x, int _y) { car_->Call("setBodyPosition", _x, _y); }
void DrawClientAndroid::SetWheelPosition(int _x, int _y, int _number) {
  car_->Call("setWheelPosition", _x, _y, _number);
}
void DrawClientAndroid::SetEyePosition(int _x, int _y, int _number) { car_->Call("setEyePosition", _x, _y, _number); }
// All four paths have the same type, so swapping two would still compile. Keep the order brush,
// sprayer, wisp, foam.
void DrawClientAndroid::SetWashingMode(const std::string& _pathWheelDirtBrush, const std::string& _pathBodyDirtSprayer,
                                       const std::string& _pathBodyDirtWisp, const std::string& _pathBodyFoam) {
  car_->Call("setWashingMode", _pathWheelDirtBrush, _pathBodyDirtSprayer, _pathBodyDirtWisp, _pathBodyFoam);
}
void DrawClientAndroid::SetAutoWashingMode(const std::string& _pathWater) { car_->Call("setAutoWashingMode", _pathWater); }
// The colour travels as four separate values, red, green, blue, alpha, after the path.
void DrawClientAndroid::SetPaintingMode(const std::string& _pathArrayFront, engine::Color c) {
  car_->Call("setPaintingMode", _pathArrayFront, c.r, c.g, c.b, c.a);
}
void DrawClientAndroid::SetSticker(const std::string& _pathBitmapSticker) { car_->Call("setSticker", _pathBitmapSticker); }
void DrawClientAndroid::SetTool(int _tool) { car_->Call("setTool", _tool); }
void DrawClientAndroid::SetColor(engine::Color c) { car_->Call("setColor", c.r, c.g, c.b, c.a); }
void DrawClientAndroid::SetStrokeWidth(float _width) { car_->Call("setStrokeWidth", _width); }
void DrawClientAndroid::DrawWater(float _x, float _y) { car_->Call("drawWater", _x, _y); }
void DrawClientAndroid::TouchDown(float _x, float _y) { car_->Call("touchDown", _x, _y); }
void DrawClientAndroid::TouchDragg(float _x, float _y) { car_->Call("touchDragg", _x, _y); }
void DrawClientAndroid::TouchUp(float _x, float _y) { car_->Call("touchUp", _x, _y); }

namespace {
// A local static is created on the first call, so even code running during static initialisation
// finds a constructed, empty slot.
std::unique_ptr<IDrawClient>& Slot() {
  static std::unique_ptr<IDrawClient> client;
  return client;
}
}  // namespace

IDrawClient& DrawPlatform::Client() {
  auto& client = Slot();
  if (!client) {
    // The platform test comes first, so the editor never asks the bridge for the class.
    const bool painter = engine::Application::platform() != engine::RuntimePlatform::Editor &&
                         platform::JavaBridge::HasClass(DrawClientAndroid::kClassName);
    if (painter) {
      client = std::make_unique<DrawClientAndroid>();
    } else {
      // Logged once per choice, not per call, because the dummy then occupies the slot.
      engine::Log::Warning("DrawPlatform:Client:no car painter in this run; washing and painting draw nothing");
      client = std::make_unique<DrawClientDummy>();
    }
  }
  return *client;
}

// Destroys the previous client, so a reference obtained earlier from Client() must not be used
// afterwards.
void DrawPlatform::SetClient(std::unique_ptr<IDrawClient> client) { Slot() = std::move(client); }

}  // namespace car
