// The car's drawing component against a client that writes down what the painter is told: the set-up, the
// positions and touches wherever the car and the camera are and however large the car is shown, the modes,
// the water line, colours, stickers, tools, the dirt opacity and the tool checks.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "DrawTestSupport.h"
#include "TextureTestSupport.h"
#include "car/NC_Draw.h"
#include "car/NCar_Draw.h"
#include "car/NCar_Texture.h"
#include "car/NCar_TextureGroup.h"
#include "car/NTextureManager.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

using car::NC_Draw;
using car::NCar_Draw;
using car::NCar_Texture;
using car::NCar_TextureGroup;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using texture_test::Call;

namespace {

constexpr float kPpu = 400;
constexpr int kBodyW = 720, kBodyH = 320, kWheelW = 100, kWheelH = 100, kEyeW = 80, kEyeH = 40;

// A picture of w x h whose pixel (x, y from the top) is opaque where `opaque` says.
template <class F>
engine::SpritePtr Picture(const std::string& name, int w, int h, F opaque) {
  std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (opaque(x, y)) {
        uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
        p[0] = 200, p[1] = 40, p[2] = 40, p[3] = 255;
      }
  // Pivot at the bottom centre, as cached car sprites have it.
  return engine::Sprite::Create(engine::Texture::FromPixels(w, h, rgba.data(), w * 4, name), Vector2{0.5f, 0.0f}, kPpu);
}

// A small car built in code: a body (its back is paintable left of x = 600, its front holds the art of a window
// right of it), a wheel below the body and the eyes above it, each with its dirt layer.
struct DrawFixture : ::testing::Test {
  engine::World world;
  engine::LogCapture log;
  texture_test::RecordingClientScope painter;
  engine::Camera* camera = nullptr;
  GameObject* car = nullptr;
  NC_Draw* draw = nullptr;
  NCar_Draw* carDraw = nullptr;
  NCar_TextureGroup *body = nullptr, *wheel = nullptr, *eyes = nullptr;

  void SetUp() override {
    camera = draw_test::MakeMainCamera();

    car = GameObject::Create("Car");
    car->transform()->SetPosition({0, 0.013f, 0});
    body = Group("Body", {0, -0.4f},
                 Picture("body_back", kBodyW, kBodyH, [](int x, int) { return x < 600; }),
                 Picture("body_front", kBodyW, kBodyH, [](int x, int y) { return x >= 600 && y < 160; }),
                 NCar_Texture::CAR_TEXTURE_TYPE::body);
    wheel = Group("Wheel", {-0.5f, -0.675f}, nullptr, Picture("wheel_0", kWheelW, kWheelH, [](int, int) { return true; }),
                  NCar_Texture::CAR_TEXTURE_TYPE::whell);
    eyes = Group("Eyes", {0.5f, 0.45f}, Picture("eye_back", kEyeW, kEyeH, [](int, int) { return true; }),
                 Picture("eye_front", kEyeW, kEyeH, [](int x, int) { return x < 10; }), NCar_Texture::CAR_TEXTURE_TYPE::eye);
    draw = car->AddComponent<NC_Draw>();
    draw->body = body;
    draw->list_Whells = {wheel};
    draw->list_Eyes = {eyes};
    draw->brushColors = {{1, 0, 0, 1}, {0, 0.5f, 1, 1}, {0.2f, 0.8f, 0.2f, 1}};
    draw->backColor = {1, 1, 1, 0};
    carDraw = car->AddComponent<NCar_Draw>();
    carDraw->script_Draw = draw;
  }
  void TearDown() override { world.DestroyAll(); }

  NCar_Texture* Layer(GameObject* parent, const char* name, engine::SpritePtr sprite, NCar_Texture::CAR_TEXTURE_TYPE type,
                      float z) {
    GameObject* go = GameObject::Create(name, parent->transform());
    go->transform()->SetLocalPosition({0, 0, z});
    go->AddComponent<engine::SpriteRenderer>()->sprite = std::move(sprite);
    auto* layer = go->AddComponent<NCar_Texture>();
    layer->TextureFolder = "Images/Cars/car_1";
    layer->IsCanvas = !go->GetComponent<engine::SpriteRenderer>()->sprite;
    layer->CarTextureType = type;
    return layer;
  }
  NCar_TextureGroup* Group(const char* name, Vector2 at, engine::SpritePtr back, engine::SpritePtr front,
                           NCar_Texture::CAR_TEXTURE_TYPE type) {
    GameObject* go = GameObject::Create(name, car->transform());
    go->transform()->SetLocalPosition({at.x, at.y, 0});
    auto* group = go->AddComponent<NCar_TextureGroup>();
    if (back) group->textureBack = Layer(go, "Back", back, type, 0.02f);
    if (front) group->textureFront = Layer(go, "Front", front, type, 0.01f);
    group->textureDirty = Layer(go, "Dirt", nullptr, type, 0.0f);
    group->textureDirty->gameObject()->SetActive(false);
    return group;
  }

