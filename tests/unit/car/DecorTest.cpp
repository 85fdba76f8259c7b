// The car's decor places and toys on a small car built in code: where a dropped toy snaps, what it replaces,
// which highlights blink while a toy is dragged and how they settle, picking toys off by touch, and the driving
// factor reaching the toys' effectors.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "car/NC_DecorController.h"
#include "car/NC_DecorItem.h"
#include "car/NC_DecorItemEffector.h"
#include "car/NC_DecorPoint.h"
#include "car/NC_DecorPointContainer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "view/objectSizeGetter.h"

using car::NC_DecorController;
using car::NC_DecorItem;
using car::NC_DecorPoint;
using car::NC_DecorPointContainer;
using engine::GameObject;
using engine::Vector3;
using Type = car::NC_DecorItem::DECOR_TYPE;

namespace {

// Hears what the toy hears.
class RecordingEffector final : public car::NC_DecorItemEffector {
 public:
  std::vector<float> accelerations;
  int connects = 0, disconnects = 0;
  void SetAcceleration(float val) override { accelerations.push_back(val); }

 protected:
  void Connect_Virtual() override { ++connects; }
  void Disconnect_Virtual() override { ++disconnects; }
};

constexpr engine::Color kHighlightTint{1.0f, 0.85f, 0.3f, 1.0f};
constexpr float kFrame = 0.125f;  // a binary fraction: tween values come out exact enough to compare by hand
// The car stands away from the origin, so places are compared in world space.
constexpr Vector3 kCarAt{2, 1, 0};

engine::SpriteRenderer* AddHighlight(GameObject* go) {
  auto* sprite = go->AddComponent<engine::SpriteRenderer>();
  sprite->color = kHighlightTint;
  return sprite;
}

// A car with three kinds of places: flags on 1 and 2, sirens on 1 and 3 (place 1 shared), balloons on 2.
//
//          3 (-1, 0)        1 (0, 0)    2 (0.4, 0)
struct DecorTest : ::testing::Test {
  engine::World world;
  engine::LogCapture log;
  GameObject* carObject = nullptr;
  NC_DecorController* decor = nullptr;
  std::map<std::pair<Type, int>, NC_DecorPoint*> points;

  void SetUp() override {
    carObject = GameObject::Create("TestCar");
    carObject->transform()->SetPosition(kCarAt);
    decor = carObject->AddComponent<NC_DecorController>();
    AddContainer(Type::flag, {{1, {0, 0, 0}}, {2, {0.4f, 0, 0}}});
    AddContainer(Type::siren, {{1, {0, 0, 0}}, {3, {-1, 0, 0}}});
    AddContainer(Type::air_ball, {{2, {0.4f, 0, 0}}});
    decor->Init();
  }
  void TearDown() override {
    EXPECT_EQ(log.errorCount(), 0) << log.text();
    world.DestroyAll();
  }

  void AddContainer(Type type, const std::vector<std::pair<int, Vector3>>& places) {
    GameObject* holder = GameObject::Create(car::DecorTypeName(type), carObject->transform());
    auto* container = holder->AddComponent<NC_DecorPointContainer>();
    container->decorItem = type;
    for (const auto& [id, at] : places) {
      GameObject* go = GameObject::Create("Point_" + std::to_string(id), holder->transform());
      go->transform()->SetLocalPosition(at);
      auto* point = go->AddComponent<NC_DecorPoint>();
      point->pointID = id;
      point->list_SpriteRenderer = {AddHighlight(go)};
      container->list_Points.push_back(point);
      points[{type, id}] = point;
    }
    decor->list_PointContainer.push_back(container);
  }

