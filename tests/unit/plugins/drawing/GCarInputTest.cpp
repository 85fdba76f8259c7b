// Garbage from the caller is reported in the log and changes nothing.
#include <cmath>
#include <functional>
#include <limits>

#include "PainterFixture.h"
#include "engine/core/Log.h"

namespace painter_test {
namespace {

// Every ordered comparison with NaN is false, so a range test that looks for values too small or
// too large lets it through. That is why it is tried on several calls.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

struct BadCall {
  const char* name;
  // Makes one bad call on a car that is already set up; the pixels are compared around it.
  std::function<void(GCar&)> call;
  const char* logged;  // part of the error line
};

class BadInput : public PainterTest, public ::testing::WithParamInterface<BadCall> {};

TEST_P(BadInput, IsLoggedAndLeavesThePixelsAlone) {
  InitCar();
  // With the sprayer in hand, a touch that was wrongly accepted could wash off dirt and so show up
  // in the pixels.
  car.setTool(GCar::WASHING_SPRAYER_TOOL);
  car.Flush();
  // A copy, since a pointer would follow the live pixels and the comparison would hold whatever
  // happened.
  const std::vector<uint32_t> before(Body().Pixels(), Body().Pixels() + kBodyW * kBodyH);
  // Capturing starts after the setup, so the errors counted come from the bad call.
  engine::LogCapture log;
  GetParam().call(car);
  // A call may report more than one error; the text checked next picks out the one that matters.
  EXPECT_GE(log.errorCount(), 1);
  EXPECT_TRUE(log.Contains(GetParam().logged)) << log.text();
  const std::vector<uint32_t> after(Body().Pixels(), Body().Pixels() + kBodyW * kBodyH);
  EXPECT_TRUE(before == after);
}

// The names become test names, hence the underscores. Where the text stops after the method, as in
// "GCar:drawWater:", the wording of the message is left open, while "unknown tool 9" also pins the
// value reported.
const BadCall kBadCalls[] = {
    {"touch_far_off_screen", [](GCar& c) { c.touchDown(1e9f, 250.0f); },
     "GCar:touchDown:ignored a touch"},
    {"touch_nan", [](GCar& c) { c.touchDown(kNaN, 250.0f); }, "GCar:touchDown:ignored a touch"},
    {"drag_infinite", [](GCar& c) { c.touchDragg(200.0f, std::numeric_limits<float>::infinity()); },
     "GCar:touchDragg:ignored a touch"},
    {"water_nan", [](GCar& c) { c.drawWater(100.0f, kNaN); }, "GCar:drawWater:"},
    {"unknown_tool", [](GCar& c) { c.setTool(9); }, "GCar:setTool:unknown tool 9"},
    {"unknown_wheel", [](GCar& c) { c.setWheelPosition(0, 0, 3); }, "GCar:setWheelPosition:no wheel number 3"},
    {"unknown_eye", [](GCar& c) { c.setEyePosition(0, 0, -1); }, "GCar:setEyePosition:no eye number -1"},
    {"missing_sticker", [](GCar& c) { c.setSticker("Images/Stickers/nope.bytes"); },
     "GCar:setSticker:missing image Images/Stickers/nope.bytes"},
    {"colour_nan", [](GCar& c) { c.setColor(kNaN, 0, 0, 1); }, "GCar:setColor:"},
    {"index_screen_zero", [](GCar& c) { c.init(nullptr, 0.0f); }, "GCar:init:"},
};

INSTANTIATE_TEST_SUITE_P(Painter, BadInput, ::testing::ValuesIn(kBadCalls),
                         [](const ::testing::TestParamInfo<BadCall>& info) { return std::string(info.param.name); });

class Robustness : public PainterTest {};

TEST_F(Robustness, BadStrokeWidthIsIgnoredAndTheLastGoodOneKept) {
  InitCar();  // stroke width 20
  car.setTool(GCar::WASHING_SPRAYER_TOOL);
  engine::LogCapture log;
  // A negative width, zero, NaN and one far too large: one error each makes the 4 expected below.
  for (float width : {-5.0f, 0.0f, kNaN, 1e7f}) car.setStrokeWidth(width);
  EXPECT_EQ(log.errorCount(), 4);
  EXPECT_TRUE(log.Contains("GCar:setStrokeWidth:")) << log.text();
  Drag({{100, 55}});
  // Width 20 means radius 10 around x = 100. Pixel 105 lies about 5 away and is washed, pixel 112
  // about 12 away and keeps its mud; any other width accepted would risk moving that border.
  EXPECT_EQ(BodyPixel(105, 55), 0u);    // inside radius 10
  EXPECT_EQ(BodyPixel(112, 55), kMud);  // outside it
}

TEST_F(Robustness, UnknownTextureHandleIsLoggedAndTheLayerStillWashes) {
  engine::LogCapture log;
  car.initBody(kBodyX, kBodyY, "Cars/1/body_back.bytes", "Cars/1/body_front.bytes", 999);
  EXPECT_TRUE(log.Contains("GCar:initBody:unknown texture handle 999")) << log.text();
  // InitCar is not used here because the body needs the bad handle, so the mode, tool and width
  // are set by hand.
  car.setAutoWashingMode("Images/Common/washing_water.bytes");
  WashingMode();
  car.setTool(GCar::WASHING_SPRAYER_TOOL);
  car.setStrokeWidth(20);
  Drag({{100, 55}});
  car.Flush();
  // Nothing is uploaded for the unknown handle, yet the layer's own pixels are washed: the two do
  // not depend on each other.
  EXPECT_TRUE(textures.uploads.empty());
  EXPECT_EQ(BodyPixel(100, 55), 0u);
}

TEST_F(Robustness, MissingWashingImageFallsBackToBuiltInDirt) {
  // Has to happen before InitCar, which is where the image is looked up.
  images.files.erase("Images/Common/washing_dirt_wisp.bytes");
  engine::LogCapture log;
  InitCar();
  EXPECT_TRUE(log.Contains("GCar:setWashingMode:missing image Images/Common/washing_dirt_wisp.bytes")) << log.text();
  // Checked both ways: every body pixel has some dirt and no pixel outside the body has any.
  for (int y = 0; y < kBodyH; ++y)
    for (int x = 0; x < kBodyW; ++x) ASSERT_EQ(AlphaOf(BodyPixel(x, y)) > 0, InBody(x, y)) << x << "," << y;
}

TEST_F(Robustness, MissingBodyImagesLeaveABlankLayerThatAcceptsEveryCall) {
  engine::LogCapture log;
  car.initBody(kBodyX, kBodyY, "Cars/9/none.bytes", "Cars/9/none_front.bytes", kBodyHandle);
  EXPECT_TRUE(log.Contains("GCar:initBody:missing image Cars/9/none_front.bytes")) << log.text();
  // No layer exists after the failed load, so the calls below must all cope with its absence.
  EXPECT_EQ(car.Layer(LayerKind::Body, 0), nullptr);
  WashingMode();
  car.touchDown(200, 250);
  car.touchDragg(260, 250);
  car.touchUp(260, 250);
  car.drawWater(100, 250);
  car.setPaintingMode("Cars/9/none_front.bytes", 1, 1, 1, 1);
  car.Flush();
  EXPECT_TRUE(textures.uploads.empty());
  // CoatFraction returns an optional, and an empty one does not equal 0.0. The body must therefore
  // still answer with a fraction, unlike a wheel that is gone.
  EXPECT_EQ(car.CoatFraction(LayerKind::Body, 0, Coat::Dirt), 0.0);
}

TEST_F(Robustness, BackImageOfAnotherSizeIsAlignedAtTheBottomCentre) {
  // A back image half as wide and half as high as the front: its paint area sits centred on the bottom edge.
  images.files["Cars/1/small_back.bytes"] = Paint(100, 50, [](int, int) { return kBodyGrey; });
  // A fully transparent front adds no paint area of its own, so only the placement of the back
  // image is measured.
  images.files["Cars/1/empty_front.bytes"] = Paint(kBodyW, kBodyH, [](int, int) { return 0u; });
  car.initBody(kBodyX, kBodyY, "Cars/1/small_back.bytes", "Cars/1/empty_front.bytes", kBodyHandle);
  const auto& body = *car.Layer(LayerKind::Body, 0);
  // The canvas is 200 by 100. Centring gives (200 - 100) / 2 = 50, so columns 50 to 149 are
  // covered; bottom alignment gives 100 - 50 = 50, so rows 50 to 99. Two opposite corners are
  // checked, then the pixels just beyond the left, right and top edges.
  EXPECT_EQ(body.Paintable(50, 50), 255);
  EXPECT_EQ(body.Paintable(149, 99), 255);
  EXPECT_EQ(body.Paintable(49, 50), 0);
  EXPECT_EQ(body.Paintable(150, 99), 0);
  EXPECT_EQ(body.Paintable(100, 49), 0);
}

TEST_F(Robustness, NewBodyDropsTheWheelsOfTheEarlierCar) {
  InitCar();
  car.initBody(kBodyX, kBodyY, "Cars/1/body_back.bytes", "Cars/1/body_front.bytes", kBodyHandle);
  // An empty result, not 0.0: the wheel itself is gone and not merely clean.
  EXPECT_FALSE(car.CoatFraction(LayerKind::Wheel, 0, Coat::Dirt).has_value());
  // The new body starts fully dirty again.
  EXPECT_DOUBLE_EQ(*car.CoatFraction(LayerKind::Body, 0, Coat::Dirt), 1.0);
}

}  // namespace
}  // namespace painter_test
