// The box measurer: sizes and edge points of composite objects, worked out by hand per case.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "view/objectSizeGetter.h"

using namespace engine;
using shell::objectSizeGetter;

namespace {

// A plain picture of the given world size, its pivot in 0..1 of the picture.
SpritePtr Picture(Vector2 size, Vector2 pivot = {0.5f, 0.5f}) {
  // Four pixels make one world unit, matching the 4.0f passed to Create: a size of 2 x 1 becomes 8
  // x 4 pixels. Sizes should be multiples of a quarter, as the cast drops any fraction of a pixel.
  const int w = static_cast<int>(size.x * 4), h = static_cast<int>(size.y * 4);
  std::vector<uint8_t> px(static_cast<size_t>(w * h * 4), 255);
  return Sprite::Create(Texture::FromPixels(w, h, px.data(), w * 4), pivot, 4.0f);
}

// The position is local to the parent, so a scaled parent moves the part and stretches its picture
// too.
SpriteRenderer* Part(GameObject* parent, Vector3 local, Vector2 size, Vector2 pivot = {0.5f, 0.5f}) {
  GameObject* go = GameObject::Create("Part", parent->transform());
  go->transform()->SetLocalPosition(local);
  auto* r = go->AddComponent<SpriteRenderer>();
  r->sprite = Picture(size, pivot);
  return r;
}

void ExpectNear(Vector3 actual, Vector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// A composite to build and the box expected for it. GetObjectPosition takes -1 for the left or
// lower edge, 0 for the middle and 1 for the right or upper edge.
struct MeasureCase {
  const char* name;
  std::function<objectSizeGetter*(GameObject* root)> build;
  Vector2 size;
  Vector3 middle;     // GetObjectPosition(0, 0)
  Vector3 lowerLeft;  // GetObjectPosition(-1, -1)
};

const MeasureCase kCases[] = {
    // The root sits at (3, 1, 2) in every case.
    {"picture_pivoted_on_its_corner_on_the_root",
     [](GameObject* root) {
       auto* g = root->AddComponent<objectSizeGetter>();
       auto* r = root->AddComponent<SpriteRenderer>();
       // With its pivot on the lower left corner the picture reaches from the root at (3, 1) to
       // (5, 2), so its middle is (4, 1.5).
       r->sprite = Picture({2, 1}, {0, 0});
       g->list_spritesRender = {r};
       return g;
     },
     {2, 1}, {4, 1.5f, 2}, {3, 1, 2}},
    // Root scale 2: A's centre at (3 - 2, 1), a 2 x 2 box x 0..2; B's at (3 + 1, 1 + 1), x 3..5, y 1..3.
    {"two_children_under_a_scaled_root",
     [](GameObject* root) {
       root->transform()->SetLocalScale({2, 2, 1});
       auto* g = root->AddComponent<objectSizeGetter>();
       // The box around both parts spans x 0..5 and y 0..3, which gives the size 5 x 3 and the
       // middle (2.5, 1.5).
       g->list_spritesRender = {Part(root, {-1, 0, 0}, {1, 1}), Part(root, {0.5f, 0.5f, 0}, {1, 1})};
       return g;
     },
     {5, 3}, {2.5f, 1.5f, 2}, {0, 0, 2}},
    // A part turned a quarter: its world box is 1 wide and 2 high.
    {"turned_part",
     [](GameObject* root) {
       auto* g = root->AddComponent<objectSizeGetter>();
       SpriteRenderer* r = Part(root, {0.5f, 0, 0}, {2, 1});
       // The centre stays at (3.5, 1) while width and height swap, so the world box is x 3..4 and
       // y 0..2.
       r->transform()->SetLocalEulerAngles({0, 0, 90});
       g->list_spritesRender = {r};
       return g;
     },
     {1, 2}, {3.5f, 1, 2}, {3, 0, 2}},
    // Offset 0.5 scaled by 2: the collider spans x 3..5 and y 0..2.
    {"box_collider_with_offset",
     [](GameObject* root) {
       root->transform()->SetLocalScale({2, 1, 1});
       auto* box = root->AddComponent<BoxCollider2D>();
       box->size = {1, 2};
       box->offset = {0.5f, 0};
       auto* g = root->AddComponent<objectSizeGetter>();
       // Selects the collider list as the source of the measurement in place of the sprite list.
       g->objectType = objectSizeGetter::OBJECT_TYPE::boxCollider2D;
       g->list_boxColliders2D = {box};
       return g;
     },
     {2, 2}, {4, 1, 2}, {3, 0, 2}},
    {"nothing_to_measure_is_an_empty_box_on_the_root",
     [](GameObject* root) {
       auto* g = root->AddComponent<objectSizeGetter>();
       SpriteRenderer* blank = Part(root, {1, 0, 0}, {1, 1});
       blank->sprite = nullptr;
       // One missing entry and one renderer without a sprite. The blank part sits at world x 4, so
       // counting its position would move the box off the root.
       g->list_spritesRender = {nullptr, blank};
       return g;
     },
     {0, 0}, {3, 1, 2}, {3, 1, 2}},
};

// The world is a fixture member, so it exists before a case builds its objects and lasts until the
// checks are done.
struct Measure : ::testing::TestWithParam<MeasureCase> {
  World world;
};

}  // namespace

TEST_P(Measure, FindsTheSizeAndEdgesOfTheComposite) {
  const MeasureCase& c = GetParam();
  GameObject* root = GameObject::Create("Root");
  // Set before the case is built, as the expected numbers in the table are world positions around
  // this point.
  root->transform()->SetPosition({3, 1, 2});
  objectSizeGetter* g = c.build(root);
  EXPECT_NEAR(g->Size().x, c.size.x, 1e-4f);
  EXPECT_NEAR(g->Size().y, c.size.y, 1e-4f);
  ExpectNear(g->GetObjectPosition(0, 0), c.middle);
  ExpectNear(g->GetObjectPosition(-1, -1), c.lowerLeft);
  ExpectNear(g->GetObjectPosition(1, 1), c.lowerLeft + Vector3(c.size.x, c.size.y, 0));
  // The distance runs from the edge point to the root with depth left out: for the lower left
  // corner (0, 0) of the scaled pair it is (3, 1, 0).
  ExpectNear(g->GetLocalDistance(-1, -1), Vector3(3, 1, 0) - Vector3(c.lowerLeft.x, c.lowerLeft.y, 0));
  const Rect r = g->GetObjectRect();
  EXPECT_NEAR(r.x, c.lowerLeft.x, 1e-4f);
  EXPECT_NEAR(r.y, c.lowerLeft.y, 1e-4f);
  EXPECT_NEAR(r.width, c.size.x, 1e-4f);
  EXPECT_NEAR(r.height, c.size.y, 1e-4f);
}

// Case names become part of the test names, so they must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Composites, Measure, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ObjectSizeGetter, AKeptMeasurementIgnoresMovedPartsUntilReInit) {
  World world;
  GameObject* root = GameObject::Create("Root");
  auto* g = root->AddComponent<objectSizeGetter>();
  SpriteRenderer* part = Part(root, {1, 0, 0}, {1, 1});
  g->list_spritesRender = {part};
  // From here the first query measures and later ones reuse its result, so the moved part is
  // noticed only after ReInit.
  g->isUpdateCalculation = false;
  ExpectNear(g->GetObjectPosition(0, 0), {1, 0, 0});
  part->transform()->SetLocalPosition({2, 0, 0});
  ExpectNear(g->GetObjectPosition(0, 0), {1, 0, 0});
  g->ReInit();
  ExpectNear(g->GetObjectPosition(0, 0), {2, 0, 0});
  g->isUpdateCalculation = true;
  // The kept measurement from ReInit is dropped as well, so the next query starts afresh.
  g->isInit = false;
  part->transform()->SetLocalPosition({3, 0, 0});
  ExpectNear(g->GetObjectPosition(0, 0), {3, 0, 0});  // measured again on every query
}

