// A car's texture layers: the folder placeholder, the place a layer keeps when it takes the cached sprite,
// the controller's list, and the dirt layer a group prepares for drawing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TextureTestSupport.h"
#include "car/NCar_General.h"
#include "car/NCar_Texture.h"
#include "car/NCar_TextureController.h"
#include "car/NCar_TextureGroup.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/templates/Template.h"
#include "view/UsefulFeatures.h"

using car::NCar_Texture;
using car::NCar_TextureGroup;
using engine::GameObject;

namespace {

// Compares x and y only, since layers that cover each other may lie at different depths. The
// tolerance takes up rounding from the nested positions and scales.
void ExpectSameBox(const engine::Bounds& got, const engine::Bounds& want) {
  EXPECT_NEAR(got.min().x, want.min().x, 1e-5f);
  EXPECT_NEAR(got.min().y, want.min().y, 1e-5f);
  EXPECT_NEAR(got.max().x, want.max().x, 1e-5f);
  EXPECT_NEAR(got.max().y, want.max().y, 1e-5f);
}

}  // namespace

TEST(NCar_TextureFolder, TheCarNumberReplacesEveryPlaceholderOnceAndForAll) {
  struct Case {
    const char* folder;
    int carId;
    const char* expected;
  };
  // Car numbers count from 0 but folders from 1, so 0 gives car_1 and 6 gives 7. In the third row
  // each of the two placeholders becomes 10, hence 1010. A folder without a placeholder stays as
  // it is.
  const Case kCases[] = {{"Images/Cars/car_{CAR_ID}", 0, "Images/Cars/car_1"},
                         {"A/{CAR_ID}/b_{CAR_ID}", 6, "A/7/b_7"},
                         {"{CAR_ID}{CAR_ID}", 9, "1010"},
                         {"Images/Common", 3, "Images/Common"}};
  engine::World world;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.folder);
    auto* layer = GameObject::Create("Layer")->AddComponent<NCar_Texture>();
    layer->TextureFolder = c.folder;
    layer->UpdateFolder(c.carId);
    EXPECT_EQ(layer->TextureFolder, c.expected);
    // Holds for Images/Common too: the flag says that the update has been done, not that the text
    // changed.
    EXPECT_TRUE(layer->isFolderUpdate());
    // A different number is passed on purpose. Had the first row kept its placeholder, this call
    // would turn it into car_6.
    layer->UpdateFolder(c.carId + 5);
    EXPECT_EQ(layer->TextureFolder, c.expected) << "a second call changes nothing";
  }
}

namespace {

// A template pivot (as its sidecar gives it, or none for the centred default) and the layer's own scale.
struct PivotCase {
  const char* name;
  // Null means that no sidecar file is written and the sprite keeps its default pivot.
  const char* sidecar;
  // Applies to the layer itself, on top of the 1.5 its parent Body already has.
  float scale;
  // False only where the template pivot is already the cached sprite's, at the bottom centre. Then
  // the position has to stay exactly as it was; in the other rows the unchanged box is what
  // counts.
  bool moves;
};
// Worked through for the 40 by 20 picture: centred, it reaches 10 pixels below its pivot, while
// the cached sprite starts at its pivot. The layer therefore has to go down by 10 pixels, or by 6
// at scale 0.6. With the pivot at 0.25 across, it also has to go right by a quarter of the width,
// 10 pixels before scaling.
const PivotCase kPivotCases[] = {
    {"centred", nullptr, 1.0f, true},
    {"centred_scaled", nullptr, 0.6f, true},
    {"bottom_centre", R"({"pivot": [0.5, 0]})", 1.0f, false},
    {"near_the_bottom", R"({"pivot": [0.5, 0.0755]})", 1.0f, true},
    {"left_of_centre", R"({"pivot": [0.25, 0.5]})", 0.6f, true},
};

struct LayerPivot : texture_test::CacheFixture, ::testing::WithParamInterface<PivotCase> {};

}  // namespace