  std::vector<Call>& Calls() { return painter.client->calls; }
  engine::SpriteRenderer* DirtOf(NCar_TextureGroup* g) { return g->textureDirty->TextureSR(); }
  // The canvas pixel (x, row from the top) of a layer's dirt picture under a world point, from the drawn box.
  static Vector2 PixelUnder(engine::SpriteRenderer* r, Vector3 world, int w, int h) {
    const engine::Bounds b = r->bounds();
    return {(world.x - b.min().x) / b.size().x * w, (b.max().y - world.y) / b.size().y * h};
  }
};

}  // namespace

// ---------------------------------------------------------------- set-up

TEST_F(DrawFixture, InitDrawTellsThePainterEveryPartWhereTheDesignPutsIt) {
  EXPECT_EQ(carDraw->DrawAlpha(), 1.0f);
  carDraw->InitDraw();
  // Screen 1280 x 720 under a camera of half-height 1: the index screen is 0.9 and a world unit is 400 painter
  // units; the screen's left edge is at x = -16/9 and its bottom at y = -1. Corners: body (-0.9, -0.387),
  // wheel (-0.625, -0.662), eyes (0.4, 0.463).
  const std::vector<std::string> order = {"InitIndexScreen", "InitBody", "InitWheel", "InitEyes", "SetBodyPosition",
                                          "SetWheelPosition", "SetEyePosition", "SetWashingMode", "SetStrokeWidth",
                                          "SetWater"};
  ASSERT_EQ(painter.client->Names(), order);
  const auto& c = Calls();
  EXPECT_NEAR(c[0].n[0], 0.9f, 1e-6f);
  const int bodyHandle = DirtOf(body)->sprite->texture()->handle();
  EXPECT_EQ(c[1].n, (std::vector<float>{351, 245, 0, 0, float(bodyHandle)}));
  EXPECT_EQ(c[1].s, (std::vector<std::string>{"Images/Cars/car_1/body_back.bytes", "Images/Cars/car_1/body_front.bytes"}));
  EXPECT_EQ(c[2].n, (std::vector<float>{461, 135, 0, 0, float(DirtOf(wheel)->sprite->texture()->handle())}));
  EXPECT_EQ(c[2].s, (std::vector<std::string>{"Images/Cars/car_1/wheel_0.bytes"}));
  EXPECT_EQ(c[3].n, (std::vector<float>{871, 585, 0, 0, float(DirtOf(eyes)->sprite->texture()->handle())}));
  EXPECT_EQ(c[3].s, (std::vector<std::string>{"Images/Cars/car_1/eye_back.bytes", "Images/Cars/car_1/eye_front.bytes"}));
  EXPECT_EQ(c[4].n, (std::vector<float>{351, 245}));
  EXPECT_EQ(c[5].n, (std::vector<float>{461, 135, 0}));
  EXPECT_EQ(c[6].n, (std::vector<float>{871, 585, 0}));
  EXPECT_EQ(c[7].s, (std::vector<std::string>{"Images/Common/washing_dirt_brush.bytes",
                                              "Images/Common/washing_dirt_sprayer.bytes",
                                              "Images/Common/washing_dirt_wisp.bytes", "Images/Common/washing_foam.bytes"}));
  EXPECT_EQ(c[8].n, (std::vector<float>{80}));
  EXPECT_EQ(c[9].s, (std::vector<std::string>{"Images/Common/washing_water.bytes"}));
  EXPECT_NEAR(draw->_width, 32.0f / 9, 1e-4f);
  EXPECT_NEAR(draw->_height, 2.0f, 1e-5f);

  // The dirt layers start transparent, whatever they were before.
  EXPECT_EQ(carDraw->DrawAlpha(), 0.0f);
  for (NCar_TextureGroup* g : {body, wheel, eyes}) {
    EXPECT_TRUE(g->textureDirty->gameObject()->activeSelf());
    EXPECT_EQ(DirtOf(g)->color.a, 0.0f);
  }
  carDraw->SetDrawAlpha(0.7f);
  for (NCar_TextureGroup* g : {body, wheel, eyes}) EXPECT_EQ(DirtOf(g)->color, engine::Color(1, 1, 1, 0.7f));
  EXPECT_EQ(log.errorCount(), 0) << log.text();
}

