// Draw order, depth, culling and nine-slicing, checked on the pixels of an off-screen render.
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;

namespace {

constexpr int kSize = 100;  // target pixels; the camera shows 2 x 2 world units: 50 px a unit

struct RGBA {
  uint8_t r, g, b, a;
  bool operator==(const RGBA&) const = default;
};
std::ostream& operator<<(std::ostream& o, const RGBA& c) {
  return o << "(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << ")";
}

constexpr RGBA kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kGreen{0, 255, 0, 255}, kBlack{0, 0, 0, 255},
    kWhite{255, 255, 255, 255}, kGrey{128, 128, 128, 255};

SpritePtr Solid(RGBA c) {
  std::vector<uint8_t> px;
  for (int i = 0; i < 16; ++i) px.insert(px.end(), {c.r, c.g, c.b, c.a});
  return Sprite::Create(Texture::FromPixels(4, 4, px.data(), 16), {0.5f, 0.5f}, 4.0f);  // 1 x 1 world unit
}

struct DrawFixture : ::testing::Test {
  World world;
  std::vector<uint8_t> pixels;
  DrawFixture() {
    Screen::NotifySize(kSize, kSize);
    EXPECT_TRUE(RenderSystem::Get().CreateOffscreenTarget(kSize, kSize));
  }
  Camera* MakeCamera(float depth, Color background, uint32_t mask = 0xFFFFFFFF) {
    GameObject* go = GameObject::Create("camera");
    go->transform()->SetPosition({0, 0, -10});
    auto* c = go->AddComponent<Camera>();
    c->depth = depth;
    c->backgroundColor = background;
    c->cullingMask = mask;
    return c;
  }
  SpriteRenderer* MakeSprite(RGBA color, Vector3 pos, int layer = 0) {
    GameObject* go = GameObject::Create("sprite");
    go->SetLayer(layer);
    go->transform()->SetPosition(pos);
    auto* r = go->AddComponent<SpriteRenderer>();
    r->sprite = Solid(color);
    return r;
  }
  void Render() {
    world.Tick(0.016);
    int w = 0, h = 0;
    ASSERT_TRUE(RenderSystem::Get().ReadPixels(pixels, w, h));
  }
  // x, y in target pixels from the top-left.
  RGBA At(int x, int y) const {
    const uint8_t* p = &pixels[(static_cast<size_t>(y) * kSize + x) * 4];
    return {p[0], p[1], p[2], 255};
  }
};

}  // namespace

TEST_F(DrawFixture, LowerZIsInFrontAndEqualZGoesByCreation) {
  MakeCamera(0, Color::black());
  MakeSprite(kBlue, {-0.25f, 0, 0});  // front
  MakeSprite(kRed, {0.25f, 0, 1});    // behind, created later
  MakeSprite(kGreen, {0, 0.6f, 0});   // same z as blue, created after it
  MakeSprite(kWhite, {0, 0.6f, 0});   // created last: covers green
  Render();
  EXPECT_EQ(At(50, 50), kBlue);   // overlap of blue and red
  EXPECT_EQ(At(85, 50), kRed);    // only red
  EXPECT_EQ(At(50, 20), kWhite);  // green under white
  EXPECT_EQ(At(5, 95), kBlack);   // background
}

TEST_F(DrawFixture, CamerasDrawByDepthAndHonourViewportAndCullingMask) {
  Camera* back = MakeCamera(0, Color(0.5f, 0.5f, 0.5f, 1));
  Camera* front = MakeCamera(5, Color::black(), 1u << 3);
  front->rect = {0.5f, 0, 0.5f, 1};             // right half of the screen
  front->clearFlags = CameraClearFlags::Nothing;  // draws over what is there
  back->cullingMask = ~(1u << 3);
  MakeSprite(kRed, {0.5f, 0, 0}, /*layer=*/3);  // seen by the front camera only
  MakeSprite(kBlue, {0.5f, 0, 0}, /*layer=*/0);  // seen by the back camera only
  Render();
  // Left half: the back camera, with the blue sprite at x 0.5 world (target x 50..100 for the back camera).
  EXPECT_EQ(At(10, 50), kGrey);
  EXPECT_EQ(At(60, 10), kGrey);
  // Right half: the front camera (aspect 0.5, 2 units tall, 1 unit wide) sees x -0.5..0.5: red covers its right half.
  EXPECT_EQ(At(90, 50), kRed);
  // Where the front camera's view shows no object, the back camera's blue stays visible.
  EXPECT_EQ(At(70, 50), kBlue);
}

