// A small synthetic car for the painter's tests: an elliptic body with a black outline ring and a window,
// one round wheel, plain single-colour washing images, and fakes for the image loader and the textures.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "plugins/drawing/GCar.h"
#include "plugins/drawing/MemoryTextureSink.h"

namespace painter_test {

using plugins::drawing::Coat;
using plugins::drawing::GCar;
using plugins::drawing::LayerKind;
using plugins::drawing::PixelRect;
using plugins::drawing::RgbaImage;

constexpr uint32_t Rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a) { return r | g << 8 | b << 16 | a << 24; }
inline uint32_t AlphaOf(uint32_t p) { return p >> 24; }

constexpr uint32_t kBodyGrey = Rgba(200, 200, 200, 255);
constexpr uint32_t kOutline = Rgba(0, 0, 0, 255);
constexpr uint32_t kWindow = Rgba(150, 200, 255, 255);
constexpr uint32_t kMud = Rgba(120, 80, 40, 255);
constexpr uint32_t kWheelMud = Rgba(60, 60, 60, 255);
constexpr uint32_t kFoam = Rgba(250, 250, 250, 255);
constexpr uint32_t kRed = Rgba(255, 0, 0, 255);

// Body canvas 200 x 100; its bottom-left corner sits at (100, 200) in plugin units.
constexpr int kBodyW = 200, kBodyH = 100, kBodyX = 100, kBodyY = 200;
constexpr int kWheelSize = 40, kWheelX = 130, kWheelY = 180;
constexpr int kBodyHandle = 11, kWheelHandle = 12;

inline bool InEllipse(int x, int y, float scale) {
  const float u = (x + 0.5f - 100.0f) / (90.0f * scale), v = (y + 0.5f - 55.0f) / (40.0f * scale);
  return u * u + v * v <= 1.0f;
}
inline bool InBody(int x, int y) { return InEllipse(x, y, 1.0f); }
inline bool InOutline(int x, int y) { return InBody(x, y) && !InEllipse(x, y, 0.9f); }
inline bool InWindow(int x, int y) { return x >= 120 && x < 160 && y >= 35 && y < 50; }
inline bool InWheel(int x, int y) {
  const float dx = x + 0.5f - 20.0f, dy = y + 0.5f - 20.0f;
  return dx * dx + dy * dy <= 18.0f * 18.0f;
}

inline RgbaImage Paint(int w, int h, const std::function<uint32_t(int, int)>& f) {
  RgbaImage image{w, h, std::vector<uint32_t>(static_cast<size_t>(w) * h)};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.pixels[static_cast<size_t>(y) * w + x] = f(x, y);
  return image;
}
inline RgbaImage Solid(uint32_t colour) { return RgbaImage{1, 1, {colour}}; }

class FakeImages : public plugins::drawing::IImageLoader {
 public:
  std::map<std::string, RgbaImage, std::less<>> files;
  std::optional<RgbaImage> LoadImage(std::string_view path) override {
    const auto it = files.find(path);
    if (it == files.end()) return std::nullopt;
    return it->second;
  }
};

// Keeps the textures and remembers every upload, checking that each stays inside its texture.
class FakeTextures : public plugins::drawing::MemoryTextureSink {
 public:
  std::vector<std::pair<int, PixelRect>> uploads;

  void UpdateTexture(int handle, const PixelRect& rect, const uint32_t* rgba, int pitchBytes) override {
    const RgbaImage& t = textures.at(handle);
    EXPECT_EQ(rect.Intersect({0, 0, t.width, t.height}), rect);
    MemoryTextureSink::UpdateTexture(handle, rect, rgba, pitchBytes);
    uploads.emplace_back(handle, rect);
  }
};

class PainterTest : public ::testing::Test {
 protected:
  PainterTest() {
    images.files["Cars/1/body_back.bytes"] =
        Paint(kBodyW, kBodyH, [](int x, int y) { return InBody(x, y) ? kBodyGrey : 0u; });
    images.files["Cars/1/body_front.bytes"] = Paint(kBodyW, kBodyH, [](int x, int y) {
      return InOutline(x, y) ? kOutline : InWindow(x, y) ? kWindow : 0u;
    });
    images.files["Cars/1/wheel.bytes"] =
        Paint(kWheelSize, kWheelSize, [](int x, int y) { return InWheel(x, y) ? kOutline : 0u; });
    images.files["Images/Common/washing_dirt_brush.bytes"] = Solid(kWheelMud);
    images.files["Images/Common/washing_dirt_sprayer.bytes"] = Solid(0u);
    images.files["Images/Common/washing_dirt_wisp.bytes"] = Solid(kMud);
    images.files["Images/Common/washing_foam.bytes"] = Solid(kFoam);
    images.files["Images/Common/washing_water.bytes"] = Solid(0u);  // wet shows nothing: clean means clear
    textures.Add(kBodyHandle, kBodyW, kBodyH);
    textures.Add(kWheelHandle, kWheelSize, kWheelSize);
  }

  // The game's opening sequence for one car.
  void InitCar(float indexScreen = 1.0f) {
    car.init(nullptr, indexScreen);
    car.initBody(kBodyX, kBodyY, "Cars/1/body_back.bytes", "Cars/1/body_front.bytes", kBodyHandle);
    car.initWheel(kWheelX, kWheelY, "Cars/1/wheel.bytes", kWheelHandle);
    car.setBodyPosition(kBodyX, kBodyY);
    car.setWheelPosition(kWheelX, kWheelY, 0);
    // Makes the (transparent) water look known before washing, so that a clean pixel reads as 0.
    car.setAutoWashingMode("Images/Common/washing_water.bytes");
    WashingMode();
    car.setStrokeWidth(20.0f * indexScreen);
  }
  void WashingMode() {
    car.setWashingMode("Images/Common/washing_dirt_brush.bytes", "Images/Common/washing_dirt_sprayer.bytes",
                       "Images/Common/washing_dirt_wisp.bytes", "Images/Common/washing_foam.bytes");
  }
  // Rinses and dries the whole car the way the automatic wash and dryer do at their ends.
  void WashAndDry() {
    car.setAutoWashingMode("Images/Common/washing_water.bytes");
    car.drawWater(kBodyX, -40.0f);
    car.drawWater(kBodyX, -840.0f);
  }

  // Screen point of a body canvas position (canvas x right, y down from the top row).
  float ScreenX(float cx) const { return (kBodyX + cx) * index; }
  float ScreenY(float cy) const { return (kBodyY + kBodyH - cy) * index; }
  void Drag(std::initializer_list<std::pair<float, float>> canvasPoints) {
    bool first = true;
    std::pair<float, float> last{};
    for (const auto& p : canvasPoints) {
      if (first) car.touchDown(ScreenX(p.first), ScreenY(p.second));
      else car.touchDragg(ScreenX(p.first), ScreenY(p.second));
      first = false;
      last = p;
    }
    car.touchUp(ScreenX(last.first), ScreenY(last.second));
  }

  const plugins::drawing::CarLayerCanvas& Body() const { return *car.Layer(LayerKind::Body, 0); }
  uint32_t BodyPixel(int x, int y) const { return Body().Pixel(x, y); }

  FakeImages images;
  FakeTextures textures;
  GCar car{images, textures};
  float index = 1.0f;
};

}  // namespace painter_test
