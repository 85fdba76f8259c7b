// The per-frame dispatch: who hears a finger, in which order, with which counts.
#include <cctype>
#include <optional>
#include <string>

#include "touch/TouchController_ObjectSort.h"
#include "tests/unit/touch/TouchFixture.h"

using namespace touch_test;
using touch::TOUCH_OBJECT_TAG;
using touch::TouchController_ObjectSort;
using Mode = TouchController_ObjectSort::OBJECT_RETURN_MODE;

namespace {

// One finger is pressed and released at the same point; down and up are the whole log of the press
// frame and of the release frame.
struct DepthCase {
  const char* name;
  std::optional<Mode> mode;  // none: no depth rule at all
  Vector2 finger;
  Lines down, up;
};

// "Back" at z -1 spans x -0.5..0.5, "Front" at z -2 spans x -0.2..0.8; both registered in that order.
const DepthCase kDepthCases[] = {
    {"no rule: both", std::nullopt, {0.1f, 0},
     {"screen objects-down Back,Front", "Back down 0", "Front down 0", "screen down 0 2"},
     {"screen objects-up Back,Front", "Back up 0", "Back up-universal 0", "Front up 0", "Front up-universal 0",
      "screen up 0 2/0"}},
    {"all: both", Mode::all, {0.1f, 0},
     {"screen objects-down Back,Front", "Back down 0", "Front down 0", "screen down 0 2"},
     {"screen objects-up Back,Front", "Back up 0", "Back up-universal 0", "Front up 0", "Front up-universal 0",
      "screen up 0 2/0"}},
    {"z_order_front: the smaller z", Mode::z_order_front, {0.1f, 0},
     {"screen objects-down Front", "Front down 0", "screen down 0 1"},
     {"screen objects-up Front", "Front up 0", "Front up-universal 0", "screen up 0 1/0"}},
    // Distances from (0.1, 0): 0.1 to Back's centre, 0.2 to Front's.
    {"distance_min: the nearer centre", Mode::distance_min, {0.1f, 0},
     {"screen objects-down Back", "Back down 0", "screen down 0 1"},
     {"screen objects-up Back", "Back up 0", "Back up-universal 0", "screen up 0 1/0"}},
    {"distance_min: the other way", Mode::distance_min, {0.4f, 0},
     {"screen objects-down Front", "Front down 0", "screen down 0 1"},
     {"screen objects-up Front", "Front up 0", "Front up-universal 0", "screen up 0 1/0"}},
};

// Each row runs on a fresh fixture, so a sort component added for one row does not reach the next.
struct DepthRule : TouchFixture, ::testing::WithParamInterface<DepthCase> {};

}  // namespace

TEST_P(DepthRule, DecidesWhichOverlappingObjectsGetTheFinger) {
  const DepthCase& c = GetParam();
  // No mode means that no sort component is attached at all, whereas Mode::all attaches one that
  // lets both objects through. The two rows expect the same lines.
  if (c.mode) {
    auto* sort = controller->gameObject()->AddComponent<TouchController_ObjectSort>();
    sort->objectReturnMode = *c.mode;
    controller->script_ObjectSort = sort;
  }
  AddObject("Back", {0, 0, -1});
  AddObject("Front", {0.3f, 0, -2});
  // With distance_min a finger at x 0.1 is 0.1 from Back's centre and 0.2 from Front's, so Back
  // wins; at x 0.4 the distances are 0.4 and 0.1, so Front wins. Both points lie on both squares,
  // so the rule alone decides.
  Down(0, c.finger);
  Frame();
  // Heard empties the log, so the check after the release sees the release frame alone.
  EXPECT_EQ(Heard(), c.down);
  Up(0, c.finger);
  Frame();
  EXPECT_EQ(Heard(), c.up) << "a loser is let go of and hears nothing of the release";
}

