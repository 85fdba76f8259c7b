// Touch objects: hit areas of every kind, dragging in each move space, where a released object goes,
// several fingers, locks and the manual release.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "view/CameraController.h"
#include "view/objectSizeGetter.h"
#include "tests/unit/touch/TouchFixture.h"
#include "touch/TouchObject_Lifter.h"

using namespace touch_test;
using Reg = TouchObject::TOUCH_REGESTRATION_TYPE;
using Coord = TouchObject::COORDINATE_USING_TYPE;
using Ended = TouchObject::ENDED_EVENT_TYPE;

namespace {

engine::GameObject* Child(engine::GameObject* parent, const char* name, Vector3 localPosition) {
  engine::GameObject* go = engine::GameObject::Create(name, parent->transform());
  go->transform()->SetLocalPosition(localPosition);
  return go;
}

// The pivot is a fraction of the size: (0.5, 0.5) centres the picture on its object, while (0, 0)
// puts its bottom-left corner there.
engine::SpriteRenderer* Picture(engine::GameObject* go, Vector2 size = {1, 1}, Vector2 pivot = {0.5f, 0.5f}) {
  auto* r = go->AddComponent<engine::SpriteRenderer>();
  r->sprite = Square(size, pivot);
  return r;
}

engine::BoxCollider2D* Box(engine::GameObject* go, Vector2 size = {1, 1}, Vector2 offset = {0, 0}) {
  auto* b = go->AddComponent<engine::BoxCollider2D>();
  b->size = size;
  b->offset = offset;
  return b;
}

// The getter measures the given renderer, which may sit on another object. Its kind of measurement
// is left at the default.
shell::objectSizeGetter* Measured(engine::GameObject* go, engine::SpriteRenderer* part) {
  auto* g = go->AddComponent<shell::objectSizeGetter>();
  g->list_spritesRender = {part};
  return g;
}

struct Probe {
  Vector2 world;
  bool hit;
};

// One row of the hit table. The name becomes part of the test name, so it must be unique and hold
// only letters, digits and underscores. The build step is a function because the table is created
// before any test has a world to put objects in.
struct HitCase {
  const char* name;
  // Configures the touch object on the root (at the world origin).
  std::function<void(engine::GameObject* root, TouchObject* obj)> build;
  std::vector<Probe> probes;
};

const HitCase kHitCases[] = {
    {"sprite",
     [](engine::GameObject* root, TouchObject* obj) {
       obj->touchRegType = Reg::spriteRenderer;
       obj->selfSpriteRenderer = Picture(root);
     },
     {{{0, 0}, true}, {{0.45f, -0.45f}, true}, {{0.55f, 0}, false}, {{0, -0.55f}, false}}},
    // A turned sprite is hit on its upright world box: the corners of that box count.
    {"sprite_turned_45",
     [](engine::GameObject* root, TouchObject* obj) {
       // The upright box around a unit square turned by 45 degrees reaches 0.707 from the centre.
       // So (0.5, 0.5) is a hit although it lies outside the turned square, and 0.75 is a miss.
       root->transform()->SetLocalEulerAngles({0, 0, 45});
       obj->touchRegType = Reg::spriteRenderer;
       obj->selfSpriteRenderer = Picture(root);
     },
     {{{0.5f, 0.5f}, true}, {{0.65f, 0}, true}, {{0.75f, 0}, false}}},
    {"sprite_scaled",
     [](engine::GameObject* root, TouchObject* obj) {
       // The scale stretches the hit box to half sizes of 1 and 0.25, which the probes straddle on
       // each axis.
       root->transform()->SetLocalScale({2, 0.5f, 1});
       obj->touchRegType = Reg::spriteRenderer;
       obj->selfSpriteRenderer = Picture(root);
     },
     {{{0.9f, 0}, true}, {{1.1f, 0}, false}, {{0, 0.2f}, true}, {{0, 0.3f}, false}}},
    {"sprite_disabled",
     [](engine::GameObject* root, TouchObject* obj) {
       obj->touchRegType = Reg::spriteRenderer;
       obj->selfSpriteRenderer = Picture(root);
       obj->selfSpriteRenderer->SetEnabled(false);
     },
     {{{0, 0}, false}}},
    {"sprite_on_an_inactive_child",
     [](engine::GameObject* root, TouchObject* obj) {
       engine::GameObject* child = Child(root, "Picture", {0, 0, 0});
       obj->touchRegType = Reg::spriteRenderer;
       obj->selfSpriteRenderer = Picture(child);
       // The renderer itself stays enabled here; the inactive object that holds it is enough to
       // take the hit area away.
       child->SetActive(false);
     },
     {{{0, 0}, false}}},
    {"sprites_in_a_list",
     [](engine::GameObject* root, TouchObject* obj) {
       obj->touchRegType = Reg::list_spriteRenderer;
       // A hit on one picture of the list is enough. The boxes span -1.5 to -0.5 and 0.5 to 1.5 in
       // x, and the gap between them is not filled.
       obj->list_SelfSpriteRenderer = {Picture(Child(root, "L", {-1, 0, 0})), Picture(Child(root, "R", {1, 0, 0}))};
     },
     {{{-1.2f, 0}, true}, {{1.2f, 0}, true}, {{0, 0}, false}}},
    // A turned collider is hit on its true outline, unlike a sprite.
    {"box_collider_turned_45",
     [](engine::GameObject* root, TouchObject* obj) {
       // The turned outline holds the points where |x| + |y| is at most 0.707. That lets 0.6 on
       // the x axis in and keeps (0.5, 0.5) out, the very point that hits the turned sprite.
       root->transform()->SetLocalEulerAngles({0, 0, 45});
       obj->touchRegType = Reg::collider2D;
       obj->selfCollider2D = Box(root);
     },
     {{{0.6f, 0}, true}, {{0, 0.65f}, true}, {{0.5f, 0.5f}, false}}},
    // Offset 0.5 scaled by 2: the box spans x 0..2, y -0.5..0.5.
    {"box_collider_scaled_with_offset",
     [](engine::GameObject* root, TouchObject* obj) {
       root->transform()->SetLocalScale({2, 1, 1});
       obj->touchRegType = Reg::collider2D;
       obj->selfCollider2D = Box(root, {1, 1}, {0.5f, 0});
     },
     {{{1.9f, 0}, true}, {{1, 0.45f}, true}, {{-0.1f, 0}, false}, {{1, 0.55f}, false}}},
    {"polygon_collider",
     [](engine::GameObject* root, TouchObject* obj) {
       auto* p = root->AddComponent<engine::PolygonCollider2D>();
       // The slanted side runs along x + y = 1. The point (0.6, 0.6) is inside the bounding box
       // but past that side, so a test of the box alone would wrongly count it.
       p->points = {{0, 0}, {1, 0}, {0, 1}};
       obj->touchRegType = Reg::collider2D;
       obj->selfCollider2D = p;
     },
     {{{0.2f, 0.2f}, true}, {{0.6f, 0.6f}, false}, {{-0.1f, 0.1f}, false}}},
    {"collider_disabled",
     [](engine::GameObject* root, TouchObject* obj) {
       obj->touchRegType = Reg::collider2D;
       obj->selfCollider2D = Box(root);
       obj->selfCollider2D->SetEnabled(false);
     },
     {{{0, 0}, false}}},
    {"three_colliders",
     [](engine::GameObject* root, TouchObject* obj) {
       obj->touchRegType = Reg::list_collider2D;
       obj->list_SelfCollider2D = {Box(Child(root, "A", {-1.5f, 0, 0}), {0.5f, 0.5f}),
                                   Box(Child(root, "B", {0, 0, 0}), {0.5f, 0.5f}),
                                   Box(Child(root, "C", {1.5f, 0, 0}), {0.5f, 0.5f})};
     },
     {{{-1.5f, 0}, true}, {{0, 0.2f}, true}, {{1.7f, 0}, true}, {{-0.75f, 0}, false}, {{0, 0.3f}, false}}},
    // A picture whose pivot is its bottom-left corner: the measured box spans 0..1 both ways.
    {"measured_box_includes_left_and_bottom_edges_only",
     [](engine::GameObject* root, TouchObject* obj) {
       obj->touchRegType = Reg::objectSize;
       // The box is half-open: a point at x 0 or y 0 is inside, a point at x 1 or y 1 is outside.
       obj->selfSizeGetter = Measured(root, Picture(root, {1, 1}, {0, 0}));
     },
     {{{0, 0.5f}, true}, {{0.5f, 0}, true}, {{0.5f, 0.5f}, true}, {{1, 0.5f}, false}, {{0.5f, 1}, false},
      {{-0.05f, 0.5f}, false}}},
    {"measured_boxes_in_a_list",
     [](engine::GameObject* root, TouchObject* obj) {
       engine::GameObject* l = Child(root, "L", {-1, 0, 0});
       engine::GameObject* r = Child(root, "R", {1, 0, 0});
       obj->touchRegType = Reg::list_objectSize;
       obj->list_SelfSizeGetter = {Measured(l, Picture(l)), Measured(r, Picture(r))};
     },
     {{{-1, 0}, true}, {{1, 0}, true}, {{0, 0}, false}}},
    {"measured_box_disabled",
     [](engine::GameObject* root, TouchObject* obj) {
       obj->touchRegType = Reg::objectSize;
       obj->selfSizeGetter = Measured(root, Picture(root));
       // The picture stays enabled, so it is the getter's own state that decides here.
       obj->selfSizeGetter->SetEnabled(false);
     },
     {{{0, 0}, false}}},
    {"none",
     [](engine::GameObject* root, TouchObject* obj) {
       // A renderer is assigned on purpose: the registration type decides what is tested, and none
       // ignores it even under the finger.
       obj->touchRegType = Reg::none;
       obj->selfSpriteRenderer = Picture(root);
     },
     {{{0, 0}, false}}},
};

struct HitArea : TouchFixture, ::testing::WithParamInterface<HitCase> {};

}  // namespace

