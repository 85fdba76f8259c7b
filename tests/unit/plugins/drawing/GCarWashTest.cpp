// Washing: dirt over the silhouette, the wisp's foam, the sprayer's rinse, the wash brush and the water line.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "PainterFixture.h"
#include "plugins/drawing/PixelOps.h"

namespace painter_test {
namespace {

class Washing : public PainterTest {};

TEST_F(Washing, DirtCoversExactlyEachLayersSilhouetteWithItsPattern) {
  InitCar();
  car.Flush();
  const RgbaImage& body = textures.textures.at(kBodyHandle);
  const RgbaImage& wheel = textures.textures.at(kWheelHandle);
  for (int y = 0; y < kBodyH; ++y)
    for (int x = 0; x < kBodyW; ++x) ASSERT_EQ(body.At(x, y), InBody(x, y) ? kMud : 0u) << x << "," << y;
  for (int y = 0; y < kWheelSize; ++y)
    for (int x = 0; x < kWheelSize; ++x) ASSERT_EQ(wheel.At(x, y), InWheel(x, y) ? kWheelMud : 0u) << x << "," << y;
  EXPECT_DOUBLE_EQ(*car.CoatFraction(LayerKind::Body, 0, Coat::Dirt), 1.0);
  EXPECT_DOUBLE_EQ(*car.CoatFraction(LayerKind::Body, 0, Coat::Foam), 0.0);
}

// The two dirt images repeat from the top-left corner, each with its own size: the mud (partly see-through)
// over the grime. Sizes whose periods do not divide each other, and one wider than the body, must still show
// each image's own pixel everywhere.
struct DirtTiles {
  int mudW, mudH, grimeW, grimeH;
};
class DirtTiling : public PainterTest, public ::testing::WithParamInterface<DirtTiles> {};

TEST_P(DirtTiling, EachDirtImageIsTiledFromTheTopLeftCorner) {
  const DirtTiles t = GetParam();
  auto mud = [](int x, int y) { return Rgba(100 + x % 7, 50 + y % 5, 0, (x + 2 * y) % 3 ? 255 : 128); };
  auto grime = [](int x, int y) { return Rgba(10, 20 + x % 11, 30 + y % 13, 255); };
  images.files["Images/Common/washing_dirt_wisp.bytes"] = Paint(t.mudW, t.mudH, mud);
  images.files["Images/Common/washing_dirt_sprayer.bytes"] = Paint(t.grimeW, t.grimeH, grime);
  InitCar();
  namespace px = plugins::drawing::pixel;
  for (int y = 0; y < kBodyH; ++y)
    for (int x = 0; x < kBodyW; ++x) {
      if (!InBody(x, y)) continue;
      const uint32_t expected = px::Unpremultiply(
          px::Over(px::Premultiply(mud(x % t.mudW, y % t.mudH)), px::Premultiply(grime(x % t.grimeW, y % t.grimeH))));
      ASSERT_EQ(BodyPixel(x, y), expected) << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Painter, DirtTiling,
                         ::testing::Values(DirtTiles{2, 3, 1, 1},              // small, one image only repeats
                                           DirtTiles{3, 2, 5, 7},              // periods that do not divide
                                           DirtTiles{64, 64, 64, 64},          // the usual square textures
                                           DirtTiles{kBodyW + 9, 2, 7, kBodyH + 1}));  // wider and taller than the body

TEST_F(Washing, DirtIsShownBeforeAnyWashingImageArrives) {
  car.initBody(kBodyX, kBodyY, "Cars/1/body_back.bytes", "Cars/1/body_front.bytes", kBodyHandle);
  for (int y = 0; y < kBodyH; ++y)
    for (int x = 0; x < kBodyW; ++x) ASSERT_EQ(AlphaOf(BodyPixel(x, y)) > 0, InBody(x, y)) << x << "," << y;
}

TEST_F(Washing, WispStrokeTurnsMudIntoFoamOnlyOnTheBody) {
  InitCar();
  // A stroke along row 55 from far left of the car to far right, starting and ending off the body.
  Drag({{-30, 55.5f}, {60, 55.5f}, {230, 55.5f}});
  for (int y = 0; y < kBodyH; ++y) {
    for (int x = 0; x < kBodyW; ++x) {
      const uint32_t p = BodyPixel(x, y);
      if (!InBody(x, y)) {
        ASSERT_EQ(p, 0u) << x << "," << y;
      } else if (std::abs(y - 55) <= 5) {
        ASSERT_EQ(p, kFoam) << x << "," << y;  // inside the brush's solid core
      } else if (std::abs(y - 55) > 10) {
        ASSERT_EQ(p, kMud) << x << "," << y;   // beyond the brush radius
      }
    }
  }
  EXPECT_GT(*car.CoatFraction(LayerKind::Body, 0, Coat::Foam), 0.1);
  // The wisp works on the body and eyes, never on the wheels.
  EXPECT_DOUBLE_EQ(*car.CoatFraction(LayerKind::Wheel, 0, Coat::Foam), 0.0);
}

TEST_F(Washing, SprayerRinsesFoamAndMudAwayAndNeverTouchesOutside) {
  InitCar();
  car.setTool(GCar::WASHING_WISP_TOOL);
  Drag({{0, 30.5f}, {200, 30.5f}});
  car.setTool(GCar::WASHING_SPRAYER_TOOL);
  Drag({{-20, 30.5f}, {220, 30.5f}, {220, 70.5f}, {-20, 70.5f}});
  for (int y = 0; y < kBodyH; ++y) {
    for (int x = 0; x < kBodyW; ++x) {
      const uint32_t p = BodyPixel(x, y);
      const bool rinsed = std::abs(y - 30) <= 5 || std::abs(y - 70) <= 5;
      if (!InBody(x, y)) {
        ASSERT_EQ(p, 0u) << x << "," << y;
      } else if (rinsed) {
        ASSERT_EQ(p, 0u) << "clean shows the car itself at " << x << "," << y;
      }
    }
  }
  // Between the two rinsed rows the mud is still there.
  EXPECT_EQ(BodyPixel(100, 50), kMud);
}

TEST_F(Washing, SprayingTheWholeCarLeavesItCleanAndWet) {
  InitCar();
  car.setTool(GCar::WASHING_SPRAYER_TOOL);
  car.setStrokeWidth(80.0f);
  Drag({{-10, 10}, {210, 10}, {210, 50}, {-10, 50}, {-10, 90}, {210, 90}});
  EXPECT_DOUBLE_EQ(*car.CoatFraction(LayerKind::Body, 0, Coat::Dirt), 0.0);
  EXPECT_DOUBLE_EQ(*car.CoatFraction(LayerKind::Body, 0, Coat::Foam), 0.0);
  EXPECT_DOUBLE_EQ(*car.CoatFraction(LayerKind::Body, 0, Coat::Wet), 1.0);
}

TEST_F(Washing, WashBrushCleansTheWheelButNotTheBody) {
  InitCar();
  car.setTool(GCar::WASHING_BRUSH_TOOL);
  car.setStrokeWidth(60.0f);
  // Wheel centre in screen pixels: its bottom-left corner plus half its size.
  const float cx = kWheelX + 20.0f, cy = kWheelY + 20.0f;
  car.touchDown(cx - 15, cy);
  car.touchDragg(cx + 15, cy);
  car.touchUp(cx + 15, cy);
  EXPECT_DOUBLE_EQ(*car.CoatFraction(LayerKind::Wheel, 0, Coat::Dirt), 0.0);
  EXPECT_DOUBLE_EQ(*car.CoatFraction(LayerKind::Body, 0, Coat::Dirt), 1.0);
}

TEST_F(Washing, LayersAreWashedWhereTheirLatestPositionPutsThem) {
  InitCar();
  car.setTool(GCar::WASHING_BRUSH_TOOL);
  car.setStrokeWidth(60.0f);
  // The car has driven 300 units to the right since the wheel was placed.
  car.setWheelPosition(kWheelX + 300, kWheelY, 0);
  const float cx = kWheelX + 20.0f, cy = kWheelY + 20.0f;
  car.touchDown(cx, cy);
  car.touchUp(cx, cy);
  EXPECT_DOUBLE_EQ(*car.CoatFraction(LayerKind::Wheel, 0, Coat::Dirt), 1.0) << "nothing left at the old place";
  car.touchDown(cx + 300, cy);
  car.touchUp(cx + 300, cy);
  EXPECT_DOUBLE_EQ(*car.CoatFraction(LayerKind::Wheel, 0, Coat::Dirt), 0.0);
}

TEST_F(Washing, EyesFoamAndRinseWithTheBodyButNotUnderTheWashBrush) {
  images.files["Cars/1/eyes_back.bytes"] = Paint(30, 20, [](int, int) { return Rgba(255, 255, 255, 255); });
  images.files["Cars/1/eyes_front.bytes"] = Paint(30, 20, [](int x, int) { return x < 10 ? kOutline : 0u; });
  textures.Add(13, 30, 20);
  InitCar();
  car.initEyes(300, 350, "Cars/1/eyes_back.bytes", "Cars/1/eyes_front.bytes", 13);
  WashingMode();
  car.setStrokeWidth(60.0f);
  const auto eyeDirt = [&] { return *car.CoatFraction(LayerKind::Eye, 0, Coat::Dirt); };
  EXPECT_DOUBLE_EQ(eyeDirt(), 1.0);
  car.setTool(GCar::WASHING_BRUSH_TOOL);
  car.touchDown(315, 360);
  car.touchUp(315, 360);
  EXPECT_DOUBLE_EQ(eyeDirt(), 1.0);
  car.setTool(GCar::WASHING_WISP_TOOL);
  car.touchDown(315, 360);
  car.touchUp(315, 360);
  EXPECT_DOUBLE_EQ(*car.CoatFraction(LayerKind::Eye, 0, Coat::Foam), 1.0);
  car.setTool(GCar::WASHING_SPRAYER_TOOL);
  car.touchDown(315, 360);
  car.touchUp(315, 360);
  EXPECT_DOUBLE_EQ(*car.CoatFraction(LayerKind::Eye, 0, Coat::Foam), 0.0);
  EXPECT_DOUBLE_EQ(eyeDirt(), 0.0);
}

struct DragCase {
  const char* name;
  float ax, ay, bx, by;
};

class FastDrag : public PainterTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(FastDrag, OneLongMoveLeavesAnUnbrokenStroke) {
  InitCar();
  car.setTool(GCar::WASHING_SPRAYER_TOOL);
  const DragCase& c = GetParam();
  car.touchDown(ScreenX(c.ax), ScreenY(c.ay));
  car.touchDragg(ScreenX(c.bx), ScreenY(c.by));
  // Every body pixel within the brush's solid core (radius 10, soft over its outer 4) of the line is clean.
  const float dx = c.bx - c.ax, dy = c.by - c.ay, len = std::sqrt(dx * dx + dy * dy);
  int checked = 0;
  for (int y = 0; y < kBodyH; ++y) {
    for (int x = 0; x < kBodyW; ++x) {
      const float px = x + 0.5f - c.ax, py = y + 0.5f - c.ay;
      const float t = std::clamp((px * dx + py * dy) / (len * len), 0.0f, 1.0f);
      const float d = std::hypot(px - t * dx, py - t * dy);
      if (d <= 5.5f && InBody(x, y)) {
        ASSERT_EQ(BodyPixel(x, y), 0u) << x << "," << y;
        ++checked;
      }
    }
  }
  EXPECT_GT(checked, 100);
}

INSTANTIATE_TEST_SUITE_P(Painter, FastDrag,
                         ::testing::Values(DragCase{"across", 15, 55, 185, 55}, DragCase{"down", 100, 16, 100, 96},
                                           DragCase{"diagonal", 30, 30, 170, 80}, DragCase{"steep", 90, 20, 110, 92}),
                         [](const ::testing::TestParamInfo<DragCase>& info) { return std::string(info.param.name); });

struct WaterCase {
  const char* name;
  float line;  // plugin units
};

class WaterLine : public PainterTest, public ::testing::WithParamInterface<WaterCase> {};

TEST_P(WaterLine, WashClearsEverythingAboveTheLineAndTheDryerDriesAboveItsLine) {
  images.files["Images/Common/washing_water.bytes"] = Solid(Rgba(0, 0, 255, 255));
  InitCar();
  car.setAutoWashingMode("Images/Common/washing_water.bytes");
  const WaterCase& c = GetParam();
  car.drawWater(kBodyX, c.line);
  // Row y's centre is at plugin height kBodyY + kBodyH - y - 0.5; it is under the sheet when that is >= line.
  for (int y = 0; y < kBodyH; ++y) {
    const bool wet = kBodyY + kBodyH - y - 0.5f >= c.line;
    for (int x = 0; x < kBodyW; ++x) {
      if (!InBody(x, y)) continue;
      ASSERT_EQ(BodyPixel(x, y), wet ? Rgba(0, 0, 255, 255) : kMud) << x << "," << y;
    }
  }
  // The dryer's sheet one screen lower: its top edge is at the same height, everything above is dry.
  car.drawWater(kBodyX, c.line - GCar::kScreenUnits);
  for (int y = 0; y < kBodyH; ++y) {
    const bool dry = kBodyY + kBodyH - y - 0.5f > c.line;
    for (int x = 0; x < kBodyW; ++x) {
      if (!InBody(x, y)) continue;
      ASSERT_EQ(BodyPixel(x, y), dry ? 0u : Rgba(0, 0, 255, 255)) << x << "," << y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Painter, WaterLine,
                         ::testing::Values(WaterCase{"above_car", 600}, WaterCase{"middle", 250},
                                           WaterCase{"fraction", 233.7f}, WaterCase{"below_car", -40}),
                         [](const ::testing::TestParamInfo<WaterCase>& info) { return std::string(info.param.name); });

TEST_F(Washing, FlushUploadsOnlyTheChangedRectangleOnce) {
  InitCar();
  car.Flush();
  textures.uploads.clear();
  car.setTool(GCar::WASHING_SPRAYER_TOOL);
  car.touchDown(ScreenX(50.5f), ScreenY(50.5f));
  car.touchDragg(ScreenX(60.5f), ScreenY(50.5f));
  car.Flush();
  ASSERT_EQ(textures.uploads.size(), 1u);
  const PixelRect r = textures.uploads[0].second;
  EXPECT_EQ(textures.uploads[0].first, kBodyHandle);
  // The swept brush of radius 10 covers pixel centres closer than 10 to the segment: x 41..69, y 41..59.
  // The upload holds them and little more.
  EXPECT_LE(r.x0, 41);
  EXPECT_GE(r.x1, 70);
  EXPECT_LE(r.y0, 41);
  EXPECT_GE(r.y1, 60);
  EXPECT_LE(r.Width() * r.Height(), 36 * 26);
  const RgbaImage& t = textures.textures.at(kBodyHandle);
  for (int y = 0; y < kBodyH; ++y)
    for (int x = 0; x < kBodyW; ++x) ASSERT_EQ(t.At(x, y), BodyPixel(x, y)) << x << "," << y;
  car.Flush();
  EXPECT_EQ(textures.uploads.size(), 1u) << "nothing changed, nothing uploaded";
}

TEST_F(Washing, TouchesAndStrokeWidthAreScreenPixelsScaledByTheIndexScreen) {
  index = 1.35f;
  InitCar(index);  // stroke width 27 screen pixels: radius 10 canvas pixels
  car.setTool(GCar::WASHING_SPRAYER_TOOL);
  car.touchDown(ScreenX(100.0f), ScreenY(55.0f));
  car.touchUp(ScreenX(100.0f), ScreenY(55.0f));
  EXPECT_EQ(BodyPixel(100, 55), 0u);
  EXPECT_EQ(BodyPixel(105, 55), 0u);   // distance 5.5: solid core
  EXPECT_EQ(BodyPixel(111, 55), kMud); // distance 11.5: beyond the radius
  EXPECT_NE(BodyPixel(107, 55), kMud); // distance 7.5: soft edge
  EXPECT_NE(BodyPixel(107, 55), 0u);
}

}  // namespace

// A stroke of many touch events: each pixel ends with the mud its strongest pass left, whichever segment that was,
// however the finger turned, doubled back, paused or changed the width on the way.
struct PolylineCase {
  const char* name;
  std::vector<std::array<float, 3>> points;  // canvas x, y and stroke width (canvas pixels, the index screen is 1)
};

class StrokePath : public PainterTest, public ::testing::WithParamInterface<PolylineCase> {};

TEST_P(StrokePath, EachPixelKeepsTheStrongestCoverageOfAnySegment) {
  InitCar();
  car.setTool(GCar::WASHING_SPRAYER_TOOL);
  const auto& points = GetParam().points;
  for (size_t i = 0; i < points.size(); ++i) {
    car.setStrokeWidth(points[i][2]);
    if (i == 0) car.touchDown(ScreenX(points[i][0]), ScreenY(points[i][1]));
    else car.touchDragg(ScreenX(points[i][0]), ScreenY(points[i][1]));
  }
  car.touchUp(ScreenX(points.back()[0]), ScreenY(points.back()[1]));
  // Falloff of a brush of radius r at distance d: full to 0.6 r, then linear down to nothing at r.
  auto coverage = [](float d, float r) { return std::clamp((r - d) / (0.4f * r) * 255.0f + 0.5f, 0.0f, 255.0f); };
  for (int y = 0; y < kBodyH; ++y) {
    for (int x = 0; x < kBodyW; ++x) {
      if (!InBody(x, y)) continue;
      float strongest = 0;
      for (size_t i = 0; i < points.size(); ++i) {
        // The segment into point i, laid with point i's width (the first point is a dot).
        const auto& a = points[i == 0 ? 0 : i - 1];
        const auto& b = points[i];
        const float dx = b[0] - a[0], dy = b[1] - a[1], len2 = dx * dx + dy * dy;
        const float px = x + 0.5f - a[0], py = y + 0.5f - a[1];
        const float t = len2 > 0 ? std::clamp((px * dx + py * dy) / len2, 0.0f, 1.0f) : 0.0f;
        strongest = std::max(strongest, coverage(std::hypot(px - t * dx, py - t * dy), b[2] * 0.5f));
      }
      const int mud = 255 - static_cast<int>(strongest);
      ASSERT_NEAR(static_cast<int>(AlphaOf(BodyPixel(x, y))), mud, 1) << x << "," << y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Painter, StrokePath,
    ::testing::Values(
        PolylineCase{"small_steps", {{20, 50, 30}, {27, 52, 30}, {34, 54, 30}, {41, 56, 30}, {48, 58, 30}, {90, 60, 30}}},
        PolylineCase{"doubling_back", {{40, 50, 30}, {80, 50, 30}, {60, 50, 30}, {100, 52, 30}, {30, 48, 30}}},
        PolylineCase{"sharp_turns", {{30, 30, 24}, {90, 35, 24}, {40, 60, 24}, {150, 70, 24}, {150, 20, 24}}},
        PolylineCase{"pauses", {{60, 40, 26}, {60, 40, 26}, {90, 45, 26}, {90, 45, 26}, {90.3f, 45.2f, 26}, {60, 70, 26}}},
        PolylineCase{"steep_and_vertical", {{100, 10, 28}, {100.01f, 50, 28}, {100, 90, 28}, {101, 20, 28}}},
        PolylineCase{"width_grows", {{50, 50, 10}, {80, 50, 10}, {80.5f, 50, 60}, {120, 55, 60}, {90, 52, 20}}}),
    [](const ::testing::TestParamInfo<PolylineCase>& info) { return std::string(info.param.name); });

TEST_F(Washing, DryingDuringAStrokeLetsItsNextEventWetAgainBehindTheFinger) {
  InitCar();
  car.setTool(GCar::WASHING_SPRAYER_TOOL);
  car.touchDown(ScreenX(40), ScreenY(50));
  car.touchDragg(ScreenX(100), ScreenY(50));
  car.drawWater(kBodyX, -840.0f);  // the dryer passes over the whole car
  ASSERT_DOUBLE_EQ(*car.CoatFraction(LayerKind::Body, 0, Coat::Wet), 0.0);
  car.touchDragg(ScreenX(140), ScreenY(50));
  car.touchUp(ScreenX(140), ScreenY(50));
  const double wet = *car.CoatFraction(LayerKind::Body, 0, Coat::Wet);

  // The same last move as a stroke of its own, on a second car.
  GCar fresh{images, textures};
  fresh.init(nullptr, 1.0f);
  fresh.initBody(kBodyX, kBodyY, "Cars/1/body_back.bytes", "Cars/1/body_front.bytes", kBodyHandle);
  fresh.setStrokeWidth(20.0f);
  fresh.setTool(GCar::WASHING_SPRAYER_TOOL);
  fresh.touchDown(ScreenX(100), ScreenY(50));
  fresh.touchDragg(ScreenX(140), ScreenY(50));
  fresh.touchUp(ScreenX(140), ScreenY(50));
  EXPECT_GT(wet, 0.0);
  EXPECT_DOUBLE_EQ(wet, *fresh.CoatFraction(LayerKind::Body, 0, Coat::Wet));
}

}  // namespace painter_test
