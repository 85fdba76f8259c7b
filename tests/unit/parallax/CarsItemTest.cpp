// Passing traffic: the cars piece shows catalogue cars, reuses the ones it made and faces them the way they go.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ParallaxFixture.h"
#include "car/NCar_Animation.h"
#include "car/NCar_General.h"
#include "car/NCar_Move.h"
#include "car/NCar_Whell.h"
#include "car/NCarsManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "parallax/Common_ParalaxItem_Cars.h"

using namespace engine;
using parallax::Common_ParalaxItem_Cars;

namespace {

// A car 1 × 0.5 measured by a box, with one wheel and its mood part.
TemplateRef CarTemplate(int id) {
  const std::string json = R"({"name": "Car_)" + std::to_string(id) + R"(", "components": [
      {"type": "NCar_General", "carId": )" + std::to_string(id) + R"(, "script_Move": {"ref": ""},
       "script_Animation": {"ref": ""}, "script_SizeGetter": {"ref": ""}},
      {"type": "BoxCollider2D", "enabled": false, "size": [1, 0.5]},
      {"type": "objectSizeGetter", "objectType": "boxCollider2D", "list_boxColliders2D": [{"ref": ""}]},
      {"type": "NCar_Move", "_transform": {"ref": ""}, "list_Whell": [{"ref": "Wheel"}]},
      {"type": "NCar_Animation"}],
    "children": [{"name": "Wheel", "components": [{"type": "NCar_Whell"}]}]})";
  return TemplateLibrary::LoadFromText("CarsItemTest/Car_" + std::to_string(id), json);
}

struct CarsItemTest : parallax_test::ParallaxFixture {
  car::NCarsManager* manager = nullptr;
  Common_ParalaxItem_Cars* item = nullptr;

  void SetUp() override {
    ParallaxFixture::SetUp();
    car::RegisterCarComponents();
    GameObject* cat = GameObject::Create("Cars");
    manager = cat->AddComponent<car::NCarsManager>();
    manager->list_CarsPrefab = {CarTemplate(0), CarTemplate(1), CarTemplate(2)};
    manager->Init();
    GameObject* go = GameObject::Create("Traffic");
    GameObject* container = GameObject::Create("Container", go->transform());
    item = go->AddComponent<Common_ParalaxItem_Cars>();
    item->carContainer = container->transform();
    Frames(1);
  }
  // Shows the piece anew at x, as the layer does when it takes the piece from its pool.
  car::NCar_General* ShowAt(float x) {
    item->transform()->SetPosition({x, 0, 0});
    item->Init();
    return item->CurCar();
  }
};

}  // namespace

TEST_F(CarsItemTest, TheSameModelDrawnTwiceIsTheSameCarObject) {
  car::NCar_General* catalogueCar = manager->GetCar(1, false);  // the only car the game has handed out
  car::NCar_General* first = ShowAt(3);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->carId, 1);
  EXPECT_NE(first, catalogueCar) << "the piece makes its own car, the catalogue's stays where it is";
  EXPECT_EQ(first->transform()->parent(), item->carContainer.get());
  item->OnHide();
  car::NCar_General* second = ShowAt(-3);
  EXPECT_EQ(second, first);
  EXPECT_EQ(item->list_Cache.size(), 1u);
  EXPECT_TRUE(second->gameObject()->activeSelf());
}

TEST_F(CarsItemTest, EachModelIsMadeOnceWhateverTheDrawsAndTheCarDrives) {
  for (int id : {0, 1, 2}) manager->GetCar(id, false);
  Random::InitState(11);
  std::vector<car::NCar_General*> seen;
  for (int i = 0; i < 30; ++i) {
    car::NCar_General* car = ShowAt(2);
    ASSERT_NE(car, nullptr);
    // It drives past: wheels turning (200 degrees a frame per unit of speed, at 0.03), smiling, measured.
    ASSERT_EQ(car->script_Move->list_Whell.size(), 1u);
    EXPECT_FLOAT_EQ(car->script_Move->list_Whell[0]->WhellSpeed(), 6.0f);
    EXPECT_EQ(car->script_Animation->currentTrigger(), car::NCar_Animation::TRIGGER_TYPE::move_Smile);
    EXPECT_EQ(item->script_objectSizeGetter.get(), car->script_SizeGetter);
    if (std::find(seen.begin(), seen.end(), car) == seen.end()) seen.push_back(car);
    item->OnHide();
  }
  EXPECT_EQ(seen.size(), 3u) << "thirty draws over three models show each model";
  EXPECT_EQ(item->list_Cache.size(), 3u);
}

TEST_F(CarsItemTest, TheCarFacesTheWayItTravelsFromEitherSide) {
  manager->GetCar(0, false);
  struct Case {
    const char* name;
    float itemX;
    float scaleX;  // the car is drawn facing right
  };
  // The same reused car, so a turn left behind from the last pass must be undone.
  const Case kCases[] = {{"starts right, drives left", 3, -1}, {"starts left, drives right", -3, 1},
                         {"right again", 0.5f, -1}, {"at the middle", 0, 1}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    car::NCar_General* car = ShowAt(c.itemX);
    ASSERT_NE(car, nullptr);
    EXPECT_FLOAT_EQ(car->transform()->localScale().x, c.scaleX);
    EXPECT_FLOAT_EQ(car->transform()->localScale().y, 1);
    item->OnHide();
  }
}

TEST_F(CarsItemTest, HidingDeactivatesTheCarAndKeepsItCached) {
  manager->GetCar(2, false);
  car::NCar_General* car = ShowAt(1);
  ASSERT_NE(car, nullptr);
  item->OnHide();
  EXPECT_EQ(item->CurCar(), nullptr);
  EXPECT_FALSE(car->gameObject()->activeSelf());
  ASSERT_EQ(item->list_Cache.size(), 1u);
  EXPECT_EQ(item->list_Cache[0].get(), car);
  Frames(2);
  EXPECT_FALSE(car->gameObject()->IsDestroying());
}

TEST_F(CarsItemTest, WithoutACatalogueThePieceDrivesPastEmptyAndSaysWhy) {
  Destroy(manager->gameObject());
  Frames(1);
  EXPECT_EQ(ShowAt(1), nullptr);
  EXPECT_EQ(ShowAt(1), nullptr);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("'Traffic'"), std::string::npos) << errors[0];
}