// The visible part covers x -0.5..0.5 and the hidden one 1.5..2.5, so together they are 3 wide,
// and 1 without the hidden one. The changed flag takes effect on the next query without ReInit.
TEST(ObjectSizeGetter, InactivePartsCountUnlessTheyAreToBeLeftOut) {
  World world;
  GameObject* root = GameObject::Create("Root");
  auto* g = root->AddComponent<objectSizeGetter>();
  SpriteRenderer* hidden = Part(root, {2, 0, 0}, {1, 1});
  g->list_spritesRender = {Part(root, {0, 0, 0}, {1, 1}), hidden};
  hidden->gameObject()->SetActive(false);
  EXPECT_NEAR(g->Size().x, 3, 1e-4f);
  g->isHideObjectCalculation = false;
  EXPECT_NEAR(g->Size().x, 1, 1e-4f);
}

TEST(ObjectSizeGetter, AManualBoxIsKeptCentredOnTheRoot) {
  World world;
  GameObject* root = GameObject::Create("Root");
  root->transform()->SetPosition({1, 1, 0});
  auto* g = root->AddComponent<objectSizeGetter>();
  // This part would pull the box out to about (6, 6) if it were measured; a manual box must ignore
  // it.
  g->list_spritesRender = {Part(root, {5, 5, 0}, {1, 1})};
  g->ManualInit({-1, -0.5f, 2, 1});
  EXPECT_TRUE(g->isInit);
  EXPECT_EQ(g->objectRect, (Rect{-1, -0.5f, 2, 1}));
  // objectRect is stored relative to the root, and the query adds the root's position (1, 1): -1
  // becomes 0 and -0.5 becomes 0.5.
  const Rect r = g->GetObjectRect();
  EXPECT_EQ(r, (Rect{0, 0.5f, 2, 1}));
}
