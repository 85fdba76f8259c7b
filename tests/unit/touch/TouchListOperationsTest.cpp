// Registration changes run on the controller's worker under the list lock, in the order they were asked
// for, while the frame passes read the list under the same lock.
#include <string>
#include <vector>

#include "tests/unit/touch/TouchFixture.h"

using namespace touch_test;
using touch::TOUCH_OBJECT_TAG;

namespace {

std::string Registered(touch::TouchController* controller) {
  std::string s;
  for (TouchObject* o : controller->GetWatchTouchObjects()) {
    if (!s.empty()) s += ',';
    s += o->gameObject()->name();
  }
  return s;
}

}  // namespace

TEST_F(TouchFixture, ListChangesTakeEffectInTheOrderTheyWereAskedFor) {
  TouchObject* a = MakeObject("A", {0, 0, 0});
  TouchObject* b = MakeObject("B", {0, 0, 0});
  TouchObject* c = MakeObject("C", {0, 0, 0});
  TouchObject* d = MakeObject("D", {0, 0, 0});
  c->touchObjectTag = TOUCH_OBJECT_TAG::popup;
  d->touchObjectTag = TOUCH_OBJECT_TAG::popup;
  // Asked for back to back, without waiting; each round must come out as if applied one after another.
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE(round);
    controller->AddObject(a);
    controller->AddObject(b);
    controller->AddObject(a);  // twice: no change
    controller->AddObject(c);
    controller->RemoveObject(a);
    controller->AddObject(d);
    controller->AddObject(a);
    controller->RemoveObjects(TOUCH_OBJECT_TAG::popup);
    controller->AddObject(c);
    controller->RemoveObject(d);  // not registered: no change
    controller->WaitListOperations();
    ASSERT_EQ(Registered(controller), "B,A,C");
    controller->RemoveObjects(TOUCH_OBJECT_TAG::all);  // only objects tagged `all`
    controller->WaitListOperations();
    ASSERT_EQ(Registered(controller), "B,A,C");
    controller->RemoveAllObjects();
    controller->AddObject(d);
    controller->WaitListOperations();
    ASSERT_EQ(Registered(controller), "D");
    controller->RemoveAllObjects();
  }
}

TEST_F(TouchFixture, ObjectsRemovedByTagStopReactingOnceTheRemovalIsApplied) {
  AddObject("Level", {-1, 0, 0});
  TouchObject* popup = MakeObject("Popup", {1, 0, 0});
  popup->touchObjectTag = TOUCH_OBJECT_TAG::popup;
  controller->AddObject(popup);
  controller->RemoveObjects(TOUCH_OBJECT_TAG::def);
  controller->WaitListOperations();
  Down(0, {-1, 0});
  Down(1, {1, 0});
  Frame();
  EXPECT_EQ(Heard(), (Lines{"screen objects-down Popup", "Popup down 1", "screen down 0,1 1"}));
}

TEST_F(TouchFixture, AnObjectThatDiesBeforeOrAfterItsChangeIsAppliedLeavesTheList) {
  for (int round = 0; round < 100; ++round) {
    SCOPED_TRACE(round);
    TouchObject* early = MakeObject("Early", {0, 0, 0});
    TouchObject* late = MakeObject("Late", {0, 0, 0});
    controller->AddObject(early);
    controller->AddObject(late);
    engine::DestroyImmediate(early->gameObject());  // perhaps before the worker got to it
    controller->WaitListOperations();
    engine::DestroyImmediate(late->gameObject());  // certainly after
    ASSERT_EQ(Registered(controller), "");
  }
  // An object the controller has never been told about dies quietly.
  engine::DestroyImmediate(MakeObject("Stranger", {0, 0, 0})->gameObject());
  Down(0, {0, 0});
  Frame();
  EXPECT_EQ(Heard(), (Lines{"screen down 0 0"}));
}

// Frames with fingers on registered objects while other objects come and go from the worker: the passes
// and the worker must never touch the list at the same time. Only means something under ASan/UBSan (ctest
// label sanitize, scripts/test's sanitizer job): there a removal racing a pass shows as a use-after-free.
TEST_F(TouchFixture, FramePassesAndTheWorkerShareTheListSafely) {
  TouchObject* held = AddObject("Held", {0, 0, -1}, {1, 1}, true);
  std::vector<TouchObject*> comers;
  for (int i = 0; i < 8; ++i) {
    TouchObject* o = MakeObject(("Comer" + std::to_string(i)).c_str(), {0, 0, -2});
    o->touchObjectTag = i % 2 ? TOUCH_OBJECT_TAG::popup : TOUCH_OBJECT_TAG::ui;
    comers.push_back(o);
  }
  Down(0, {0, 0});
  Frame();
  for (int frame = 0; frame < 120; ++frame) {
    for (TouchObject* o : comers) controller->AddObject(o);
    Move(0, {0.001f * static_cast<float>(frame), 0});
    Frame();
    controller->RemoveObjects(frame % 2 ? TOUCH_OBJECT_TAG::popup : TOUCH_OBJECT_TAG::ui);
    Frame();
    controller->RemoveObject(comers[static_cast<size_t>(frame) % comers.size()]);
  }
  controller->RemoveObjects(TOUCH_OBJECT_TAG::popup);
  controller->RemoveObjects(TOUCH_OBJECT_TAG::ui);
  controller->WaitListOperations();
  EXPECT_EQ(Registered(controller), "Held");
  EXPECT_NEAR(held->transform()->position().x, 0.119f, 1e-3f) << "the held object followed all along";
}
