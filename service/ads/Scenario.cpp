/*
 * Runs the rule queue of one advertisement type and owns the units, one per network, that the
 * rules are played on. SetScenario fills the queue, RunLoadNextAdUnit gives the front usable rule
 * and its unit to the loader, and OnShowing counts results and pops spent rules. The unit pointer
 * kept in the loader is shared state: GetRuleNext sets it, and the show and readiness checks read
 * it. When the queue runs dry, GetNewScenario asks for rules, and they come back through Varnex
 * into SetScenario.
 */
#include "service/ads/Scenario.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "service/ads/AdUnitsData.h"
#include "service/ads/ClientAdUnitType.h"
#include "service/ads/Varnex.h"
#include "service/api/AdsFacade.h"
#include "service/core/CrashReport.h"
#include "service/core/UnixClock.h"
#include "service/net/BuildConfig.h"
#include "service/net/NetRequest.h"

namespace service {

// The last server request is stamped in the future, so an early GetNewScenario sees a negative age
// and turns to the stored queues. With a delay of 30 and creation at 1000, the stamp is 1030 and a
// call at 1010 sees -20.
Scenario::Scenario(EAdUnitType::E _eAdUnitType)
    : m_timeLastScenarioGet(UnixClock::Now() + static_cast<long long>(BuildConfig::_TIMER_TO_NEXT_LOAD_SCENARIO_LOCAL)),
      me_adUnitType(_eAdUnitType) {}

// The waiting retry routine holds a raw pointer to this scenario, so it must be stopped before the
// object goes. The name has to be built exactly as in GetNewScenario.
Scenario::~Scenario() {
  if (m_isRetryPending)
    if (Varnex* varnex = Varnex::_this())
      if (engine::Component* host = varnex->host()) host->StopRoutine(kRetryRoutine + EAdUnitType::GetString(me_adUnitType));
}

// Units outlive a change of rules: a network that already has one keeps it. A rule whose network
// got no unit is still queued, and GetRuleNext drops it on reaching the front. The returned action
// captures this, so it must not run after the scenario is destroyed.
std::function<void()> Scenario::SetScenario(std::vector<std::unique_ptr<ARule>> _rules) {
  ml_listRules.clear();
  m_hasRuleList = true;
  mc_adUnitLoader.ClearRule();
  for (auto& rule : _rules) {
    if (!rule) continue;
    const EAdNetworkType::E network = rule->GetAdNetworkType();
    if (!md_adUnitExample.count(network)) {
      std::unique_ptr<ExampleAdUnit> unit = CreateTemplateAdUnit(network);
      if (unit) md_adUnitExample[network] = std::move(unit);
    }
    ml_listRules.push_back(std::move(rule));
  }
  return [this] { RunLoadNextAdUnit(); };
}

bool Scenario::IsExternalNetwork(EAdNetworkType::E _network) {
  const int n = static_cast<int>(_network);
  return n >= static_cast<int>(EAdNetworkType::E::_ADMOB) && n <= static_cast<int>(EAdNetworkType::E::_IRON_SOURCE);
}

std::unique_ptr<ExampleAdUnit> Scenario::NoUnit(EAdNetworkType::E _network) const {
  // Networks outside 0..8 (_ERROR and unknown numbers) have no unit.
  engine::Log::Warning("Scenario:CreateTemplateAdUnit:" + EAdUnitType::GetString(me_adUnitType) + ": no unit for " +
                       ClientAdUnitType::NetworkName(_network) + "; its rules are dropped");
  return nullptr;
}

std::array<std::string, 3> Scenario::UnitIds(EAdNetworkType::E _network) const {
  const AdUnitsData* data = AdUnitsData::_this();
  return data ? data->GetUnitType(_network, me_adUnitType) : std::array<std::string, 3>{};
}

std::unique_ptr<IClientAdUnit> Scenario::CreateClient(EAdNetworkType::E _network, ExampleAdUnit& _unit) const {
  const IZerurEruGet* config = AdsFacade::mi_thisGet;
  return std::make_unique<ClientAdUnitType>(me_adUnitType, _network,
                                            config ? config->_eBannerGravity() : EGravity::BOTTOM, &_unit);
}

ExampleAdUnit* Scenario::UnitOf(EAdNetworkType::E _network) {
  auto it = md_adUnitExample.find(_network);
  return it == md_adUnitExample.end() ? nullptr : it->second.get();
}

// Pops unusable rules until one fits. The returned rule stays owned by the queue, so the pointer
// dies when that rule is popped. With no rule left, the loader keeps its previous unit.
ARule* Scenario::GetRuleNext() {
  while (!ml_listRules.empty()) {
    ARule* front = ml_listRules.front().get();
    ExampleAdUnit* unit = UnitOf(front->GetAdNetworkType());
    if (front->IsHaveSomethingToShow() && unit) {
      mc_adUnitLoader.mi_exampleAdUnit = unit;
      return front;
    }
    ml_listRules.pop_front();
  }
  return nullptr;
}

void Scenario::RunLoadNextAdUnit() {
  // Before the first SetScenario an empty queue means that rules have not arrived yet, so no
  // request is made.
  if (!m_hasRuleList) return;
  ARule* rule = GetRuleNext();
  if (!rule) {
    GetNewScenario();
    return;
  }
  mc_adUnitLoader.Start(*rule, mc_adUnitLoader.mi_exampleAdUnit);
}

void Scenario::OnShowing(int _adUnitPrice) {
  try {
    if (ml_listRules.empty()) return;
    ARule& rule = *ml_listRules.front();
    bool remove = false;
    // A limit of 3 removes the rule at its third count, and a limit of 0 at its first. With a
    // negative limit nothing is counted: a cross-promotion rule goes after one call, another rule
    // only when the price equals its own, so a rule priced 10 leaves on 10 and stays on 99.
    if (rule.GetCountShowingLimit() >= 0) {
      rule.SetCountShowingValue(rule.GetCountShowingValue() + 1);
      remove = rule.GetCountShowingLimit() == 0 || rule.GetCountShowingValue() >= rule.GetCountShowingLimit();
    } else {
      remove = rule.GetAdNetworkType() == EAdNetworkType::E::_CROSS_PROMOTION ||
               _adUnitPrice == static_cast<int>(rule.GetAdUnitPrice());
    }
    if (remove) ml_listRules.pop_front();
  } catch (const std::exception& e) {
    CrashReport::CrashError("Scenario", "OnShowing: " + EAdUnitType::GetString(me_adUnitType), "401", e.what());
  }
}

EAdUnitStatus Scenario::ShowFirstAvailableAdUnit() {
  IExampleAdUnit* unit = CurrentUnit();
  const EAdUnitStatus status = unit ? unit->Show() : EAdUnitStatus::_NULL;
  if (status == EAdUnitStatus::_READY) {
    m_isSend = true;
  } else if (status == EAdUnitStatus::_FAILED && m_isSend) {
    // The flag starts true, so a failure before any success is reported as well. It drops even
    // when there is no network object to send through.
    if (INetRequest* net = NetRequest::_this())
      net->SendEventShowingError(EAdNetworkType::E::_CROSS_PROMOTION, 0, "not333", me_adUnitType,
                                 "_ShowFirstAvailableAdUnit");
    m_isSend = false;
  }
  return status;
}

void Scenario::GetNewScenario() {
  const std::string name = EAdUnitType::GetString(me_adUnitType);
  engine::Log::Warning("--->> GetNewScenario: " + name + " LOAD NEW 1");
  if (m_isRetryPending) return;
  const long long now = UnixClock::Now();
  Varnex* varnex = Varnex::_this();
  if (now - m_timeLastScenarioGet >= 1) {
    m_timeLastScenarioGet = now;
    INetRequest* net = NetRequest::_this();
    if (!net) {
      engine::Log::Error("Scenario", "GetNewScenario", name + ": no network reporting; no new rules");
      return;
    }
    // The callbacks copy the type instead of capturing this, so a late answer does not depend on
    // the scenario still existing.
    const EAdUnitType::E type = me_adUnitType;
    if (Varnex::_isInitDone()) {
      net->VarnexScenarioGet(
          [type](const std::string& _json, const std::any&) { Varnex::OnScenarioGet(type, _json, false); }, type, true);
    } else {
      net->VarnexInit([type](const std::string& _json, const std::any&) { Varnex::OnInit(type, _json); }, type, "",
                      true);
    }
    return;
  }
  if (now - m_timeLastScenarioGetLocal >= 1) {
    m_timeLastScenarioGetLocal = now;
    if (varnex) varnex->ParseScenarioNew(me_adUnitType, "", true);
    return;
  }
  engine::Component* host = varnex ? varnex->host() : nullptr;
  if (!host) {
    engine::Log::Error("Scenario", "GetNewScenario", name + ": no host for the retry; no new rules");
    return;
  }
  const long long due =
      std::min(m_timeLastScenarioGetLocal + static_cast<long long>(BuildConfig::_TIMER_TO_NEXT_LOAD_SCENARIO_LOCAL),
               m_timeLastScenarioGet + static_cast<long long>(BuildConfig::_TIMER_TO_NEXT_LOAD_SCENARIO));
  const float wait = static_cast<float>(std::max<long long>(due - now + 1, 1));
  m_isRetryPending = true;
  // The lambda captures nothing: its arguments are copied into the coroutine frame, while captures
  // would vanish with the temporary lambda at the first suspension.
  host->StartRoutine(kRetryRoutine + name, [](Scenario* self, float seconds) -> engine::Routine {
    co_await engine::Seconds{seconds};
    // Cleared first, or the call below would return at its pending check.
    self->m_isRetryPending = false;
    self->GetNewScenario();
  }(this, wait));
}

}  // namespace service