TEST_F(DrawFixture, NineSlicedSpriteKeepsItsCorners) {
  // 12 x 12 texture: 3-pixel corner squares red, edges green, centre blue; border 3 px; 6 px a world unit.
  std::vector<uint8_t> px;
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) {
      const bool ex = x < 3 || x >= 9, ey = y < 3 || y >= 9;
      const RGBA c = ex && ey ? kRed : (ex || ey ? kGreen : kBlue);
      px.insert(px.end(), {c.r, c.g, c.b, c.a});
    }
  auto sprite = Sprite::Create(Texture::FromPixels(12, 12, px.data(), 48), {0.5f, 0.5f}, 6.0f, SpriteBorder{3, 3, 3, 3});
  sprite->texture()->SetFilterMode(FilterMode::Point);
  MakeCamera(0, Color::black());
  GameObject* go = GameObject::Create("panel");
  auto* r = go->AddComponent<SpriteRenderer>();
  r->sprite = sprite;
  r->drawMode = SpriteDrawMode::Sliced;
  r->size = {1.6f, 1.2f};  // 80 x 60 px; corners stay 0.5 units = 25 px
  Render();
  // The panel spans x 10..90, y 20..80 (top-left origin).
  EXPECT_EQ(At(12, 22), kRed);    // top-left corner
  EXPECT_EQ(At(33, 22), kRed);    // still inside the 25 px corner
  EXPECT_EQ(At(37, 22), kGreen);  // past it: the top edge
  EXPECT_EQ(At(87, 77), kRed);    // bottom-right corner
  EXPECT_EQ(At(12, 50), kGreen);  // left edge
  EXPECT_EQ(At(50, 50), kBlue);   // centre stretches
  EXPECT_EQ(At(5, 50), kBlack);   // outside
}

TEST_F(DrawFixture, DisabledInactiveAndClearSpritesAreNotDrawn) {
  MakeCamera(0, Color::black());
  MakeSprite(kRed, {-0.5f, 0, 0})->SetEnabled(false);
  MakeSprite(kGreen, {0.5f, 0, 0})->gameObject()->SetActive(false);
  SpriteRenderer* faded = MakeSprite(kBlue, {0, 0.5f, 0});
  faded->color.a = 0;
  Render();
  EXPECT_EQ(At(25, 50), kBlack);
  EXPECT_EQ(At(75, 50), kBlack);
  EXPECT_EQ(At(50, 25), kBlack);
  EXPECT_EQ(RenderSystem::Get().lastRendererCount(), 1);  // the clear one is submitted, its quad skipped
}

TEST_F(DrawFixture, StreamingTextureUploadsOnlyItsChangedRectangle) {
  MakeCamera(0, Color::black());
  auto tex = Texture::Create(64, 64, "canvas", TextureAccess::Streaming);
  GameObject* go = GameObject::Create("canvas");
  go->AddComponent<SpriteRenderer>()->sprite = Sprite::Create(tex, {0.5f, 0.5f}, 32.0f);
  Render();
  const std::vector<uint8_t> white(8 * 4 * 4, 255);
  tex->UpdatePixels({10, 10, 8, 4}, white.data(), 8 * 4);
  Render();
  EXPECT_EQ(tex->lastUploadBytes(), 8u * 4u * 4u);
  // Texture pixel (10..17, 10..13) of a 64 px texture drawn 100 px wide: target x ~15..28, y ~15..21.
  EXPECT_EQ(At(20, 18), kWhite);
  EXPECT_EQ(At(40, 40), kBlack);
}

// A phone-sized target: the software renderer's faults with big triangles show only at this size.
struct WideDrawFixture : ::testing::Test {
  static constexpr int kW = 1280, kH = 720;  // 360 px a world unit
  World world;
  std::vector<uint8_t> pixels;
  WideDrawFixture() {
    Screen::NotifySize(kW, kH);
    EXPECT_TRUE(RenderSystem::Get().CreateOffscreenTarget(kW, kH));
  }
  ~WideDrawFixture() override { Screen::NotifySize(kSize, kSize); }
  RGBA At(int x, int y) const {
    const uint8_t* p = &pixels[(static_cast<size_t>(y) * kW + x) * 4];
    return {p[0], p[1], p[2], 255};
  }
};

