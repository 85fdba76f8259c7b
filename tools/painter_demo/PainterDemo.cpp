// Drives the car painter through a workshop visit the way the game does and writes what the child sees
// after each step: dirty, foamed by the wisp, rinsed by the sprayer, under the automatic wash, clean and dry,
// painted with stickers. Exits non-zero when a step does not leave the car as it should.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "plugins/drawing/GCar.h"
#include "plugins/drawing/MemoryTextureSink.h"
#include "plugins/drawing/PixelOps.h"
#include "plugins/drawing/WashPatterns.h"

namespace {

using plugins::drawing::Coat;
using plugins::drawing::GCar;
using plugins::drawing::LayerKind;
using plugins::drawing::RgbaImage;
namespace pixel = plugins::drawing::pixel;

constexpr int kScreenW = 1280, kScreenH = 800;  // index screen 1: plugin units are screen pixels
constexpr float kIndex = 1.0f;

RgbaImage LoadPng(const std::string& file) {
  SDL_Surface* loaded = IMG_Load(file.c_str());
  if (!loaded) return {};
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) return {};
  RgbaImage image{rgba->w, rgba->h, std::vector<uint32_t>(size_t(rgba->w) * rgba->h)};
  for (int y = 0; y < rgba->h; ++y) {
    std::memcpy(&image.pixels[size_t(y) * rgba->w], static_cast<uint8_t*>(rgba->pixels) + size_t(y) * rgba->pitch,
                size_t(rgba->w) * 4);
  }
  SDL_FreeSurface(rgba);
  return image;
}

// Plugin paths as the game builds them, served from the rasterised art; the common washing images are the
// painter's own tiles.
class DemoImages : public plugins::drawing::IImageLoader {
 public:
  explicit DemoImages(std::string art) : art_(std::move(art)) {}
  std::optional<RgbaImage> LoadImage(std::string_view path) override {
    static const std::map<std::string, std::string, std::less<>> files = {
        {"Images/Cars/1/body_back.bytes", "body_back"},   {"Images/Cars/1/body_front.bytes", "body_front"},
        {"Images/Cars/1/wheel.bytes", "wheel"},           {"Images/Cars/1/eyes_back.bytes", "eyes_back"},
        {"Images/Cars/1/eyes_front.bytes", "eyes_front"}, {"Images/Stickers/painting_sticker_0.bytes", "sticker_star"},
        {"Images/Stickers/painting_sticker_1.bytes", "sticker_flame"}};
    if (path == "Images/Common/washing_dirt_wisp.bytes") return plugins::drawing::WashPatterns::Mud();
    if (path == "Images/Common/washing_dirt_sprayer.bytes") return plugins::drawing::WashPatterns::Grime();
    if (path == "Images/Common/washing_dirt_brush.bytes") return plugins::drawing::WashPatterns::Mud();
    if (path == "Images/Common/washing_foam.bytes") return plugins::drawing::WashPatterns::Foam();
    if (path == "Images/Common/washing_water.bytes") return plugins::drawing::WashPatterns::Water();
    const auto it = files.find(path);
    if (it == files.end()) return std::nullopt;
    RgbaImage image = LoadPng(art_ + "/" + it->second + ".png");
    if (!image.Valid()) return std::nullopt;
    return image;
  }

 private:
  std::string art_;
};

// One sprite on the demo screen: an image with its bottom-left corner at (x, y) in plugin units.
struct Sprite {
  const RgbaImage* image;
  int x, y;
};

void DrawOver(std::vector<uint32_t>& screen, const Sprite& s) {
  const RgbaImage& im = *s.image;
  const int top = kScreenH - (s.y + im.height);
  for (int y = 0; y < im.height; ++y) {
    const int sy = top + y;
    if (sy < 0 || sy >= kScreenH) continue;
    for (int x = 0; x < im.width; ++x) {
      const int sx = s.x + x;
      if (sx < 0 || sx >= kScreenW) continue;
      uint32_t& d = screen[size_t(sy) * kScreenW + sx];
      d = pixel::Unpremultiply(pixel::Over(pixel::Premultiply(im.At(x, y)), pixel::Premultiply(d)));
    }
  }
}

struct Car {
  // Layer positions in plugin units (bottom-left corners), as the game computes them from the car's sprites.
  static constexpr int kBodyX = 320, kBodyY = 160;
  static constexpr int kRearWheelX = 395, kFrontWheelX = 740, kWheelY = 120;
  static constexpr int kEyesX = 655, kEyesY = 330;
  static constexpr int kBody = 1, kRearWheel = 2, kFrontWheel = 3, kEyes = 4;
};

std::vector<uint32_t> Background() {
  std::vector<uint32_t> screen(size_t(kScreenW) * kScreenH);
  for (int y = 0; y < kScreenH; ++y) {
    const bool floor = y > 690;
    const float t = y / float(kScreenH);
    const uint32_t c = floor ? pixel::Pack(150, 156, 170, 255)
                             : pixel::Pack(uint32_t(200 - 40 * t), uint32_t(226 - 30 * t), 255, 255);
    for (int x = 0; x < kScreenW; ++x) screen[size_t(y) * kScreenW + x] = c;
  }
  return screen;
}

