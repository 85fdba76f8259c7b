/*
 * Turns the game's calls into edits of per-layer canvases and sends the changed pixels to the
 * engine's textures. Setup calls build the body, wheel and eye layers and pick the images for
 * dirt, foam and water. Touches are checked and scaled to plugin units, then turned into each
 * target layer's own canvas coordinates and applied as segments or a sticker. Nothing reaches a
 * texture until Flush, which uploads one changed rectangle per layer. initBody has to come before
 * initWheel and initEyes, because it empties both lists, and the chosen tool decides which layers
 * a touch reaches.
 */
#include "plugins/drawing/GCar.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/Log.h"
#include "plugins/drawing/PixelOps.h"
#include "plugins/drawing/WashPatterns.h"

namespace plugins::drawing {
namespace {

constexpr const char* kClass = "GCar";
// Touches further than this many screen heights from the screen are taken as garbage.
constexpr float kTouchReach = 8.0f;
// Widest stroke accepted, in screen pixels.
constexpr float kMaxStrokeWidth = 4096.0f;

// Overloads for the parts Fail accepts. A double or size_t part would not compile, since it
// converts equally well to int and to float; cast it first.
void Append(std::string& out, std::string_view text) { out.append(text); }
void Append(std::string& out, int value) { out.append(std::to_string(value)); }
void Append(std::string& out, float value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
  out.append(buffer);
}

// Logs "GCar:method:" followed by the parts.
template <class... Parts>
void Fail(const char* method, const Parts&... parts) {
  std::string detail;
  (Append(detail, parts), ...);
  engine::Log::Error(kClass, method, detail);
}

const char* KindName(LayerKind kind) {
  switch (kind) {
    case LayerKind::Body: return "body";
    case LayerKind::Wheel: return "wheel";
    case LayerKind::Eye: return "eye";
  }
  return "?";
}

// Straight 0..1 floats to a premultiplied pixel; nothing when a value is not a number.
std::optional<uint32_t> ColourFrom(float r, float g, float b, float a) {
  if (!std::isfinite(r) || !std::isfinite(g) || !std::isfinite(b) || !std::isfinite(a)) return std::nullopt;
  // Clamping comes before the cast because converting an out-of-range float to an unsigned integer
  // is undefined. Adding 0.5 rounds to nearest: 0.5 gives 127.5 + 0.5 = 128, and 1.2 is held at
  // 255.
  auto byte = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return pixel::Premultiply(pixel::Pack(byte(r), byte(g), byte(b), byte(a)));
}

}  // namespace

// Both ports are kept as references, so they must outlive the painter.
GCar::GCar(IImageLoader& images, ITextureSink& textures) : images_(images), textures_(textures) {}

// Returns a cached image, loading it on first use. Failures are cached as empty entries, so a
// missing file is asked for once, yet each request for it is logged. The pointer stays good while
// the painter lives, because map nodes don't move and no entry is erased.
const RgbaImage* GCar::Image(const char* method, const std::string& path) {
  if (path.empty()) {
    Fail(method, "no image path given");
    return nullptr;
  }
  auto it = imageCache_.find(path);
  if (it == imageCache_.end()) {
    std::optional<RgbaImage> image = images_.LoadImage(path);
    // An image whose pixel count doesn't match its size is treated as missing, so each image in
    // the cache is valid, as WashLooks requires.
    if (image && !image->Valid()) image.reset();
    it = imageCache_.emplace(path, std::move(image)).first;
  }
  if (!it->second) {
    Fail(method, "missing image ", path);
    return nullptr;
  }
  return &*it->second;
}

void GCar::init(void* /*activity*/, float indexScreen) {
  // The index screen divides touches and stroke widths later, so zero must never be stored. A
  // rejected value leaves the earlier one in use.
  if (!std::isfinite(indexScreen) || indexScreen <= 0.0f) {
    Fail("init", "index screen must be a positive number, got ", indexScreen);
    return;
  }
  indexScreen_ = indexScreen;
}

void GCar::InitLayer(const char* method, CarLayer& layer, LayerKind kind, int x, int y, const std::string& back,
                     const std::string& front, int handle) {
  layer = CarLayer{};
  layer.kind = kind;
  layer.exists = true;
  layer.originX = x;
  layer.originY = y;
  layer.handle = handle;
  // An empty back path is allowed, as wheels have none, so it skips Image, which would log it as
  // an error.
  const RgbaImage* backImage = back.empty() ? nullptr : Image(method, back);
  const RgbaImage* frontImage = Image(method, front);
  if (!layer.canvas.Create(backImage, frontImage)) {
    Fail(method, "the ", KindName(kind), " has no image to take its shape from; it stays blank");
  }
  int width = 0, height = 0;
  // An unknown handle only turns uploads off; the layer still takes strokes and reports its coat
  // fractions.
  if (!textures_.TextureSize(handle, width, height)) {
    Fail(method, "unknown texture handle ", handle);
  } else {
    layer.uploads = true;
    if (!layer.canvas.Empty() && (width != layer.canvas.Width() || height != layer.canvas.Height())) {
      Fail(method, "texture ", handle, " is ", width, "x", height, " but the image is ", layer.canvas.Width(), "x",
           layer.canvas.Height(), "; only the overlap is shown");
    }
  }
  // Gives a layer added after a mode call the looks chosen by that call.
  ApplyLooks(layer);
}

void GCar::ApplyLooks(CarLayer& layer) {
  // Only looks in the cache, never loads or logs, so the mode setters must call Image first. A
  // path not yet set is empty, and Image never caches an empty path, so the built-in pattern is
  // used.
  auto cached = [this](const std::string& path, const RgbaImage& fallback) -> const RgbaImage* {
    const auto it = imageCache_.find(path);
    return it != imageCache_.end() && it->second ? &*it->second : &fallback;
  };
  WashLooks looks;
  if (layer.kind == LayerKind::Wheel) {
    looks.dirtTop = cached(wheelDirt_, WashPatterns::Mud());
    looks.dirtUnder = &WashPatterns::Clear();
  } else {
    looks.dirtTop = cached(bodyDirtWisp_, WashPatterns::Mud());
    looks.dirtUnder = cached(bodyDirtSprayer_, WashPatterns::Grime());
  }
  looks.foam = cached(bodyFoam_, WashPatterns::Foam());
  looks.water = cached(water_, WashPatterns::Water());
  layer.canvas.SetLooks(looks);
}

template <class F>
void GCar::ForEachLayer(F&& f) {
  // The body is a single slot and needs its flag; wheels and eyes exist by being in their lists.
  if (body_.exists) f(body_);
  for (CarLayer& w : wheels_) f(w);
  for (CarLayer& e : eyes_) f(e);
}

void GCar::initBody(int x, int y, const std::string& back, const std::string& front, int handle) {
  wheels_.clear();
  eyes_.clear();
  // Stops a drag on the new car from being joined to the old car's last point.
  strokeActive_ = false;
  InitLayer("initBody", body_, LayerKind::Body, x, y, back, front, handle);
}

void GCar::initWheel(int x, int y, const std::string& path, int handle) {
  // Wheels are numbered in call order from 0. Growing the list may move its layers, so pointers
  // from Find or TargetsOfTool must not be held across this call.
  InitLayer("initWheel", wheels_.emplace_back(), LayerKind::Wheel, x, y, "", path, handle);
}

void GCar::initEyes(int x, int y, const std::string& back, const std::string& front, int handle) {
  InitLayer("initEyes", eyes_.emplace_back(), LayerKind::Eye, x, y, back, front, handle);
}

GCar::CarLayer* GCar::Find(LayerKind kind, int number) {
  return const_cast<CarLayer*>(static_cast<const GCar*>(this)->Find(kind, number));
}

const GCar::CarLayer* GCar::Find(LayerKind kind, int number) const {
  if (kind == LayerKind::Body) return number == 0 && body_.exists ? &body_ : nullptr;
  const std::vector<CarLayer>& list = kind == LayerKind::Wheel ? wheels_ : eyes_;
  if (number < 0 || number >= static_cast<int>(list.size())) return nullptr;
  return &list[static_cast<size_t>(number)];
}

void GCar::SetPosition(const char* method, LayerKind kind, int number, int x, int y) {
  CarLayer* layer = Find(kind, number);
  if (!layer) {
    Fail(method, "no ", KindName(kind), " number ", number);
    return;
  }
  // Only the mapping of later touches and water lines moves; paint already on the canvas stays
  // where it is.
  layer->originX = x;
  layer->originY = y;
}

void GCar::setBodyPosition(int x, int y) { SetPosition("setBodyPosition", LayerKind::Body, 0, x, y); }
void GCar::setWheelPosition(int x, int y, int number) {
  SetPosition("setWheelPosition", LayerKind::Wheel, number, x, y);
}
void GCar::setEyePosition(int x, int y, int number) { SetPosition("setEyePosition", LayerKind::Eye, number, x, y); }

void GCar::setWashingMode(const std::string& wheelDirt, const std::string& bodyDirtSprayer,
                          const std::string& bodyDirtWisp, const std::string& bodyFoam) {
  // The mode is only recorded for CurrentMode; what a stroke does depends on the tool.
  mode_ = Mode::Washing;
  // Loads the images ahead of ApplyLooks, which reads only the cache. A path that fails is still
  // stored, and the built-in pattern stands in for it.
  for (const std::string* path : {&wheelDirt, &bodyDirtSprayer, &bodyDirtWisp, &bodyFoam}) {
    Image("setWashingMode", *path);
  }
  wheelDirt_ = wheelDirt;
  bodyDirtSprayer_ = bodyDirtSprayer;
  bodyDirtWisp_ = bodyDirtWisp;
  bodyFoam_ = bodyFoam;
  ForEachLayer([this](CarLayer& layer) { ApplyLooks(layer); });
}

void GCar::setAutoWashingMode(const std::string& water) {
  mode_ = Mode::AutoWashing;
  strokeActive_ = false;
  Image("setAutoWashingMode", water);
  water_ = water;
  ForEachLayer([this](CarLayer& layer) { ApplyLooks(layer); });
}

void GCar::setPaintingMode(const std::string& front, float r, float g, float b, float a) {
  mode_ = Mode::Painting;
  strokeActive_ = false;
  // Missing or wrongly sized line art is logged but does not stop the base coat below.
  if (const RgbaImage* art = Image("setPaintingMode", front); art && body_.exists) {
    if (art->width == body_.canvas.Width() && art->height == body_.canvas.Height()) {
      body_.canvas.SetArt(art);
    } else {
      Fail("setPaintingMode", "line art ", front, " does not match the body's size; the body's own is kept");
    }
  }
  const std::optional<uint32_t> base = ColourFrom(r, g, b, a);
  if (!base) {
    Fail("setPaintingMode", "the base colour is not a number");
    return;
  }
  // The base coat goes on once, so a car that comes back keeps its paint.
  if (body_.exists && !body_.canvas.HasPaint() && pixel::Alpha(*base) > 0) body_.canvas.ApplyBaseCoat(*base);
}

void GCar::setSticker(const std::string& path) {
  if (Image("setSticker", path)) {
    sticker_ = path;
  } else {
    // After a failed load a release pastes nothing, rather than the sticker chosen before.
    sticker_.clear();
  }
}

void GCar::setTool(int tool) {
  // The range check relies on the tool numbers running without gaps from the first to the last.
  if (tool < WASHING_WISP_TOOL || tool > PAINTING_STICKER_TOOL) {
    Fail("setTool", "unknown tool ", tool);
    return;
  }
  tool_ = tool;
  strokeActive_ = false;
}

void GCar::setColor(float r, float g, float b, float a) {
  const std::optional<uint32_t> colour = ColourFrom(r, g, b, a);
  if (!colour) {
    Fail("setColor", "the colour is not a number");
    return;
  }
  colour_ = *colour;
}

void GCar::setStrokeWidth(float width) {
  if (!std::isfinite(width) || width <= 0.0f || width > kMaxStrokeWidth) {
    Fail("setStrokeWidth", "stroke width must be in (0, ", kMaxStrokeWidth, "], got ", width);
    return;
  }
  strokeWidth_ = width;
}

void GCar::drawWater(float x, float y) {
  if (!std::isfinite(x) || !std::isfinite(y)) {
    Fail("drawWater", "the water line is not a number: (", x, ", ", y, ")");
    return;
  }
  ForEachLayer([y](CarLayer& layer) {
    // The canvas wants heights above its own bottom edge. With y = 300 and an origin at 100, the
    // band runs from 200 to 1000. x is checked but has no effect on the band.
    const float bottom = y - static_cast<float>(layer.originY);
    layer.canvas.ApplyWaterBand(bottom, bottom + kScreenUnits);
  });
}

std::optional<GCar::Point> GCar::TouchPoint(const char* method, float x, float y) const {
  // The limit is in screen pixels, like the touch: with an index screen of 1.5 it is 8 * 800 * 1.5
  // = 9600. An accepted x of 900 then becomes 600 plugin units.
  const float reach = kTouchReach * kScreenUnits * indexScreen_;
  if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > reach || std::fabs(y) > reach) {
    Fail(method, "ignored a touch at (", x, ", ", y, ")");
    return std::nullopt;
  }
  return Point{x / indexScreen_, y / indexScreen_};
}

