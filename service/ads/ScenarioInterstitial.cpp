/*
 * Decides whether an interstitial may appear, pauses the banner around it and reports the outcome.
 * Show either ends the request at once through OnShowStatus or leaves it open until DestroyShown,
 * which restores the banner, posts the result and loads the next unit.
 */
#include "service/ads/ScenarioInterstitial.h"

#include "engine/core/Dispatcher.h"
#include "engine/core/Log.h"
#include "service/ads/ScenarioBanner.h"
#include "service/api/AdsFacade.h"
#include "service/core/CrashReport.h"
#include "service/core/UnixClock.h"

namespace service {

void ScenarioInterstitial::Create() {
  if (!mc_this) mc_this.reset(new ScenarioInterstitial());
}
void ScenarioInterstitial::Destroy() { mc_this.reset(); }
ScenarioInterstitial::~ScenarioInterstitial() = default;

std::unique_ptr<ExampleAdUnit> ScenarioInterstitial::CreateTemplateAdUnit(EAdNetworkType::E _network) {
  return CreateExternalUnit<ExampleInterstitial>(_network);
}

void ScenarioInterstitial::Show(DL_OnInterstitialBeforeShow _onInterstitialBeforeShow,
                                DL_OnInterstitialClosed _onInterstitialClosed) {
  mDL_onClosed = std::move(_onInterstitialClosed);
  mDL_onBefore = nullptr;
  // Counted before the checks, so a refused request also uses up the first-request exemption.
  ++m_requests;
  const IZerurEruGet* config = AdsFacade::mi_thisGet;
  const long long now = UnixClock::Now();
  const bool used = config && config->_interstitialIsUse();
  // With a last show at 1000 and a period of 60, requests up to 1059 are refused and 1060 passes.
  // The initial -999 never holds back a request made at present-day Unix time.
  if (m_requests == 1 || s_serviceScreenOpen || !used ||
      now < m_timeShowingLast + (config ? config->_interstitialPeriodShow() : 0)) {
    OnShowStatus(EAdUnitStatus::_WAIT_PERIOD);
    return;
  }
  if (IsReady() != EAdUnitStatus::_READY) {
    OnShowStatus(IsReady());
    return;
  }
  ScenarioBanner* banner = ScenarioBanner::_this();
  m_isBannerPaused = banner && banner->m_isStartered;
  if (m_isBannerPaused) banner->SetPause(true);
  // Stored only after all checks pass, so OnShowStatus cannot send before(false) to a caller that
  // never got before(true).
  mDL_onBefore = std::move(_onInterstitialBeforeShow);
  if (mDL_onBefore) mDL_onBefore(true);
  const EAdUnitStatus shown = ShowFirstAvailableAdUnit();
  if (shown != EAdUnitStatus::_READY) {
    // Ready a moment ago, refused now: undo the pause and end the request once, as not shown.
    CrashReport::CrashError("ScenarioInterstitial", "Show", "11122", "this should never happen");
    ResumeBanner();
    OnShowStatus(shown);
    return;
  }
  // Only a successful show starts a new period.
  m_timeShowingLast = now;
}

void ScenarioInterstitial::ResumeBanner() {
  if (!m_isBannerPaused) return;
  m_isBannerPaused = false;
  if (ScenarioBanner* banner = ScenarioBanner::_this()) {
    // SetPause(false) also answers false when the banner is already showing, hence the second
    // question.
    const bool showing = banner->SetPause(false) || banner->_isShowing();
    if (IZerurEru* ads = AdsFacade::mi_this) ads->BannerSetFon(showing);
  }
}

void ScenarioInterstitial::DestroyShown() {
  ResumeBanner();
  OnShowStatus(EAdUnitStatus::_SHOWED);
  RunLoadNextAdUnit();
}

void ScenarioInterstitial::OnShowStatus(EAdUnitStatus _status) {
  // Both callbacks leave the members here, so a repeated call has nobody to notify. The posted
  // task owns them and does not touch the scenario.
  DL_OnInterstitialBeforeShow before = std::move(mDL_onBefore);
  DL_OnInterstitialClosed closed = std::move(mDL_onClosed);
  mDL_onBefore = nullptr;
  mDL_onClosed = nullptr;
  // Always on a later main-thread turn, even when the answer is known at once.
  engine::MainThreadDispatcher::Post([before = std::move(before), closed = std::move(closed), _status] {
    if (before) before(false);
    if (closed) closed(_status);
  });
}

}  // namespace service