  struct Toy {
    NC_DecorItem* item = nullptr;
    RecordingEffector* effector = nullptr;
    NC_DecorPoint* own = nullptr;  // the toy's own highlight
  };
  // A toy of 0.5 x 0.25 centred on its origin, its own highlight `highlightAt` above its origin.
  Toy MakeToy(Type type, Vector3 worldAt, bool withEffector = true, Vector3 highlightAt = {0, 0, 0}) {
    GameObject* go = GameObject::Create(std::string("Toy_") + car::DecorTypeName(type));
    go->transform()->SetPosition(worldAt);
    Toy toy;
    toy.item = go->AddComponent<NC_DecorItem>();
    toy.item->decorType = type;
    auto* size = go->AddComponent<shell::objectSizeGetter>();
    size->ManualInit({0, 0, 0.5f, 0.25f});
    toy.item->script_sizeGetter = size;
    GameObject* glow = GameObject::Create("Highlight", go->transform());
    glow->transform()->SetLocalPosition(highlightAt);
    toy.own = glow->AddComponent<NC_DecorPoint>();
    toy.own->list_SpriteRenderer = {AddHighlight(glow)};
    toy.item->script_DecorPoint = toy.own;
    if (withEffector) {
      toy.effector = go->AddComponent<RecordingEffector>();
      toy.item->script_Effector = toy.effector;
    }
    return toy;
  }
  // A toy of that kind dropped at that offset from the car and attached (the test fails if it is not).
  Toy Attach(Type type, Vector3 offset) {
    Toy toy = MakeToy(type, kCarAt + offset);
    EXPECT_TRUE(decor->Connect(toy.item)) << car::DecorTypeName(type);
    return toy;
  }

  NC_DecorPoint* Point(Type type, int id) { return points.at({type, id}); }
  static float Alpha(NC_DecorPoint* p) { return p->list_SpriteRenderer[0]->color.a; }
  void Run(float seconds) {
    for (float t = 0; t < seconds; t += kFrame) world.Tick(kFrame);
  }
};

}  // namespace