TEST_F(WideDrawFixture, TilesLargerThanTheViewKeepTheirPictureWhereverTheyHang) {
  // A scenery tile of 1600 x 400 texels (4 x 1 world units, 1440 x 360 px) in 16 stripes of 90 px, as tiles
  // hang out of the view while they scroll.
  const RGBA stripes[4] = {{200, 0, 0, 255}, {0, 200, 0, 255}, {0, 0, 200, 255}, {200, 200, 0, 255}};
  constexpr int kTexW = 1600, kTexH = 400, kStripe = 90;
  std::vector<uint8_t> px;
  px.reserve(static_cast<size_t>(kTexW) * kTexH * 4);
  for (int y = 0; y < kTexH; ++y)
    for (int x = 0; x < kTexW; ++x) {
      const RGBA& c = stripes[(x / 100) % 4];
      px.insert(px.end(), {c.r, c.g, c.b, 255});
    }
  auto sprite = Sprite::Create(Texture::FromPixels(kTexW, kTexH, px.data(), kTexW * 4), {0.5f, 0.5f}, 400.0f);
  sprite->texture()->SetFilterMode(FilterMode::Point);
  GameObject* cam = GameObject::Create("camera");
  cam->transform()->SetPosition({0, 0, -10});
  cam->AddComponent<Camera>()->backgroundColor = Color::black();
  GameObject* go = GameObject::Create("tile");
  go->AddComponent<SpriteRenderer>()->sprite = sprite;

  struct Case {
    const char* name;
    float x;        // world position of the tile's centre
    int leftEdge;   // target pixel of its left edge: 640 + (x - 2) * 360
  };
  const Case cases[] = {{"hanging_left", -1.6f, -656}, {"hanging_both_sides", -0.2f, -152}, {"hanging_right", 2.4f, 784}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    go->transform()->SetPosition({c.x, 0, 0});
    world.Tick(0.016);
    int w = 0, h = 0;
    ASSERT_TRUE(RenderSystem::Get().ReadPixels(pixels, w, h));
    int wrong = 0;
    for (int x = 1; x < kW; x += 7) {
      const int offset = x - c.leftEdge;
      const bool inside = offset >= 0 && offset < 16 * kStripe;
      if (inside && (offset % kStripe < 3 || offset % kStripe > kStripe - 3)) continue;  // at a stripe edge
      const RGBA expected = inside ? stripes[(offset / kStripe) % 4] : kBlack;
      for (int y : {190, 360, 530}) {
        if (!(At(x, y) == expected) && wrong++ < 5) ADD_FAILURE() << "pixel " << x << ", " << y << ": " << At(x, y);
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

TEST_F(DrawFixture, SpritesLargerThanTheViewKeepTheirPictureWhereverTheyHang) {
  // Eight vertical stripes of distinct colours over 4 x 4 world units (200 px), far larger than the 100 px
  // target: scenery tiles hang out of the view like this while they scroll.
  const RGBA stripes[8] = {{200, 0, 0, 255},   {0, 200, 0, 255},   {0, 0, 200, 255}, {200, 200, 0, 255},
                           {0, 200, 200, 255}, {200, 0, 200, 255}, {90, 90, 90, 255}, {250, 140, 20, 255}};
  // 400 texels a side: the renderer may round a cut texture rectangle to whole texels, half a pixel here.
  constexpr int kTexels = 400;
  std::vector<uint8_t> px;
  for (int y = 0; y < kTexels; ++y)
    for (int x = 0; x < kTexels; ++x) {
      const RGBA& c = stripes[x / (kTexels / 8)];
      px.insert(px.end(), {c.r, c.g, c.b, 255});
    }
  auto sprite = Sprite::Create(Texture::FromPixels(kTexels, kTexels, px.data(), kTexels * 4), {0.5f, 0.5f}, 100.0f);
  sprite->texture()->SetFilterMode(FilterMode::Point);
  MakeCamera(0, Color::black());
  GameObject* go = GameObject::Create("tile");
  go->AddComponent<SpriteRenderer>()->sprite = sprite;

  struct Case {
    const char* name;
    float x;             // world position of the tile's centre
    int firstEdge;       // target pixel of its left edge; each stripe is 25 px wide
  };
  const Case cases[] = {{"hanging_left", -1.2f, -110}, {"hanging_both_sides", 0.0f, -50}, {"hanging_right", 1.3f, 15}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    go->transform()->SetPosition({c.x, 0, 0});
    Render();
    for (int x = 2; x < kSize; x += 12) {
      const int offset = x - c.firstEdge;
      const bool inside = offset >= 0 && offset < 200;
      if (inside && (offset % 25 < 2 || offset % 25 > 22)) continue;  // too near a stripe edge to be sure
      const RGBA expected = inside ? stripes[offset / 25] : kBlack;
      for (int y : {3, 50, 96}) EXPECT_EQ(At(x, y), expected) << "pixel " << x << ", " << y;
    }
  }
}
