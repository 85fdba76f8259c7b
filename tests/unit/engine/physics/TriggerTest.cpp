/*
 * Checks when 2D trigger callbacks arrive, on which objects and in what order. Each box made here
 * carries a listener that writes every callback into a journal shared by the whole test. A test
 * changes transforms, flags or lifetimes, ticks one frame and compares the lines written since the
 * journal was last emptied. Contact is followed over time: Enter when it begins, Stay in each
 * later frame, and Exit when it ends.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"

using namespace engine;
using Lines = std::vector<std::string>;

namespace {
constexpr double kStep = 1.0 / 60.0;

// Writes "<object>.<callback>(<other object>)" for each trigger callback it hears.
class Listener : public Component, public ITriggerReceiver2D {
 public:
  // The journal is held by reference, so all listeners of a test write to one list and the order
  // between objects shows. The tag tells apart two listeners on the same object.
  Listener(Lines& journal, std::string tag = "") : journal_(journal), tag_(std::move(tag)) {}
  void OnTriggerEnter2D(Collider2D* other) override { Note("Enter", other); }
  void OnTriggerStay2D(Collider2D* other) override { Note("Stay", other); }
  void OnTriggerExit2D(Collider2D* other) override { Note("Exit", other); }
  // Lets a test act from inside the Enter callback. Empty unless a test sets it.
  std::function<void(Collider2D*)> onEnter;

 private:
  void Note(const char* what, Collider2D* other) {
    journal_.push_back(gameObject()->name() + tag_ + "." + what + "(" + other->gameObject()->name() + ")");
    // Enter and Exit share their first letter, so the second is needed to tell them apart. The
    // line is written before the hook runs, so anything the hook causes appears after it.
    if (onEnter && what[0] == 'E' && what[1] == 'n') onEnter(other);
  }
  Lines& journal_;
  std::string tag_;
};

// Both sides of a contact get a listener, so a callback that reaches only one of them makes the
// comparison fail.
GameObject* MakeBox(const char* name, Vector2 position, bool trigger, Lines& journal) {
  GameObject* go = GameObject::Create(name);
  go->transform()->SetPosition(position);
  auto* box = go->AddComponent<BoxCollider2D>();
  box->isTrigger = trigger;
  go->AddComponent<Listener>(journal);
  return go;
}

// Empties the journal while returning it, so the next comparison sees only newer lines.
Lines Take(Lines& journal) { return std::exchange(journal, {}); }
// One frame, and what was heard during it.
Lines HeardInFrame(World& world, Lines& journal) {
  world.Tick(kStep);
  return Take(journal);
}
}  // namespace

TEST(Triggers, BoxMovedAcrossATriggerGetsEnterStayExitOnBothSides) {
  World world;
  Lines j;
  GameObject* gate = MakeBox("gate", {0, 0}, true, j);
  gate->AddComponent<Listener>(j, "#2");  // every receiver on the object hears it
  GameObject* car = MakeBox("car", {-1.75f, 0}, false, j);

  // Unit boxes overlap while their centres are less than 1 apart.
  const Lines enter = {"gate.Enter(car)", "gate#2.Enter(car)", "car.Enter(gate)"};
  const Lines stay = {"gate.Stay(car)", "gate#2.Stay(car)", "car.Stay(gate)"};
  const Lines exit = {"gate.Exit(car)", "gate#2.Exit(car)", "car.Exit(gate)"};
  struct Frame {
    float x;
    Lines heard;
  };
  // The car moves 0.5 a frame. At x -0.75 the centres are first less than 1 apart, and at 1.25
  // they no longer are, which gives one Enter, three Stays and one Exit.
  const Frame frames[] = {{-1.75f, {}}, {-1.25f, {}}, {-0.75f, enter}, {-0.25f, stay},
                          {0.25f, stay}, {0.75f, stay},  {1.25f, exit}, {1.75f, {}}};
  for (const Frame& f : frames) {
    SCOPED_TRACE(f.x);
    car->transform()->SetPosition({f.x, 0});
    EXPECT_EQ(HeardInFrame(world, j), f.heard);
  }
}

TEST(Triggers, RotatedAndScaledOutlinesDecideContact) {
  World world;
  Lines j;
  // A 1 x 1 trigger turned 45 degrees reaches 0.707 to each side; scaled by 2 it reaches 1.414.
  GameObject* gate = MakeBox("gate", {0, 0}, true, j);
  gate->transform()->SetEulerAngles({0, 0, 45});
  // The edge at 1.3 lies between all the reaches used: beyond 0.707 and 1.0, but within 1.414. The
  // car never moves, so the gate's turn and scale alone decide.
  MakeBox("car", {1.8f, 0}, false, j);  // its left edge at 1.3
  EXPECT_EQ(HeardInFrame(world, j), Lines{});
  gate->transform()->SetLocalScale({2, 2, 1});
  EXPECT_EQ(HeardInFrame(world, j), (Lines{"gate.Enter(car)", "car.Enter(gate)"}));
  gate->transform()->SetEulerAngles({0, 0, 0});  // now it reaches 1.0 only
  EXPECT_EQ(HeardInFrame(world, j), (Lines{"gate.Exit(car)", "car.Exit(gate)"}));
}

TEST(Triggers, ConcavePolygonNotchDoesNotTouch) {
  World world;
  Lines j;
  GameObject* cup = GameObject::Create("cup");
  auto* u = cup->AddComponent<PolygonCollider2D>();
  u->points = {{0, 0}, {6, 0}, {6, 4}, {4, 4}, {4, 2}, {2, 2}, {2, 4}, {0, 4}};
  u->isTrigger = true;
  cup->AddComponent<Listener>(j);
  // The ball covers 2.5..3.5 in x and y, and the notch is 2..4 in both. A test against the hull
  // would report a contact here.
  GameObject* ball = MakeBox("ball", {3, 3}, false, j);  // 1 x 1, inside the notch
  EXPECT_EQ(HeardInFrame(world, j), Lines{});
  // The ball's lower edge is now at 1.75, below the notch's floor at 2.
  ball->transform()->SetPosition({3, 2.25f});  // dips into the floor of the notch
  EXPECT_EQ(HeardInFrame(world, j), (Lines{"cup.Enter(ball)", "ball.Enter(cup)"}));
}

TEST(Triggers, TwoSolidCollidersNeverTrigger) {
  World world;
  Lines j;
  MakeBox("a", {0, 0}, false, j);
  MakeBox("b", {0.5f, 0}, false, j);
  // The journal is not emptied after this tick, so the check below covers both frames.
  world.Tick(kStep);
  EXPECT_EQ(HeardInFrame(world, j), Lines{});
}

TEST(Triggers, ExitWhenAColliderStopsTakingPart) {
  // Separates what is heard as soon as the action runs from what is heard during the next frame.
  struct Case {
    const char* name;
    std::function<void(GameObject*)> end;
    Lines heardAtOnce;
    Lines heardAfterFrame;
  };
  const Case cases[] = {
      {"collider disabled", [](GameObject* go) { go->GetComponent<BoxCollider2D>()->SetEnabled(false); },
       {"star.Exit(car)", "car.Exit(star)"}, {}},
      {"object deactivated", [](GameObject* go) { go->SetActive(false); }, {"star.Exit(car)", "car.Exit(star)"}, {}},
      // Destruction waits for the end of the frame, so the contact lasts one more physics step;
      // the object going away hears nothing more.
      {"object destroyed", [](GameObject* go) { Destroy(go); }, {}, {"car.Stay(star)", "car.Exit(star)"}},
      {"parent destroyed", [](GameObject* go) { Destroy(go->transform()->parent()->gameObject()); }, {},
       {"car.Stay(star)", "car.Exit(star)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    Lines j;
    GameObject* holder = GameObject::Create("holder");
    GameObject* star = MakeBox("star", {0, 0}, true, j);
    // The holder exists for the case that destroys the parent; the other cases act on the star
    // itself.
    star->transform()->SetParent(holder->transform());
    MakeBox("car", {0.5f, 0}, false, j);
    // The contact has to exist first, or there would be no Exit to wait for.
    ASSERT_EQ(HeardInFrame(world, j), (Lines{"star.Enter(car)", "car.Enter(star)"}));
    c.end(star);
    // Read before any tick: disabling or deactivating sends Exit from within the call.
    EXPECT_EQ(Take(j), c.heardAtOnce);
    EXPECT_EQ(HeardInFrame(world, j), c.heardAfterFrame);
    // A further frame stays silent, so Exit is not repeated.
    EXPECT_EQ(HeardInFrame(world, j), Lines{});
  }
}

TEST(Triggers, DisablingOwnColliderOnEnterEndsContactAfterPendingCallbacks) {
  World world;
  Lines j;
  GameObject* leaf = MakeBox("leaf", {0, 0}, true, j);
  auto* box = leaf->GetComponent<BoxCollider2D>();
  // The collider is switched off while Enter is still being delivered. The car must still hear its
  // Enter, and both Exits follow in the same frame.
  leaf->GetComponent<Listener>()->onEnter = [box](Collider2D*) { box->SetEnabled(false); };
  MakeBox("car", {0.5f, 0}, false, j);
  EXPECT_EQ(HeardInFrame(world, j), (Lines{"leaf.Enter(car)", "car.Enter(leaf)", "leaf.Exit(car)", "car.Exit(leaf)"}));
  EXPECT_EQ(HeardInFrame(world, j), Lines{});

  // Without this the next Enter would switch the box off again.
  leaf->GetComponent<Listener>()->onEnter = nullptr;
  box->SetEnabled(true);  // the pile comes back: the car still on it touches it anew
  EXPECT_EQ(HeardInFrame(world, j), (Lines{"leaf.Enter(car)", "car.Enter(leaf)"}));
}

TEST(Triggers, ClearingTheTriggerFlagEndsContact) {
  World world;
  Lines j;
  GameObject* gate = MakeBox("gate", {0, 0}, true, j);
  MakeBox("car", {0.5f, 0}, false, j);
  world.Tick(kStep);
  // Drops the Enter lines, so the checks below hold only what the flag causes.
  Take(j);
  // With the flag off neither box is a trigger, so the pair no longer counts although the two
  // still overlap. Setting it again starts a new contact with Enter, not Stay.
  gate->GetComponent<BoxCollider2D>()->isTrigger = false;
  EXPECT_EQ(HeardInFrame(world, j), (Lines{"gate.Exit(car)", "car.Exit(gate)"}));
  gate->GetComponent<BoxCollider2D>()->isTrigger = true;
  EXPECT_EQ(HeardInFrame(world, j), (Lines{"gate.Enter(car)", "car.Enter(gate)"}));
}

TEST(Triggers, CollidersOfOneObjectIgnoreEachOther) {
  World world;
  Lines j;
  GameObject* car = MakeBox("car", {0, 0}, true, j);
  // A solid box in the same place as the trigger would normally make a contact. Only the shared
  // object rules it out.
  car->AddComponent<BoxCollider2D>();
  EXPECT_EQ(HeardInFrame(world, j), Lines{});
}