// Flips y, as plugin units count up from the bottom and canvas rows down from the top. On a canvas
// 200 high with its origin at y = 100, a point at y = 150 lands at 200 - 50 = 150.
GCar::Point GCar::ToCanvas(const CarLayer& layer, Point p) const {
  return {p.x - static_cast<float>(layer.originX),
          static_cast<float>(layer.canvas.Height()) - (p.y - static_cast<float>(layer.originY))};
}

// The wisp reaches body and eyes, the wash brush only wheels, the sprayer all three, and both
// painting tools only the body. The pointers lead into the layer lists, so use them before a layer
// is added or dropped.
std::vector<GCar::CarLayer*> GCar::TargetsOfTool() {
  std::vector<CarLayer*> targets;
  const bool body = tool_ != WASHING_BRUSH_TOOL;
  const bool eyes = tool_ == WASHING_WISP_TOOL || tool_ == WASHING_SPRAYER_TOOL;
  const bool wheels = tool_ == WASHING_BRUSH_TOOL || tool_ == WASHING_SPRAYER_TOOL;
  if (body && body_.exists) targets.push_back(&body_);
  if (wheels) {
    for (CarLayer& w : wheels_) targets.push_back(&w);
  }
  if (eyes) {
    for (CarLayer& e : eyes_) targets.push_back(&e);
  }
  return targets;
}

