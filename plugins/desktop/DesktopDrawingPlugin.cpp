/*
 * Puts the car painter behind a Java class on the desktop. A GCarObject owns a picture loader, a
 * texture sink and the painter that is built on both, and its methods forward to that painter.
 * Drawing calls reach the painter as the game makes them; a system in the engine's world then
 * calls Flush in the animation phase, which uploads the changed pixels through the sink. The world
 * has to be current when the object is built, because the flush is registered only there.
 */
#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "platform/javabridge/JavaBridge.h"
#include "plugins/desktop/DesktopPlugins.h"
#include "plugins/drawing/GCar.h"

namespace plugins {
namespace {

using drawing::RgbaImage;

// Images by plugin path: relative to the packaged assets, with or without their extension.
class AssetImageLoader final : public drawing::IImageLoader {
 public:
  // Returns nullopt, after logging the path, when the file is not found, cannot be read, is empty
  // or does not decode as a picture.
  std::optional<RgbaImage> LoadImage(std::string_view pluginPath) override {
    const std::string file = engine::Resources::FindFile(pluginPath, {"", ".bytes", ".png"});
    std::vector<unsigned char> bytes;
    if (file.empty() || !engine::Resources::ReadFile(file, bytes) || bytes.empty()) {
      engine::Log::Error("GCar:LoadImage:no image '" + std::string(pluginPath) + "' in " + engine::Resources::root());
      return std::nullopt;
    }
    // The stream reads straight from bytes without copying them, so bytes must stay alive and
    // unchanged until decoding is done. The 1 passed to IMG_Load_RW makes it close the stream,
    // whether or not decoding succeeds.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* decoded = rw ? IMG_Load_RW(rw, 1) : nullptr;
    // RGBA32 means the bytes R, G, B, A in memory order on either endianness, so whatever format
    // was decoded ends up as four bytes per pixel.
    SDL_Surface* rgba = decoded ? SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (decoded) SDL_FreeSurface(decoded);
    if (!rgba) {
      engine::Log::Error("GCar:LoadImage:'" + std::string(pluginPath) + "' is not a picture (" + IMG_GetError() + ")");
      return std::nullopt;
    }
    RgbaImage image;
    image.width = rgba->w;
    image.height = rgba->h;
    image.pixels.resize(static_cast<size_t>(rgba->w) * rgba->h);
    SDL_LockSurface(rgba);
    // Copied row by row because pitch may exceed width * 4 when surface rows are padded, while
    // image.pixels has no gaps between rows.
    for (int y = 0; y < rgba->h; ++y)
      std::memcpy(&image.pixels[static_cast<size_t>(y) * rgba->w],
                  static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                  static_cast<size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
  }
};

// The textures the game handed over, by their handles.
class EngineTextureSink final : public drawing::ITextureSink {
 public:
  // When the handle has no texture, width and height are left as they were.
  bool TextureSize(int handle, int& width, int& height) override {
    auto t = engine::Texture::FromHandle(handle);
    if (!t) return false;
    width = t->width();
    height = t->height();
    return true;
  }
  // Turns the corners of r into left, top, width and height: corners (8, 4) and (24, 12) become 16
  // by 8 pixels at (8, 4). A handle without a texture is skipped.
  void UpdateTexture(int handle, const drawing::PixelRect& r, const uint32_t* rgba, int pitchBytes) override {
    if (auto t = engine::Texture::FromHandle(handle))
      t->UpdatePixels({r.x0, r.y0, r.Width(), r.Height()}, reinterpret_cast<const uint8_t*>(rgba), pitchBytes);
  }
};

// One "GCar" Java object: the painter plus the per-frame upload of what it changed.
class GCarObject {
 public:
  GCarObject() : car_(images_, textures_) {
    if (engine::World* w = engine::World::Current()) {
      world_ = w;
      // After the game's updates and before drawing, so a stroke shows in the frame it was made.
      systemId_ = w->AddSystem(engine::FramePhase::Animation, [this] { car_.Flush(); });
    }
  }
  // The system is removed only while the world it was added to is still the current one; otherwise
  // world_ is merely compared, not followed.
  ~GCarObject() {
    if (world_ && engine::World::Current() == world_) world_->RemoveSystem(systemId_);
  }
  // The registered callback captures this, so a copied object would not be the one that gets
  // flushed.
  GCarObject(const GCarObject&) = delete;
  GCarObject& operator=(const GCarObject&) = delete;

