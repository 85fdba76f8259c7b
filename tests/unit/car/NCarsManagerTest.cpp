// The car catalogue: one live car per identifier, parked between levels, destroyed all together.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CarTestSupport.h"
#include "car/ConfigGames.h"
#include "car/DrawClient.h"
#include "car/NCar_General.h"
#include "car/NCarsManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/templates/Template.h"
#include "engine/tween/Tween.h"
#include "view/objectSizeGetter.h"
#include "touch/TouchComponents.h"

using car::NCar_General;
using car::NCarsManager;
using car_test::CarTemplate;
using engine::GameObject;
using engine::Ref;
using engine::Vector3;

namespace {

// Counts how often the painter is told to drop its state.
class CountingDrawClient final : public car::DrawClientDummy {
 public:
  explicit CountingDrawClient(int* releases) : releases_(releases) {}
  void ReleaseSelf() override { ++*releases_; }

 private:
  // Borrowed from the fixture, which has to outlive this client; TearDown removes the client while
  // the counter still exists.
  int* releases_;
};

// Unlike a fixture that checks the log at the end, this one leaves that to the tests, because
// several of them provoke errors.
struct CatalogueTest : ::testing::Test {
  engine::World world;
  engine::LogCapture log;
  NCarsManager* cars = nullptr;
  int painterReleases = 0;

  static void SetUpTestSuite() {
    touch::RegisterTouchComponents();
    shell::RegisterObjectSizeGetter();
    car::RegisterCarComponents();
  }

  void SetUp() override {
    // The painter's client is shared by the whole process, so it is put in place before a
    // catalogue exists that could call it.
    car::DrawPlatform::SetClient(std::make_unique<CountingDrawClient>(&painterReleases));
    cars = GameObject::Create("Controllers")->AddComponent<NCarsManager>();
    cars->Init();
    // Three cars, listed out of order: the catalogue goes by carId, not by place in the list.
    cars->list_CarsPrefab = {CarTemplate(2), CarTemplate(0), CarTemplate(1)};
  }
  void TearDown() override {
    // The selection is static and would otherwise carry over into the next test.
    car::ConfigGames::selectedCarID = 0;
    world.DestroyAll();
    engine::TemplateLibrary::ClearCache();
    // Must not be left out: the client would keep a pointer to this fixture's counter after the
    // fixture is gone.
    car::DrawPlatform::SetClient(nullptr);
  }
  // Destroyed objects go at the end of a frame, so tests run one before they look for what is
  // left.
  void Frame() { world.Tick(1.0 / 60); }
  // Here cars are parked under the catalogue's own object; scene data can name another place.
  engine::Transform* parked() const { return cars->transform(); }
};

struct IdCase {
  const char* name;
  int requested;
  int expected;
};
// Three templates: below 0 is the last car, 3 and above are car 0; nothing wraps modulo the count.
const IdCase kIdCases[] = {
    {"in range", 1, 1}, {"last in range", 2, 2}, {"minus one", -1, 2}, {"far below", -100, 2},
    {"count", 3, 0},    {"count plus seven", 10, 0}, {"count plus one", 4, 0},
};

}  // namespace

TEST_F(CatalogueTest, IdentifiersOutOfRangeGiveTheLastOrTheFirstCar) {
  for (const IdCase& c : kIdCases) {
    SCOPED_TRACE(c.name);
    // Wrapping modulo three would turn 4 and 10 into car 1, so those rows tell the two rules
    // apart.
    NCar_General* car = cars->GetCar(c.requested, true);
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->carId, c.expected);
  }
  // Seven requests led to cars 1, 2 and 0, and repeats made nothing new.
  EXPECT_EQ(parked()->childCount(), 3) << "one instance per identifier, however it was asked for";
  EXPECT_EQ(log.errorCount(), 0) << log.text();
}

TEST_F(CatalogueTest, SecondRequestReusesTheCarAndOnlyChangesWhetherItIsActive) {
  NCar_General* first = cars->GetCar(1, true);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->gameObject()->activeSelf());
  EXPECT_EQ(first->transform()->parent(), parked()) << "a new car starts under the catalogue";

  // Moved off its starting place so that a reset by the next request would show.
  first->transform()->SetLocalPosition({0.4f, 0.1f, 0});
  NCar_General* second = cars->GetCar(1, false);
  EXPECT_EQ(second, first);
  EXPECT_FALSE(second->gameObject()->activeSelf());
  EXPECT_EQ(second->transform()->localPosition(), Vector3(0.4f, 0.1f, 0)) << "nothing else changes";
  EXPECT_EQ(cars->GetCar(1, true), first);
  EXPECT_TRUE(first->gameObject()->activeSelf());
  EXPECT_EQ(parked()->childCount(), 1);
}

