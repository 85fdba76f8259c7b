// Cost of one touch-drag event of the car painter against the same brush stamped with pixman, and the
// cost of uploading a frame's changed rectangle. Screen 1080 pixels high, the car 60% of it, stroke 80 px.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "plugins/drawing/BrushProfile.h"
#include "plugins/drawing/GCar.h"

namespace {

using plugins::drawing::GCar;
using plugins::drawing::PixelRect;
using plugins::drawing::RgbaImage;

constexpr float kScreenHeight = 1080.0f;
constexpr float kIndexScreen = kScreenHeight / GCar::kScreenUnits;  // 1.35
constexpr int kCarW = 960, kCarH = 480;  // 480 units = 60% of the 800-unit screen height
constexpr int kCarX = 200, kCarY = 120;
constexpr float kStrokeWidth = 80.0f;  // screen pixels
constexpr float kStepScreen = 40.0f;   // screen pixels a finger moves between two touch events
constexpr int kHandle = 1;

RgbaImage Ellipse(bool ring) {
  RgbaImage image{kCarW, kCarH, std::vector<uint32_t>(size_t(kCarW) * kCarH, 0u)};
  for (int y = 0; y < kCarH; ++y) {
    for (int x = 0; x < kCarW; ++x) {
      const float u = (x + 0.5f - kCarW / 2.0f) / (kCarW * 0.48f), v = (y + 0.5f - kCarH / 2.0f) / (kCarH * 0.45f);
      const float r = u * u + v * v;
      if (r <= 1.0f && (!ring || r > 0.9f)) image.pixels[size_t(y) * kCarW + x] = ring ? 0xFF000000u : 0xFFC8C8C8u;
    }
  }
  return image;
}

class Images : public plugins::drawing::IImageLoader {
 public:
  std::optional<RgbaImage> LoadImage(std::string_view path) override {
    if (path == "back") return Ellipse(false);
    if (path == "front") return Ellipse(true);
    return std::nullopt;
  }
};

// Copies the uploaded rows into a texture-sized buffer, as a streaming texture update does.
class Textures : public plugins::drawing::ITextureSink {
 public:
  std::vector<uint32_t> texture = std::vector<uint32_t>(size_t(kCarW) * kCarH);
  bool TextureSize(int, int& w, int& h) override {
    w = kCarW;
    h = kCarH;
    return true;
  }
  void UpdateTexture(int, const PixelRect& r, const uint32_t* rgba, int pitchBytes) override {
    for (int y = r.y0; y < r.y1; ++y) {
      std::memcpy(&texture[size_t(y) * kCarW + r.x0], rgba + size_t(y - r.y0) * (pitchBytes / 4), size_t(r.Width()) * 4);
    }
  }
};

// A zigzag over the car in screen pixels, kStepScreen apart, sweeping row after row.
std::vector<std::pair<float, float>> DragPath() {
  std::vector<std::pair<float, float>> path;
  const float left = kCarX * kIndexScreen, right = (kCarX + kCarW) * kIndexScreen;
  int row = 0;
  for (float y = (kCarY + 40) * kIndexScreen; y < (kCarY + kCarH - 40) * kIndexScreen; y += 50.0f, ++row) {
    for (float t = 0; t <= right - left; t += kStepScreen) path.emplace_back(row % 2 ? right - t : left + t, y);
  }
  return path;
}

struct Painter {
  Images images;
  Textures textures;
  GCar car{images, textures};
  Painter() {
    car.init(nullptr, kIndexScreen);
    car.initBody(kCarX, kCarY, "back", "front", kHandle);
    car.setStrokeWidth(kStrokeWidth);
  }
};

// The car as the second workshop visit has it: washed by the automatic wash, dried by the dryer, in painting
// mode with its base coat.
void WashDryAndPaint(GCar& car) {
  car.drawWater(kCarX, -40.0f);   // the sheet over the whole car: clean and wet
  car.drawWater(kCarX, -840.0f);  // the dryer's line below the car: dry
  car.setPaintingMode("front", 0.8f, 0.8f, 0.8f, 1.0f);
  car.Flush();
}

// Touch-drag events over the car, one at a time; each pass over the car alternates two tools (or colours), so
// every event really changes pixels instead of repainting what is already there. Uploading is left out (no
// Flush): it is measured on its own below, per frame.
class PainterDrags {
 public:
  PainterDrags(int toolA, int toolB, bool painting) : toolA_(toolA), toolB_(toolB) {
    if (painting) WashDryAndPaint(p_.car);
  }
  size_t EventsPerPass() const { return path_.size() - 1; }
  void Event() {
    if (i_ == 0) {
      const float colours[2][4] = {{1, 0, 0, 1}, {0, 0.6f, 1, 1}};
      p_.car.setTool(pass_ % 2 ? toolB_ : toolA_);
      p_.car.setColor(colours[pass_ % 2][0], colours[pass_ % 2][1], colours[pass_ % 2][2], colours[pass_ % 2][3]);
      p_.car.touchDown(path_[0].first, path_[0].second);
      i_ = 1;
    }
    p_.car.touchDragg(path_[i_].first, path_[i_].second);
    if (++i_ == path_.size()) {
      i_ = 0;
      ++pass_;
    }
  }

