// The decoration tool with the tests' car and toys of the tests' own: how it holds a toy, what a choice with no
// toy leaves, and what a child's finger does with it: a toy let go beside, on a free or on a taken place, or far
// from any; a toy taken off the car while another is held; an empty tool that only moves.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/RuntimeSetup.h"
#include "car/NC_DecorController.h"
#include "car/NC_DecorPoint.h"
#include "car/NC_DecorPointContainer.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/templates/Template.h"
#include "levels/workshop/Workshop_Tool_Decoration.h"
#include "tests/unit/levels/workshop/WorkshopTestSupport.h"
#include "toolkit/ObjectAnimation.h"
#include "toolkit/ObjectPosition.h"

namespace {

using car::NC_DecorItem;
using engine::Vector3;
using levels::workshop::Workshop_Tool_Decoration;
using OBJECT_STATE = toolkit::ObjectAnimation::OBJECT_STATE;
using Type = NC_DecorItem::DECOR_TYPE;
using PointerKind = engine::PointerEvent::Kind;

// A toy whose picture is a w x h box, its centre (0.05, 0.1) from the toy's origin: the toy's measured offset
// from its origin to the box centre is therefore (-0.05, -0.1).
std::string ToyJson(int id, const char* type, float w, float h) {
  return R"({"name": "toy_)" + std::to_string(id) + R"(", "components": [
      {"type": "NC_DecorItem", "itemId": )" + std::to_string(id) + R"(, "decorType": ")" + type +
         R"(", "script_sizeGetter": {"ref": ""}},
      {"type": "objectSizeGetter", "list_spritesRender": [{"ref": "Look"}]}],
    "children": [{"name": "Look", "position": [0.05, 0.1, 0], "scale": [)" + std::to_string(w) + ", " +
         std::to_string(h) + R"(, 1], "components": [{"type": "SpriteRenderer", "sprite": "Builtin/White"}]}]})";
}

// Hands a touch on empty space to the tool, as the workshop does.
struct EmptySpace final : touch::ITouchController {
  Workshop_Tool_Decoration* tool = nullptr;
  void OnTouchSimple_Down(const std::vector<engine::Touch>& touches, int objectDownCount) override {
    touch::TouchController* controller = touch::TouchController::instance;
    const touch::TouchStruct* finger = controller->GetSimpleTouchStruct(touches.front().fingerId);
    if (objectDownCount <= 0 && finger) tool->SetToolMove(finger->curPositionStruct.WorldPos(), touches);
  }
};

// The car (at the origin, body x -1..1, y 0..1) takes flags at 1 (-0.5, 0.9) and 2 (0.5, 0.9); sirens at 2.
struct Decoration : workshop_test::WorkshopScene {
  engine::LogCapture log;
  car::NC_DecorController* decor = nullptr;
  std::vector<car::NC_DecorPoint*> flagPoints;
  Workshop_Tool_Decoration* tool = nullptr;
  toolkit::ObjectPosition* place = nullptr;
  int finger = 0;
  EmptySpace emptySpace;

  Decoration() {
    app::RegisterRuntime();
    decor = car->gameObject()->AddComponent<car::NC_DecorController>();
    car->script_DecorController = decor;
    AddPlaces(Type::flag, {{1, {-0.5f, 0.9f, 0}}, {2, {0.5f, 0.9f, 0}}});
    AddPlaces(Type::siren, {{2, {0.5f, 0.9f, 0}}});
    decor->Init();

    engine::GameObject* go = engine::GameObject::Create("Decoration");
    go->transform()->SetPosition({1.2f, -0.5f, 0});
    tool = go->AddComponent<Workshop_Tool_Decoration>();
    tool->toolType = car::TOOL_TYPE::decoration;
    engine::GameObject* claw = engine::GameObject::Create("Claw", go->transform());
    claw->transform()->SetLocalPosition({0, 0.2f, 0});
    claw->AddComponent<engine::SpriteRenderer>()->sprite = engine::Resources::Load<engine::Sprite>("Builtin/White");
    claw->transform()->SetLocalScale({0.3f, 0.3f, 1});
    tool->script_TouchObject = go->AddComponent<touch::TouchObject>();
    tool->script_TouchObject->touchRegType = touch::TouchObject::TOUCH_REGESTRATION_TYPE::spriteRenderer;
    tool->script_TouchObject->selfSpriteRenderer = claw->GetComponent<engine::SpriteRenderer>();
    tool->script_TouchObject->isCanMove = true;
    tool->script_TouchObject->objectEventReceiver = go;
    tool->decortaionContainer = engine::GameObject::Create("Holder", go->transform())->transform();
    place = go->AddComponent<toolkit::ObjectPosition>();
    place->useCameraType = toolkit::ObjectPosition::CAMERA_TYPE::main;
    tool->script_ObjectAnimation = go->AddComponent<toolkit::ObjectAnimation>();
    tool->script_ObjectAnimation->script_ObjectPosition = place;
    tool->script_ObjectAnimation->showStruct.speedValue = 100;
    tool->script_ObjectAnimation->hideStruct.speedValue = 100;
    tool->list_DecorItems = {engine::TemplateLibrary::LoadFromText("Test/toy_3", ToyJson(3, "flag", 0.4f, 0.6f)),
                             engine::TemplateLibrary::LoadFromText("Test/toy_9", ToyJson(9, "siren", 0.3f, 0.2f)),
                             engine::TemplateLibrary::LoadFromText("Test/toy_5", ToyJson(5, "flag", 0.5f, 0.1f))};
    tool->Init(car);
    emptySpace.tool = tool;
    touches->AddEventReceiver(&emptySpace);
  }
  ~Decoration() override {
    touches->RemoveEventReceiver(&emptySpace);
    engine::TemplateLibrary::ClearCache();
  }

  void AddPlaces(Type type, const std::vector<std::pair<int, Vector3>>& places) {
    engine::GameObject* holder = engine::GameObject::Create(car::DecorTypeName(type), car->transform());
    auto* container = holder->AddComponent<car::NC_DecorPointContainer>();
    container->decorItem = type;
    for (const auto& [id, at] : places) {
      engine::GameObject* go = engine::GameObject::Create("Point_" + std::to_string(id), holder->transform());
      go->transform()->SetLocalPosition(at);
      auto* point = go->AddComponent<car::NC_DecorPoint>();
      point->pointID = id;
      point->list_SpriteRenderer = {go->AddComponent<engine::SpriteRenderer>()};
      container->list_Points.push_back(point);
      if (type == Type::flag) flagPoints.push_back(point);
    }
    decor->list_PointContainer.push_back(container);
  }
  // A decor choice: the tool comes in holding toy `id`.
  void Choose(int id) {
    tool->InitDecoration(id);
    tool->Show();
    Seconds(0.2f);
    ASSERT_EQ(tool->script_ObjectAnimation->ObjectState(), OBJECT_STATE::show);
  }
  // A touch on empty space at `from` (as the workshop hands it to the tool), dragged to `to` and let go there.
  void Drag(Vector3 from, Vector3 to, const std::function<void()>& whileHeld = {}) {
    const int f = finger++;
    touches->WaitListOperations();  // the controller's worker has taken every registration so far
    Finger(PointerKind::Down, f, from);
    world.Tick(0.05);
    world.Tick(0.05);
    touches->WaitListOperations();
    Finger(PointerKind::Move, f, to);
    world.Tick(0.05);
    if (whileHeld) whileHeld();
    touches->WaitListOperations();
    Finger(PointerKind::Up, f, to);
    world.Tick(0.05);
  }
  // Drags the tool from where it waits and lets go so that the held toy's origin (which the car's places
  // measure) comes to `target`.
  void DropToyAt(Vector3 target, const std::function<void()>& whileHeld = {}) {
    const Vector3 grab = tool->transform()->position();
    const Vector3 offset = tool->selectDecoration->transform()->position() - grab;
    Drag(grab, target - offset, whileHeld);
  }
  // The toy's box centre in world space.
  static Vector3 BoxCentre(NC_DecorItem* item) {
    const engine::Rect r = item->script_sizeGetter->GetObjectRect();
    return {r.x + r.width / 2, r.y + r.height / 2, 0};
  }
  bool AnyPointShown() const {
    for (car::NC_DecorPoint* p : flagPoints)
      if (p->CurAlpha() > 0.01f) return true;
    return false;
  }
};

TEST_F(Decoration, HoldsTheToyOnItsOriginAndTheHolderAtLeastAFlatToysMinimumBelow) {
  struct Case {
    int id;
    float h;  // half the box's height, at least 0.15
  };
  for (const Case& c : {Case{3, 0.3f}, Case{9, 0.15f}, Case{5, 0.15f}}) {
    SCOPED_TRACE(c.id);
    tool->CreateItem(c.id);
    NC_DecorItem* item = tool->selectDecoration.get();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->itemId, c.id);
    EXPECT_EQ(item->transform()->parent(), tool->decortaionContainer);
    const Vector3 holder = tool->decortaionContainer->localPosition();
    EXPECT_NEAR(holder.x, 0, 1e-5f);
    EXPECT_NEAR(holder.y, -c.h, 1e-5f);
    // The toy's origin at its measured offset from the tool's origin, so its box is centred there.
    const Vector3 origin = item->transform()->position() - tool->transform()->position();
    EXPECT_NEAR(origin.x, -0.05f, 1e-4f);
    EXPECT_NEAR(origin.y, -0.1f, 1e-4f);
    EXPECT_EQ(place->script_objectSizeGetter.get(), item->script_sizeGetter.get()) << "the tool's place ignores its toy";
  }
  EXPECT_EQ(log.errorCount(), 0) << log.text();
}

TEST_F(Decoration, AChoiceWithNoToyLeavesTheToolEmptyAndTheOldToyGone) {
  Choose(3);
  engine::Ref<NC_DecorItem> old = tool->selectDecoration;
  ASSERT_TRUE(old);
  tool->InitDecoration(42);
  EXPECT_FALSE(tool->selectDecoration);
  EXPECT_EQ(tool->script_ObjectAnimation->ObjectState(), OBJECT_STATE::hide) << "it waits hidden for its show";
  world.Tick(0.05);
  EXPECT_FALSE(old) << "the old toy was not destroyed";
  EXPECT_NE(log.text().find("42"), std::string::npos) << log.text();
  EXPECT_NE(log.text().find("Decoration"), std::string::npos) << "the message names the tool";
}

// Where the child lets go a held flag: the car's place rules decide, the points are hidden afterwards anyway.
struct DropCase {
  const char* name;
  Vector3 at;        // where the toy's origin is let go
  bool occupied;     // a flag sits on place 1 before
  bool attached;     // the car took the toy
  int placeTaken;    // the flag place holding the dropped toy, 0 none
};
const DropCase kDrops[] = {
    {"beside_a_free_place", {-0.4f, 0.8f, 0}, false, true, 1},
    {"on_a_free_place", {0.5f, 0.9f, 0}, false, true, 2},
    {"on_a_taken_place", {-0.5f, 0.9f, 0}, true, true, 1},
    {"far_from_every_place", {0, 0.3f, 0}, false, false, 0},
};

class DecorationDrop : public Decoration, public ::testing::WithParamInterface<DropCase> {};

TEST_P(DecorationDrop, TheCarTakesTheToyOnlyNearAPlaceOfItsKind) {
  const DropCase& c = GetParam();
  engine::Ref<NC_DecorItem> before;
  if (c.occupied) {
    Choose(5);
    before = tool->selectDecoration;
    DropToyAt({-0.5f, 0.9f, 0});
    ASSERT_FALSE(tool->selectDecoration) << "the first flag did not go on";
    Seconds(1);  // the tool glides home, away from the flag
  }
  Choose(3);
  engine::Ref<NC_DecorItem> toy = tool->selectDecoration;
  bool shownWhileHeld = false;
  DropToyAt(c.at, [&] { shownWhileHeld = AnyPointShown(); });
  EXPECT_TRUE(shownWhileHeld) << "no free place showed while the toy was held";
  Seconds(1);
  EXPECT_FALSE(AnyPointShown()) << "the places stay shown";
  if (c.attached) {
    EXPECT_FALSE(tool->selectDecoration) << "the tool still holds the toy";
    ASSERT_TRUE(toy);
    EXPECT_EQ(flagPoints[static_cast<size_t>(c.placeTaken - 1)]->ConnectItem(), toy.get());
  } else {
    EXPECT_EQ(tool->selectDecoration.get(), toy.get()) << "the toy was lost";
    EXPECT_EQ(toy->transform()->parent(), tool->decortaionContainer);
    EXPECT_NEAR(tool->transform()->position().x, place->ShowPos().x, 1e-3f) << "the tool did not glide home";
  }
  if (c.occupied) {
    EXPECT_FALSE(before) << "the flag that sat there stayed";
  }
  EXPECT_EQ(log.errorCount(), 0) << log.text();
}

INSTANTIATE_TEST_SUITE_P(Drop, DecorationDrop, ::testing::ValuesIn(kDrops),
                         [](const ::testing::TestParamInfo<DropCase>& info) { return std::string(info.param.name); });

TEST_F(Decoration, TouchingAToyOnTheCarWhileHoldingAnotherTakesItOff) {
  Choose(5);
  engine::Ref<NC_DecorItem> onCar = tool->selectDecoration;
  DropToyAt({-0.5f, 0.9f, 0});
  ASSERT_FALSE(tool->selectDecoration);
  Seconds(1);
  const Vector3 onToy = BoxCentre(onCar.get());
  ASSERT_EQ(decor->GetItem(onToy), onCar.get());
  Choose(9);
  engine::Ref<NC_DecorItem> held = tool->selectDecoration;
  bool heldShown = false;
  // Down on the flag on the car, and let go far from every place.
  Drag(onToy, {0, 0.3f, 0}, [&] { heldShown = AnyPointShown(); });
  world.Tick(0.05);
  EXPECT_FALSE(held) << "the siren held before was not destroyed";
  EXPECT_FALSE(onCar) << "the flag stayed on the car";
  ASSERT_TRUE(tool->selectDecoration);
  EXPECT_EQ(tool->selectDecoration->itemId, 5) << "the tool does not hold a copy of the flag";
  EXPECT_EQ(flagPoints[0]->ConnectItem(), nullptr);
  EXPECT_TRUE(heldShown) << "the flag's places were not offered";
  EXPECT_EQ(log.errorCount(), 0) << log.text();
}

TEST_F(Decoration, AnEmptyToolOverNothingOnlyMovesAndReturns) {
  tool->Show();
  Seconds(0.2f);
  const Vector3 home = place->ShowPos();
  bool shownWhileHeld = true, movedWithFinger = false;
  Drag({0.2f, 0.2f, 0}, {0.4f, 0.5f, 0}, [&] {
    shownWhileHeld = AnyPointShown();
    movedWithFinger = std::abs(tool->transform()->position().x - 0.4f) < 0.05f;
  });
  EXPECT_FALSE(shownWhileHeld) << "an empty tool offered places";
  EXPECT_TRUE(movedWithFinger);
  EXPECT_FALSE(tool->selectDecoration);
  Seconds(1);
  EXPECT_NEAR(tool->transform()->position().x, home.x, 1e-3f);
  EXPECT_NEAR(tool->transform()->position().y, home.y, 1e-3f);
  EXPECT_EQ(log.errorCount(), 0) << log.text();
}

}  // namespace