TEST_F(CatalogueTest, EveryIdentifierHandedOutIsRecordedOnceInOrderOfFirstRequest) {
  NCar_General* hidden = cars->GetCar(2, false);
  ASSERT_NE(hidden, nullptr);
  EXPECT_FALSE(hidden->gameObject()->activeSelf()) << "asked for inactive, it stays inactive";
  EXPECT_EQ(cars->List_CarsCacheId(), (std::vector<int>{2})) << "an inactive car is recorded as well";
  cars->GetCar(0, true);
  cars->GetCar(2, true);
  cars->GetCar(-1, true);  // the last car: 2 again
  cars->GetCar(7, true);   // car 0 again
  // The order is that of the first request, not sorted: 2 came before 0. What is recorded is the
  // identifier after correction, so neither -1 nor 7 appears.
  EXPECT_EQ(cars->List_CarsCacheId(), (std::vector<int>{2, 0}));
}

TEST_F(CatalogueTest, ReleaseDestroysEveryCarButKeepsTheIdentifiersSeen) {
  // A Ref turns false once its object is destroyed, which a plain pointer could not show.
  Ref<NCar_General> car0 = cars->GetCar(0, true);
  Ref<NCar_General> car1 = cars->GetCar(1, false);
  cars->Release();
  // One call for the whole release, although two cars were held.
  EXPECT_EQ(painterReleases, 1) << "the painter drops the released cars' state";
  Frame();
  EXPECT_FALSE(car0) << "destroyed";
  EXPECT_FALSE(car1) << "destroyed, also when parked";
  EXPECT_EQ(parked()->childCount(), 0);
  // The list tells which cars have been seen, not which are alive, so it survives the release.
  // Asking for car 0 again below does not add it a second time.
  EXPECT_EQ(cars->List_CarsCacheId(), (std::vector<int>{0, 1}));

  Ref<NCar_General> again = cars->GetCar(0, true);
  ASSERT_TRUE(again) << "a fresh instance after Release";
  EXPECT_EQ(again->carId, 0);
  EXPECT_EQ(parked()->childCount(), 1);
  EXPECT_EQ(cars->List_CarsCacheId(), (std::vector<int>{0, 1}));
}

TEST_F(CatalogueTest, ReleaseWithNoCarsLeavesThePainterAlone) {
  cars->Release();
  EXPECT_EQ(painterReleases, 0);
  // A car destroyed with a level is not a car the catalogue still holds.
  GameObject* level = GameObject::Create("Level");
  // Moved out of the catalogue so that it dies with the level and not through Release.
  cars->GetCar(0, true)->transform()->SetParent(level->transform());
  engine::Destroy(level);
  Frame();
  // The catalogue once handed out this car, but it no longer exists, so there is nothing for the
  // painter to drop.
  cars->Release();
  EXPECT_EQ(painterReleases, 0);
}

TEST_F(CatalogueTest, SetCarParksTheCarUnmirroredWhereItStood) {
  GameObject* level = GameObject::Create("Level");
  NCar_General* car = cars->GetCar(0, true);
  car->transform()->SetParent(level->transform(), false);
  car->transform()->SetLocalPosition({0.5f, -0.2f, 1});
  car->transform()->SetLocalEulerAngles({0, 0, 30});
  // Parking has to undo this and the turn of 30 degrees, or the next level would receive a
  // mirrored, tilted car. Only the local position is carried over.
  car->transform()->SetLocalScale({-1, 0.5f, 1});  // mirrored and squashed by the level

  cars->SetCar(car);
  EXPECT_EQ(car->transform()->parent(), parked());
  EXPECT_FALSE(car->gameObject()->activeSelf());
  EXPECT_EQ(car->transform()->localPosition(), Vector3(0.5f, -0.2f, 1)) << "the local position stays";
  EXPECT_NEAR(car->transform()->localEulerAngles().z, 0, 1e-4f);
  EXPECT_EQ(car->transform()->localScale(), Vector3(1, 1, 1));
  cars->SetCar(nullptr);  // nothing to park: nothing happens
}