INSTANTIATE_TEST_SUITE_P(Modes, DepthRule, ::testing::ValuesIn(kDepthCases),
                         [](const auto& info) {
                           // Punctuation and spaces are not allowed in test names: "no rule: both"
                           // becomes "no_rule__both". Two rows must still differ after this
                           // replacement.
                           std::string n = info.param.name;
                           for (char& ch : n)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

TEST_F(TouchFixture, EqualDepthGoesToTheObjectRegisteredLater) {
  auto* sort = controller->gameObject()->AddComponent<TouchController_ObjectSort>();
  sort->objectReturnMode = Mode::z_order_front;
  controller->script_ObjectSort = sort;
  // Made in one order, registered in the other: registration decides.
  TouchObject* first = MakeObject("First", {0, 0, -1});
  // Both objects share position and depth, so z cannot choose between them. MakeObject does not
  // register, which leaves the order to the two AddObject calls: Second goes in first, First
  // later, and First wins.
  TouchObject* second = MakeObject("Second", {0, 0, -1});
  controller->AddObject(second);
  controller->AddObject(first);
  controller->WaitListOperations();
  Down(0, {0, 0});
  Frame();
  EXPECT_EQ(Heard(), (Lines{"screen objects-down First", "First down 0", "screen down 0 1"}));
  EXPECT_EQ(second->GetTouchStruct(0, true), nullptr) << "the loser's record is not down";
}

// Each finger lies on both squares, which overlap from x -0.3 to 0.3. Finger 0 at -0.1 is 0.1 from
// Left and 0.3 from Right; finger 1 at 0.15 is 0.35 from Left and 0.05 from Right.
TEST_F(TouchFixture, TwoFingersOnTwoOverlappingObjectsEachWinOne) {
  auto* sort = controller->gameObject()->AddComponent<TouchController_ObjectSort>();
  sort->objectReturnMode = Mode::distance_min;
  controller->script_ObjectSort = sort;
  AddObject("Left", {-0.2f, 0, -1});
  AddObject("Right", {0.2f, 0, -1});
  Down(0, {-0.1f, 0});  // nearer Left
  Down(1, {0.15f, 0});  // nearer Right
  // Both presses are queued before one tick, so they arrive as a single screen event with fingers
  // "0,1" and 2 objects.
  Frame();
  EXPECT_EQ(Heard(), (Lines{"screen objects-down Left,Right", "Left down 0", "Right down 1", "screen down 0,1 2"}));
}

// Finger 1's press is dropped for good, not postponed: when finger 0 lifts, finger 1 is reported
// as held, but B never gets a down, stay or up from it.
TEST_F(TouchFixture, WithoutMultitouchASecondFingerIsIgnoredUntilItIsTheFirstReported) {
  controller->isUseMultitouch = false;
  AddObject("A", {-1, 0, 0});
  AddObject("B", {1, 0, 0});
  Down(0, {-1, 0});
  Frame();
  Heard();
  Down(1, {1, 0});
  Frame();
  EXPECT_EQ(Heard(), (Lines{"screen update-start 0 0/1", "A stay 0", "screen update-end 0 0/1"}))
      << "finger 1 went down on B, unseen";
  Up(0, {-1, 0});
  Frame();
  EXPECT_EQ(Heard(), (Lines{"screen objects-up A", "A up 0", "A up-universal 0", "screen up 0 1/0"}));
  Frame();  // finger 1 is now the first the device reports, but it never began for the controller
  EXPECT_EQ(Heard(), (Lines{"screen update-start 1 0/0", "screen update-end 1 0/0"}));
  Up(1, {1, 0});
  Frame();
  // The release is still announced to the screen, with 0/0 because no object was held.
  EXPECT_EQ(Heard(), (Lines{"screen up 1 0/0"}));
}

// The finger rests 0.1 off the object's centre on both axes, so a grab that snapped the centre to
// the finger would show up as a changed position.
TEST_F(TouchFixture, AFingerHeldStillGivesAnEventEveryFrameAndNoMovement) {
  for (bool movable : {true, false}) {
    SCOPED_TRACE(movable ? "movable" : "fixed");
    TouchObject* obj = AddObject("Obj", {0.5f, 0.5f, -3}, {1, 1}, movable);
    Down(0, {0.6f, 0.4f});
    Frame();
    Heard();
    const Vector3 held = obj->transform()->position();
    EXPECT_EQ(held, (Vector3{0.5f, 0.5f, movable ? -50.0f : -3.0f})) << "a held movable object comes to the front";
    // The counts read moved/stayed. A held movable object counts as moved even when the finger is
    // still, a fixed one as stayed.
    const std::string counts = movable ? " 0 1/0" : " 0 0/1";
    for (int frame = 0; frame < 3; ++frame) {
      Frame();
      EXPECT_EQ(Heard(), (Lines{"screen update-start" + counts, std::string("Obj ") + (movable ? "move" : "stay") + " 0",
                                "screen update-end" + counts}));
      EXPECT_EQ(obj->transform()->position(), held);
    }
    Up(0, {0.6f, 0.4f});
    Frame();
    // The object leaves the controller's list before it is destroyed, and its last events are
    // dropped, so that the second pass starts with one object and an empty log.
    controller->RemoveObject(obj);
    controller->WaitListOperations();
    engine::DestroyImmediate(obj->gameObject());
    Heard();
  }
}

// The log is read once, after all three frames. Obj spans x 0.5 to 1.5 and the finger ends on its
// centre, yet each count stays 0: an object is taken by a press on it, not by a finger arriving
// later.
TEST_F(TouchFixture, AFingerPressedBesideAnObjectAndSlidOntoItGivesItNothing) {
  AddObject("Obj", {1, 0, 0}, {1, 1}, true);
  Down(0, {-1, 0});
  Frame();
  Move(0, {1, 0});
  Frame();
  Up(0, {1, 0});
  Frame();
  EXPECT_EQ(Heard(), (Lines{"screen down 0 0", "screen update-start 0 0/0", "screen update-end 0 0/0",
                            "screen up 0 0/0"}));
}

TEST_F(TouchFixture, ADraggedObjectFollowsTheFingerAndIsReleasedInside) {
  TouchObject* obj = AddObject("Box", {0, 0, -1}, {0.5f, 0.5f}, true);
  Down(0, {0.1f, 0.1f});
  Frame();
  EXPECT_EQ(Heard(), (Lines{"screen objects-down Box", "Box down 0", "screen down 0 1"}));
  // The finger took the box at (0.1, 0.1) from its centre, and that offset is kept through the
  // drag: a finger at (1.1, 0.6) puts the centre at (1.0, 0.5).
  Move(0, {0.6f, 0.35f});
  Frame();
  EXPECT_EQ(Heard(), (Lines{"screen update-start 0 1/0", "Box move 0", "screen update-end 0 1/0"}));
  Move(0, {1.1f, 0.6f});
  Frame();
  const Vector3 p = obj->transform()->position();
  EXPECT_NEAR(p.x, 1.0f, 1e-4f);
  EXPECT_NEAR(p.y, 0.5f, 1e-4f);
  Heard();
  // The release is 0.1 from the moved centre on both axes and the half size is 0.25, so it counts
  // as inside and gives "up", not "up-outside".
  Up(0, {1.1f, 0.6f});
  Frame();
  EXPECT_EQ(Heard(), (Lines{"screen objects-up Box", "Box up 0", "Box up-universal 0", "screen up 0 1/0"}))
      << "receivers first, then the object's up and up-universal";
}

TEST_F(TouchFixture, LockingATagKeepsHeldObjectsWorkingAndStopsNewPresses) {
  TouchObject* popup = MakeObject("Popup", {-1, 0, 0});
  popup->touchObjectTag = TOUCH_OBJECT_TAG::popup;
  // Popup is still waiting here; the fixture's AddObject for Level runs WaitListOperations, which
  // brings both in before the first press.
  controller->AddObject(popup);
  AddObject("Level", {1, 0, 0});
  Down(0, {-1, 0});
  Frame();
  Heard();
  // The lock comes while finger 0 holds Popup. The next two frames show that the hold goes on and
  // ends with a normal release.
  controller->LockWatchObject(TOUCH_OBJECT_TAG::popup, true);
  EXPECT_TRUE(controller->CheckLockWatchObject(TOUCH_OBJECT_TAG::popup));
  EXPECT_FALSE(controller->CheckLockWatchObject(TOUCH_OBJECT_TAG::def));
  Frame();
  EXPECT_EQ(Heard(), (Lines{"screen update-start 0 0/1", "Popup stay 0", "screen update-end 0 0/1"}));
  Up(0, {-1, 0});
  Frame();
  EXPECT_EQ(Heard(), (Lines{"screen objects-up Popup", "Popup up 0", "Popup up-universal 0", "screen up 0 1/0"}));

  Down(0, {-1, 0});
  Down(1, {1, 0});
  Frame();
  // The screen hears of both fingers but counts 1 object, because the press on the locked Popup
  // finds nothing.
  EXPECT_EQ(Heard(), (Lines{"screen objects-down Level", "Level down 1", "screen down 0,1 1"}));
  Up(0, {-1, 0});
  Up(1, {1, 0});
  Frame();
  Heard();

  controller->LockWatchObject(TOUCH_OBJECT_TAG::all, true);
  for (auto tag : {TOUCH_OBJECT_TAG::def, TOUCH_OBJECT_TAG::popup, TOUCH_OBJECT_TAG::ui})
    EXPECT_TRUE(controller->CheckLockWatchObject(tag));
  Down(1, {1, 0});
  Frame();
  // Finger 1 is on Level, which was free a moment ago; with every tag locked the press reaches the
  // screen alone, with 0 objects.
  EXPECT_EQ(Heard(), (Lines{"screen down 1 0"}));
  controller->LockWatchObject(TOUCH_OBJECT_TAG::all, false);
  // The popup lock was set separately before, and unlocking all removes it as well.
  EXPECT_TRUE(controller->list_LockObjectTag.empty());
}

TEST_F(TouchFixture, LosingFocusReleasesHeldObjectsOutside) {
  TouchObject* obj = AddObject("Box", {0.5f, 0, -1}, {1, 1}, true);
  Down(0, {0.5f, 0});
  Frame();
  Heard();
  engine::Application::NotifyFocus(false);
  // No Frame runs in between: the release is sent from within NotifyFocus. The finger is still on
  // the box, but the release counts as outside, 0 up and 1 out.
  EXPECT_EQ(Heard(), (Lines{"Box up-outside 0", "Box up-universal 0", "screen up 0 0/1"}));
  engine::Application::NotifyFocus(true);
  const Vector3 p = obj->transform()->position();
  // Regaining focus does not give the object back to the finger. The finger is still tracked, so
  // the screen hears updates, but with 0/0.
  Move(0, {-1, 0});  // the device still has the finger down
  Frame();
  EXPECT_EQ(Heard(), (Lines{"screen update-start 0 0/0", "screen update-end 0 0/0"}));
  EXPECT_EQ(obj->transform()->position(), p) << "the object let go of the finger";
}

TEST_F(TouchFixture, CancellingAllButOneSparesThatOneEvenOnASharedFinger) {
  TouchObject* keeper = AddObject("Keeper", {0, 0, -1}, {1, 1}, true);
  // No sort component is attached, so finger 0 holds both objects although they overlap.
  AddObject("Other", {0, 0, -2});
  Down(0, {0, 0});
  Frame();
  Heard();
  controller->TouchesResetAll(keeper);
  // TouchesResetAll also reports at once, without a Frame, and its count covers the one object let
  // go of.
  EXPECT_EQ(Heard(), (Lines{"Other up-outside 0", "Other up-universal 0", "screen up 0 0/1"}));
  Move(0, {0.5f, 0});
  Frame();
  // Finger 0 itself was not cancelled: it still drags Keeper, and Other is missing from the
  // counts.
  EXPECT_EQ(Heard(), (Lines{"screen update-start 0 1/0", "Keeper move 0", "screen update-end 0 1/0"}));
  EXPECT_NEAR(keeper->transform()->position().x, 0.5f, 1e-4f);
}

TEST_F(TouchFixture, TheMouseIsFingerZeroAndHeldItIsMovedEveryFrame) {
  AddObject("Box", {0, 0, 0});
  engine::Input::system().QueueMouseButton(true, ScreenOf({0.2f, 0}));
  Frame();
  EXPECT_EQ(Heard(), (Lines{"screen objects-down Box", "Box down 0", "screen down 0 1"}));
  for (int frame = 0; frame < 2; ++frame) {
    // No input is queued for these frames; the held button alone must keep the events coming. Box
    // is not movable, so it hears "stay".
    Frame();
    EXPECT_EQ(Heard(), (Lines{"screen update-start 0 0/1", "Box stay 0", "screen update-end 0 0/1"}));
  }
  engine::Input::system().QueueMouseButton(false, ScreenOf({0.2f, 0}));
  Frame();
  EXPECT_EQ(Heard(), (Lines{"screen objects-up Box", "Box up 0", "Box up-universal 0", "screen up 0 1/0"}));
}

TEST_F(TouchFixture, ReceiversHearInRegistrationOrderAndDisabledOnesAreSkipped) {
  ScreenEvents second, third;
  second.name = "second";
  third.name = "third";
  // All receivers write to the one log, so the order of the lines is the order in which they were
  // called.
  second.log = third.log = &log;
  controller->AddEventReceiver(&second);
  controller->AddEventReceiver(&third);
  // Were the second registration kept, "second" would appear twice in the release line below.
  controller->AddEventReceiver(&second);  // once only
  controller->EnableEventReceiver(&second, false);
  Down(0, {0, 0});
  Frame();
  EXPECT_EQ(Heard(), (Lines{"screen down 0 0", "third down 0 0"}));
  controller->EnableEventReceiver(&second, true);
  controller->RemoveEventReceiver(&third);
  Up(0, {0, 0});
  Frame();
  EXPECT_EQ(Heard(), (Lines{"screen up 0 0/0", "second up 0 0/0"}));
  // second is a local and dies before the fixture and its controller, so it must be taken off the
  // list here; third was removed above.
  controller->RemoveEventReceiver(&second);
}

TEST_F(TouchFixture, AnObjectAddedWithFingersStartsHeldUnderTheFirstOne) {
  TouchObject* tool = MakeObject("Tool", {1.5f, 0.5f, -1}, {0.5f, 0.5f}, true);
  Down(0, {-1, 0});
  Frame();
  Heard();
  const std::vector<Touch> touches = engine::Input::touches();
  // The object is handed over in the middle of a touch: it hears its down at once, without a
  // Frame, and the screen receiver hears nothing of it.
  controller->AddObjectWithTouch(tool, touches);
  EXPECT_EQ(Heard(), (Lines{"Tool down 0"}));
  // The tool jumps from (1.5, 0.5) to the finger with its centre on it. There is no grab offset,
  // so it later stands exactly where the finger is, at (-0.5, 0.2).
  EXPECT_EQ(tool->transform()->position().xy(), (Vector2{-1, 0}));
  ASSERT_NE(tool->GetTouchStruct(0, true), nullptr);
  EXPECT_EQ(tool->GetTouchStruct(0, true)->startPositionStruct.WorldPos(), (Vector3{1.5f, 0.5f, -1}))
      << "where the tool was taken from";
  controller->WaitListOperations();
  Move(0, {-0.5f, 0.2f});
  Frame();
  EXPECT_EQ(Heard(), (Lines{"screen update-start 0 1/0", "Tool move 0", "screen update-end 0 1/0"}));
  EXPECT_NEAR(tool->transform()->position().x, -0.5f, 1e-4f);
  EXPECT_NEAR(tool->transform()->position().y, 0.2f, 1e-4f);
  EXPECT_EQ(tool->transform()->position().z, -50);
}

TEST_F(TouchFixture, PerFingerRecordsFollowEveryFingerAndAreKept) {
  EXPECT_EQ(controller->GetSimpleTouchStruct(0), nullptr);
  Down(0, {-1, 0.5f});
  Frame();
  EXPECT_EQ(controller->GetTouchesCount(), 1);
  touch::TouchStruct* r = controller->GetSimpleTouchStruct(0);
  ASSERT_NE(r, nullptr);
  EXPECT_TRUE(r->isTouches);
  EXPECT_EQ(r->curPositionStruct.WorldPos().xy(), (Vector2{-1, 0.5f}));
  // In the press frame there is no earlier position, so the previous one equals the current one.
  EXPECT_EQ(r->prevPositionStruct.WorldPos().xy(), (Vector2{-1, 0.5f}));
  // World (-1, 0.5) is ((-1 + 2) * 200, (0.5 + 1) * 200) = (200, 300) in pixels, and divided by
  // 800 x 400 that is (0.25, 0.75) in view units.
  EXPECT_EQ(r->curPositionStruct.ScreenPos().xy(), (Vector2{200, 300}));
  EXPECT_EQ(r->curPositionStruct.ViewPos().xy(), (Vector2{0.25f, 0.75f}));
  Move(0, {0, 0});
  Frame();
  r = controller->GetSimpleTouchStruct(0);
  EXPECT_EQ(r->prevPositionStruct.WorldPos().xy(), (Vector2{-1, 0.5f}));
  EXPECT_EQ(r->curPositionStruct.WorldPos().xy(), (Vector2{0, 0}));
  Up(0, {0, 0});
  Frame();
  r = controller->GetSimpleTouchStruct(0);
  ASSERT_NE(r, nullptr) << "records are never removed";
  EXPECT_FALSE(r->isTouches);
  // The finger's one record has lasted through press, move and release, and it keeps the last
  // position.
  ASSERT_EQ(controller->list_SimpleTouchStructMAIN.size(), 1u);
  EXPECT_EQ(controller->list_SimpleTouchStructMAIN[0].curPositionStruct.WorldPos().xy(), (Vector2{0, 0}));
}

TEST_F(TouchFixture, ASwitchedOffControllerReadsNothing) {
  AddObject("Box", {0, 0, 0});
  controller->SetActive(false);
  // The press is queued while the controller is off, and the tick uses it up. Switching on again
  // does not replay it.
  Down(0, {0, 0});
  Frame();
  EXPECT_TRUE(Heard().empty());
  controller->SetActive(true);
  // The second switch is tested by itself: the controller is active again, yet it must stay
  // silent.
  controller->isWatchEnable = false;
  Frame();
  EXPECT_TRUE(Heard().empty());
  controller->isWatchEnable = true;
  Frame();
  EXPECT_EQ(Heard(), (Lines{"screen update-start 0 0/0", "screen update-end 0 0/0"}))
      << "the press was missed, the finger is still seen";
}
