// The common speed: eased changes reach every layer through OnSetSpeedUpdate, layers scale it by their factor,
// their own speed adds to it, and a stopped clock stops them all.
#include <string>
#include <vector>

#include "ParallaxFixture.h"
#include "engine/core/Time.h"
#include "engine/tween/Ease.h"

using namespace engine;
using parallax::ParalaxController;
using parallax::ParalaxItem;
using parallax::ParalaxLayer;

namespace parallax_test {
namespace {

// Each test starts from one controller driving two layers, Far with factor 0.25 and Near with 1.5,
// so a speed passed on unscaled or with the wrong factor shows up as a wrong number. The tests set
// a speed on the controller, advance the world with Frames where time matters, and read back the
// layers' speeds or the x of a piece. Init has to run in SetUp because Newest takes the last piece
// of a layer's list, often before the first frame. The time scale outlives a test, so TearDown
// sets it back to 1.
struct SpeedTest : ParallaxFixture {
  ParalaxLayer* slow = nullptr;
  ParalaxLayer* fast = nullptr;
  ParalaxController* controller = nullptr;
  void SetUp() override {
    ParallaxFixture::SetUp();
    slow = MakeLayer("Far", {Piece(1.0f, 1.0f)});
    slow->speedKoef = 0.25f;
    fast = MakeLayer("Near", {Piece(1.0f, 0.5f)});
    fast->speedKoef = 1.5f;
    controller = MakeController({slow, fast});
    controller->Init();
  }
  void TearDown() override {
    Time::SetTimeScale(1);
    ParallaxFixture::TearDown();
  }
  // The layer's newest piece: it stays in the view through the short moves below.
  static ParalaxItem* Newest(ParalaxLayer* layer) { return layer->List_ParalaxItem().back().get(); }
  static float X(ParalaxItem* item) { return item->transform()->position().x; }
};

struct EaseCase {
  const char* name;
  Ease ease;
  float halfwayFraction;  // the ease's value at t = 0.5, from its formula
};
const EaseCase kEaseCases[] = {
    {"linear", Ease::Linear, 0.5f},
    {"in_quad", Ease::InQuad, 0.25f},       // t^2
    {"out_quad", Ease::OutQuad, 0.75f},     // 1 - (1 - t)^2
    {"in_out_sine", Ease::InOutSine, 0.5f},  // -(cos(pi t) - 1) / 2
};

TEST_F(SpeedTest, EasedChangeFollowsTheCurveFeedsEveryLayerItsShareAndEndsOnTheTarget) {
  for (const EaseCase& c : kEaseCases) {
    SCOPED_TRACE(c.name);
    // The case before left the speed at -2. Each curve has to start from 0 again, or the halfway
    // value would not be the plain fraction of -2.
    controller->OnSetSpeedUpdate(0);
    controller->SetSpeed(-2.0f, 1.0f, c.ease);
    // Five steps of 0.1 s reach t = 0.5. For in_quad that gives a common speed of -2 * 0.25 =
    // -0.5, so slow has -0.125 and fast -0.75.
    Frames(5, 0.1f);  // half of the change
    EXPECT_NEAR(controller->CurrentSpeed(), -2.0f * c.halfwayFraction, 1e-4f);
    EXPECT_NEAR(slow->GetCurSpeed(), 0.25f * -2.0f * c.halfwayFraction, 1e-4f);
    EXPECT_NEAR(fast->GetCurSpeed(), 1.5f * -2.0f * c.halfwayFraction, 1e-4f);
    // Five frames would complete the second in theory; the sixth keeps rounding in the summed 0.1
    // steps from leaving the change unfinished, so the end value can be compared tightly.
    Frames(6, 0.1f);
    EXPECT_FLOAT_EQ(controller->CurrentSpeed(), -2.0f);
    EXPECT_FLOAT_EQ(fast->GetCurSpeed(), -3.0f);
  }
}

TEST_F(SpeedTest, StartingASpeedChangeStopsTheOneRunning) {
  controller->SetSpeed(-2.0f, 1.0f, Ease::Linear);
  Frames(3, 0.1f);
  // The first change has come to about -0.6 and would need 0.7 s more. The 12 frames below last
  // 1.2 s, past the end of both changes, so a first change still running would have written -2
  // last.
  controller->SetSpeed(0.0f, 0.2f, Ease::Linear);
  Frames(12, 0.1f);
  EXPECT_EQ(controller->CurrentSpeed(), 0.0f) << "the first change does not pull the speed back up";
  EXPECT_EQ(fast->GetCurSpeed(), 0.0f);
}

TEST_F(SpeedTest, ZeroTimeSetsTheSpeedAtOnce) {
  controller->SetSpeed(-1.0f, 0.0f, Ease::Linear);
  // No frame runs in between: the speed and the layers' shares have to be set inside the SetSpeed
  // call itself.
  EXPECT_EQ(controller->CurrentSpeed(), -1.0f);
  EXPECT_EQ(slow->GetCurSpeed(), -0.25f);
}

TEST_F(SpeedTest, UpdateCallbackRunsEveryFrameWhileTheSpeedIsNotZero) {
  int calls = 0;
  controller->OnParalaxControllerSpeedUpdate = [&calls] { ++calls; };
  Frames(3);
  EXPECT_EQ(calls, 0) << "standing still";
  // Four frames then give exactly four calls, so setting the speed does not run the callback by
  // itself.
  controller->OnSetSpeedUpdate(-1.0f);
  Frames(4);
  EXPECT_EQ(calls, 4);
  controller->OnSetSpeedUpdate(0.0f);
  Frames(4);
  EXPECT_EQ(calls, 4);
}

TEST_F(SpeedTest, LayersMoveByTheirShareOfTheSpeedEachFrame) {
  ParalaxItem* s = Newest(slow);
  ParalaxItem* f = Newest(fast);
  const float slowX = X(s), fastX = X(f);
  controller->OnSetSpeedUpdate(-2.0f);
  // At -2 for 0.5 s the common path is 1 unit to the left: slow goes 0.25 and fast 1.5.
  // TotalDistance counts that path as positive although x falls.
  Frames(10, 0.05f);  // half a second
  EXPECT_NEAR(X(s), slowX - 0.25f * 2.0f * 0.5f, 1e-4f);
  EXPECT_NEAR(X(f), fastX - 1.5f * 2.0f * 0.5f, 1e-4f);
  EXPECT_NEAR(fast->TotalDistance(), 1.5f, 1e-4f);
}

TEST_F(SpeedTest, SameSpeedAgainChangesNothing) {
  ParalaxLayer* timed = MakeLayer("Clouds", {Piece(0.5f, 0.3f)});
  timed->itemGenerationMode = ParalaxLayer::ITEM_GENERATION_MODE::time;
  timed->itemsGenerayionTime = {1, 2};
  // The layer joins after the controller's Init and still gets the next speed change, as the list
  // is read when the speed is set.
  controller->list_ParalaxLayer.emplace_back(timed);
  controller->OnSetSpeedUpdate(-1.0f);
  EXPECT_TRUE(timed->IsStartGenerationTimer());
  // The controller still holds -1 while this layer is at 0. Setting -1 again equals the held
  // value, so the layer stays stopped.
  timed->SetSpeed(0);  // the layer alone stops
  controller->OnSetSpeedUpdate(-1.0f);
  EXPECT_EQ(timed->GetCurSpeed(), 0.0f) << "the same value is not passed on again";
  EXPECT_FALSE(timed->IsStartGenerationTimer()) << "nor is the timer started";
}

TEST_F(SpeedTest, UniversalSpeedGivesReverseLayersTheValueAndForwardLayersItsNegative) {
  // Only slow is turned round; fast keeps the default forward direction. From 2 the layers get 0.5
  // and -3, while the controller reports the 2 it was given.
  slow->itemMoveDirection = ParalaxLayer::ITEM_MOVE_DIRECTION_MODE::reverse;
  controller->OnSetSpeedUniversalUpdate(2.0f);
  EXPECT_FLOAT_EQ(slow->GetCurSpeed(), 0.25f * 2.0f);
  EXPECT_FLOAT_EQ(fast->GetCurSpeed(), 1.5f * -2.0f);
  EXPECT_EQ(controller->CurrentSpeed(), 2.0f);
}

TEST_F(SpeedTest, OwnSpeedMovesALayerWhileTheCommonSpeedIsZeroAndAStoppedClockStopsAll) {
  fast->selfItemSpeed = -1.0f;
  ParalaxItem* s = Newest(slow);
  ParalaxItem* f = Newest(fast);
  const float slowX = X(s), fastX = X(f);
  // One second at an own speed of -1 moves the piece by 1 unit, not 1.5: the layer's factor does
  // not scale its own speed.
  Frames(10, 0.1f);
  EXPECT_NEAR(X(f), fastX - 1.0f, 1e-4f);
  EXPECT_EQ(X(s), slowX);
  controller->OnSetSpeedUpdate(-1.0f);
  // Both the common speed and fast's own speed are non-zero here, so only the clock can hold the
  // pieces still. The positions are compared exactly because a zero time step must add nothing.
  Time::SetTimeScale(0);
  const float frozenFast = X(f), frozenSlow = X(s);
  Frames(10, 0.1f);
  EXPECT_EQ(X(f), frozenFast);
  EXPECT_EQ(X(s), frozenSlow);
}

TEST_F(SpeedTest, ManualMoveShiftsEveryLayerByItsShare) {
  ParalaxItem* s = Newest(slow);
  ParalaxItem* f = Newest(fast);
  const float slowX = X(s), fastX = X(f);
  // The argument is a distance, applied at once without a frame: -0.4 becomes -0.1 for slow and
  // -0.6 for fast.
  controller->OnManualUpdate(-0.4f);
  EXPECT_NEAR(X(s), slowX - 0.1f, 1e-5f);
  EXPECT_NEAR(X(f), fastX - 0.6f, 1e-5f);
}

}  // namespace
}  // namespace parallax_test
