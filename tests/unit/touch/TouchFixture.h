// A small touch world: a 800 x 400 screen under an orthographic camera of half-height 1 (200 pixels a world
// unit, x from -2 to 2), a touch controller, objects that write every event they hear into one log, and
// fingers fed through the input layer as a device would report them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "touch/ITouchController.h"
#include "touch/ITouchObject.h"
#include "touch/TouchController.h"
#include "touch/TouchObject.h"

namespace touch_test {

using engine::Touch;
using engine::Vector2;
using engine::Vector3;
using touch::TouchObject;

// Ids keep the order of the list and are joined by commas, as in "0,1"; an empty list gives an
// empty string.
inline std::string Fingers(const std::vector<Touch>& touches) {
  std::string s;
  for (const Touch& t : touches) {
    if (!s.empty()) s += ',';
    s += std::to_string(t.fingerId);
  }
  return s;
}

inline std::string Names(const std::vector<touch::TouchController_TouchesStruct>& list) {
  std::string s;
  for (const auto& e : list) {
    if (!s.empty()) s += ',';
    // An entry without an object is written as "?" so that it shows up in a failed comparison.
    s += e.touchObject ? e.touchObject->gameObject()->name() : "?";
  }
  return s;
}

// Hears one touch object's events: "<object> <event> <fingers>".
class ObjectEvents final : public engine::Component,
                           public touch::ITouchObject_Down,
                           public touch::ITouchObject_Up,
                           public touch::ITouchObject_Update {
 public:
  // Set by whoever creates the component; while it is null, events are dropped silently.
  std::vector<std::string>* log = nullptr;
  // The default is so far out that it does not limit a drag in a world of this size.
  float maxX = 1e9f;  // drag targets are kept at or left of this x

  void OnTouch_Down(TouchObject* o, const std::vector<Touch>& t) override { Note(o, "down", t); }
  void OnTouch_Up(TouchObject* o, const std::vector<Touch>& t) override { Note(o, "up", t); }
  void OnTouch_UpOutside(TouchObject* o, const std::vector<Touch>& t) override { Note(o, "up-outside", t); }
  // Sent after "up" as well as after "up-outside", so each release of an object leaves two lines
  // in the log.
  void OnTouch_UpUniversal(TouchObject* o, const std::vector<Touch>& t) override { Note(o, "up-universal", t); }
  void OnTouch_DownMove_Update(TouchObject* o, const std::vector<Touch>& t) override { Note(o, "move", t); }
  void OnTouch_DownStay_Update(TouchObject* o, const std::vector<Touch>& t) override { Note(o, "stay", t); }
  // The returned point replaces the proposed one. With maxX 1, a target at x 1.5 becomes x 1,
  // while y and z pass unchanged.
  Vector3 OnTouch_DownPosition(TouchObject*, Vector3 p) override { return {std::min(p.x, maxX), p.y, p.z}; }

 private:
  void Note(TouchObject* o, const char* what, const std::vector<Touch>& t) {
    if (log) log->push_back(o->gameObject()->name() + " " + what + " " + Fingers(t));
  }
};

// A whole-screen receiver: "<name> <event> <fingers> <counts>".
class ScreenEvents final : public touch::ITouchController {
 public:
  std::vector<std::string>* log = nullptr;
  std::string name = "screen";
  // n is the number of objects that got the press, which may differ from the number of fingers.
  void OnTouchSimple_Down(const std::vector<Touch>& t, int n) override {
    Note("down " + Fingers(t) + " " + std::to_string(n));
  }
  // The two counts are objects released inside and objects released outside, written as "1/0" or
  // "0/1".
  void OnTouchSimple_Up(const std::vector<Touch>& t, int up, int out) override {
    Note("up " + Fingers(t) + " " + std::to_string(up) + "/" + std::to_string(out));
  }
  // Comes twice in a frame with held fingers, before and after the objects' own move and stay
  // events; the label keeps the two calls apart.
  void OnTouchSimple_DownUpdate(const std::vector<Touch>& t, int move, int stay,
                                touch::EVENT_SENDING_POSITION when) override {
    Note(std::string(when == touch::EVENT_SENDING_POSITION::update_start ? "update-start " : "update-end ") +
         Fingers(t) + " " + std::to_string(move) + "/" + std::to_string(stay));
  }
  void OnTouch_Down(const std::vector<touch::TouchController_TouchesStruct>& l) override {
    Note("objects-down " + Names(l));
  }
  void OnTouch_Up(const std::vector<touch::TouchController_TouchesStruct>& l) override {
    Note("objects-up " + Names(l));
  }

