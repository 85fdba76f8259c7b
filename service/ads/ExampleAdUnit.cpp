/*
 * Drives one advertisement unit through load, show, click and close, standing between a scenario,
 * which asks for loads and shows, and a client, which carries them out and reports back. An
 * accepted load sets the status to _LOADING, and the client's report turns it to _READY or _FAILED
 * before the scenario's loader hears of it. The price, rule and advertisement ids noted at load
 * time label the later reports to the network. The client has to be attached before the first
 * load, or that load is refused.
 */
#include "service/ads/ExampleAdUnit.h"

#include <utility>

#include "engine/core/Dispatcher.h"
#include "engine/core/Log.h"
#include "service/ads/ClientAdUnitType.h"
#include "service/ads/ScenarioBanner.h"
#include "service/ads/ScenarioInterstitial.h"
#include "service/ads/ScenarioReward.h"
#include "service/ads/Varnex.h"
#include "service/api/AdsFacade.h"
#include "service/core/UnixClock.h"
#include "service/net/NetRequest.h"

namespace service {
namespace {

ExampleAdUnit::ParentGate& Gate() {
  // One gate shared by all units, empty until Install fills it.
  static ExampleAdUnit::ParentGate gate;
  return gate;
}

// Levels 0 to 2 index the three-element arrays mm_adUnitsId and mm_timeLock, so this check has to
// pass before either is read.
bool ValidPrice(int price) { return price >= 0 && price <= 2; }

}  // namespace

// Hands back the gate that was in place, so the caller can restore it later.
ExampleAdUnit::ParentGate ExampleAdUnit::Install(ParentGate gate) { return std::exchange(Gate(), std::move(gate)); }

ExampleAdUnit::ExampleAdUnit(EAdNetworkType::E _eAdNetworkType, std::array<std::string, 3> _adUnitId,
                             Scenario& _scenario)
    : mm_adUnitsId(std::move(_adUnitId)), me_adNetworkType(_eAdNetworkType), scenario_(_scenario) {}

void ExampleAdUnit::AttachClient(std::unique_ptr<IClientAdUnit> _client) {
  // For network _ERROR the client is destroyed on return, and the pointer that stays null makes
  // Load refuse.
  if (me_adNetworkType != EAdNetworkType::E::_ERROR) mi_clientAdUnit = std::move(_client);
}

// Members go in reverse order of declaration, so alive_ expires before the client is destroyed; a
// gate answer or posted refusal that comes later does nothing.
ExampleAdUnit::~ExampleAdUnit() = default;

EAdUnitType::E ExampleAdUnit::type() const { return scenario_.GetAdUnitType(); }

bool ExampleAdUnit::IsLocked(int _adUnitPrice) const {
  if (!ValidPrice(_adUnitPrice)) return false;
  // The bound is inclusive: a level locked at second 1000 stays locked through 1037 and is free at
  // 1038.
  return mm_timeLock[_adUnitPrice] + _MIN_REQUEST_PERIOD_ADUTIN >= UnixClock::Now();
}

void ExampleAdUnit::Lock(int _adUnitPrice) {
  // A running lock is not renewed: after a lock at 1000, a failure at 1020 still leaves the level
  // free at 1038.
  if (ValidPrice(_adUnitPrice) && !IsLocked(_adUnitPrice)) mm_timeLock[_adUnitPrice] = UnixClock::Now();
}

bool ExampleAdUnit::IsLoadRefused(int _adUnitPrice) const {
  return (me_adUnitStatus != EAdUnitStatus::_NULL || IsLocked(_adUnitPrice)) &&
         me_adUnitStatus != EAdUnitStatus::_FAILED;
}

void ExampleAdUnit::Load(int _adUnitPrice, int _ruleId, const RuleCrossData* _ruleCrossData) {
  // Noted even when the load is refused, since OnFailedToLoad hands this price to the scenario.
  m_adUnitPrice = _adUnitPrice;
  if (!mi_clientAdUnit || !ValidPrice(_adUnitPrice) || IsLoadRefused(_adUnitPrice)) {
    // Answered on the next main-thread turn: a rule whose unit keeps refusing then retries once a frame
    // instead of looping through its whole show limit within this call.
    std::weak_ptr<char> alive = alive_;
    engine::MainThreadDispatcher::Post([this, alive] {
      if (!alive.expired()) OnFailedToLoad(EAdUnitLoadFailed::_ERROR_REFUSED_BY_UNIT, "refused by the unit");
    });
    return;
  }
  // Set before the client is asked: LoaderAdUnit can report a missing picture address from inside
  // its Load, and a later assignment would overwrite the _FAILED from that report. The ids below
  // are stored first for the same reason.
  me_adUnitStatus = EAdUnitStatus::_LOADING;
  if (!IsOwnNetwork()) {
    m_ruleId = 0;
    m_brumoAdId.clear();
    mi_clientAdUnit->Load(mm_adUnitsId[_adUnitPrice], _adUnitPrice);
  } else {
    m_ruleId = _ruleId;
    m_brumoAdId = _ruleCrossData ? _ruleCrossData->m_adId : std::string();
    mi_clientAdUnit->Load(me_adNetworkType, _ruleCrossData ? *_ruleCrossData : RuleCrossData{}, _ruleId);
  }
}

EAdUnitStatus ExampleAdUnit::Show() {
  if (me_adUnitStatus == EAdUnitStatus::_READY && mi_clientAdUnit) mi_clientAdUnit->Show();
  return me_adUnitStatus;
}

void ExampleAdUnit::Destroy() {
  if (mi_clientAdUnit) {
    mi_clientAdUnit->Hide();
    mi_clientAdUnit->Destroy();
  }
  // A _LOADING or _READY left here would make IsLoadRefused turn down the next load of an
  // interstitial or reward.
  me_adUnitStatus = EAdUnitStatus::_NULL;
}

void ExampleAdUnit::OnLoaded() {
  me_adUnitStatus = EAdUnitStatus::_READY;
  scenario_.loader().SetLoadReady();
}

void ExampleAdUnit::OnFailedToLoad(int _errorCode, const std::string& _errorMessage) {
  me_adUnitStatus = EAdUnitStatus::_FAILED;
  // A refusal still counts as a failed load for the scenario below, but no network was asked, so
  // there is nothing to log, lock or report.
  if (_errorCode != EAdUnitLoadFailed::_ERROR_REFUSED_BY_UNIT) {
    engine::Log::Warning("ExampleAdUnit:OnFailedToLoad:" + ClientAdUnitType::NetworkName(me_adNetworkType) + " " +
                         EAdUnitType::GetString(type()) + " price " + std::to_string(m_adUnitPrice) + ": " +
                         std::to_string(_errorCode) + " " + _errorMessage);
    if (!IsOwnNetwork()) {
      Lock(m_adUnitPrice);
    } else if (_errorCode != EAdUnitLoadFailed::_ERROR_CODE_NETWORK_ERROR) {
      if (INetRequest* net = NetRequest::_this())
        net->SendEventLoadFailed(me_adNetworkType, type(), m_adUnitPrice, m_brumoAdId, _errorCode);
    }
  }
  // Comes last because a new Load started from here overwrites the price and advertisement id used
  // above.
  if (scenario_.loader().SetLoadFailed()) return;
  scenario_.OnShowing(m_adUnitPrice);
  scenario_.RunLoadNextAdUnit();
}

void ExampleAdUnit::OnShowing() {
  scenario_.OnShowing(99);
  if (INetRequest* net = NetRequest::_this())
    net->SendEventShowing(me_adNetworkType, type(), m_adUnitPrice, m_ruleId, m_brumoAdId);
}

void ExampleAdUnit::OnClicked() {
  // Sent before the gate is asked, so the click is reported whatever the gate answers.
  if (INetRequest* net = NetRequest::_this())
    net->SendEventClick(me_adNetworkType, type(), m_adUnitPrice, m_ruleId, m_brumoAdId);
  // A click leaves the app only through the parent gate: a child cannot follow an advertisement alone.
  ParentGate& gate = Gate();
  if (!gate) {
    engine::Log::Warning("ExampleAdUnit:OnClicked:no parent gate installed; the click stays in the app");
    return;
  }
  std::weak_ptr<char> alive = alive_;
  gate([this, alive](bool _isPassed) {
    // The alive test has to come first: once the unit is gone, reading mi_clientAdUnit would touch
    // freed memory.
    if (alive.expired() || !_isPassed || !mi_clientAdUnit) return;
    mi_clientAdUnit->ClickThrough();
  });
}

// ---- banner ----

void ExampleBanner::SetGravity(EGravity _eGravity) {
  if (mi_clientAdUnit) mi_clientAdUnit->SetGravity(_eGravity);
}

void ExampleBanner::Hide() {
  if (mi_clientAdUnit) mi_clientAdUnit->Hide();
}

void ExampleBanner::OnLoaded() {
  ExampleAdUnit::OnLoaded();
  // The cast is unchecked, so a banner unit must be built with a ScenarioBanner. The base call
  // above has already made the unit _READY, without which Show would not reach the client.
  auto& banner = static_cast<ScenarioBanner&>(scenario_);
  if (banner.m_isStartered && !banner.m_isPause) banner.Show();
}

void ExampleBanner::OnClicked() {
  ExampleAdUnit::OnClicked();
  scenario_.loader().SetShowTime(0);  // the rotation moves on at the next counted second
}

void ExampleBanner::OnDestroy() {
  // Has to precede the next load, since destroying afterwards would throw away the new
  // advertisement's downloads.
  Destroy();
  scenario_.RunLoadNextAdUnit();
}

// ---- interstitial ----

void ExampleInterstitial::OnDestroy() { static_cast<ScenarioInterstitial&>(scenario_).DestroyShown(); }

// ---- reward ----

void ExampleReward::OnLoaded() {
  // The flag belongs to one showing: cleared here, set by OnRewarded and read by OnClosed, so a
  // reward counts only if it is reported before the close.
  m_isRewardFinished = false;
  ExampleAdUnit::OnLoaded();
  if (IsOwnNetwork())
    if (INetRequest* net = NetRequest::_this())
      net->SendEventLoaded(me_adNetworkType, EAdUnitType::E::_REWARD, m_adUnitPrice, m_brumoAdId);
}

void ExampleReward::OnRewarded() {
  m_isRewardFinished = true;
  // The answer handler captures nothing of the unit, so it can run after the unit is gone.
  if (INetRequest* net = NetRequest::_this())
    net->SendEventRewarded([](const std::string& _json, const std::any&) { Varnex::OnRewardData(_json); },
                           me_adNetworkType, m_adUnitPrice, m_ruleId, m_brumoAdId,
                           static_cast<ScenarioReward&>(scenario_).m_isShowIgnorem);
}

void ExampleReward::OnClosed() {
  // Freed before the scenario is told, so a load it starts from there is not refused as busy.
  me_adUnitStatus = EAdUnitStatus::_NULL;
  static_cast<ScenarioReward&>(scenario_).OnRewardFinished(m_isRewardFinished);
}

void ExampleReward::OnDestroy() {
  m_isRewardFinished = false;
  scenario_.RunLoadNextAdUnit();
}

}  // namespace service