 private:
  Painter p_;
  const std::vector<std::pair<float, float>> path_ = DragPath();
  int toolA_, toolB_;
  size_t i_ = 0;
  int pass_ = 0;
};

// The baseline: the same soft round brush as an a8 mask, stamped with pixman OVER a solid colour every
// quarter of the brush's diameter along the same path (closer spacing than that shows beads on a soft brush).
class PixmanStamps {
 public:
  PixmanStamps() {
    const std::vector<uint8_t> mask = plugins::drawing::BrushProfile::RoundStamp(radius_, size_);
    const int maskStride = (size_ + 3) & ~3;
    maskRows_.resize(size_t(maskStride) * size_);
    for (int y = 0; y < size_; ++y) std::memcpy(&maskRows_[size_t(y) * maskStride], &mask[size_t(y) * size_], size_t(size_));
    dst_ = pixman_image_create_bits(PIXMAN_a8b8g8r8, kCarW, kCarH, canvas_.data(), kCarW * 4);
    brush_ = pixman_image_create_bits(PIXMAN_a8, size_, size_, reinterpret_cast<uint32_t*>(maskRows_.data()), maskStride);
    const pixman_color_t colours[2] = {{0xFFFF, 0, 0, 0xFFFF}, {0, 0x9999, 0xFFFF, 0xFFFF}};
    for (int c = 0; c < 2; ++c) solid_[c] = pixman_image_create_solid_fill(&colours[c]);
  }
  ~PixmanStamps() {
    pixman_image_unref(solid_[0]);
    pixman_image_unref(solid_[1]);
    pixman_image_unref(brush_);
    pixman_image_unref(dst_);
  }
  PixmanStamps(const PixmanStamps&) = delete;
  PixmanStamps& operator=(const PixmanStamps&) = delete;

  size_t EventsPerPass() const { return path_.size() - 1; }
  void Event() {
    const float ax = path_[i_ - 1].first / kIndexScreen - kCarX, ay = kCarH - (path_[i_ - 1].second / kIndexScreen - kCarY);
    const float bx = path_[i_].first / kIndexScreen - kCarX, by = kCarH - (path_[i_].second / kIndexScreen - kCarY);
    const float length = std::hypot(bx - ax, by - ay);
    const float spacing = radius_ * 0.5f;
    float d = spacing - carry_;  // carry_: the distance already walked since the last stamp
    for (; d <= length; d += spacing) {
      const float t = length > 0 ? d / length : 0.0f;
      const int x = static_cast<int>(std::lround(ax + (bx - ax) * t - size_ * 0.5f));
      const int y = static_cast<int>(std::lround(ay + (by - ay) * t - size_ * 0.5f));
      pixman_image_composite32(PIXMAN_OP_OVER, solid_[pass_ % 2], brush_, dst_, 0, 0, 0, 0, x, y, size_, size_);
    }
    carry_ = length - (d - spacing);
    benchmark::DoNotOptimize(canvas_.data());
    if (++i_ == path_.size()) {
      i_ = 1;
      ++pass_;
      carry_ = 0.0f;
    }
  }

