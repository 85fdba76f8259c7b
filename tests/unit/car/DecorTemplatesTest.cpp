// The decor places of the eight shipped car templates, from the staged asset folder: a container for every kind
// of toy, the places of the car data at their positions, each with a highlight that is invisible until offered,
// and a toy of each kind dropped on each of its places sticks there.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "CarTestSupport.h"
#include "car/NC_DecorController.h"
#include "car/NC_DecorItem.h"
#include "car/NC_DecorPoint.h"
#include "car/NC_DecorPointContainer.h"
#include "car/NCar_General.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/templates/Template.h"

using car::NC_DecorItem;
using engine::GameObject;
using Type = car::NC_DecorItem::DECOR_TYPE;

namespace {

constexpr int kCarCount = 8;

// The parameter is the car number, which picks both the template and the data file. Each test
// builds its own world and log, so cars don't affect one another.
struct ShippedCarDecor : ::testing::TestWithParam<int> {
  engine::World world;
  engine::LogCapture log;

  // Runs once before the first test of the suite, so the content folder is chosen before any
  // template or data file is loaded.
  static void SetUpTestSuite() { car_test::UseShippedCarContent(LAVIMO_STAGED_ASSETS); }
  void TearDown() override {
    world.DestroyAll();
    engine::TemplateLibrary::ClearCache();
  }
  // Reads and parses the file again on each call and returns a copy of its decor section.
  // Malformed JSON throws, which fails the test.
  nlohmann::json Decor() const {
    return nlohmann::json::parse(engine::Resources::LoadText("Data/Cars/car_" + std::to_string(GetParam())))["decor"];
  }
  // Gives null if the template cannot be instantiated or its root has no NCar_General, so callers
  // assert on the result first. Init is left to the caller, which lets a test check the loading
  // messages on their own.
  car::NC_DecorController* MakeCar() {
    GameObject* go =
        engine::Instantiate(engine::TemplateLibrary::Load("Templates/Cars/car_" + std::to_string(GetParam())));
    if (!go) return nullptr;
    go->transform()->SetPosition({1.5f, -0.5f, 0});  // away from the origin: places are found in world space
    car::NCar_General* root = go->GetComponent<car::NCar_General>();
    return root ? root->script_DecorController : nullptr;
  }
  // Null means either no container or several for the kind, so a duplicate fails the caller's
  // assertion just as a missing one does. Empty entries in the list are skipped.
  static car::NC_DecorPointContainer* ContainerOf(car::NC_DecorController* decor, Type type) {
    car::NC_DecorPointContainer* found = nullptr;
    int count = 0;
    for (const auto& c : decor->list_PointContainer) {
      if (c && c->decorItem == type) {
        found = c.get();
        ++count;
      }
    }
    return count == 1 ? found : nullptr;
  }
};

}  // namespace