void GCar::Stroke(Point from, Point to) {
  StrokeAction action = StrokeAction::Foam;
  switch (tool_) {
    case WASHING_WISP_TOOL: action = StrokeAction::Foam; break;
    case WASHING_BRUSH_TOOL: action = StrokeAction::Scrub; break;
    case WASHING_SPRAYER_TOOL: action = StrokeAction::Spray; break;
    case PAINTING_BRUSH_TOOL: action = StrokeAction::Paint; break;
    default: return;  // the sticker tool places its picture on release
  }
  // Half the width, scaled from screen pixels to canvas pixels: 80 at an index screen of 2 gives a
  // radius of 20.
  const float radius = strokeWidth_ * 0.5f / indexScreen_;
  for (CarLayer* layer : TargetsOfTool()) {
    const Point a = ToCanvas(*layer, from), b = ToCanvas(*layer, to);
    layer->canvas.ApplySegment(action, a.x, a.y, b.x, b.y, radius, colour_);
  }
}

void GCar::PlaceSticker(Point at) {
  if (sticker_.empty() || !body_.exists) return;
  const auto it = imageCache_.find(sticker_);
  if (it == imageCache_.end() || !it->second) return;
  const RgbaImage& image = *it->second;
  const Point c = ToCanvas(body_, at);
  // Centres the picture on the touch and rounds to whole pixels. floor matters left of or above
  // the canvas: c.x = 10 with a width of 26 gives floor(-2.5) = -3, the exact edge, where a plain
  // cast would give -2.
  body_.canvas.StampImage(image, static_cast<int>(std::floor(c.x - image.width * 0.5f + 0.5f)),
                          static_cast<int>(std::floor(c.y - image.height * 0.5f + 0.5f)));
}