 private:
  const float radius_ = kStrokeWidth * 0.5f / kIndexScreen;
  int size_ = 0;
  std::vector<uint8_t> maskRows_;
  std::vector<uint32_t> canvas_ = std::vector<uint32_t>(size_t(kCarW) * kCarH, 0xFF285078u);
  pixman_image_t* dst_ = nullptr;
  pixman_image_t* brush_ = nullptr;
  pixman_image_t* solid_[2] = {};
  const std::vector<std::pair<float, float>> path_ = DragPath();
  size_t i_ = 1;
  int pass_ = 0;
  float carry_ = 0.0f;
};

void BM_Painter_WispSprayerDrag(benchmark::State& state) {
  PainterDrags drags(GCar::WASHING_WISP_TOOL, GCar::WASHING_SPRAYER_TOOL, false);
  for (auto _ : state) drags.Event();
}
void BM_Painter_PaintDrag(benchmark::State& state) {
  PainterDrags drags(GCar::PAINTING_BRUSH_TOOL, GCar::PAINTING_BRUSH_TOOL, true);
  for (auto _ : state) drags.Event();
}
void BM_Pixman_StampedDrag(benchmark::State& state) {
  PixmanStamps stamps;
  for (auto _ : state) stamps.Event();
}

// The painter's drag and pixman's stamps timed pass by pass in turn, so that a change of load on a shared
// machine falls on both alike: the median of the passes' ratios (ours over pixman's) after one pass of each
// to warm up.
template <typename Driver>
double PassSeconds(Driver& driver) {
  const auto start = std::chrono::steady_clock::now();
  for (size_t e = 0; e < driver.EventsPerPass(); ++e) driver.Event();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
double PairedRatio(PainterDrags& ours, PixmanStamps& pixman, int pairs) {
  PassSeconds(ours);
  PassSeconds(pixman);
  std::vector<double> ratios;
  for (int k = 0; k < pairs; ++k) {
    const double a = PassSeconds(ours);
    ratios.push_back(a / PassSeconds(pixman));
  }
  std::nth_element(ratios.begin(), ratios.begin() + pairs / 2, ratios.end());
  return ratios[static_cast<size_t>(pairs / 2)];
}

// Upload per frame: Flush after one drag event (the event itself is not timed).
void BM_Painter_FlushAfterDrag(benchmark::State& state) {
  Painter p;
  p.car.setTool(GCar::WASHING_SPRAYER_TOOL);
  const auto path = DragPath();
  p.car.touchDown(path[0].first, path[0].second);
  p.car.Flush();
  size_t i = 1;
  for (auto _ : state) {
    state.PauseTiming();
    p.car.setTool(i % 2 ? GCar::WASHING_SPRAYER_TOOL : GCar::WASHING_WISP_TOOL);
    p.car.touchDown(path[i - 1].first, path[i - 1].second);
    p.car.touchDragg(path[i].first, path[i].second);
    state.ResumeTiming();
    p.car.Flush();
    if (++i == path.size()) i = 1;
  }
}

// A frame of the automatic wash and dryer at their running speed (each sweeps its 640 or 800 units in
// 5 s at 60 frames a second), the changed rows recomposed and uploaded.
void BM_Painter_AutoWashFrame(benchmark::State& state) {
  Painter p;
  constexpr int kFrames = 300;
  int frame = 0;
  for (auto _ : state) {
    const float t = static_cast<float>(frame % kFrames) / (kFrames - 1);
    const bool drying = (frame / kFrames) % 2 == 1;
    p.car.drawWater(kCarX, drying ? -40.0f - 800.0f * t : 600.0f - 640.0f * t);
    p.car.Flush();
    ++frame;
  }
}

// The worst frame: a sheet edge jumping across the whole car, so every row changes and is uploaded.
void BM_Painter_WaterFrameFullCar(benchmark::State& state) {
  Painter p;
  int k = 0;
  for (auto _ : state) {
    p.car.drawWater(kCarX, (k++ % 2) ? -40.0f : -840.0f);
    p.car.Flush();
  }
}

BENCHMARK(BM_Painter_WispSprayerDrag);
BENCHMARK(BM_Painter_PaintDrag);
BENCHMARK(BM_Pixman_StampedDrag);
BENCHMARK(BM_Painter_FlushAfterDrag);
BENCHMARK(BM_Painter_AutoWashFrame);
BENCHMARK(BM_Painter_WaterFrameFullCar);

// Collects each benchmark's time per iteration so the ratios can be printed after the run.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> nsPerIteration;
  // With repetitions the median is kept; without, the single run.
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        nsPerIteration[run.run_name.function_name] = run.GetAdjustedRealTime();
      } else if (run.run_type == Run::RT_Iteration && run.iterations > 0 &&
                 !nsPerIteration.count(run.run_name.function_name)) {
        nsPerIteration[run.run_name.function_name] = run.GetAdjustedRealTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  engine::Log::SetMinimumLevel(engine::LogLevel::Error);
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const auto& t = reporter.nsPerIteration;
  auto get = [&](const char* name) {
    const auto it = t.find(name);
    return it == t.end() ? 0.0 : it->second;
  };
  const double pixman = get("BM_Pixman_StampedDrag");
  const double wash = get("BM_Painter_WispSprayerDrag"), paint = get("BM_Painter_PaintDrag");
  if (pixman > 0 && wash > 0 && paint > 0) {
    std::printf("touch-drag event, stroke %.0f px on a %.0f px screen (%dx%d car canvas, %.0f px per event):\n",
                kStrokeWidth, kScreenHeight, kCarW, kCarH, kStepScreen);
    std::printf("  wash  %.1f us, ratio ours/pixman %.2f\n", wash / 1000, wash / pixman);
    std::printf("  paint %.1f us, ratio ours/pixman %.2f\n", paint / 1000, paint / pixman);
    std::printf("  pixman stamps %.1f us\n", pixman / 1000);
    // Only with the drags selected (the paired passes take about a second).
    PixmanStamps stamps;
    PainterDrags washing(GCar::WASHING_WISP_TOOL, GCar::WASHING_SPRAYER_TOOL, false);
    PainterDrags painting(GCar::PAINTING_BRUSH_TOOL, GCar::PAINTING_BRUSH_TOOL, true);
    constexpr int kPairs = 41;
    std::printf("  paired pass by pass (median of %d): wash ratio %.2f, paint ratio %.2f\n", kPairs,
                PairedRatio(washing, stamps, kPairs), PairedRatio(painting, stamps, kPairs));
  }
  if (const double flush = get("BM_Painter_FlushAfterDrag"); flush > 0) {
    std::printf("upload per frame after one drag event: %.2f us\n", flush / 1000);
  }
  if (const double frame = get("BM_Painter_AutoWashFrame"); frame > 0) {
    std::printf("automatic wash or dryer frame at running speed: %.1f us\n", frame / 1000);
  }
  if (const double water = get("BM_Painter_WaterFrameFullCar"); water > 0) {
    std::printf("worst water frame, whole car recomposed and uploaded: %.1f us\n", water / 1000);
  }
  benchmark::Shutdown();
  return 0;
}