TEST_F(CatalogueTest, SetCarAllStopsTweensOnTheCarAndItsChildrenAndParksEveryCar) {
  GameObject* level = GameObject::Create("Level");
  NCar_General* shown = cars->GetCar(0, true);
  NCar_General* other = cars->GetCar(1, true);
  shown->transform()->SetParent(level->transform(), false);
  engine::Transform* body = shown->transform()->Find("Body");
  ASSERT_NE(body, nullptr);
  // The four tweens sit at different depths: on a car, on its child, on a grandchild and on a
  // second car. Stopping only those on the root would leave two running.
  engine::Tween::MoveLocal(shown->transform(), {5, 0, 0}, 1);
  engine::Tween::Scale(body, {2, 2, 2}, 1);
  engine::Tween::Value(body->Find("Face")->gameObject(), 0.0f, 1.0f, 1, [](float) {});
  engine::Tween::Rotate(other->transform(), {0, 0, 90}, 1);
  // Lets the tweens start, so that they are stopped halfway and not before their first step.
  Frame();
  // Read before parking, which keeps the local position; a parking that moved the car would fail
  // below too.
  const Vector3 where = shown->transform()->localPosition();

  cars->SetCarAll();
  EXPECT_EQ(engine::Tween::activeCount(), 0) << "every tween on the cars and their children is stopped";
  for (NCar_General* car : {shown, other}) {
    EXPECT_EQ(car->transform()->parent(), parked());
    EXPECT_FALSE(car->gameObject()->activeSelf());
  }
  const Vector3 bodyScale = body->localScale();
  // Ten frames are a sixth of a second, well within the one-second tweens, so one that was still
  // running would have moved its target.
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_EQ(shown->transform()->localPosition(), where) << "the stopped drive does not go on";
  EXPECT_EQ(body->localScale(), bodyScale);
}

TEST_F(CatalogueTest, SetCarAllFromALevelBeingDestroyedSavesItsCar) {
  GameObject* level = GameObject::Create("Level");
  Ref<NCar_General> car = cars->GetCar(2, true);
  car->transform()->SetParent(level->transform(), false);
  engine::Destroy(level);  // the level dies at the end of this frame
  // Has to come before the frame ends. Destroy has only marked the level, and moving the car out
  // from under it now is what saves the car.
  cars->SetCarAll();
  Frame();
  EXPECT_EQ(GameObject::Find("Level"), nullptr);
  ASSERT_TRUE(car) << "the car came back to the catalogue before the level died";
  EXPECT_EQ(car->transform()->parent(), parked());
  EXPECT_EQ(cars->GetCar(2, true), car.get()) << "and is handed out again";
}

TEST_F(CatalogueTest, ACarLostWithItsLevelIsMadeAgain) {
  GameObject* level = GameObject::Create("Level");
  Ref<NCar_General> lost = cars->GetCar(1, true);
  lost->transform()->SetParent(level->transform(), false);
  engine::Destroy(level);
  // No SetCarAll before this frame, so here the car is still under the level and goes with it.
  Frame();
  ASSERT_FALSE(lost);
  cars->SetCarAll();  // nothing left to park, nothing to trip over
  // The catalogue has to notice that the car it remembers is gone and make a new one, instead of
  // handing out the dead one.
  Ref<NCar_General> again = cars->GetCar(1, true);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->carId, 1);
  EXPECT_EQ(again->transform()->parent(), parked());
}

TEST_F(CatalogueTest, SelectedCarIsHandedOverActive) {
  car::ConfigGames::selectedCarID = 2;
  NCar_General* car = cars->GetCarSelected();
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(car->carId, 2);
  EXPECT_TRUE(car->gameObject()->activeSelf());
  // Parks the car inactive, so the next request has to switch it on again as well as find it.
  cars->SetCarAll();  // the level ends
  EXPECT_EQ(cars->GetCarSelected(), car) << "the next level gets the same car";
  EXPECT_TRUE(car->gameObject()->activeSelf());
  EXPECT_EQ(cars->List_CarsCacheId(), (std::vector<int>{2}));
}

TEST_F(CatalogueTest, PrefabLookupIsExactAndNotWrapped) {
  ASSERT_NE(cars->GetCarPrefab(1), nullptr);
  // Found by identifier and not by place: the list holds cars 2, 0 and 1, so place 1 would give
  // Car_0.
  EXPECT_EQ(cars->GetCarPrefab(1)->path(), "Test/Car_1");
  // GetCar would turn -1 into the last car and 3 into car 0; this lookup gives null for both.
  EXPECT_EQ(cars->GetCarPrefab(-1), nullptr);
  EXPECT_EQ(cars->GetCarPrefab(3), nullptr);
  EXPECT_EQ(cars->GetCarsCount(), 3);
}

