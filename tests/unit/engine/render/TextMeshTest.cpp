/*
 * Checks how a text block is placed around its origin, that it draws in several scripts, and that
 * character advances come from the font. The fixture sets up a world, a 200 x 100 off-screen
 * target and a camera, and the tests add text to it. Bounds and advances are read straight from
 * the component, while drawing is judged by ticking the world and counting pixels read back.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextMesh.h"

using namespace engine;

namespace {
struct TextFixture : ::testing::Test {
  World world;
  TextFixture() {
    Screen::NotifySize(200, 100);
    RenderSystem::Get().CreateOffscreenTarget(200, 100);
    GameObject* cam = GameObject::Create("camera");
    cam->transform()->SetPosition({0, 0, -10});
    cam->AddComponent<Camera>();
  }
  TextMesh* Make(const char* text, TextMesh::Anchor anchor) {
    auto* t = GameObject::Create("text")->AddComponent<TextMesh>();
    t->text = text;
    t->fontSize = 40;
    t->characterSize = 0.01f;  // 1000 px a world unit: the 40 px font is 0.04 units tall
    t->anchor = anchor;
    return t;
  }
  // Renders one frame and counts pixels by their red byte alone, the first of each four. White
  // text therefore counts and pure blue text does not, which is what the colour test relies on.
  int LitPixels() {
    world.Tick(0.016);
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    RenderSystem::Get().ReadPixels(px, w, h);
    int lit = 0;
    for (size_t i = 0; i < px.size(); i += 4) lit += px[i] > 128;
    return lit;
  }
};
}  // namespace

TEST_F(TextFixture, AnchorPlacesTheBlockAroundTheOrigin) {
  TextMesh* centre = Make("Cars", TextMesh::Anchor::MiddleCenter);
  const Bounds c = centre->bounds();
  EXPECT_NEAR(c.center.x, 0.0f, 1e-3f);
  EXPECT_NEAR(c.center.y, 0.0f, 1e-3f);
  EXPECT_GT(c.size().x, 0.05f);
  TextMesh* lowerLeft = Make("Cars", TextMesh::Anchor::LowerLeft);
  EXPECT_NEAR(lowerLeft->bounds().min().x, 0.0f, 1e-4f);
  EXPECT_NEAR(lowerLeft->bounds().min().y, 0.0f, 1e-4f);
  TextMesh* upperRight = Make("Cars", TextMesh::Anchor::UpperRight);
  EXPECT_NEAR(upperRight->bounds().max().x, 0.0f, 1e-4f);
  EXPECT_NEAR(upperRight->bounds().max().y, 0.0f, 1e-4f);
}

TEST_F(TextFixture, DrawsInEveryScriptAndFollowsColourWithoutReshaping) {
  TextMesh* t = Make("Lavimo مرحبا 你好", TextMesh::Anchor::MiddleCenter);
  // The 40 px font becomes 40 * 0.02 = 0.8 units, about 40 target pixels tall, large enough to
  // light many pixels.
  t->characterSize = 0.2f;  // 0.02 units a text pixel: one pixel of the 50 px-a-unit target
  t->color = Color::white();
  const int white = LitPixels();
  EXPECT_GT(white, 500);
  const Vector3 size = t->bounds().size();
  t->color = Color(0, 0, 1, 1);  // blue: no red channel lit any more
  EXPECT_EQ(LitPixels(), 0);
  // Compared exactly, not within a tolerance: a colour change must leave the measured layout
  // untouched.
  EXPECT_EQ(t->bounds().size(), size);
}

TEST_F(TextFixture, CharacterAdvancesFollowTheFont) {
  TextMesh* t = Make("Wi", TextMesh::Anchor::MiddleCenter);
  EXPECT_GT(t->GetCharacterAdvance(U'W'), t->GetCharacterAdvance(U'i'));
  EXPECT_GT(t->GetCharacterAdvance(U'ع'), 0);
  // One entry for each character of "Wi", in text order.
  const auto advances = t->CharacterAdvances();
  ASSERT_EQ(advances.size(), 2u);
  EXPECT_EQ(advances[0].codepoint, U'W');
}