// ---------------------------------------------------------------- the car's frame

namespace {

using draw_test::FrameCase;
const FrameCase kFrames[] = {
    {"design", {0, 0.013f}, {0, 0}, 1.0f},
    {"car_moved", {0.7f, -0.3f}, {0, 0}, 1.0f},
    {"camera_moved", {3.3f, -1.2f}, {3.2f, -1.1f}, 1.0f},
    {"scaled_down", {-0.4f, 0.1f}, {0.5f, 0.2f}, 0.6f},
    {"scaled_up_and_moved", {0.3f, -0.2f}, {-0.2f, 0.0f}, 1.4f},
};

struct CarFrame : DrawFixture, ::testing::WithParamInterface<FrameCase> {};

}  // namespace

TEST_P(CarFrame, EveryTouchLandsOnTheTexturePixelUnderIt) {
  const FrameCase& f = GetParam();
  car->transform()->SetPosition({f.car.x, f.car.y, 0});
  car->transform()->SetLocalScale({f.scale, f.scale, 1});
  camera->transform()->SetPosition({f.camera.x, f.camera.y, -10});
  carDraw->InitDraw();
  const float s = draw->_screen;

  // The painter's own rule: a touch at screen (tx, ty) lands on pixel (tx/s - x, h - (ty/s - y)) of a layer at (x, y).
  struct Probe {
    NCar_TextureGroup* group;
    const char* position;  // the call that places the layer
    Vector2 local;         // a point on the layer, in the car's units
    int w, h;
  };
  const Probe probes[] = {{body, "SetBodyPosition", {0.25f, 0.1f}, kBodyW, kBodyH},
                          {body, "SetBodyPosition", {-0.8f, -0.35f}, kBodyW, kBodyH},
                          {wheel, "SetWheelPosition", {-0.45f, -0.6f}, kWheelW, kWheelH},
                          {eyes, "SetEyePosition", {0.45f, 0.5f}, kEyeW, kEyeH}};
  for (const Probe& p : probes) {
    SCOPED_TRACE(std::string(p.position) + " at " + std::to_string(p.local.x) + ", " + std::to_string(p.local.y));
    const Vector3 world = car->transform()->TransformPoint({p.local.x, p.local.y, 0});
    const Vector3 screen = camera->WorldToScreenPoint(world);
    draw->OnTouch_Down(screen);
    const Call* touch = painter.client->Last("TouchDown");
    const Call* place = painter.client->Last(p.position);
    ASSERT_NE(touch, nullptr);
    ASSERT_NE(place, nullptr);
    const Vector2 landed{touch->n[0] / s - place->n[0], static_cast<float>(p.h) - (touch->n[1] / s - place->n[1])};
    const Vector2 under = PixelUnder(DirtOf(p.group), world, p.w, p.h);
    EXPECT_NEAR(landed.x, under.x, 1.01f);
    EXPECT_NEAR(landed.y, under.y, 1.01f);
  }

  // The brush is as wide on screen as the design's 80 pixels: in painter units it grows as the car shrinks.
  EXPECT_NEAR(painter.client->Last("SetStrokeWidth")->n[0], 80.0f / f.scale, 1e-2f);

  // The water sheet's working edge (the bottom while washing, the top while drying) is on the body's row that the
  // line crosses on the real screen.
  const engine::Bounds box = DirtOf(body)->bounds();
  auto bodyRowOf = [&](float screenUnits) {
    const float worldY = camera->ScreenToWorldPoint({0, screenUnits * s, 0}).y;
    return (worldY - box.min().y) / box.size().y * kBodyH;  // rows from the bottom
  };
  const float bodyY = painter.client->Last("SetBodyPosition")->n[1];
  draw->SetAutowash_Wash(0.5f);  // the line at 280 of 800
  EXPECT_NEAR(painter.client->Last("DrawWater")->n[1] - bodyY, bodyRowOf(280), 1.01f);
  draw->SetAutowash_Dry(0.25f);  // the line at -240, its sheet's top edge at 560
  EXPECT_NEAR(painter.client->Last("DrawWater")->n[1] + 800 - bodyY, bodyRowOf(560), 1.01f);
  EXPECT_EQ(log.errorCount(), 0) << log.text();
}