TEST_F(CatalogueTest, RandomIdentifiersCoverTheWholeRange) {
  // A fixed seed makes the draws the same on each run, so the counts below can't fail by chance
  // now and then.
  engine::Random::InitState(7);
  std::vector<int> seen(3, 0);
  for (int i = 0; i < 300; ++i) {
    const int id = cars->GetCarRndId();
    ASSERT_GE(id, 0);
    ASSERT_LT(id, 3);
    ++seen[static_cast<size_t>(id)];
  }
  // About 100 of the 300 draws are expected for each identifier; 50 leaves plenty of room for an
  // uneven sequence.
  for (int n : seen) EXPECT_GT(n, 50) << "each of three ids about a third of the time";
}

TEST_F(CatalogueTest, AGapInTheIdentifiersGivesTheFirstTemplatesCarWithAnError) {
  // Ids 0, 1, 5: nothing carries 2, which is in range.
  cars->list_CarsPrefab = {CarTemplate(0), CarTemplate(1), CarTemplate(5)};
  NCar_General* car = cars->GetCar(2, true);
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(car->carId, 0);
  EXPECT_TRUE(log.Contains("NCarsManager:GetCar:no template carries carId 2")) << log.text();
  EXPECT_EQ(cars->GetCar(2, true), car) << "the stand-in is made once";
  EXPECT_EQ(cars->GetCar(0, true), car);
  EXPECT_EQ(parked()->childCount(), 1);
}

TEST_F(CatalogueTest, BrokenCatalogueDataGivesNoCarAndAnError) {
  struct Case {
    const char* name;
    std::vector<engine::TemplateRef> templates;
    const char* error;
  };
  // The second row has a valid template, but its root carries another component, so the failure
  // comes only after the object has been made.
  const Case cases[] = {
      {"no templates", {}, "NCarsManager:GetCar:no car templates"},
      {"no car root", {engine::TemplateLibrary::LoadFromText("Test/NotACar", R"({"name": "Crate", "components": [{"type": "NCar_Draw"}]})")},
       "has no NCar_General on its root"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Otherwise a message left from the row before could satisfy the check.
    log.Clear();
    cars->list_CarsPrefab = c.templates;
    EXPECT_EQ(cars->GetCar(0, true), nullptr);
    EXPECT_TRUE(log.Contains(c.error)) << log.text();
    // The object without a car root is removed at the end of the frame, so the children are
    // counted after it.
    Frame();
    EXPECT_EQ(parked()->childCount(), 0) << "nothing half made is left behind";
    // A failed request is not recorded as a car that was seen.
    EXPECT_TRUE(cars->List_CarsCacheId().empty());
  }
}

TEST_F(CatalogueTest, SceneDataNamesTheTemplatesAndWhereCarsAreParked) {
  // The results are dropped on purpose: the calls put the templates into the library under these
  // paths, where the scene's list finds them by name.
  CarTemplate(0, true, "Test/SceneCar_0");
  CarTemplate(1, true, "Test/SceneCar_1");
  auto scene = engine::TemplateLibrary::LoadFromText("Test/Scene", R"({"name": "Scene", "children": [
      {"name": "Catalogue", "components": [{"type": "NCarsManager", "_transform": {"ref": "Catalogue/Garage"},
                                            "list_CarsPrefab": ["Test/SceneCar_1", "Test/SceneCar_0"]}],
       "children": [{"name": "Garage"}]}]})");
  ASSERT_NE(scene, nullptr) << log.text();
  GameObject* root = engine::Instantiate(scene);
  // A second catalogue beside the fixture's. Init is not called on it: what the scene data filled
  // in is enough for GetCar.
  auto* fromScene = root->transform()->Find("Catalogue")->gameObject()->GetComponent<NCarsManager>();
  ASSERT_NE(fromScene, nullptr);
  EXPECT_EQ(fromScene->GetCarsCount(), 2);
  NCar_General* car = fromScene->GetCar(0, true);
  ASSERT_NE(car, nullptr);
  // With _transform set by the scene, cars hang under Garage and not under the catalogue's own
  // object.
  EXPECT_EQ(car->transform()->parent(), root->transform()->Find("Catalogue/Garage"));
}

TEST_F(CatalogueTest, TheCatalogueStopsBeingTheInstanceWhenDestroyed) {
  EXPECT_EQ(NCarsManager::instance, cars);
  // The fixture's pointer is dead after the next frame, so neither cars nor parked() may be used
  // from there on.
  engine::Destroy(cars->gameObject());
  Frame();
  // Cleared to null, so code that asks for the instance can tell that it is gone instead of
  // following an old pointer.
  EXPECT_EQ(NCarsManager::instance, nullptr);
}