void GCar::touchDown(float x, float y) {
  const std::optional<Point> p = TouchPoint("touchDown", x, y);
  if (!p) return;
  for (CarLayer* layer : TargetsOfTool()) layer->canvas.BeginStroke();
  strokeActive_ = true;
  last_ = *p;
  // A segment of no length, so a tap without a drag leaves a mark too.
  Stroke(*p, *p);
}

void GCar::touchDragg(float x, float y) {
  const std::optional<Point> p = TouchPoint("touchDragg", x, y);
  // A rejected drag leaves last_ alone, so the next accepted one joins up with the last good
  // point.
  if (!p) return;
  if (!strokeActive_) {
    // A drag without a down (the tool changed mid-stroke, say) starts a stroke here.
    for (CarLayer* layer : TargetsOfTool()) layer->canvas.BeginStroke();
    strokeActive_ = true;
    last_ = *p;
  }
  Stroke(last_, *p);
  last_ = *p;
}

void GCar::touchUp(float x, float y) {
  const std::optional<Point> p = TouchPoint("touchUp", x, y);
  if (!p) {
    // A rejected release still ends the stroke, so the next drag starts afresh; no sticker is
    // placed.
    strokeActive_ = false;
    return;
  }
  // A sticker needs only the release, while a brush needs a stroke under way to draw its final
  // segment.
  if (tool_ == PAINTING_STICKER_TOOL) {
    PlaceSticker(*p);
  } else if (strokeActive_) {
    Stroke(last_, *p);
  }
  strokeActive_ = false;
}