TEST_P(LayerPivot, TheCachedSpriteIsDrawnWhereTheTemplateSpriteWas) {
  const PivotCase& c = GetParam();
  Picture("Images/Cars/car_1/part", 40, 20);
  // The sidecar lies beside the picture and has to be there before the template that uses the
  // sprite is loaded.
  if (c.sidecar) texture_test::WriteText(assets.path() / "Images/Cars/car_1/part.sprite.json", c.sidecar);
  const std::string scale = std::to_string(c.scale);
  // Body is shifted and scaled by 1.5, so a correction worked out in world units but applied to
  // the local position would go 1.5 times too far and fail the box check.
  cars->list_CarsPrefab = {engine::TemplateLibrary::LoadFromText("Test/PivotCar", R"({"name": "Car", "components": [
      {"type": "NCar_General", "carId": 0, "script_TextureController": {"ref": ""}}, {"type": "NCar_TextureController"}],
      "children": [{"name": "Body", "position": [0.3, -0.2], "scale": [1.5, 1.5, 1], "children": [
        {"name": "Part", "position": [0.1, 0.25, 0.02], "scale": [)" + scale + ", " + scale + R"(, 1], "components": [
          {"type": "SpriteRenderer", "sprite": "Images/Cars/car_1/part"},
          {"type": "NCar_Texture", "TextureFolder": "Images/Cars/car_{CAR_ID}"}]}]}]})")};
  car::NCar_General* car = Car(0);
  engine::SpriteRenderer* part = Layer(car, "Body/Part");
  // Measured before the car's Init, which swaps the sprite; this is the place the layer has to
  // keep.
  const engine::Bounds before = part->bounds();
  const engine::Vector3 placed = part->transform()->localPosition();

  // The cache has to be complete before the car's Init, because that is when the layer takes its
  // cached sprite.
  cache->Init(0);
  ASSERT_TRUE(RunUntilComplete(1)) << log.text();
  car->Init();
  ASSERT_EQ(part->sprite->pivot().y, 0.0f) << "the cached sprite is in place";
  ExpectSameBox(part->bounds(), before);
  // Compared exactly: the correction may touch x and y, but the depth decides which layer covers
  // which.
  EXPECT_EQ(part->transform()->localPosition().z, placed.z);
  if (!c.moves) {
    EXPECT_EQ(part->transform()->localPosition(), placed);
  }

  // Without ResetInit the second Init would do nothing, and the check below would pass without
  // testing anything. With it, the layer meets the cached sprite again and must not add the shift
  // a second time.
  car->ResetInit();
  car->Init();
  ExpectSameBox(part->bounds(), before);  // a second initialisation does not move it again
  EXPECT_EQ(log.errorCount(), 0) << log.text();
}

// The names become part of the test names, so they have to be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Pivots, LayerPivot, ::testing::ValuesIn(kPivotCases),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {
using TextureLayers = texture_test::CacheFixture;
}  // namespace

TEST_F(TextureLayers, TheControllerListsEveryLayerInTreeOrderAndTheLayersNameTheirFiles) {
  Picture("Images/Cars/car_3/body");
  Picture("Images/Common/wheel");
  // Cars 0 and 1 have no layers of their own; they are listed so that identifier 2 lies within the
  // catalogue's range.
  cars->list_CarsPrefab = {texture_test::CarWithLayers(0, {}), texture_test::CarWithLayers(1, {}),
                           texture_test::CarWithLayers(2, {{"Body", "Images/Cars/car_3/body", "Images/Cars/car_{CAR_ID}"},
                                                           {"Wheel", "Images/Common/wheel", "Images/Common"}})};
  car::NCar_General* car = Car(2);
  // Taken by reference before Init and used again after it, so the list is there without
  // initialisation and its order can be relied on below.
  const std::vector<NCar_Texture*>& list = car->script_TextureController->List_Textures();
  std::vector<std::string> names;
  for (NCar_Texture* layer : list) names.push_back(layer->gameObject()->name());
  EXPECT_EQ(names, (std::vector<std::string>{"Body", "Wheel", "Dirt"})) << "the inactive dirt layer included";

  car->Init();
  for (NCar_Texture* layer : list) EXPECT_EQ(layer->carGeneral, car);
  NCar_Texture* body = list[0];
  EXPECT_EQ(body->TextureFolder, "Images/Cars/car_3");
  // The name follows the sprite's file, body, and not the object, which is called Body.
  EXPECT_EQ(body->TextureName(), "body");
  EXPECT_EQ(body->TexturePluginPath(), "Images/Cars/car_3/body.bytes");
  EXPECT_EQ(body->TexturePath(), shell::UsefulFeatures::GetPath("Images/Cars/car_3", "body", ".bytes"));
  // A folder without a placeholder carries no car number, so cars that use the wheel share one
  // file.
  EXPECT_EQ(list[1]->TexturePluginPath(), "Images/Common/wheel.bytes");
  EXPECT_EQ(log.errorCount(), 0) << log.text();
}