// The object is never registered with the controller. Each probe is turned into a screen point and
// put straight to the object's own check, so no frame or list operation is involved.
TEST_P(HitArea, IsHitExactlyWhereItShouldBe) {
  engine::GameObject* root = engine::GameObject::Create("Root");
  auto* obj = root->AddComponent<TouchObject>();
  GetParam().build(root, obj);
  for (const Probe& p : GetParam().probes) {
    SCOPED_TRACE(testing::Message() << "(" << p.world.x << ", " << p.world.y << ")");
    EXPECT_EQ(obj->CheckContainsPos(ScreenOf(p.world)), p.hit);
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, HitArea, ::testing::ValuesIn(kHitCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TouchFixture, InterfaceObjectsAreHitThroughTheInterfaceCamera) {
  engine::GameObject* gui = engine::GameObject::Create("GUI Camera");
  gui->transform()->SetPosition({10, 0, -10});
  auto* guiCamera = gui->AddComponent<engine::Camera>();
  guiCamera->orthographicSize = 2;  // 100 pixels a unit
  auto* cameras = engine::GameObject::Create("Cameras")->AddComponent<shell::CameraController>();
  cameras->mainCamera = camera;
  cameras->guiCamera = guiCamera;
  cameras->Init();

  TouchObject* button = MakeObject("Button", {11, 0.5f, 0});
  button->cameraUsingType = TouchObject::CAMERA_USING_TYPE::UI;
  TouchObject* world = MakeObject("World", {0.5f, 0.25f, 0});
  // The screen centre is (400, 200), so the point lies 100 pixels right of it and 50 above. At 100
  // pixels a unit that is (1, 0.5) from the interface camera at x 10; at the main camera's 200
  // pixels a unit it is (0.5, 0.25).
  const Vector2 screenPoint{500, 250};  // (11, 0.5) for the interface camera, (0.5, 0.25) for the main one
  EXPECT_TRUE(button->CheckContainsPos(screenPoint));
  EXPECT_TRUE(world->CheckContainsPos(screenPoint));
  // Only the camera changes. Through the main camera the same point is (0.5, 0.25), far from the
  // button at x 11.
  button->cameraUsingType = TouchObject::CAMERA_USING_TYPE::Main;
  EXPECT_FALSE(button->CheckContainsPos(screenPoint));
}

namespace {

// One drag with its release rule: moveZ is the depth while held, released the position expected
// afterwards. With none the object keeps the held depth, start_z_order restores only z, and
// start_pos restores the whole position from before the press.
struct DragCase {
  const char* name;
  Coord space;
  Ended ended;
  float moveZ;
  Vector3 released;
};

// The object sits at (-1, 0, -3); the finger picks it up there and drags it to (0, 0.5).
const DragCase kDragCases[] = {
    {"world_stays_where_dropped", Coord::worldPoint, Ended::none, -50, {0, 0.5f, -50}},
    {"viewport_stays_where_dropped", Coord::viewportPoint, Ended::none, -50, {0, 0.5f, -50}},
    {"screen_back_to_its_depth", Coord::screenPoint, Ended::start_z_order, -50, {0, 0.5f, -3}},
    {"world_back_to_its_depth", Coord::worldPoint, Ended::start_z_order, -20, {0, 0.5f, -3}},
    {"world_back_to_where_picked_up", Coord::worldPoint, Ended::start_pos, -7, {-1, 0, -3}},
};

struct Drag : TouchFixture, ::testing::WithParamInterface<DragCase> {};

void ExpectNear(Vector3 actual, Vector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

}  // namespace

TEST_P(Drag, FollowsTheFingerAtItsHeldDepthAndLandsByItsReleaseRule) {
  const DragCase& c = GetParam();
  TouchObject* obj = MakeObject("Obj", {-1, 0, -3}, {1, 1}, true);
  obj->moveCoordUsing = c.space;
  obj->endedEventType = c.ended;
  obj->objectMoveZOrder = c.moveZ;
  controller->AddObject(obj);
  // Registration is applied on the controller's worker, so without this wait the press in the next
  // frame could come before the object is in the list.
  controller->WaitListOperations();
  Down(0, {-1, 0});
  Frame();
  // The press alone already changes the depth, while x and y stay, because the finger has not
  // shifted yet.
  ExpectNear(obj->transform()->position(), {-1, 0, c.moveZ});
  Move(0, {-0.5f, 0.25f});
  Frame();
  ExpectNear(obj->transform()->position(), {-0.5f, 0.25f, c.moveZ});
  Move(0, {0, 0.5f});
  Frame();
  ExpectNear(obj->transform()->position(), {0, 0.5f, c.moveZ});
  // Reading the log also empties it, so the later expectation sees the release events only.
  Heard();
  Up(0, {0, 0.5f});
  Frame();
  EXPECT_EQ(Heard(), (Lines{"screen objects-up Obj", "Obj up 0", "Obj up-universal 0", "screen up 0 1/0"}));
  ExpectNear(obj->transform()->position(), c.released);
}

INSTANTIATE_TEST_SUITE_P(Rules, Drag, ::testing::ValuesIn(kDragCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TouchFixture, TwoFingersMoveAnObjectByTheAverageOfTheirShifts) {
  // The size of 2 by 2 leaves room for both fingers, which land half a unit either side of the
  // centre.
  TouchObject* obj = AddObject("Obj", {0, 0, 0}, {2, 2}, true);
  Down(0, {-0.5f, 0});
  Down(1, {0.5f, 0});
  Frame();
  EXPECT_EQ(Heard(), (Lines{"screen objects-down Obj", "Obj down 0,1", "screen down 0,1 1"}));
  Move(0, {-0.3f, 0});   // +0.2 in x
  Move(1, {0.5f, 0.4f});  // +0.4 in y
  // The shifts (0.2, 0) and (0, 0.4) are summed and divided by two fingers, giving (0.1, 0.2). In
  // the next frame finger 0 adds 0.2 and finger 1 nothing, so x grows by 0.1 to 0.2.
  Frame();
  EXPECT_NEAR(obj->transform()->position().x, 0.1f, 1e-4f);
  EXPECT_NEAR(obj->transform()->position().y, 0.2f, 1e-4f);
  Move(0, {-0.1f, 0});  // finger 1 held still: it counts with no shift
  Frame();
  EXPECT_NEAR(obj->transform()->position().x, 0.2f, 1e-4f);
  EXPECT_NEAR(obj->transform()->position().y, 0.2f, 1e-4f);
}

TEST_F(TouchFixture, TheUpdateReceiverCanKeepADraggedObjectInsideAnArea) {
  TouchObject* obj = AddObject("Obj", {0, 0, 0}, {1, 1}, true);
  // The limit acts through the object's update receiver on the same game object. It holds x at 0.5
  // although the finger reaches 1.5, and leaves y to follow the finger.
  obj->GetComponent<ObjectEvents>()->maxX = 0.5f;
  Down(0, {0, 0});
  Frame();
  Move(0, {1.5f, 0.25f});
  Frame();
  EXPECT_NEAR(obj->transform()->position().x, 0.5f, 1e-4f);
  EXPECT_NEAR(obj->transform()->position().y, 0.25f, 1e-4f);
}

TEST_F(TouchFixture, LockingAHeldObjectLetsGoOfItsFingers) {
  TouchObject* obj = AddObject("Obj", {0, 0, 0}, {1, 1}, true);
  Down(0, {0, 0});
  Frame();
  Heard();
  // The lock takes effect at once, before another frame runs. The finger is still down for the
  // screen, so screen events go on, now with no object attached and without an up event for the
  // object.
  obj->SetLockToCheck(true);
  EXPECT_TRUE(obj->GetTouchesFingerID().empty());
  Move(0, {0.2f, 0});
  Frame();
  Up(0, {0.2f, 0});
  Frame();
  EXPECT_EQ(Heard(), (Lines{"screen update-start 0 0/0", "screen update-end 0 0/0", "screen up 0 0/0"}));
  Down(0, {0, 0});
  Frame();
  EXPECT_EQ(Heard(), (Lines{"screen down 0 0"})) << "a locked object cannot be pressed";
  obj->SetLockToCheck(false);
  // Finger 0 went down while the object was locked. It is lifted first so that the next press is a
  // new one, which the unlocked object then takes.
  Up(0, {0, 0});
  Frame();
  Down(0, {0, 0});
  Frame();
  EXPECT_EQ(Heard(), (Lines{"screen up 0 0/0", "screen objects-down Obj", "Obj down 0", "screen down 0 1"}));
}

TEST_F(TouchFixture, AManualReleaseRaisesUpOutsideEvenWithNoFingerOnTheObject) {
  TouchObject* obj = AddObject("Obj", {0, 0, 0}, {1, 1}, true);
  // With no finger held the event is still raised, with an empty finger list. The second call
  // below passes both held fingers and detaches them, so later moves reach the screen receiver
  // only.
  obj->SetTouchUpOutsideManual();
  EXPECT_EQ(Heard(), (Lines{"Obj up-outside "}));
  Down(0, {0, 0});
  Down(3, {0.2f, 0});
  Frame();
  Heard();
  obj->SetTouchUpOutsideManual();
  EXPECT_EQ(Heard(), (Lines{"Obj up-outside 0,3"})) << "no up-universal: the owner takes the object away";
  Move(0, {0.3f, 0});
  Frame();
  EXPECT_EQ(Heard(), (Lines{"screen update-start 0,3 0/0", "screen update-end 0,3 0/0"}));
}

TEST_F(TouchFixture, StartDistanceIsMeasuredToThePositionOrToTheMeasuredBoxCentre) {
  TouchObject* obj = AddObject("Obj", {0, 0, 0}, {2, 2});
  EXPECT_EQ(obj->GetStartTouchDistance(0), engine::Mathf::Infinity) << "finger not down";
  Down(0, {0.3f, 0.4f});
  Frame();
  EXPECT_NEAR(obj->GetStartTouchDistance(0), 0.5f, 1e-4f);
  // The same object hit on a measured box whose centre is (0.5, 0.5): a picture pivoted on its corner.
  obj->touchRegType = Reg::objectSize;
  engine::GameObject* corner = Child(obj->gameObject(), "Corner", {0, 0, 0});
  // The finger's start point stays (0.3, 0.4); only the reference point changes, from the object's
  // position to the box centre (0.5, 0.5). The distance becomes the length of (0.2, 0.1), about
  // 0.224.
  obj->selfSizeGetter = Measured(corner, Picture(corner, {1, 1}, {0, 0}));
  EXPECT_NEAR(obj->GetStartTouchDistance(0), std::hypot(0.2f, 0.1f), 1e-4f);
}

TEST_F(TouchFixture, InitTakesTheFirstImplementingComponentAndKeepsReceiversAlreadySet) {
  engine::GameObject* receivers = engine::GameObject::Create("Receivers");
  auto* first = receivers->AddComponent<ObjectEvents>();
  receivers->AddComponent<ObjectEvents>();
  auto* preset = engine::GameObject::Create("Preset")->AddComponent<ObjectEvents>();
  auto* obj = engine::GameObject::Create("Obj")->AddComponent<TouchObject>();
  obj->objectEventReceiver = receivers;
  // Set before Init, which fills only the receivers that are still empty. The down and update
  // receivers come from the first of the two components on the receiver object.
  obj->eventReceiverUp = preset;
  obj->Init();
  EXPECT_EQ(obj->eventReceiverDown, first);
  EXPECT_EQ(obj->eventReceiverUpdate, first);
  EXPECT_EQ(obj->eventReceiverUp, preset);
}

// The owner lifts the picture towards the finger; on release the object takes over the lift, so the
// picture stays where it was seen.
TEST_F(TouchFixture, ALiftedObjectLandsWhereItsPictureWasShown) {
  TouchObject* obj = MakeObject("Tool", {0, 0, -1}, {1, 1}, true);
  engine::GameObject* picture = Child(obj->gameObject(), "Picture", {0, 0, 0});
  auto* lifter = picture->AddComponent<touch::TouchObject_Lifter>();
  lifter->transformContainer = picture->transform();
  // This link lets the release reach the lifter and add the returned lift to the object's
  // position.
  obj->script_Lifter = lifter;
  obj->OnTouchObject_TouchDown = [&](TouchObject*, const std::vector<Touch>& touches) {
    log.push_back("callback down");
    // The callback starts the lift itself, from the finger's screen position turned into a world
    // point. It captures locals by reference, so it may only run while this test's scope is alive.
    lifter->OnTouch_Down(camera->ScreenToWorldPoint(touches.front().position));
  };
  controller->AddObject(obj);
  controller->WaitListOperations();
  Down(0, {0.3f, 0.2f});
  Frame();
  EXPECT_EQ(Heard(), (Lines{"screen objects-down Tool", "Tool down 0", "callback down", "screen down 0 1"}))
      << "the plain callback after the receiver";
  for (int i = 0; i < 90; ++i) Frame();  // 0.36 units at 0.5 a second: done after 0.72 s
  // Taken before the release as the reference. The finger never moved, so the object is still at
  // (0, 0) and only the picture is at (0.3, 0.2). The release moves the object by that lift and
  // returns the picture to local zero, so the two changes cancel on screen.
  const Vector3 shown = picture->transform()->position();
  EXPECT_NEAR(shown.x, 0.3f, 1e-3f);
  EXPECT_NEAR(shown.y, 0.2f, 1e-3f);
  Up(0, {0.3f, 0.2f});
  Frame();
  EXPECT_NEAR(obj->transform()->position().x, 0.3f, 1e-3f);
  EXPECT_NEAR(obj->transform()->position().y, 0.2f, 1e-3f);
  EXPECT_EQ(picture->transform()->localPosition(), Vector3::zero()) << "the picture is back at rest";
  EXPECT_NEAR(picture->transform()->position().x, shown.x, 1e-3f);
  EXPECT_NEAR(picture->transform()->position().y, shown.y, 1e-3f);
}
