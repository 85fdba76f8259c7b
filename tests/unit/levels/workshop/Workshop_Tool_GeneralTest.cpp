// A tool works only while its working point is over a part of the car it acts on, and gives its particles and
// sound back when it stops; let go it glides home, and hidden on the way it stops there and then.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/anim/Animation.h"
#include "engine/particles/ParticleSystem.h"
#include "levels/workshop/Workshop_Tool_General.h"
#include "tests/unit/levels/workshop/WorkshopTestSupport.h"
#include "toolkit/ObjectAnimation.h"
#include "toolkit/ObjectPosition.h"

namespace {

using car::TOOL_TYPE;
using levels::workshop::Workshop_Tool_General;
using OBJECT_STATE = toolkit::ObjectAnimation::OBJECT_STATE;

// The working point sits 0.6 below the tool's own origin, as a brush's tip below its handle.
constexpr engine::Vector3 kTip{0, -0.6f, 0};

// Scene with one tool beside the car. A test builds it with MakeTool, because the tool type and
// the presence of particles differ from test to test; until then both pointers are null.
struct ToolScene : workshop_test::WorkshopScene {
  Workshop_Tool_General* tool = nullptr;
  engine::ParticleSystem* particles = nullptr;

  // Wires the touch object, the animation, the working point and, if wanted, the particles before
  // Init, then returns the tool, which is also kept in the fixture. Without particles the
  // fixture's pointer and the tool's field both stay unset, so such a test must not read them.
  Workshop_Tool_General* MakeTool(TOOL_TYPE type, bool withParticles = true) {
    engine::GameObject* go = engine::GameObject::Create("Tool");
    go->transform()->SetPosition({1.5f, 0.5f, -1});
    tool = go->AddComponent<Workshop_Tool_General>();
    tool->toolType = type;
    tool->script_TouchObject = go->AddComponent<touch::TouchObject>();
    tool->script_TouchObject->isCanMove = true;
    tool->script_ObjectAnimation = go->AddComponent<toolkit::ObjectAnimation>();
    engine::GameObject* tip = engine::GameObject::Create("Tip", go->transform());
    tip->transform()->SetLocalPosition(kTip);
    tool->usingPoint = tip->transform();
    if (withParticles) {
      particles = engine::GameObject::Create("Foam", go->transform())->AddComponent<engine::ParticleSystem>();
      // Emission is off at the start, so a later true can only come from the tool having switched
      // it on.
      particles->emissionEnabled = false;
      tool->toolParticleSystem = particles;
    }
    tool->Init(car);
    return tool;
  }
  // Puts the working point (not the tool's origin) on `point`.
  void TipAt(engine::Vector3 point) { tool->transform()->SetPosition(point - kTip); }
};

// The tip is in world space, and `working` is the one answer expected from the position check, the
// working state and the emission alike.
struct OverCase {
  const char* name;
  TOOL_TYPE type;
  engine::Vector3 tip;
  bool working;
};
// The wheel point at y -0.2 lies below the body and the sky point at y 1.5 above it. In the last
// row the origin is at -0.5 + 0.6 = 0.1, so a check made at the origin instead of the tip would
// wrongly find the body.
const OverCase kOver[] = {
    {"paint brush on the body", TOOL_TYPE::paint_brush, {0.5f, 0.5f, 0}, true},
    {"paint brush on the wheel", TOOL_TYPE::paint_brush, {-0.5f, -0.2f, 0}, false},
    {"wash brush on the wheel", TOOL_TYPE::wash_brush, {-0.5f, -0.2f, 0}, true},
    {"wash brush on the body", TOOL_TYPE::wash_brush, {0.5f, 0.5f, 0}, false},
    {"sprayer on the wheel", TOOL_TYPE::sprayer, {-0.5f, -0.2f, 0}, true},
    {"sprayer in the sky", TOOL_TYPE::sprayer, {0.5f, 1.5f, 0}, false},
    {"wisp on the body", TOOL_TYPE::wisp, {-0.9f, 0.1f, 0}, true},
    // The tool's own origin is over the body (0.5, 0.1) but its tip hangs below the car.
    {"wisp with only its handle over the body", TOOL_TYPE::wisp, {0.5f, -0.5f, 0}, false},
};

class ToolOverCar : public ToolScene, public ::testing::WithParamInterface<OverCase> {};

TEST_P(ToolOverCar, WorksAndEmitsOnlyWhileItsWorkingPointIsOverAPartItActsOn) {
  const OverCase& c = GetParam();
  MakeTool(c.type);
  TipAt(c.tip);
  EXPECT_EQ(tool->CheckToolPos(), c.working);
  // The same request is made in each case; over a part the tool does not act on it has to be
  // turned down.
  tool->SetToolWork(true, false);
  EXPECT_EQ(tool->IsWorking(), c.working);
  EXPECT_FALSE(particles->emissionEnabled) << "particles start a frame after the tool starts working";
  Seconds(0.1f);
  EXPECT_EQ(particles->emissionEnabled, c.working);
  tool->SetToolWork(false, true);
  EXPECT_FALSE(tool->IsWorking());
  // Stopping has no delay: the emission is off before another frame has run.
  EXPECT_FALSE(particles->emissionEnabled);
}

INSTANTIATE_TEST_SUITE_P(Parts, ToolOverCar, ::testing::ValuesIn(kOver),
                         [](const ::testing::TestParamInfo<OverCase>& info) {
                           std::string name = info.param.name;
                           // Test names may hold only letters, digits and underscores, so "wisp on
                           // the body" becomes "wisp_on_the_body". The names must also stay
                           // distinct after this change.
                           for (char& ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

// The first request over the body only schedules the particles. The second, made with the tip
// above the car, has to withdraw that pending start, or it would fire although the tool has left.
TEST_F(ToolScene, LeavingThePartBeforeTheDelayedStartKeepsTheParticlesOff) {
  MakeTool(TOOL_TYPE::paint_brush);
  TipAt({0.5f, 0.5f, 0});
  tool->SetToolWork(true, false);
  EXPECT_TRUE(tool->isSetToolWork_Delay);
  TipAt({0.5f, 1.5f, 0});
  tool->SetToolWork(true, false);
  EXPECT_FALSE(tool->isSetToolWork_Delay);
  // Twice the 0.1 s that is enough for a start in the test above, so a start still pending would
  // have fired by now.
  Seconds(0.2f);
  EXPECT_FALSE(particles->emissionEnabled) << "the cancelled start still switched the particles on";
}

// Both starting and stopping have to cope with an unset particle system.
TEST_F(ToolScene, AToolWithoutParticlesStillWorksOverTheCar) {
  MakeTool(TOOL_TYPE::wash_brush, false);
  TipAt({-0.5f, -0.2f, 0});
  tool->SetToolWork(true, false);
  EXPECT_TRUE(tool->IsWorking());
  tool->SetToolWork(false, true);
  EXPECT_FALSE(tool->IsWorking());
}

// Both cases use the same tool in turn, and the hiding case has to stay last because the final
// check expects a hidden tool.
TEST_F(ToolScene, ReleasedItGlidesHomeAndHiddenOnTheWayItEndsAtItsHiddenPlace) {
  MakeTool(TOOL_TYPE::paint_brush);
  auto* place = tool->gameObject()->AddComponent<toolkit::ObjectPosition>();
  place->showPos = {1.5f, 0.5f, 0};
  place->hidePos = {3, 3, 0};
  tool->script_ObjectAnimation->script_ObjectPosition = place;
  // The distance between the two places is about 2.9, so at this speed a show or hide takes about
  // 0.03 s and fits well within the waits below.
  tool->script_ObjectAnimation->showStruct.speedValue = 100;
  tool->script_ObjectAnimation->hideStruct.speedValue = 100;

  struct Case {
    const char* name;
    bool hideOnTheWay;
    engine::Vector2 endsAt;
  };
  for (const Case& c : {Case{"let go", false, {1.5f, 0.5f}}, Case{"hidden while gliding home", true, {3, 3}}}) {
    SCOPED_TRACE(c.name);
    tool->Show();
    Seconds(0.2f);
    ASSERT_EQ(tool->script_ObjectAnimation->ObjectState(), OBJECT_STATE::show);
    TipAt({0.5f, 0.5f, 0});
    tool->OnTouch_Down(tool->script_TouchObject.get(), {});
    // The test plays the controller's part: a press, then one held update with the tip over the
    // body, after which the tool must be working.
    tool->OnTouch_DownMove_Update(tool->script_TouchObject.get(), {});
    ASSERT_TRUE(tool->IsWorking());
    tool->OnTouch_UpUniversal(tool->script_TouchObject.get(), {});
    EXPECT_FALSE(tool->IsWorking());
    EXPECT_TRUE(tool->IsReturning());
    // TipAt left z at 0 and the shown place also has z 0, so the -1 can come from neither of them.
    EXPECT_FLOAT_EQ(tool->transform()->position().z, -1) << "z back to where the tool started";
    // From (0.5, 1.1) back to (1.5, 0.5) at 5 units a second takes about 0.23 s.
    Seconds(0.1f);
    // After 0.1 s the tool has covered about 0.5 of its 1.17 units, so it is hidden in the middle
    // of the glide.
    if (c.hideOnTheWay) {
      tool->Hide();
      EXPECT_FALSE(tool->IsReturning()) << "the glide home would fight the hiding";
    }
    // Longer than the 0.13 s or so that the glide has left, so a glide still running after Hide
    // would have drawn the tool away from (3, 3).
    Seconds(0.5f);
    EXPECT_NEAR(tool->transform()->position().x, c.endsAt.x, 1e-4f);
    EXPECT_NEAR(tool->transform()->position().y, c.endsAt.y, 1e-4f);
    EXPECT_FALSE(particles->emissionEnabled);
  }
  EXPECT_EQ(tool->script_ObjectAnimation->ObjectState(), OBJECT_STATE::hide);
}

// The animation has no place here, so Show completes at once and the second move needs no frames
// in between. The touch's z of 5 differs from the tool's -1, which shows whether it leaks into the
// jump.
TEST_F(ToolScene, AnEmptySpaceTouchMovesOnlyAFullyShownTool) {
  MakeTool(TOOL_TYPE::wisp);
  tool->script_ObjectAnimation->SetHide();
  const engine::Vector3 home = tool->transform()->position();
  tool->SetToolMove({-0.2f, 0.3f, 5}, {});
  EXPECT_EQ(tool->transform()->position(), home) << "a hidden tool jumped";
  tool->Show();
  tool->SetToolMove({-0.2f, 0.3f, 5}, {});
  EXPECT_NEAR(tool->transform()->position().x, -0.2f, 1e-5f);
  EXPECT_NEAR(tool->transform()->position().y, 0.3f, 1e-5f);
  EXPECT_FLOAT_EQ(tool->transform()->position().z, home.z) << "the jump keeps the tool's z";
}

// Shaking needs both the touch object and the animation: the third case has the animation alone
// and must stay still. Each case builds its own tool instead of using MakeTool, which always adds
// a touch object.
TEST_F(ToolScene, OnlyAToolWithATouchObjectIsRegisteredAndOnlyOneWithAShakeShakes) {
  struct Case {
    const char* name;
    bool touchable, shakeAnimation;
    bool wantRegistered, wantShaking;
  };
  const Case cases[] = {
      {"touchable with a shake", true, true, true, true},
      {"touchable without a shake", true, false, true, false},
      {"not touchable, with a shake", false, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::GameObject* go = engine::GameObject::Create(c.name);
    auto* t = go->AddComponent<Workshop_Tool_General>();
    if (c.touchable) t->script_TouchObject = go->AddComponent<touch::TouchObject>();
    if (c.shakeAnimation) t->anim = go->AddComponent<engine::Animation>();
    t->script_ObjectAnimation = go->AddComponent<toolkit::ObjectAnimation>();
    t->script_ObjectAnimation->SetHide();
    t->Init(car);
    t->Show();  // without a place the show completes at once
    // Registrations are taken over by the controller's worker, so the list is read only once the
    // pending operations are done; otherwise a registered tool could still be absent.
    touches->WaitListOperations();
    const std::vector<touch::TouchObject*> watched = touches->GetWatchTouchObjects();
    const bool registered = c.touchable && std::find(watched.begin(), watched.end(), t->script_TouchObject.get()) != watched.end();
    EXPECT_EQ(registered, c.wantRegistered);
    EXPECT_EQ(t->IsShakeTimerRunning(), c.wantShaking);
    // Only the first case gets here, and it has a touch object to hand to the touch calls.
    if (c.wantShaking) {
      go->transform()->SetLocalEulerAngles({0, 0, 12});  // caught mid-shake
      t->OnTouch_Down(t->script_TouchObject.get(), {});
      EXPECT_FALSE(t->IsShakeTimerRunning()) << "a held tool shakes";
      EXPECT_NEAR(go->transform()->localEulerAngles().z, 0, 1e-4f) << "the shake's tilt stayed";
      t->OnTouch_UpUniversal(t->script_TouchObject.get(), {});
      EXPECT_TRUE(t->IsShakeTimerRunning()) << "let go, it waits to shake again";
    }
  }
}

}  // namespace
