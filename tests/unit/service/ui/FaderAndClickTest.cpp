// The fader's timing and touch catching, and what counts as a click on a service button.
#include <string>
#include <vector>

#include "engine/physics/BoxCollider2D.h"
#include "service/ui/AButton.h"
#include "service/ui/ButtonFrameParentControl.h"
#include "service/ui/ButtonSetting.h"
#include "service/ui/Fader.h"
#include "service/ui/LayoutSettings.h"
#include "tests/unit/service/ui/ServiceScreensFixture.h"

namespace service_ui_test {
namespace {

using engine::PointerEvent;
using service::Fader;

class FaderTiming : public ServiceScreens {
 protected:
  void SetUp() override {
    ServiceScreens::SetUp();
    StartGame();
    // Starts each test from a clear fader, whatever state the start of the game left it in.
    Fader::instance()->SetAlphaNow(0);
  }
};

TEST_F(FaderTiming, FinishesOnTheFrameAfterItsStepCrossedTheEnd) {
  // The step moves 1.233 a second: the frame that takes it past 1 shows full black, the next one calls back.
  const struct {
    const char* name;
    double dt;
    // The first frame whose summed steps pass 1. At 0.1 s a step is 0.1233: eight give 0.9864,
    // nine give 1.1097. At 0.02 s, 40 steps give 0.9864 and 41 give 1.0111; at 0.25 s, three give
    // 0.9248 and four give 1.233.
    int crossingFrame;
  } kCases[] = {{"10 fps", 0.1, 9}, {"50 fps", 0.02, 41}, {"4 fps", 0.25, 4}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    for (bool darken : {true, false}) {
      Fader* fader = Fader::instance();
      fader->SetAlphaNow(darken ? 0 : 1);
      int calledOn = 0;
      int frame = 0;
      // Captures the loop's counter by reference and so notes the frame it is called in; 0 means
      // not called yet.
      auto onDone = [&] { calledOn = frame; };
      if (darken)
        fader->StartingTo50(onDone);
      else
        fader->StartingFrom50(onDone);
      // Ends as soon as the callback is heard, or two frames after it was due, so a missing call
      // fails the check below and does not hang.
      for (frame = 1; frame <= c.crossingFrame + 3 && !calledOn; ++frame) {
        world->Tick(c.dt);
        // The alpha must stop exactly at the end value: at 10 fps the sum is 1.1097, yet 1 is
        // expected.
        if (frame == c.crossingFrame) {
          EXPECT_FLOAT_EQ(fader->alpha(), darken ? 1 : 0) << "end shown first";
        }
      }
      EXPECT_EQ(calledOn, c.crossingFrame + 1) << (darken ? "darken" : "clear");
      EXPECT_EQ(fader->isCovering(), darken) << "a clear fader leaves the screen";
    }
  }
}

TEST_F(FaderTiming, ClearingAClearFaderCallsBackAtOnceWithoutShowing) {
  int called = 0;
  // No frame is run here, so the callback must come from inside the call itself.
  Fader::instance()->BlackToTransparent([&] { ++called; });
  EXPECT_EQ(called, 1);
  EXPECT_FALSE(Fader::instance()->isCovering());
}

TEST_F(FaderTiming, ANewFadeReplacesOneUnderWayWhoseCallbackIsNeverHeard) {
  std::vector<std::string> heard;
  Fader::instance()->StartingTo50([&] { heard.push_back("first"); });
  // At 1.233 a second the alpha is near 0.37 by now, so the first fade is well short of its end
  // when the second replaces it.
  Run(0.3);
  Fader::instance()->StartingFrom50([&] { heard.push_back("second"); });
  Run(2);
  EXPECT_EQ(heard, std::vector<std::string>{"second"});
}

TEST_F(FaderTiming, ButtonsTakeNoTouchWhileTheFaderCovers) {
  service::BrumoCenter::_this()->LoadScenaSetting(nullptr, nullptr);
  Run(3);
  engine::Transform* answer = service::LayoutSettings::instance()->transform()->Find(
      "Frames/FrameParentControl/Scale/Answers/A0");
  const engine::Vector2 at = ScreenOf(answer);
  // The button has to be reachable beforehand, or finding none under the fader would prove
  // nothing.
  ASSERT_NE(service::AView::ButtonAt(at), nullptr);
  Fader::instance()->StartingTo50(nullptr);
  // A single frame is enough: touches are caught from the start of the fade, long before the
  // screen is black.
  Tick();
  EXPECT_EQ(service::AView::ButtonAt(at), nullptr) << "the fader's collider lies in front";
  Run(2);
  Fader::instance()->StartingFrom50(nullptr);
  Run(2);
  EXPECT_EQ(service::AView::ButtonAt(at), answer->gameObject()->GetComponent<service::AButton>());
}

// A view that counts the clicks it is told of.
class CountingView final : public service::AView {
 public:
  int clicks = 0;
  void OnClick(service::AButton*) override { ++clicks; }
  void SetLanguage(int) override {}
  void SetOrientationPortrait() override {}
  void SetOrientationLandscape() override {}
};

class Clicks : public ServiceScreens {
 protected:
  CountingView* view = nullptr;
  engine::GameObject* button = nullptr;
  void SetUp() override {
    ServiceScreens::SetUp();
    StartGame();
    engine::Transform* camera = ServiceCamera()->transform();
    button = engine::GameObject::Create("Button", camera);
    button->SetLayer(camera->gameObject()->layer());
    button->transform()->SetLocalPosition({0, 0, 2});
    // The collider reaches 0.2 to each side of the centre, so in the cases below offsets of 0.05
    // and 0.1 are on the button, while 0.5 and 0.8 are off it.
    button->AddComponent<engine::BoxCollider2D>()->size = {0.4f, 0.4f};
    button->AddComponent<service::ButtonSetting>();
    view = engine::GameObject::Create("View")->AddComponent<CountingView>();
  }
  // Gives the screen point of an offset from the camera's centre, in world units, at depth 2 where
  // the button lies.
  engine::Vector2 At(float x, float y) const {
    const engine::Vector3 c = ServiceCamera()->transform()->position();
    return ScreenOf(engine::Vector3{c.x + x, c.y + y, c.z + 2});
  }
};

TEST_F(Clicks, PressAndReleaseOnTheButtonIsAClickAndNothingElseIs) {
  struct Step {
    PointerEvent::Kind kind;
    float x, y;
  };
  using K = PointerEvent::Kind;
  // What counts is where the touch goes down and where it is let go: both must be on the button.
  // Leaving it in between does no harm, and a cancelled touch never clicks.
  const struct {
    const char* name;
    std::vector<Step> steps;
    int clicks;
  } kCases[] = {
      {"tap inside", {{K::Down, 0, 0}, {K::Up, 0.1f, 0.1f}}, 1},
      {"drag off and let go outside", {{K::Down, 0, 0}, {K::Move, 0.5f, 0}, {K::Up, 0.8f, 0}}, 0},
      {"drag off and back before letting go", {{K::Down, 0, 0}, {K::Move, 0.8f, 0}, {K::Up, 0.05f, 0}}, 1},
      {"press outside, let go inside", {{K::Down, 0.8f, 0}, {K::Move, 0, 0}, {K::Up, 0, 0}}, 0},
      {"cancelled touch", {{K::Down, 0, 0}, {K::Cancel, 0, 0}}, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // The view lives through all the cases, so its count starts again for each.
    view->clicks = 0;
    for (const Step& s : c.steps) Pointer(s.kind, At(s.x, s.y));
    Run(0.5);  // the bounce ends, then the view hears of the click
    EXPECT_EQ(view->clicks, c.clicks);
  }
}

TEST_F(Clicks, ADisabledViewAndASecondTapDuringTheBounceClickNothing) {
  view->SetEnabled(false);
  Tap(At(0, 0));
  EXPECT_EQ(view->clicks, 0);
  view->SetEnabled(true);
  // Both taps are sent without running frames in between, so the second falls into the bounce that
  // the first one started.
  Pointer(PointerEvent::Kind::Down, At(0, 0));
  Pointer(PointerEvent::Kind::Up, At(0, 0));
  Pointer(PointerEvent::Kind::Down, At(0, 0));
  Pointer(PointerEvent::Kind::Up, At(0, 0));
  Run(0.5);
  EXPECT_EQ(view->clicks, 1) << "the second tap came while the first bounce ran";
}

}  // namespace
}  // namespace service_ui_test