namespace {

// Which layers a group has and whether the cache gave them their sprites.
struct GroupCase {
  const char* name;
  // With cached false the cache is never started, so the layers keep the sprites the template gave
  // them.
  bool back, front, cached;
  const char* source;  // the layer the dirt layer copies; null: none, the dirt layer stays hidden
};
// With both layers present the front one is copied; the back one serves only when there is no
// front. The third row shows that the dirt layer does not depend on the cache having run.
const GroupCase kGroupCases[] = {
    {"front_and_back_cached", true, true, true, "Front"},
    {"back_only", true, false, true, "Back"},
    {"template_sprites_only", true, true, false, "Front"},
    {"no_picture_layer", false, false, true, nullptr},
};

struct GroupDraw : texture_test::CacheFixture, ::testing::WithParamInterface<GroupCase> {};

}  // namespace

TEST_P(GroupDraw, TheDirtLayerCoversItsPartWithAnEmptyTexture) {
  const GroupCase& c = GetParam();
  Picture("Images/Cars/car_1/back", 30, 16);
  Picture("Images/Cars/car_1/front", 30, 16);
  // The text ends in a comma, which is valid only because the Dirt child follows it. The refs
  // below end in one for the same reason, with textureDirty after them.
  auto layer = [](const char* name, const char* file, float x) {
    return std::string(R"({"name": ")") + name + R"(", "position": [)" + std::to_string(x) +
           R"(, 0.1, 0.03], "components": [{"type": "SpriteRenderer", "sprite": "Images/Cars/car_1/)" + file +
           R"("}, {"type": "NCar_Texture", "TextureFolder": "Images/Cars/car_{CAR_ID}"}]},)";
  };
  std::string children, refs;
  // The comma operator puts both appends under the one condition, so a layer and the reference to
  // it are added together or not at all.
  if (c.back) children += layer("Back", "back", 0.2f), refs += R"("textureBack": {"ref": "Part/Back"},)";
  if (c.front) children += layer("Front", "front", 0.2f), refs += R"("textureFront": {"ref": "Part/Front"},)";
  // The references start at the car's root, hence Part/Dirt, although the group sits on Part
  // itself. Dirt starts hidden, without a sprite and at x 0, y 0, while the picture layers stand
  // at 0.2, 0.1: InitDraw has to move it as well as show it.
  cars->list_CarsPrefab = {engine::TemplateLibrary::LoadFromText("Test/GroupCar", R"({"name": "Car", "components": [
      {"type": "NCar_General", "carId": 0, "script_TextureController": {"ref": ""}}, {"type": "NCar_TextureController"}],
      "children": [{"name": "Part", "position": [-0.5, 0.2], "components": [{"type": "NCar_TextureGroup", )" + refs +
                                                                 R"( "textureDirty": {"ref": "Part/Dirt"}}], "children": [)" +
                                                                 children + R"(
        {"name": "Dirt", "active": false, "position": [0, 0, 0.01], "components": [{"type": "SpriteRenderer"},
          {"type": "NCar_Texture", "IsCanvas": true}]}]}]})")};
  car::NCar_General* car = Car(0);
  if (c.cached) {
    cache->Init(0);
    ASSERT_TRUE(RunUntilComplete(1)) << log.text();
  }
  car->Init();
  auto* group = car->transform()->Find("Part")->gameObject()->GetComponent<NCar_TextureGroup>();
  ASSERT_NE(group, nullptr);
  GameObject* dirt = car->transform()->Find("Part/Dirt")->gameObject();
  // Comes after the car's Init, so that a cached sprite is already in place when the group copies
  // its layer's size and position.
  group->InitDraw();
  if (!c.source) {
    EXPECT_FALSE(dirt->activeSelf());
    EXPECT_EQ(group->DirtTexture(), nullptr);
    return;
  }
  engine::SpriteRenderer* source = Layer(car, (std::string("Part/") + c.source).c_str());
  engine::SpriteRenderer* shown = dirt->GetComponent<engine::SpriteRenderer>();
  EXPECT_TRUE(dirt->activeSelf());
  ASSERT_NE(shown->sprite, nullptr);
  ASSERT_NE(group->DirtTexture(), nullptr);
  EXPECT_EQ(shown->sprite->texture(), group->DirtTexture());
  // The size of the picture the layer copies, 30 by 16; the pixel read below is the one in the
  // middle.
  EXPECT_EQ(group->DirtTexture()->width(), 30);
  EXPECT_EQ(group->DirtTexture()->height(), 16);
  EXPECT_EQ(group->DirtTexture()->PixelAt(15, 8), 0u) << "empty until the painter draws";
  ExpectSameBox(shown->bounds(), source->bounds());
  // The source lies at 0.03, so copying its whole position would show here.
  EXPECT_NEAR(dirt->transform()->position().z, 0.01f, 1e-6f) << "the dirt layer keeps its own depth";

  // This group writes no dirtOpacity, so the value arrives unscaled.
  group->SetAlphaColor(0.25f);
  EXPECT_EQ(shown->color, engine::Color(1, 1, 1, 0.25f));
  EXPECT_EQ(log.errorCount(), 0) << log.text();
}