 private:
  void Note(const std::string& s) {
    if (log) log->push_back(name + " " + s);
  }
};

// A plain square picture of the given world size, its pivot in 0..1 of the picture.
inline engine::SpritePtr Square(Vector2 size = {1, 1}, Vector2 pivot = {0.5f, 0.5f}) {
  // At 4 pixels a unit a size of 0.5 gives 2 pixels. The product is cut to a whole number, so
  // sizes should be multiples of 0.25: 0.3 would give 1 pixel and a square of 0.25. A size below
  // 0.25 would leave no pixels.
  constexpr int kPixelsPerUnit = 4;
  const int w = static_cast<int>(size.x * kPixelsPerUnit), h = static_cast<int>(size.y * kPixelsPerUnit);
  // Four bytes a pixel, all 255, so the picture is opaque white and has no transparent edge.
  std::vector<uint8_t> px(static_cast<size_t>(w * h * 4), 255);
  return engine::Sprite::Create(engine::Texture::FromPixels(w, h, px.data(), w * 4), pivot, kPixelsPerUnit);
}

struct TouchFixture : ::testing::Test {
  // Declared first, so that it exists before the constructor body creates objects and is destroyed
  // after the other members.
  engine::World world;
  engine::Camera* camera = nullptr;
  touch::TouchController* controller = nullptr;
  ScreenEvents screen;
  std::vector<std::string> log;

  TouchFixture() {
    engine::Screen::NotifySize(800, 400);
    engine::GameObject* cam = engine::GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({0, 0, -10});
    camera = cam->AddComponent<engine::Camera>();
    // Half-height 1 on a 400 pixel high screen gives the 200 pixels a unit that the tests' numbers
    // rely on.
    camera->orthographicSize = 1;
    controller = engine::GameObject::Create("Touch")->AddComponent<touch::TouchController>();
    controller->Init();
    screen.log = &log;
    // The screen receiver is registered before any test adds its own, so its lines come first.
    controller->AddEventReceiver(&screen);
  }
  // Runs before the members are destroyed, so log and screen still exist while the objects that
  // point to them go.
  ~TouchFixture() override { world.DestroyAll(); }

  // A touch object hit on a square picture, hearing its own events.
  TouchObject* MakeObject(const char* name, Vector3 position, Vector2 size = {1, 1}, bool isCanMove = false) {
    // Builds the object without registering it, for tests that set its tag or the order of
    // registration first; the controller does not know it until AddObject.
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform()->SetPosition(position);
    auto* picture = go->AddComponent<engine::SpriteRenderer>();
    picture->sprite = Square(size);
    go->AddComponent<ObjectEvents>()->log = &log;
    auto* obj = go->AddComponent<TouchObject>();
    obj->touchRegType = TouchObject::TOUCH_REGESTRATION_TYPE::spriteRenderer;
    obj->selfSpriteRenderer = picture;
    // The object is its own receiver: its events go to the ObjectEvents component added above.
    obj->objectEventReceiver = go;
    obj->isCanMove = isCanMove;
    return obj;
  }
  TouchObject* AddObject(const char* name, Vector3 position, Vector2 size = {1, 1}, bool isCanMove = false) {
    TouchObject* obj = MakeObject(name, position, size, isCanMove);
    controller->AddObject(obj);
    // Added objects wait in a list; applying it here makes the object ready for the next press.
    controller->WaitListOperations();
    return obj;
  }

  Vector2 ScreenOf(Vector2 world) const { return camera->WorldToScreenPoint(world).xy(); }
  // Down, Move and Up just queue the input. Nothing is heard until Frame runs a tick.
  void Down(int finger, Vector2 world) { Pointer(engine::PointerEvent::Kind::Down, finger, world); }
  void Move(int finger, Vector2 world) { Pointer(engine::PointerEvent::Kind::Move, finger, world); }
  void Up(int finger, Vector2 world) { Pointer(engine::PointerEvent::Kind::Up, finger, world); }
  void Frame() { world.Tick(1.0 / 60); }
  // The log since the last call.
  std::vector<std::string> Heard() { return std::exchange(log, {}); }

 private:
  void Pointer(engine::PointerEvent::Kind kind, int finger, Vector2 world) {
    // Positions are given in world units and queued in pixels, as a device reports them: world (0,
    // 0) goes in as (400, 200).
    engine::Input::system().QueuePointer({kind, finger, ScreenOf(world)});
  }
};

using Lines = std::vector<std::string>;

}  // namespace touch_test
