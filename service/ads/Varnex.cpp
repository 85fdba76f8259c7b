/*
 * Turns rule answers into rule lists and distributes them to the three scenarios. OnInit,
 * OnScenarioGet and a scenario's own request for stored rules all meet in ParseScenarioNew, which
 * parses the queues, builds the rules per type and records the networks they name. ScenarioUpdate
 * then starts new networks, fires the one-time completion callback, hands over the rules and
 * starts loading, in that order. The per-type map is only a staging area between these two steps,
 * while the network list lasts as long as the object.
 */
#include "service/ads/Varnex.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "service/ads/ScenarioBanner.h"
#include "service/ads/ScenarioInterstitial.h"
#include "service/ads/ScenarioReward.h"
#include "service/api/AdsFacade.h"
#include "service/core/CrashReport.h"
#include "service/core/ThreadTimer.h"
#include "service/core/dbLocal.h"
#include "service/net/NetRecords.h"

namespace service {
namespace {

bool IsTypeUsed(int type) {
  const IZerurEruGet* config = AdsFacade::mi_thisGet;
  // Without the façade no type counts as used, so both server queues and stored queues are
  // ignored.
  if (!config) return false;
  switch (EAdUnitType::GetName(type)) {
    case EAdUnitType::E::_BANNER: return config->_bannerIsUse();
    case EAdUnitType::E::_INTERSTITIAL: return config->_interstitialIsUse();
    case EAdUnitType::E::_REWARD: return config->_rewardIsUse();
    default: return false;
  }
}

bool IsNetworkAllowed(EAdNetworkType::E network) {
  const IZerurEruGet* config = AdsFacade::mi_thisGet;
  // Without the façade every network is refused, and no rules are built.
  if (!config) return false;
  switch (network) {
    case EAdNetworkType::E::_CROSS_PROMOTION: return config->_isCrossPromotion();
    case EAdNetworkType::E::_EXCHANGE: return config->_isExchange();
    case EAdNetworkType::E::_BRUMO_ADVERTISING: return config->_isBrumoAdvertising();
    case EAdNetworkType::E::_ADMOB: return config->_isAdmob();
    case EAdNetworkType::E::_FACEBOOK: return config->_isFacebook();
    case EAdNetworkType::E::_ENGINE_ADS: return config->_isEngineAds();
    case EAdNetworkType::E::_HUADS: return config->_isHuAds();
    case EAdNetworkType::E::_APPLOVIN: return config->_isAppLovin();
    case EAdNetworkType::E::_IRON_SOURCE: return config->_isIronSource();
    default: return false;
  }
}

// The stored queue of one type, when that type is used and its text reads.
void AddStoredQueue(EAdUnitType::E type, std::vector<TQueue>& out) {
  if (!IsTypeUsed(static_cast<int>(type))) return;
  const IdbLocal* store = dbLocal::_this();
  const std::string text = store ? store->GetScenarioRules(type) : std::string();
  if (text.empty()) return;
  TQueue queue;
  if (queue.Parse(text)) out.push_back(std::move(queue));
}

}  // namespace

Varnex::Varnex(DL_OnBrumoDone onDone, engine::Component* host) : mDL_onBrumoDone(std::move(onDone)), host_(host) {}

void Varnex::Create(DL_OnBrumoDone _onBrumoDone, engine::Component* _host) {
  if (mc_this) return;
  mc_this.reset(new Varnex(std::move(_onBrumoDone), _host));
}

void Varnex::Destroy() { mc_this.reset(); }

// May be null; the scenarios check it before starting or stopping their retry routine.
engine::Component* Varnex::host() const { return host_.get(); }

void Varnex::OnInit(EAdUnitType::E _type, const std::string& _json) {
  Varnex* self = _this();
  if (!self) return;
  if (!_json.empty()) {
    TVarnex_Init init;
    // While this stays false, GetNewScenario repeats the init request instead of asking for a
    // refresh. An empty answer leaves the flag as it was.
    self->m_isInitDone = init.Parse(_json);
  }
  if (ThreadTimer* timer = ThreadTimer::_this())
    if (const IdbLocal* store = dbLocal::_this()) timer->SetSessionPeriod(store->_sessionPeriod());
  // The same text is read a second time, now for its queues. An empty one still goes through, so
  // that the stored rules are used and the completion callback runs.
  self->ParseScenarioNew(_type, _json, false);
}

void Varnex::OnScenarioGet(EAdUnitType::E _type, const std::string& _json, bool _isDefault) {
  if (Varnex* self = _this()) self->ParseScenarioNew(_type, _json, _isDefault);
}

void Varnex::OnRewardData(const std::string& _json) {
  if (_json.empty()) {
    CrashReport::CrashError("Varnex", "OnRewardData", "403", "_json.Length = 0");
    return;
  }
  TVarnex_Reward reward;
  if (reward.Parse(_json)) reward.Apply();
}

std::vector<TQueue> Varnex::ParseScenario(EAdUnitType::E _type, const std::string& _json, bool _isDefault) {
  std::vector<TQueue> queues;
  TVarnex_Scenario answer;
  if (!_json.empty() && answer.Parse(_json)) {
    // An answer that reads is final even if no queue survives the filter: the stored queues are
    // not consulted, and the result may be empty.
    for (TQueue& queue : answer.Q)
      if (IsTypeUsed(queue.A)) queues.push_back(std::move(queue));
    return queues;
  }
  // An empty answer is an unreachable server (or reporting switched off): a report of it could not go out
  // either, so it is a warning in the log. An answer that does not read is reported.
  if (!_isDefault && _json.empty())
    engine::Log::Warning("TVarnex_Scenario:ParseScenario : " + EAdUnitType::GetString(_type) +
                         ":no answer; the stored rules stand");
  else if (!_isDefault)
    CrashReport::CrashWarn("TVarnex_Scenario", "ParseScenario : " + EAdUnitType::GetString(_type), "402",
                           "unreadable answer :: _json.count = " + std::to_string(_json.size()));
  switch (_type) {
    // The first request too: a device that never reaches the server still runs its stored rules.
    case EAdUnitType::E::_SELECT:
    case EAdUnitType::E::_ALL:
      AddStoredQueue(EAdUnitType::E::_BANNER, queues);
      AddStoredQueue(EAdUnitType::E::_INTERSTITIAL, queues);
      AddStoredQueue(EAdUnitType::E::_REWARD, queues);
      break;
    case EAdUnitType::E::_BANNER:
    case EAdUnitType::E::_INTERSTITIAL:
    case EAdUnitType::E::_REWARD: AddStoredQueue(_type, queues); break;
    default: break;
  }
  return queues;
}

RuleList Varnex::CreateRulesInScenario(const TQueue& _queue) {
  RuleList rules;
  if (EAdUnitType::GetName(_queue.A) == EAdUnitType::E::_GAME_TOP) return rules;
  // A cross-promotion entry yields one rule per block, any other entry exactly one. A
  // cross-promotion entry with 3 blocks followed by one other entry gives 4 rules, and one without
  // blocks gives none.
  for (const TRules& r : _queue.R) {
    const EAdNetworkType::E network = EAdNetworkType::GetName(r.A);
    if (network == EAdNetworkType::E::_ERROR || r.L == 0 || !IsNetworkAllowed(network)) continue;
    if (network == EAdNetworkType::E::_CROSS_PROMOTION) {
      for (const TBlock& block : r.B) {
        auto rule = std::make_unique<RuleCross>();
        rule->Set(network, r.U, r.S, block);
        rules.push_back(std::move(rule));
      }
    } else {
      auto rule = std::make_unique<RuleOther>();
      rule->Set(network, r);
      rules.push_back(std::move(rule));
    }
  }
  // The cap applies to the rules built, not to the entries read: 70 rules lose their last 6. Queue
  // order therefore decides which rules survive.
  if (rules.size() > kMaxRulesPerQueue) {
    engine::Log::Error("Varnex", "CreateRulesInScenario",
                       EAdUnitType::GetString(EAdUnitType::GetName(_queue.A)) + ": " + std::to_string(rules.size()) +
                           " rules; only the first " + std::to_string(kMaxRulesPerQueue) + " are kept");
    rules.resize(kMaxRulesPerQueue);
  }
  return rules;
}

void Varnex::ParseScenarioNew(EAdUnitType::E _type, const std::string& _json, bool _isDefault) {
  std::vector<TQueue> queues = ParseScenario(_type, _json, _isDefault);
  // A type that ends up without rules gets no map entry, and ScenarioUpdate then leaves that
  // scenario's current rules untouched.
  md_scenarioRulesAdType.clear();
  for (const TQueue& queue : queues) {
    // Skipped before the duplicate check, so an empty queue does not block a later one of the same
    // type. The same holds for a queue whose rules are all filtered out.
    if (queue.R.empty()) continue;
    const EAdUnitType::E type = EAdUnitType::GetName(queue.A);
    if (md_scenarioRulesAdType.count(type)) {
      engine::Log::Error("Varnex", "ParseScenarioNew",
                         "a second queue for " + EAdUnitType::GetString(type) + "; the first one stands");
      continue;
    }
    RuleList rules = CreateRulesInScenario(queue);
    if (rules.empty()) continue;
    for (const auto& rule : rules) {
      const EAdNetworkType::E network = rule->GetAdNetworkType();
      const bool known = std::any_of(ml_adNetworkInitStatus.begin(), ml_adNetworkInitStatus.end(),
                                     [network](const AdNetworkInitStatus& s) { return s.network == network; });
      // Entries are never removed, which is how a network named again by later rules avoids a
      // second start.
      if (!known) ml_adNetworkInitStatus.push_back({network, false});
    }
    md_scenarioRulesAdType[type] = std::move(rules);
  }
  ScenarioUpdate(_type);
}

void Varnex::ScenarioUpdate(EAdUnitType::E _type) {
  for (AdNetworkInitStatus& status : ml_adNetworkInitStatus) {
    if (status.m_isInit) continue;
    // Marked even when no callback is set, so mDL_onAddNetworkInit has to be in place before the
    // first rules arrive if it is to hear of their networks.
    status.m_isInit = true;
    if (mDL_onAddNetworkInit)
      mDL_onAddNetworkInit(status.network);
    else
      engine::Log::Info("Varnex:ScenarioUpdate:network " + std::to_string(static_cast<int>(status.network)) +
                        " named by a rule; nobody starts its SDK");
  }
  if (mDL_onBrumoDone) {
    // Moved out and cleared before the call, so later updates find nothing to run.
    DL_OnBrumoDone done = std::move(mDL_onBrumoDone);
    mDL_onBrumoDone = nullptr;
    done();
  }
  using T = EAdUnitType::E;
  // Loading starts only after every list is handed over. A run that finds no usable rule can reach
  // GetNewScenario and from there ParseScenarioNew within the same call, which clears the map that
  // hand reads.
  std::vector<std::function<void()>> runs;
  auto hand = [this, &runs](T type, Scenario* scenario) {
    auto it = md_scenarioRulesAdType.find(type);
    if (it == md_scenarioRulesAdType.end()) return;
    RuleList rules = std::move(it->second);
    md_scenarioRulesAdType.erase(it);
    // With no scenario object the rules are simply destroyed here, as the map entry is already
    // gone.
    if (scenario) runs.push_back(scenario->SetScenario(std::move(rules)));
  };
  if (_type == T::_SELECT || _type == T::_ALL || _type == T::_BANNER) hand(T::_BANNER, ScenarioBanner::_this());
  if (_type != T::_BANNER && (_type == T::_SELECT || _type == T::_ALL || _type == T::_INTERSTITIAL))
    hand(T::_INTERSTITIAL, ScenarioInterstitial::_this());
  // A banner or interstitial request delivers only its own type, even if the answer held more. The
  // other rules stay in the map until the next parse clears them.
  if (_type != T::_BANNER && _type != T::_INTERSTITIAL) hand(T::_REWARD, ScenarioReward::_this());
  for (auto& run : runs) run();
}

}  // namespace service