INSTANTIATE_TEST_SUITE_P(Frames, CarFrame, ::testing::ValuesIn(kFrames),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DrawFixture, TouchesOnTheDesignsFramePassThroughAndRefreshThePositionsFirst) {
  carDraw->InitDraw();
  car->transform()->SetPosition({0.25f, 0.013f, 0});  // the car moved since
  Calls().clear();
  carDraw->OnTouch_Down({300, 200, 0});
  carDraw->OnTouch_Drag({340, 210, 0});
  carDraw->OnTouch_Up({360, 215, 0});
  const std::vector<std::string> order = {"SetBodyPosition", "SetWheelPosition", "SetEyePosition", "TouchDown",
                                          "SetBodyPosition", "SetWheelPosition", "SetEyePosition", "TouchDragg",
                                          "SetBodyPosition", "SetWheelPosition", "SetEyePosition", "TouchUp"};
  ASSERT_EQ(painter.client->Names(), order);
  EXPECT_EQ(Calls()[0].n, (std::vector<float>{451, 245})) << "100 painter units further right";
  const Vector2 sent[] = {{300, 200}, {340, 210}, {360, 215}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(Calls()[4 * i + 3].n[0], sent[i].x, 1e-2f);
    EXPECT_NEAR(Calls()[4 * i + 3].n[1], sent[i].y, 1e-2f);
  }
}

// ---------------------------------------------------------------- modes, water, colours, stickers, tools

TEST_F(DrawFixture, EachModeSendsItsPictures) {
  carDraw->InitDraw();
  struct Case {
    NC_Draw::DRAW_MODE mode;
    std::vector<std::string> calls;
    std::vector<std::string> texts;  // of the last call
  };
  const Case kCases[] = {
      {NC_Draw::DRAW_MODE::WASHING_MODE,
       {"SetWashingMode"},
       {"Images/Common/washing_dirt_brush.bytes", "Images/Common/washing_dirt_sprayer.bytes",
        "Images/Common/washing_dirt_wisp.bytes", "Images/Common/washing_foam.bytes"}},
      {NC_Draw::DRAW_MODE::AUTO_WASHING_MODE,
       {"SetBodyPosition", "SetWheelPosition", "SetEyePosition", "SetAutoWashingMode"},
       {"Images/Common/washing_water.bytes"}},
      {NC_Draw::DRAW_MODE::PAINTING_MODE, {"SetPaintingMode"}, {"Images/Cars/car_1/body_front.bytes"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    Calls().clear();
    carDraw->SetDrawMode(c.mode);
    EXPECT_EQ(painter.client->Names(), c.calls);
    EXPECT_EQ(Calls().back().s, c.texts);
  }
  EXPECT_EQ(Calls().back().n, (std::vector<float>{1, 1, 1, 0})) << "painting takes the back colour";
}

TEST_F(DrawFixture, TheWaterLineIsClampedToItsRun) {
  carDraw->InitDraw();
  // On the design's frame painter units are screen units; the line's x is the body's (351.1).
  struct Case {
    bool dry;
    float t;
    float y;
  };
  const Case kCases[] = {{false, -1, 600}, {false, 0, 600},  {false, 0.5f, 280},  {false, 1, -40}, {false, 2, -40},
                         {true, -1, -40},  {true, 0, -40},   {true, 0.5f, -440},  {true, 1, -840}, {true, 2, -840}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.dry ? "dry " : "wash ") + std::to_string(c.t));
    if (c.dry) {
      carDraw->Autowash_Dry(c.t);
    } else {
      carDraw->Autowash_Wash(c.t);
    }
    const Call* water = painter.client->Last("DrawWater");
    ASSERT_NE(water, nullptr);
    EXPECT_NEAR(water->n[0], 351.11f, 1e-2f);
    EXPECT_NEAR(water->n[1], c.y, 1e-2f);
  }
}