bool SavePng(const std::vector<uint32_t>& screen, const std::string& file) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(screen.data()), kScreenW, kScreenH, 32,
                                                      kScreenW * 4, SDL_PIXELFORMAT_RGBA32);
  const bool ok = s && IMG_SavePNG(s, file.c_str()) == 0;
  if (s) SDL_FreeSurface(s);
  std::printf("%s %s\n", ok ? "wrote" : "FAILED to write", file.c_str());
  return ok;
}

class Demo {
 public:
  Demo(const std::string& art, std::string out) : images_(art), out_(std::move(out)) {}

  bool Run() {
    if (!LoadArt()) return false;
    for (const auto& [handle, image] : std::map<int, const RgbaImage*>{
             {Car::kBody, &back_}, {Car::kRearWheel, &wheel_}, {Car::kFrontWheel, &wheel_}, {Car::kEyes, &eyesBack_}}) {
      textures_.Add(handle, image->width, image->height);
    }
    // The opening sequence of the car's drawing component.
    car_.init(nullptr, kIndex);
    car_.initBody(Car::kBodyX, Car::kBodyY, "Images/Cars/1/body_back.bytes", "Images/Cars/1/body_front.bytes",
                  Car::kBody);
    car_.initWheel(Car::kRearWheelX, Car::kWheelY, "Images/Cars/1/wheel.bytes", Car::kRearWheel);
    car_.initWheel(Car::kFrontWheelX, Car::kWheelY, "Images/Cars/1/wheel.bytes", Car::kFrontWheel);
    car_.initEyes(Car::kEyesX, Car::kEyesY, "Images/Cars/1/eyes_back.bytes", "Images/Cars/1/eyes_front.bytes",
                  Car::kEyes);
    car_.setWashingMode("Images/Common/washing_dirt_brush.bytes", "Images/Common/washing_dirt_sprayer.bytes",
                        "Images/Common/washing_dirt_wisp.bytes", "Images/Common/washing_foam.bytes");
    car_.setStrokeWidth(80.0f);
    bool ok = Expect("dirty body", Fraction(LayerKind::Body, Coat::Dirt) > 0.999);
    ok &= Shoot("painter-1-dirty.png");

    // The wisp scrubs most of the car into foam, the eyes included; a patch of mud is left at the back.
    car_.setTool(GCar::WASHING_WISP_TOOL);
    Zigzag(400, 960, 330, 440, 50);
    Zigzag(470, 960, 190, 320, 50);
    ok &= Expect("foam on the body", Fraction(LayerKind::Body, Coat::Foam) > 0.5);
    ok &= Expect("foam on the eyes", Fraction(LayerKind::Eye, Coat::Foam) > 0.5);
    ok &= Shoot("painter-2-foam.png");

    // The sprayer rinses the front half; the wash brush scrubs the front wheel.
    car_.setTool(GCar::WASHING_SPRAYER_TOOL);
    Zigzag(640, 980, 180, 460, 55);
    car_.setTool(GCar::WASHING_BRUSH_TOOL);
    Zigzag(730, 890, 120, 250, 40);
    ok &= Expect("front wheel clean", Fraction(LayerKind::Wheel, Coat::Dirt, 1) < 0.01);
    ok &= Expect("rear wheel still dirty", Fraction(LayerKind::Wheel, Coat::Dirt, 0) > 0.99);
    ok &= Shoot("painter-3-rinse.png");

    // The automatic wash: the water sheet falls; the picture is taken with its edge across the car.
    car_.setAutoWashingMode("Images/Common/washing_water.bytes");
    for (float t = 0; t <= 0.45f; t += 0.02f) Frame([&] { car_.drawWater(Car::kBodyX, 600.0f + t * (-40.0f - 600.0f)); });
    ok &= Shoot("painter-4-autowash.png");
    for (float t = 0.46f; t <= 1.0001f; t += 0.02f) Frame([&] { car_.drawWater(Car::kBodyX, 600.0f + t * (-640.0f)); });
    ok &= Expect("washed body", Fraction(LayerKind::Body, Coat::Dirt) < 1e-9 && Fraction(LayerKind::Body, Coat::Foam) < 1e-9);
    // The dryer on the next visit.
    for (float t = 0; t <= 1.0001f; t += 0.02f) Frame([&] { car_.drawWater(Car::kBodyX, -40.0f + t * (-800.0f)); });
    ok &= Expect("dry body", Fraction(LayerKind::Body, Coat::Wet) < 1e-9);
    ok &= Shoot("painter-5-clean.png");

    // Painting: a blue roof and doors, a green stripe, two stickers.
    car_.setPaintingMode("Images/Cars/1/body_front.bytes", 1.0f, 1.0f, 1.0f, 0.0f);
    car_.setTool(GCar::PAINTING_BRUSH_TOOL);
    car_.setColor(0.22f, 0.47f, 0.98f, 1.0f);
    Zigzag(330, 950, 300, 450, 50);
    car_.setColor(0.25f, 0.8f, 0.35f, 1.0f);
    car_.setStrokeWidth(36.0f);
    Stroke({{300, 262}, {960, 262}});
    // Stickers: the tool is picked up at its place at the side and dropped on the car; the flame hangs over
    // the front edge and is cut there.
    car_.setTool(GCar::PAINTING_STICKER_TOOL);
    car_.setSticker("Images/Stickers/painting_sticker_0.bytes");
    Stroke({{100, 100}, {560, 290}});
    car_.setSticker("Images/Stickers/painting_sticker_1.bytes");
    Stroke({{100, 100}, {890, 300}});
    ok &= Expect("paint on the body", Fraction(LayerKind::Body, Coat::Paint) > 0.3);
    ok &= Shoot("painter-6-painted.png");
    return ok;
  }