INSTANTIATE_TEST_SUITE_P(Groups, GroupDraw, ::testing::ValuesIn(kGroupCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A part's dirt may be drawn lighter than the body's (the eyes', so a muddy face still shows its mood): the
// template's share scales every opacity the car's dirt is given, and a share outside 0..1 is held to it.
using PartDirt = texture_test::CacheFixture;

TEST_F(PartDirt, DirtOpacityIsTheShareOfTheCarsDirtThePartShows) {
  struct Case {
    const char* name;
    // Ends in a comma when it is not empty, because textureDirty follows it in the text.
    const char* field;  // the group's dirtOpacity as the template writes it, empty: not written
    float alpha, expected;
  };
  // The share is held to 0..1 before it is multiplied, not the product afterwards: 3 becomes 1 and
  // 1 times 0.6 gives 0.6, whereas 3 times 0.6 held to one would give 1. A half share of half dirt
  // is 0.25.
  const Case kCases[] = {
      {"not written: all of it", "", 0.7f, 0.7f},
      {"a share, fully dirty", R"("dirtOpacity": 0.55,)", 1.0f, 0.55f},
      {"a share, half dirty", R"("dirtOpacity": 0.5,)", 0.5f, 0.25f},
      {"clean stays clean", R"("dirtOpacity": 0.55,)", 0.0f, 0.0f},
      {"above one is one", R"("dirtOpacity": 3,)", 0.6f, 0.6f},
      {"below zero is zero", R"("dirtOpacity": -1,)", 1.0f, 0.0f},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // The group stands alone, without a car or any Init: SetAlphaColor needs only the dirt layer.
    // Its three colour channels differ, so a change to one of them would be seen.
    const std::string text = std::string(R"({"name": "Part", "components": [{"type": "NCar_TextureGroup", )") + c.field +
                             R"( "textureDirty": {"ref": "Dirt"}}], "children": [{"name": "Dirt", "components": [
        {"type": "SpriteRenderer", "color": [0.9, 0.8, 0.7, 1]}, {"type": "NCar_Texture", "IsCanvas": true}]}]})";
    GameObject* part = engine::Instantiate(engine::TemplateLibrary::LoadFromText("Test/DirtOpacity", text));
    ASSERT_NE(part, nullptr) << log.text();
    part->GetComponent<NCar_TextureGroup>()->SetAlphaColor(c.alpha);
    const engine::Color shown = part->transform()->Find("Dirt")->gameObject()->GetComponent<engine::SpriteRenderer>()->color;
    EXPECT_FLOAT_EQ(shown.a, c.expected);
    // Opacity is set to 1 on both sides so that only the colour is compared.
    EXPECT_EQ(engine::Color(shown.r, shown.g, shown.b, 1), engine::Color(0.9f, 0.8f, 0.7f, 1)) << "its colour stays";
    // The rows load different text under the same path, so the cache is emptied before the next
    // one.
    engine::TemplateLibrary::ClearCache();
  }
  EXPECT_EQ(log.errorCount(), 0) << log.text();
}
