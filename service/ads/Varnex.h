// The scenario server's side of the app: reads its answers (rule queues per advertisement type), turns them into
// rules, hands each type's rules to its scenario and asks the service centre to start each network named by a
// rule once. The stored queues stand in when an answer cannot be read. Main thread only.
//
// Start-up: the centre calls Create with its "rules are in place" callback; the first rule request's answer goes
// to OnInit; the callback runs once, after that answer, before the rules are handed to the scenarios.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "service/ads/ARule.h"
#include "service/api/BrumoTypes.h"
#include "service/api/EAdUnitType.h"

namespace service {

struct TQueue;

struct AdNetworkInitStatus {
  EAdNetworkType::E network;
  bool m_isInit = false;
};

using RuleList = std::vector<std::unique_ptr<ARule>>;

class Varnex {
 public:
  // At most this many rules are taken from one queue (the rest are dropped, logged).
  static constexpr size_t kMaxRulesPerQueue = 64;

  static Varnex* _this() { return mc_this.get(); }
  // Once; later calls do nothing. Routines (the scenarios' delayed rule requests) run on host.
  static void Create(DL_OnBrumoDone _onBrumoDone, engine::Component* _host);
  static void Destroy();
  static bool _isInitDone() { return mc_this && mc_this->m_isInitDone; }

  // The answer of a first-rules request (VarnexInit) made for type.
  static void OnInit(EAdUnitType::E _type, const std::string& _json);
  // The answer of a rule refresh (VarnexScenarioGet); isDefault: the stored queues are being re-read.
  static void OnScenarioGet(EAdUnitType::E _type, const std::string& _json, bool _isDefault);
  // The answer of a rewarded-show report: the reward allowance.
  static void OnRewardData(const std::string& _json);

  // Rules of one queue (TVarnex_Scenario.CreateRulesInScenario), with the façade's network switches.
  static RuleList CreateRulesInScenario(const TQueue& _queue);
  // The queues of an answer for the used types, in order; an unreadable answer gives the stored queues.
  static std::vector<TQueue> ParseScenario(EAdUnitType::E _type, const std::string& _json, bool _isDefault);

  void ParseScenarioNew(EAdUnitType::E _type, const std::string& _json, bool _isDefault);
  void ScenarioUpdate(EAdUnitType::E _type);

  engine::Component* host() const;
  const std::map<EAdUnitType::E, RuleList>& rulesByType() const { return md_scenarioRulesAdType; }
  const std::vector<AdNetworkInitStatus>& networkInitStatus() const { return ml_adNetworkInitStatus; }

  // Starts a network's native SDK (the service centre's AddNetworkInit); empty: the request is only logged.
  std::function<void(EAdNetworkType::E)> mDL_onAddNetworkInit;

 private:
  Varnex(DL_OnBrumoDone onDone, engine::Component* host);

  DL_OnBrumoDone mDL_onBrumoDone;
  bool m_isInitDone = false;
  std::map<EAdUnitType::E, RuleList> md_scenarioRulesAdType;
  std::vector<AdNetworkInitStatus> ml_adNetworkInitStatus;
  engine::Ref<engine::Component> host_;

  inline static std::unique_ptr<Varnex> mc_this;
};

}  // namespace service
