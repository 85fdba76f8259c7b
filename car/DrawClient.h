// How the game reaches the car painter: one client behind IDrawClient, made once on first use. On a device
// (and in the desktop game, which registers the painter as the Java class the device has) it calls the
// painter through the Java bridge; where no painter exists (the editor, unit tests of game code) it does
// nothing.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace platform {
class AndroidJavaObject;
}

namespace car {

class IDrawClient {
 public:
  virtual ~IDrawClient() = default;
  virtual void ReleaseSelf() = 0;
  virtual void InitIndexScreen(float _indexScreen) = 0;
  virtual void InitBody(int _x, int _y, int _widht, int _height, const std::string& _pathBodyBack,
                        const std::string& _pathBodyFront, int _textureHandle) = 0;
  virtual void InitWheel(int _x, int _y, int _widht, int _height, const std::string& _pathWheel,
                         int _textureHandle) = 0;
  virtual void InitEyes(int _x, int _y, int _widht, int _height, const std::string& _pathEyesBack,
                        const std::string& _pathEyesFront, int _textureHandle) = 0;
  virtual void SetBodyPosition(int _x, int _y) = 0;
  virtual void SetWheelPosition(int _x, int _y, int _number) = 0;
  virtual void SetEyePosition(int _x, int _y, int _number) = 0;
  virtual void SetWashingMode(const std::string& _pathWheelDirtBrush, const std::string& _pathBodyDirtSprayer,
                              const std::string& _pathBodyDirtWisp, const std::string& _pathBodyFoam) = 0;
  virtual void SetAutoWashingMode(const std::string& _pathWater) = 0;
  virtual void SetPaintingMode(const std::string& _pathArrayFront, engine::Color _color) = 0;
  virtual void SetWater(const std::string& _pathWater) = 0;
  virtual void SetSticker(const std::string& _pathBitmapSticker) = 0;
  virtual void SetTool(int _tool) = 0;
  virtual void SetColor(engine::Color _color) = 0;
  virtual void SetStrokeWidth(float _width) = 0;
  virtual void DrawWater(float _x, float _y) = 0;
  virtual void TouchDown(float _x, float _y) = 0;
  virtual void TouchDragg(float _x, float _y) = 0;
  virtual void TouchUp(float _x, float _y) = 0;
};

// Does nothing in every operation (tests derive from it to watch one call).
class DrawClientDummy : public IDrawClient {
 public:
  void ReleaseSelf() override {}
  void InitIndexScreen(float) override {}
  void InitBody(int, int, int, int, const std::string&, const std::string&, int) override {}
  void InitWheel(int, int, int, int, const std::string&, int) override {}
  void InitEyes(int, int, int, int, const std::string&, const std::string&, int) override {}
  void SetBodyPosition(int, int) override {}
  void SetWheelPosition(int, int, int) override {}
  void SetEyePosition(int, int, int) override {}
  void SetWashingMode(const std::string&, const std::string&, const std::string&, const std::string&) override {}
  void SetAutoWashingMode(const std::string&) override {}
  void SetPaintingMode(const std::string&, engine::Color) override {}
  void SetWater(const std::string&) override {}
  void SetSticker(const std::string&) override {}
  void SetTool(int) override {}
  void SetColor(engine::Color) override {}
  void SetStrokeWidth(float) override {}
  void DrawWater(float, float) override {}
  void TouchDown(float, float) override {}
  void TouchDragg(float, float) override {}
  void TouchUp(float, float) override {}
};

// Calls the painter class "com.brumo.lavimo.GCar" through the Java bridge.
class DrawClientAndroid final : public IDrawClient {
 public:
  static constexpr const char* kClassName = "com.brumo.lavimo.GCar";
  DrawClientAndroid();
  ~DrawClientAndroid() override;

  void ReleaseSelf() override;
  void InitIndexScreen(float _indexScreen) override;
  void InitBody(int _x, int _y, int, int, const std::string& _pathBodyBack, const std::string& _pathBodyFront,
                int _textureHandle) override;
  void InitWheel(int _x, int _y, int, int, const std::string& _pathWheel, int _textureHandle) override;
  void InitEyes(int _x, int _y, int, int, const std::string& _pathEyesBack, const std::string& _pathEyesFront,
                int _textureHandle) override;
  void SetBodyPosition(int _x, int _y) override;
  void SetWheelPosition(int _x, int _y, int _number) override;
  void SetEyePosition(int _x, int _y, int _number) override;
  void SetWashingMode(const std::string& _pathWheelDirtBrush, const std::string& _pathBodyDirtSprayer,
                      const std::string& _pathBodyDirtWisp, const std::string& _pathBodyFoam) override;
  void SetAutoWashingMode(const std::string& _pathWater) override;
  void SetPaintingMode(const std::string& _pathArrayFront, engine::Color _color) override;
  void SetWater(const std::string&) override {}  // the painter takes the water look with the automatic wash
  void SetSticker(const std::string& _pathBitmapSticker) override;
  void SetTool(int _tool) override;
  void SetColor(engine::Color _color) override;
  void SetStrokeWidth(float _width) override;
  void DrawWater(float _x, float _y) override;
  void TouchDown(float _x, float _y) override;
  void TouchDragg(float _x, float _y) override;
  void TouchUp(float _x, float _y) override;

 private:
  std::unique_ptr<platform::AndroidJavaObject> car_;
};

class DrawPlatform {
 public:
  // The client, made on first use: the Java-bridge client when the painter class exists, else the dummy.
  static IDrawClient& Client();
  // Replaces the client (tests); null goes back to choosing on next use.
  static void SetClient(std::unique_ptr<IDrawClient> client);
};

}  // namespace car