  void init(std::shared_ptr<platform::JavaObject> activity, float indexScreen) { car_.init(activity.get(), indexScreen); }
  void initBody(int x, int y, std::string back, std::string front, int handle) { car_.initBody(x, y, back, front, handle); }
  void initWheel(int x, int y, std::string path, int handle) { car_.initWheel(x, y, path, handle); }
  void initEyes(int x, int y, std::string back, std::string front, int handle) { car_.initEyes(x, y, back, front, handle); }
  void setBodyPosition(int x, int y) { car_.setBodyPosition(x, y); }
  void setWheelPosition(int x, int y, int n) { car_.setWheelPosition(x, y, n); }
  void setEyePosition(int x, int y, int n) { car_.setEyePosition(x, y, n); }
  void setWashingMode(std::string a, std::string b, std::string c, std::string d) { car_.setWashingMode(a, b, c, d); }
  void setAutoWashingMode(std::string water) { car_.setAutoWashingMode(water); }
  void setPaintingMode(std::string front, float r, float g, float b, float a) { car_.setPaintingMode(front, r, g, b, a); }
  void setSticker(std::string path) { car_.setSticker(path); }
  void setTool(int tool) { car_.setTool(tool); }
  void setColor(float r, float g, float b, float a) { car_.setColor(r, g, b, a); }
  void setStrokeWidth(float w) { car_.setStrokeWidth(w); }
  void drawWater(float x, float y) { car_.drawWater(x, y); }
  void touchDown(float x, float y) { car_.touchDown(x, y); }
  void touchDragg(float x, float y) { car_.touchDragg(x, y); }
  void touchUp(float x, float y) { car_.touchUp(x, y); }

  drawing::GCar& painter() { return car_; }

 private:
  // Both helpers are declared before car_ because members are built in this order and car_ takes
  // them in its constructor; they also outlive it on destruction.
  AssetImageLoader images_;
  EngineTextureSink textures_;
  drawing::GCar car_;
  engine::World* world_ = nullptr;
  int systemId_ = 0;
};

}  // namespace

void RegisterDesktopDrawingPlugin() {
  using C = GCarObject;
  // The factory builds a separate GCarObject each time, with its own painter and its own flush
  // system.
  platform::JavaClass<C>::Register("com.brumo.lavimo.GCar", [] { return std::make_shared<C>(); })
      .Method("init", &C::init)
      .Method("initBody", &C::initBody)
      .Method("initWheel", &C::initWheel)
      .Method("initEyes", &C::initEyes)
      .Method("setBodyPosition", &C::setBodyPosition)
      .Method("setWheelPosition", &C::setWheelPosition)
      .Method("setEyePosition", &C::setEyePosition)
      .Method("setWashingMode", &C::setWashingMode)
      .Method("setAutoWashingMode", &C::setAutoWashingMode)
      .Method("setPaintingMode", &C::setPaintingMode)
      .Method("setSticker", &C::setSticker)
      .Method("setTool", &C::setTool)
      .Method("setColor", &C::setColor)
      .Method("setStrokeWidth", &C::setStrokeWidth)
      .Method("drawWater", &C::drawWater)
      .Method("touchDown", &C::touchDown)
      .Method("touchDragg", &C::touchDragg)
      .Method("touchUp", &C::touchUp);
}

}  // namespace plugins
