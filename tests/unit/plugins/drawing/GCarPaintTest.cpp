// Painting and stickers: colour inside the body, under the line art; stickers centred and clipped.
#include <initializer_list>
#include <utility>
#include <vector>

#include "PainterFixture.h"

namespace painter_test {
namespace {

// Brings a car to the point where painting starts. Tests then pick a colour and width, and give
// strokes in body canvas pixels, which ScreenX and ScreenY turn into the screen positions that
// touches use.
class Painting : public PainterTest {
 protected:
  // A base alpha of 0 leaves the body without a base coat, so unpainted pixels stay transparent; 1
  // lays opaque white.
  void PaintingMode(float baseAlpha = 0.0f) {
    InitCar();
    WashAndDry();
    car.setPaintingMode("Cars/1/body_front.bytes", 1.0f, 1.0f, 1.0f, baseAlpha);
    car.setTool(GCar::PAINTING_BRUSH_TOOL);
  }
};

TEST_F(Painting, WashedAndDriedCarShowsNothingOverItself) {
  PaintingMode();
  for (int y = 0; y < kBodyH; ++y)
    for (int x = 0; x < kBodyW; ++x) ASSERT_EQ(BodyPixel(x, y), 0u) << x << "," << y;
}

TEST_F(Painting, PaintStaysInsideTheSilhouetteAndUnderTheLineArt) {
  PaintingMode();
  car.setColor(1.0f, 0.0f, 0.0f, 1.0f);
  car.setStrokeWidth(80.0f);
  // Width 80 reaches 40 rows to each side, so passes along rows 10, 50 and 90 overlap and cover
  // all 100 rows. The ends at -40 and 240 lie outside the 200 columns, so the silhouette alone
  // limits the paint.
  Drag({{-40, 10}, {240, 10}, {240, 50}, {-40, 50}, {-40, 90}, {240, 90}});
  for (int y = 0; y < kBodyH; ++y) {
    for (int x = 0; x < kBodyW; ++x) {
      const uint32_t p = BodyPixel(x, y);
      // The order decides which rule wins: outside the body nothing shows, then the outline covers
      // the window, and the window covers the paint.
      const uint32_t expected = !InBody(x, y) ? 0u : InOutline(x, y) ? kOutline : InWindow(x, y) ? kWindow : kRed;
      ASSERT_EQ(p, expected) << x << "," << y;
    }
  }
  EXPECT_DOUBLE_EQ(*car.CoatFraction(LayerKind::Body, 0, Coat::Paint), 1.0);
}

TEST_F(Painting, OneStrokeOverItselfDoesNotDarkenTranslucentPaint) {
  PaintingMode();
  car.setColor(0.0f, 0.0f, 1.0f, 0.5f);
  // Back and forth over the same place within one stroke, then a single pass elsewhere.
  Drag({{40, 40}, {80, 40}, {40, 40}, {80, 40}});
  // A single pass 30 rows lower serves as the reference for the place crossed three times.
  Drag({{40, 70}, {80, 70}});
  // Stays a few pixels inside the stroke ends at 40 and 80, so the round caps do not enter the
  // comparison.
  for (int x = 45; x < 75; ++x) {
    for (int dy = -12; dy <= 12; ++dy) {
      const int y1 = 40 + dy, y2 = 70 + dy;
      // Line art would hide the paint, so a pair is skipped when either pixel is outside the body
      // or on the outline.
      if (!InBody(x, y1) || InOutline(x, y1) || !InBody(x, y2) || InOutline(x, y2)) continue;
      ASSERT_EQ(BodyPixel(x, y1), BodyPixel(x, y2)) << x << "," << dy;
    }
  }
  // Half of 255 rounds to 128. Laying the same paint twice would give 0.5 + 0.5 * 0.5 = 0.75, or
  // about 191.
  EXPECT_EQ(BodyPixel(60, 40), Rgba(0, 0, 255, 128));
}

TEST_F(Painting, AStrokeLeavesThePaintItShowedWhileUnderWay) {
  PaintingMode(1.0f);
  car.setColor(0.0f, 0.0f, 1.0f, 0.5f);
  car.setStrokeWidth(30.0f);
  // Under way: the finger is still down, the stroke has crossed itself.
  car.touchDown(ScreenX(20), ScreenY(40));
  for (const auto& [x, y] : std::initializer_list<std::pair<float, float>>{{120, 45}, {60, 20}, {70, 90}, {150, 60}}) {
    car.touchDragg(ScreenX(x), ScreenY(y));
  }
  // Taken while the finger is still down. This is the picture that must survive both the release
  // and the later recomposing.
  std::vector<uint32_t> shown;
  for (int y = 0; y < kBodyH; ++y)
    for (int x = 0; x < kBodyW; ++x) shown.push_back(BodyPixel(x, y));
  const double fraction = *car.CoatFraction(LayerKind::Body, 0, Coat::Paint);
  car.touchUp(ScreenX(150), ScreenY(60));
  // The next stroke lays the last one into the paint; washing and drying then recompose every pixel from it.
  Drag({{300, 300}});
  WashAndDry();
  for (int y = 0; y < kBodyH; ++y)
    for (int x = 0; x < kBodyW; ++x) ASSERT_EQ(BodyPixel(x, y), shown[static_cast<size_t>(y) * kBodyW + x]) << x << "," << y;
  EXPECT_DOUBLE_EQ(*car.CoatFraction(LayerKind::Body, 0, Coat::Paint), fraction);
}

TEST_F(Painting, AColourChosenMidStrokeCoversTheStrokesOwnGround) {
  PaintingMode();
  car.setColor(1.0f, 0.0f, 0.0f, 1.0f);
  car.setStrokeWidth(40.0f);
  car.touchDown(ScreenX(30), ScreenY(60));
  car.touchDragg(ScreenX(160), ScreenY(60));
  EXPECT_EQ(BodyPixel(130, 60), kRed);
  car.setColor(0.0f, 0.0f, 1.0f, 1.0f);
  // The way back runs from 160 to 100 in blue. With radius 20 it reaches down to about x = 80, so
  // pixel 130 turns blue and pixel 60 stays red.
  car.touchDragg(ScreenX(100), ScreenY(60));  // back over the red
  car.touchUp(ScreenX(100), ScreenY(60));
  EXPECT_EQ(BodyPixel(130, 60), Rgba(0, 0, 255, 255));
  EXPECT_EQ(BodyPixel(60, 60), kRed) << "beyond the way back the stroke stays red";
}

TEST_F(Painting, BaseColourFillsTheBodyOnceWhenPaintingStarts) {
  PaintingMode(1.0f);
  EXPECT_EQ(BodyPixel(60, 60), Rgba(255, 255, 255, 255));
  // Column 100, row 55 - 40 + 1 = 16: the base coat must not cover the line art.
  EXPECT_EQ(BodyPixel(100, 55 - 40 + 1), kOutline);  // top of the outline ring
  EXPECT_EQ(BodyPixel(2, 2), 0u);
  car.setColor(1.0f, 0.0f, 0.0f, 1.0f);
  Drag({{60, 60}});
  // The same base colour is asked for again, but it must not be laid a second time over the red.
  car.setPaintingMode("Cars/1/body_front.bytes", 1.0f, 1.0f, 1.0f, 1.0f);
  EXPECT_EQ(BodyPixel(60, 60), kRed) << "coming back to painting keeps the paint";
}

TEST_F(Painting, APaintedCarComingBackToTheWashFoamsAndRinsesOverItsPaint) {
  PaintingMode();
  car.setColor(1.0f, 0.0f, 0.0f, 1.0f);
  car.setStrokeWidth(80.0f);
  Drag({{-40, 10}, {240, 10}, {240, 50}, {-40, 50}, {-40, 90}, {240, 90}});
  // The next visit: the wisp over rows that were clean and dry, then the sprayer and the dryer.
  WashingMode();
  car.setTool(GCar::WASHING_WISP_TOOL);
  car.setStrokeWidth(20.0f);
  // 55.5 is the centre of pixel row 55. With radius 10 the foam ends well short of row 30, which
  // is checked below.
  Drag({{-30, 55.5f}, {230, 55.5f}});
  // Foam lies on top of everything, so the outline pixels in this row show it as well.
  for (int x = 20; x < 180; ++x) ASSERT_EQ(BodyPixel(x, 55), kFoam) << x;
  EXPECT_EQ(BodyPixel(60, 30), kRed) << "beyond the wisp the paint shows";
  car.setTool(GCar::WASHING_SPRAYER_TOOL);
  Drag({{-30, 55.5f}, {230, 55.5f}});
  WashAndDry();
  // After rinsing and drying, the outline and the paint are back as they were, so washing took
  // only the foam.
  for (int x = 20; x < 180; ++x) ASSERT_EQ(BodyPixel(x, 55), InOutline(x, 55) ? kOutline : kRed) << x;
}

struct StickerCase {
  const char* name;
  // May lie close to or beyond the body's edge, so that part of the sticker has to be clipped.
  int cx, cy;  // body canvas pixel under the release point
};

class Sticker : public Painting, public ::testing::WithParamInterface<StickerCase> {};

TEST_P(Sticker, IsCentredOnTheReleasePointAndClippedToTheBody) {
  const uint32_t green = Rgba(0, 200, 0, 255);
  // Odd sizes give the sticker a middle pixel, with exactly 10 columns and 5 rows on each side of
  // it.
  images.files["Images/Stickers/painting_sticker_0.bytes"] = Paint(21, 11, [&](int, int) { return green; });
  PaintingMode();
  car.setSticker("Images/Stickers/painting_sticker_0.bytes");
  car.setTool(GCar::PAINTING_STICKER_TOOL);
  const StickerCase& c = GetParam();
  // The tool is picked up far from the car and dropped with the working point on pixel (cx, cy).
  car.touchDown(ScreenX(-50.0f), ScreenY(120.0f));
  // Adding 0.5 aims at the centre of the pixel instead of the border between two, where rounding
  // could shift the sticker by one.
  car.touchDragg(ScreenX(c.cx + 0.5f), ScreenY(c.cy + 0.5f));
  car.touchUp(ScreenX(c.cx + 0.5f), ScreenY(c.cy + 0.5f));
  for (int y = 0; y < kBodyH; ++y) {
    for (int x = 0; x < kBodyW; ++x) {
      const bool under = x >= c.cx - 10 && x <= c.cx + 10 && y >= c.cy - 5 && y <= c.cy + 5;
      uint32_t expected = 0u;
      // Follows the same layering as paint: outline first, then window, then the sticker. Pixels
      // that are not both under the sticker and in the body stay 0.
      if (under && InBody(x, y)) expected = InOutline(x, y) ? kOutline : InWindow(x, y) ? kWindow : green;
      ASSERT_EQ(BodyPixel(x, y), expected) << x << "," << y;
    }
  }
}

// For canvas_corner at (1, 98) the sticker would span columns -9 to 11 and rows 93 to 103, so it
// runs off the canvas on two sides.
INSTANTIATE_TEST_SUITE_P(Painter, Sticker,
                         ::testing::Values(StickerCase{"middle", 70, 60}, StickerCase{"over_window", 125, 40},
                                           StickerCase{"body_edge", 14, 55}, StickerCase{"canvas_corner", 1, 98}),
                         [](const ::testing::TestParamInfo<StickerCase>& info) { return std::string(info.param.name); });

TEST_F(Painting, StickerToolDoesNotPaintWhileDragged) {
  images.files["Images/Stickers/painting_sticker_0.bytes"] = Solid(Rgba(0, 200, 0, 255));
  PaintingMode();
  car.setSticker("Images/Stickers/painting_sticker_0.bytes");
  car.setTool(GCar::PAINTING_STICKER_TOOL);
  car.touchDown(ScreenX(20), ScreenY(55));
  car.touchDragg(ScreenX(180), ScreenY(55));
  // There is no touchUp in this test: the sticker is laid on release, so dragging it across the
  // whole body must leave no paint.
  EXPECT_DOUBLE_EQ(*car.CoatFraction(LayerKind::Body, 0, Coat::Paint), 0.0);
}

}  // namespace
}  // namespace painter_test