 private:
  bool LoadArt() {
    auto load = [&](const char* path, RgbaImage& into) {
      std::optional<RgbaImage> image = images_.LoadImage(path);
      if (!image) std::fprintf(stderr, "painter_demo: cannot read %s\n", path);
      into = image.value_or(RgbaImage{});
      return image.has_value();
    };
    return load("Images/Cars/1/body_back.bytes", back_) & load("Images/Cars/1/body_front.bytes", front_) &
           load("Images/Cars/1/wheel.bytes", wheel_) & load("Images/Cars/1/eyes_back.bytes", eyesBack_) &
           load("Images/Cars/1/eyes_front.bytes", eyesFront_);
  }

  double Fraction(LayerKind kind, Coat coat, int number = 0) const {
    return car_.CoatFraction(kind, number, coat).value_or(-1.0);
  }

  static bool Expect(const char* what, bool ok) {
    if (!ok) std::fprintf(stderr, "painter_demo: expected %s\n", what);
    return ok;
  }

  template <class F>
  void Frame(F&& step) {
    step();
    car_.Flush();
  }

  // A finger drag through screen points (screen pixels, origin bottom-left).
  void Stroke(std::initializer_list<std::pair<float, float>> points) {
    bool first = true;
    std::pair<float, float> previous{};
    for (const auto& p : points) {
      if (first) {
        car_.touchDown(p.first, p.second);
        previous = p;
        first = false;
        continue;
      }
      // A touch event every 25 screen pixels, one frame each.
      const float length = std::hypot(p.first - previous.first, p.second - previous.second);
      const int steps = std::max(1, int(length / 25.0f));
      for (int i = 1; i <= steps; ++i) {
        const float t = float(i) / steps;
        Frame([&] {
          car_.touchDragg(previous.first + (p.first - previous.first) * t,
                          previous.second + (p.second - previous.second) * t);
        });
      }
      previous = p;
    }
    car_.touchUp(previous.first, previous.second);
    car_.Flush();
  }

  // Back-and-forth rows between x0 and x1 from screen height y0 up to y1 (plugin y up), rows dy apart.
  void Zigzag(float x0, float x1, float y0, float y1, float dy) {
    bool right = true;
    car_.touchDown(x0, y0);
    for (float y = y0; y <= y1; y += dy, right = !right) {
      const float from = right ? x0 : x1, to = right ? x1 : x0;
      for (float t = 0; t <= 1.0001f; t += 0.05f) Frame([&] { car_.touchDragg(from + (to - from) * t, y); });
    }
    car_.touchUp(right ? x0 : x1, y1);
    car_.Flush();
  }

  bool Shoot(const char* name) {
    car_.Flush();
    std::vector<uint32_t> screen = Background();
    auto texture = [&](int handle) { return &textures_.textures.at(handle); };
    DrawOver(screen, {&back_, Car::kBodyX, Car::kBodyY});
    DrawOver(screen, {&front_, Car::kBodyX, Car::kBodyY});
    DrawOver(screen, {texture(Car::kBody), Car::kBodyX, Car::kBodyY});
    for (const auto& [x, handle] : {std::pair{Car::kRearWheelX, Car::kRearWheel}, std::pair{Car::kFrontWheelX, Car::kFrontWheel}}) {
      DrawOver(screen, {&wheel_, x, Car::kWheelY});
      DrawOver(screen, {texture(handle), x, Car::kWheelY});
    }
    DrawOver(screen, {&eyesBack_, Car::kEyesX, Car::kEyesY});
    DrawOver(screen, {&eyesFront_, Car::kEyesX, Car::kEyesY});
    DrawOver(screen, {texture(Car::kEyes), Car::kEyesX, Car::kEyesY});
    return SavePng(screen, out_ + "/" + name);
  }

  DemoImages images_;
  plugins::drawing::MemoryTextureSink textures_;
  GCar car_{images_, textures_};
  std::string out_;
  RgbaImage back_, front_, wheel_, eyesBack_, eyesFront_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: painter_demo <art folder> <output folder>\n");
    return 2;
  }
  if (IMG_Init(IMG_INIT_PNG) == 0) {
    std::fprintf(stderr, "painter_demo: %s\n", IMG_GetError());
    return 1;
  }
  std::error_code error;
  std::filesystem::create_directories(argv[2], error);
  Demo demo(argv[1], argv[2]);
  const bool ok = demo.Run();
  IMG_Quit();
  return ok ? 0 : 1;
}