TEST_F(DrawFixture, ColoursComeFromThePaletteAndAColourOutsideItIsRefused) {
  carDraw->SetPaintColorID(1);
  ASSERT_NE(painter.client->Last("SetColor"), nullptr);
  EXPECT_EQ(painter.client->Last("SetColor")->n, (std::vector<float>{0, 0.5f, 1, 1}));
  EXPECT_EQ(carDraw->GetPaintColor(), engine::Color(0, 0.5f, 1, 1));
  Calls().clear();
  carDraw->SetPaintColorID(3);
  EXPECT_TRUE(Calls().empty());
  EXPECT_EQ(log.errorCount(), 1);
  EXPECT_TRUE(log.Contains("NC_Draw:SetPaintColorID:"));
}

TEST_F(DrawFixture, OnlyACachedStickerReachesThePainter) {
  carDraw->SetPaintStickID(3);
  EXPECT_TRUE(Calls().empty()) << "no cache at all";
  auto* cache = GameObject::Create("Controllers")->AddComponent<car::NTextureManager>();
  cache->SetCacheTexture(std::make_shared<car::NTextureInfo>("painting_sticker_3", "Images/Stickers", "file:///x/3.bytes"));
  carDraw->SetPaintStickID(7);
  EXPECT_TRUE(Calls().empty()) << "sticker 7 is not cached";
  carDraw->SetPaintStickID(3);
  ASSERT_EQ(painter.client->Names(), (std::vector<std::string>{"SetSticker"}));
  EXPECT_EQ(Calls()[0].s, (std::vector<std::string>{"Images/Stickers/painting_sticker_3.bytes"}));
}

TEST_F(DrawFixture, ToolsAreSentAsTheirNumbers) {
  const NC_Draw::TOOL_TYPE kTools[] = {NC_Draw::TOOL_TYPE::WASHING_WISP_TOOL, NC_Draw::TOOL_TYPE::WASHING_BRUSH_TOOL,
                                       NC_Draw::TOOL_TYPE::WASHING_SPRAYER_TOOL, NC_Draw::TOOL_TYPE::PAINTING_BRUSH_TOOL,
                                       NC_Draw::TOOL_TYPE::PAINTING_STICKER_TOOL};
  for (NC_Draw::TOOL_TYPE tool : kTools) carDraw->SetTool(tool);
  std::vector<float> sent;
  for (const Call& c : Calls()) sent.push_back(c.n[0]);
  EXPECT_EQ(sent, (std::vector<float>{0, 1, 2, 3, 4}));
}

// ---------------------------------------------------------------- tool checks

TEST_F(DrawFixture, EachToolWorksOnlyOverItsPart) {
  using car::TOOL_TYPE;
  // Car-local points (the car is at (0, 0.013)): on the paintable body, on the window art, off the car,
  // on the wheel below the body, on the eyes above it.
  const Vector3 paintable{-0.3f, 0.0f, 0}, window{0.75f, 0.2f, 0}, sky{0.0f, 0.8f, 0}, tyre{-0.5f, -0.6f, 0},
      eye{0.45f, 0.5f, 0};
  struct Case {
    const char* name;
    TOOL_TYPE tool;
    Vector3 at;
    bool works;
  };
  const Case kCases[] = {
      {"paint on the body", TOOL_TYPE::paint_brush, paintable, true},
      {"paint on the window", TOOL_TYPE::paint_brush, window, false},
      {"paint off the car", TOOL_TYPE::paint_brush, sky, false},
      {"sticker on the body", TOOL_TYPE::sticker, paintable, true},
      {"sticker on the wheel", TOOL_TYPE::sticker, tyre, false},
      {"sprayer on the body", TOOL_TYPE::sprayer, paintable, true},
      {"sprayer on the window", TOOL_TYPE::sprayer, window, true},
      {"sprayer on the wheel off the body", TOOL_TYPE::sprayer, tyre, true},
      {"sprayer off the car", TOOL_TYPE::sprayer, sky, false},
      {"wash brush on the wheel", TOOL_TYPE::wash_brush, tyre, true},
      {"wash brush on the body", TOOL_TYPE::wash_brush, paintable, false},
      {"wisp on the body", TOOL_TYPE::wisp, paintable, true},
      {"wisp on the eyes", TOOL_TYPE::wisp, eye, true},
      {"wisp on the wheel", TOOL_TYPE::wisp, tyre, false},
      {"wisp off the car", TOOL_TYPE::wisp, sky, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(carDraw->CheckTouchTool(car->transform()->TransformPoint(c.at), c.tool), c.works);
  }
}