TEST_P(ShippedCarDecor, EveryKindHasOneContainerWithTheDataPlacesEachWithAHiddenHighlight) {
  car::NC_DecorController* decor = MakeCar();
  ASSERT_NE(decor, nullptr) << log.text();
  EXPECT_EQ(log.errorCount(), 0) << log.text();
  // Drops the loading messages, so the next check sees only what Init reports.
  log.Clear();
  decor->Init();
  EXPECT_FALSE(log.Contains("NC_Decor")) << "no content faults: " << log.text();
  const nlohmann::json data = Decor();
  engine::Transform* body = decor->transform()->Find("Body");
  ASSERT_NE(body, nullptr);
  for (int t = 0; t < NC_DecorItem::kDecorTypeCount; ++t) {
    const Type type = static_cast<Type>(t);
    SCOPED_TRACE(car::DecorTypeName(type));
    car::NC_DecorPointContainer* container = ContainerOf(decor, type);
    ASSERT_NE(container, nullptr) << "exactly one container for the kind";
    // The data is const, so the lookup cannot add a missing key: the file has to list every kind,
    // even one without places.
    const std::vector<int> expectedIds = data["containers"][car::DecorTypeName(type)].get<std::vector<int>>();
    // Order counts here: ids 2, 1 do not match 1, 2.
    EXPECT_EQ(container->GetPointsID(), expectedIds);
    for (const auto& point : container->list_Points) {
      ASSERT_NE(point, nullptr);
      SCOPED_TRACE("place " + std::to_string(point->pointID));
      for (const auto& place : data["places"]) {
        if (place["pointID"] != point->pointID) continue;
        // The data gives positions relative to Body. Converting back from world space cancels the
        // offset MakeCar put on the car.
        const engine::Vector3 local = body->InverseTransformPoint(point->Spot()->position());
        EXPECT_NEAR(local.x, place["position"][0].get<float>(), 1e-4f);
        EXPECT_NEAR(local.y, place["position"][1].get<float>(), 1e-4f);
      }
      ASSERT_FALSE(point->list_SpriteRenderer.empty()) << "a highlight per place";
      for (const auto& sprite : point->list_SpriteRenderer) {
        ASSERT_NE(sprite, nullptr);
        ASSERT_NE(sprite->sprite, nullptr) << "the highlight picture loads";
        EXPECT_EQ(sprite->color.a, 0) << "invisible until a toy of its kind is dragged";
        const engine::Vector3 extent = sprite->bounds().size();
        EXPECT_GT(extent.x, 0.2f) << "big enough for a child to see where the toy goes";
        EXPECT_LT(extent.x, 0.6f) << "small enough not to cover the car";
        EXPECT_LT(sprite->transform()->position().z, body->Find("BodyFront")->position().z) << "in front of the body";
      }
    }
  }
}

TEST_P(ShippedCarDecor, AToyOfEachKindDroppedOnEachOfItsPlacesSticksThere) {
  car::NC_DecorController* decor = MakeCar();
  ASSERT_NE(decor, nullptr) << log.text();
  decor->Init();
  for (int t = 0; t < NC_DecorItem::kDecorTypeCount; ++t) {
    const Type type = static_cast<Type>(t);
    car::NC_DecorPointContainer* container = ContainerOf(decor, type);
    ASSERT_NE(container, nullptr);
    for (const auto& point : container->list_Points) {
      SCOPED_TRACE(std::string(car::DecorTypeName(type)) + " on place " + std::to_string(point->pointID));
      auto* toy = GameObject::Create("Toy")->AddComponent<NC_DecorItem>();
      toy->decorType = type;
      // About 0.07 from the place, so the toy has to snap rather than already sit there. Places
      // must lie far enough apart for this one to remain the nearest.
      toy->transform()->SetPosition(point->Spot()->position() + engine::Vector3{0.05f, -0.05f, 0});
      ASSERT_TRUE(decor->Connect(toy));
      // Checked at once, because a toy of a later kind may replace this one on a shared place.
      EXPECT_EQ(point->ConnectItem(), toy);
    }
  }
  // Lets the destruction of replaced toys finish before the places are counted.
  world.Tick(0.1f);
  // Toys of later kinds took over the places they share with earlier ones: one toy a place.
  std::vector<int> taken;
  for (const auto& c : decor->list_PointContainer) {
    // The list spans all containers. If two of them report place 3, the first finds a count of 0
    // and adds it, and the second finds 1 and fails.
    for (int id : c->GetTakenPoint()) {
      EXPECT_EQ(std::count(taken.begin(), taken.end(), id), 0) << "place " << id << " holds two toys";
      taken.push_back(id);
    }
  }
  EXPECT_EQ(taken.size(), Decor()["places"].size()) << "every place holds a toy";
}

// Range leaves out its end, so 1 to 9 gives cars 1 to 8. The name generator makes a failure show
// up as, for example, car_3.
INSTANTIATE_TEST_SUITE_P(Shipped, ShippedCarDecor, ::testing::Range(1, kCarCount + 1),
                         [](const auto& info) { return "car_" + std::to_string(info.param); });