void GCar::Flush() {
  ForEachLayer([this](CarLayer& layer) {
    // Taken before the upload check, so layers that don't upload have their changed area reset as
    // well.
    const PixelRect dirty = layer.canvas.TakeDirty();
    if (!layer.uploads || dirty.Empty()) return;
    int width = 0, height = 0;
    if (!textures_.TextureSize(layer.handle, width, height)) return;
    // Clips to the texture, which may be smaller than the canvas.
    const PixelRect rect = dirty.Intersect({0, 0, width, height});
    if (rect.Empty()) return;
    const int pitch = layer.canvas.Width();
    // Points at the rectangle's first pixel, while the pitch steps over whole canvas rows. On a
    // canvas 512 wide, a rectangle starting at (10, 3) begins at pixel 3 * 512 + 10 = 1546, with
    // rows 2048 bytes apart.
    textures_.UpdateTexture(layer.handle, rect, layer.canvas.Pixels() + static_cast<size_t>(rect.y0) * pitch + rect.x0,
                            pitch * 4);
  });
}

std::optional<double> GCar::CoatFraction(LayerKind kind, int number, Coat coat) const {
  const CarLayer* layer = Find(kind, number);
  if (!layer) return std::nullopt;
  return layer->canvas.Fraction(coat);
}

const CarLayerCanvas* GCar::Layer(LayerKind kind, int number) const {
  const CarLayer* layer = Find(kind, number);
  // A layer whose images failed keeps its number and can still be moved, but gives null here.
  return layer && !layer->canvas.Empty() ? &layer->canvas : nullptr;
}

}  // namespace plugins::drawing
