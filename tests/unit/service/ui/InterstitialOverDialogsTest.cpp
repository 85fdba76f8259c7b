// No interstitial comes up over the rate or the quit dialog: a request while one is up ends as refused for the
// period, and once it is answered the next request goes on to the advertisement units.
#include <algorithm>
#include <functional>

#include "engine/core/Dispatcher.h"
#include "service/ads/ScenarioInterstitial.h"
#include "service/ui/LayoutAppQuit.h"
#include "service/ui/LayoutRateApp.h"
#include "tests/unit/service/ui/ServiceScreensFixture.h"

namespace service_ui_test {
namespace {

using service::EAdUnitStatus;
using service::EButtonResponse;
using service::ScenarioInterstitial;

class InterstitialOverDialogs : public ServiceScreens {
 protected:
  // A request past the run's first, heard to its end.
  EAdUnitStatus Request() {
    ScenarioInterstitial* scenario = ScenarioInterstitial::_this();
    scenario->m_requests = std::max(scenario->m_requests, 1);
    EAdUnitStatus heard = EAdUnitStatus::_NULL;
    scenario->Show(nullptr, [&](EAdUnitStatus s) { heard = s; });
    engine::MainThreadDispatcher::Drain();
    Tick();
    return heard;
  }
};

TEST_F(InterstitialOverDialogs, RequestWhileADialogIsUpIsRefusedAndGoesOnOnceAnswered) {
  const struct {
    const char* name;
    std::function<void()> open;
    std::function<void()> answer;
  } kCases[] = {
      {"rate dialog", [] { service::BrumoCenter::_this()->RateApp([](EButtonResponse) {}); },
       [] { service::LayoutRateApp::instance()->Hide(EButtonResponse::_LAITER); }},
      {"quit dialog", [] { service::BrumoCenter::_this()->AppQuitTry([](EButtonResponse) {}); },
       [] { service::LayoutAppQuit::instance()->Answer(EButtonResponse::_LAITER); }},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    StartGame();
    ScenarioInterstitial::Create();
    ASSERT_NE(Request(), EAdUnitStatus::_WAIT_PERIOD) << "nothing open: the request reaches the units";
    c.open();
    Tick();
    EXPECT_EQ(Request(), EAdUnitStatus::_WAIT_PERIOD) << "refused while the dialog is up";
    c.answer();
    Tick();
    EXPECT_NE(Request(), EAdUnitStatus::_WAIT_PERIOD) << "the answered dialog no longer holds it back";
    StopGame();
  }
}

}  // namespace
}  // namespace service_ui_test