TEST_F(DecorTest, ADroppedToySnapsToTheNearestPlaceWithinReach) {
  struct Case {
    const char* name;
    Vector3 offset;  // from the car's origin, where place 1 is; place 2 is at (0.4, 0)
    int expectedPlace;  // 0: not attached
  };
  const Case kCases[] = {
      {"0.2 left of place 1", {-0.2f, 0, 0}, 1},
      {"0.21 left of place 1", {-0.21f, 0, 0}, 0},
      {"0.2 away on a slant", {-0.12f, -0.16f, 0}, 1},
      {"0.21 away on a slant", {-0.15f, -0.15f, 0}, 0},
      {"midway: the first place wins the tie", {0.2f, 0, 0}, 1},
      {"nearer place 2", {0.25f, 0, 0}, 2},
      {"0.2 right of place 2", {0.6f, 0, 0}, 2},
      {"depth does not count", {0, 0.1f, 5}, 1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Toy toy = MakeToy(Type::flag, kCarAt + c.offset);
    const bool attached = decor->Connect(toy.item);
    EXPECT_EQ(attached, c.expectedPlace != 0);
    for (int id : {1, 2}) EXPECT_EQ(Point(Type::flag, id)->ConnectItem() == toy.item, id == c.expectedPlace) << id;
    if (attached) {
      NC_DecorPoint* place = Point(Type::flag, c.expectedPlace);
      EXPECT_EQ(toy.item->transform()->parent(), place->transform());
      EXPECT_NEAR(Vector3::Distance(toy.item->transform()->position(), place->transform()->position()), 0, 1e-6f);
      EXPECT_EQ(toy.effector->connects, 1);
      EXPECT_FLOAT_EQ(Alpha(toy.own), 1) << "an attached toy's highlight rests fully visible";
      EXPECT_FLOAT_EQ(Alpha(place), 0) << "the place under a toy is not highlighted";
      EXPECT_TRUE(Point(Type::flag, c.expectedPlace)->Disconnect(toy.item));
    } else {
      EXPECT_EQ(toy.item->transform()->parent(), nullptr) << "a toy that missed stays where it was dropped";
      EXPECT_EQ(toy.effector->connects, 0);
    }
    engine::Destroy(toy.item->gameObject());
    world.Tick(kFrame);
  }
}

TEST_F(DecorTest, AToyDroppedOnAnotherKindsPlaceDestroysThatToy) {
  Toy siren = Attach(Type::siren, {0, 0, 0});
  const engine::Ref<NC_DecorItem> sirenRef(siren.item);
  Toy missed = MakeToy(Type::flag, kCarAt + Vector3{0, 0.5f, 0});
  EXPECT_FALSE(decor->Connect(missed.item));
  EXPECT_EQ(Point(Type::siren, 1)->ConnectItem(), siren.item) << "a drop out of reach replaces nothing";

  Toy flag = MakeToy(Type::flag, kCarAt + Vector3{0.05f, 0, 0});
  EXPECT_TRUE(decor->Connect(flag.item));
  EXPECT_EQ(Point(Type::flag, 1)->ConnectItem(), flag.item);
  EXPECT_EQ(Point(Type::siren, 1)->ConnectItem(), nullptr);
  EXPECT_EQ(siren.effector->disconnects, 1);
  world.Tick(kFrame);
  EXPECT_EQ(sirenRef.get(), nullptr) << "the siren is destroyed";
  EXPECT_EQ(decor->GetItem(kCarAt), flag.item);
}

TEST_F(DecorTest, AToyDroppedOnItsOwnKindsTakenPlaceReplacesTheOldToy) {
  struct Case {
    const char* name;
    Vector3 oldHighlight;  // of the toy already there, from its origin
    Vector3 drop;          // of the new toy, from place 1
  };
  const Case kCases[] = {
      {"dropped on the place", {0, 0, 0}, {0.1f, 0, 0}},
      {"dropped on the old toy's body, far from the place", {0, 0.5f, 0}, {0, 0.6f, 0}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Toy old = MakeToy(Type::flag, kCarAt, true, c.oldHighlight);
    ASSERT_TRUE(decor->Connect(old.item));
    const engine::Ref<NC_DecorItem> oldRef(old.item);
    Toy fresh = MakeToy(Type::flag, kCarAt + c.drop);
    EXPECT_TRUE(decor->Connect(fresh.item));
    EXPECT_EQ(Point(Type::flag, 1)->ConnectItem(), fresh.item);
    EXPECT_EQ(old.effector->disconnects, 1);
    world.Tick(kFrame);
    EXPECT_EQ(oldRef.get(), nullptr);
    EXPECT_TRUE(decor->Disconnect(fresh.item));
    engine::Destroy(fresh.item->gameObject());
    world.Tick(kFrame);
  }
}

TEST_F(DecorTest, ShowBlinksTheOccupantOfASharedPlaceNotTheEmptyPoint) {
  Toy siren = Attach(Type::siren, {0, 0, 0});
  decor->Show(Type::flag);
  Run(1.0f);
  // Place 1 is taken by the siren: its highlight blinks, the flag's point under it stays dark.
  EXPECT_GE(Alpha(siren.own), 0.25f);
  EXPECT_LT(Alpha(siren.own), 1.0f) << "it blinks, it does not rest";
  EXPECT_FLOAT_EQ(Alpha(Point(Type::flag, 1)), 0);
  EXPECT_FLOAT_EQ(Alpha(Point(Type::siren, 1)), 0);
  // Place 2 is free: the flag's point blinks there, the balloon's point at the same spot does not.
  EXPECT_GE(Alpha(Point(Type::flag, 2)), 0.25f);
  EXPECT_FLOAT_EQ(Alpha(Point(Type::air_ball, 2)), 0);
  // Place 3 takes no flags.
  EXPECT_FLOAT_EQ(Alpha(Point(Type::siren, 3)), 0);
}

TEST_F(DecorTest, HideAfterShowFadesEmptyPlacesOutAndRestsOccupiedOnesVisible) {
  Toy siren = Attach(Type::siren, {0, 0, 0});
  decor->Show(Type::flag);
  Run(0.9f);
  decor->Hide();
  Run(1.0f);
  EXPECT_FLOAT_EQ(Alpha(Point(Type::flag, 2)), 0);
  EXPECT_FLOAT_EQ(Alpha(siren.own), 1);
  EXPECT_FLOAT_EQ(Alpha(Point(Type::flag, 1)), 0);
  Run(2.0f);
  EXPECT_FLOAT_EQ(Alpha(Point(Type::flag, 2)), 0) << "settled: nothing blinks any more";
  EXPECT_FLOAT_EQ(Alpha(siren.own), 1);
}

TEST_F(DecorTest, AHighlightFadesInThenBlinksBetweenFullAndAQuarterUntilHidden) {
  NC_DecorPoint* place = Point(Type::flag, 2);
  decor->Show(Type::flag);
  // Up from 0 at 2 a second; at 1 the blink starts on the next frame: down to 0.25 in 0.375 s and back.
  const float kShown[] = {0.25f, 0.5f, 0.75f, 1.0f, 0.75f, 0.5f, 0.25f, 0.5f, 0.75f, 1.0f, 0.75f};
  for (float expected : kShown) {
    world.Tick(kFrame);
    EXPECT_NEAR(Alpha(place), expected, 1e-5f);
  }
  const engine::SpriteRenderer* sprite = place->list_SpriteRenderer[0].get();
  EXPECT_FLOAT_EQ(sprite->color.r, kHighlightTint.r) << "only the alpha changes";
  EXPECT_FLOAT_EQ(sprite->color.g, kHighlightTint.g);
  EXPECT_FLOAT_EQ(sprite->color.b, kHighlightTint.b);

  decor->Hide();  // from 0.75 down to 0 at 2 a second
  const float kHidden[] = {0.5f, 0.25f, 0.0f, 0.0f, 0.0f};
  for (float expected : kHidden) {
    world.Tick(kFrame);
    EXPECT_NEAR(Alpha(place), expected, 1e-5f);
  }
}

TEST_F(DecorTest, GetItemFindsAToyByItsBoxLeftAndBottomEdgesIncluded) {
  // Place 1 is at the car's origin (2, 1); the toy's box is 0.5 x 0.25 around it: x in [1.75, 2.25), y in
  // [0.875, 1.125). All of these are exact in binary.
  Toy toy = Attach(Type::flag, {0, 0, 0});
  struct Case {
    const char* name;
    Vector3 at;
    bool found;
  };
  const Case kCases[] = {
      {"centre", {2, 1, 0}, true},
      {"left edge", {1.75f, 1, 0}, true},
      {"bottom edge", {2, 0.875f, 0}, true},
      {"bottom-left corner", {1.75f, 0.875f, 0}, true},
      {"right edge", {2.25f, 1, 0}, false},
      {"top edge", {2, 1.125f, 0}, false},
      {"just inside the right edge", {2.2499f, 1, 0}, true},
      {"just outside the left edge", {1.7499f, 1, 0}, false},
      {"on an empty place", {2.4f, 1, 0}, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(decor->GetItem(c.at), c.found ? toy.item : nullptr);
  }
}

TEST_F(DecorTest, PickingAToyOffLeavesItAliveAndThePlaceFree) {
  Toy flag = Attach(Type::flag, {0.4f, 0, 0});
  Toy stranger = MakeToy(Type::flag, kCarAt);
  EXPECT_FALSE(decor->Disconnect(stranger.item)) << "a toy that is not on the car";
  Toy noPlaces = MakeToy(Type::rocket, kCarAt);
  EXPECT_FALSE(decor->Disconnect(noPlaces.item)) << "a kind the car has no places for";

  EXPECT_TRUE(decor->Disconnect(flag.item));
  EXPECT_EQ(flag.effector->disconnects, 1);
  EXPECT_EQ(Point(Type::flag, 2)->ConnectItem(), nullptr);
  EXPECT_FALSE(decor->Disconnect(flag.item)) << "only once";
  world.Tick(kFrame);
  EXPECT_FALSE(flag.item->IsDestroying());
  EXPECT_EQ(decor->GetItem(kCarAt + Vector3{0.4f, 0, 0}), nullptr);
}

TEST_F(DecorTest, TheDrivingFactorReachesEveryAttachedToysEffectorOncePerCall) {
  Toy flag = Attach(Type::flag, {0.4f, 0, 0});
  Toy siren = Attach(Type::siren, {-1, 0, 0});
  Toy quiet = MakeToy(Type::siren, kCarAt, /*withEffector=*/false);
  ASSERT_TRUE(decor->Connect(quiet.item)) << "a toy without an effector attaches too";
  decor->SetAcceleration(0.5f);
  decor->SetAcceleration(1.5f);
  const std::vector<float> expected = {0.5f, 1.5f};
  EXPECT_EQ(flag.effector->accelerations, expected);
  EXPECT_EQ(siren.effector->accelerations, expected);
}

TEST_F(DecorTest, AToyDestroyedBehindTheCarsBackLeavesItsPlaceEmpty) {
  Toy flag = Attach(Type::flag, {0, 0, 0});
  const engine::Ref<NC_DecorItem> ref(flag.item);
  engine::Destroy(flag.item->gameObject());
  world.Tick(kFrame);
  EXPECT_EQ(ref.get(), nullptr);
  EXPECT_EQ(Point(Type::flag, 1)->ConnectItem(), nullptr);
  EXPECT_EQ(decor->GetItem(kCarAt), nullptr);
  decor->SetAcceleration(1);
  decor->Show(Type::flag);
  Run(0.5f);
  EXPECT_NEAR(Alpha(Point(Type::flag, 1)), 1, 1e-5f) << "the free place is offered again";
}

// Content that is short of something still works; faults of the content are named in the log.
TEST(DecorContent, MissingPiecesDoNotStopTheCar) {
  engine::World world;
  engine::LogCapture log;
  GameObject* bare = GameObject::Create("BareCar");
  auto* decor = bare->AddComponent<NC_DecorController>();
  decor->Init();
  EXPECT_TRUE(log.Contains("BareCar")) << "a car with a controller but no places is a content fault";
  GameObject* toyObject = GameObject::Create("Lonely");
  auto* toy = toyObject->AddComponent<NC_DecorItem>();  // no size getter, highlight or effector
  toy->decorType = Type::key;
  decor->Show(Type::key);
  EXPECT_FALSE(decor->Connect(toy));
  EXPECT_EQ(decor->GetItem({0, 0, 0}), nullptr);
  decor->SetAcceleration(1);
  decor->Hide();

  // A container without points, and a toy without a highlight or a box on a place of its own.
  GameObject* empty = GameObject::Create("keys", bare->transform());
  auto* none = empty->AddComponent<NC_DecorPointContainer>();
  none->decorItem = Type::key;
  GameObject* flags = GameObject::Create("flags", bare->transform());
  auto* container = flags->AddComponent<NC_DecorPointContainer>();
  container->decorItem = Type::flag;
  auto* point = GameObject::Create("Point_1", flags->transform())->AddComponent<NC_DecorPoint>();
  point->pointID = 1;
  container->list_Points = {point};
  decor->list_PointContainer = {none, container};
  log.Clear();
  decor->Init();
  EXPECT_TRUE(log.Contains("key")) << log.text();
  EXPECT_FALSE(decor->Connect(toy)) << "no key places";
  toy->decorType = Type::flag;
  EXPECT_TRUE(decor->Connect(toy));
  decor->Show(Type::flag);
  EXPECT_TRUE(log.Contains("Lonely")) << "a toy without its own highlight cannot show: " << log.text();
  decor->Hide();
  EXPECT_EQ(decor->GetItem({0, 0, 0}), nullptr) << "a toy without a box cannot be touched";
  world.Tick(0.1f);
  EXPECT_EQ(log.errorCount(), 0) << log.text();
  world.DestroyAll();
}
