// One advertisement type's run through its rules: the front rule's unit is loaded from the high price level down
// to the rule's minimum, shown when asked, counted against the rule's limit; exhausted rules are dropped, and an
// empty list asks for new rules (the server, the stored queues, or a retry later). Main thread only.
#pragma once

#include <array>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "service/ads/ARule.h"
#include "service/ads/AdUnitLoader.h"
#include "service/ads/ExampleAdUnit.h"
#include "service/ads/LoaderAdUnit.h"
#include "service/api/EAdUnitType.h"

namespace service {

class Scenario {
 public:
  static constexpr const char* kRetryRoutine = "Scenario:GetNewScenario";

  virtual ~Scenario();

  // Replaces the rules and makes a unit for every network that has none yet; the returned action starts
  // loading (RunLoadNextAdUnit).
  std::function<void()> SetScenario(std::vector<std::unique_ptr<ARule>> _rules);
  // Loads the next rule that has something to show and a unit; with none left, asks for new rules.
  void RunLoadNextAdUnit();
  // A unit's show (price 99) or its final load failure (the level that failed last) counts for the front rule.
  void OnShowing(int _adUnitPrice);

  EAdUnitType::E GetAdUnitType() const { return me_adUnitType; }
  AdUnitLoader& loader() { return mc_adUnitLoader; }
  // The loader's unit; null before the first rule.
  IExampleAdUnit* CurrentUnit() { return mc_adUnitLoader.mi_exampleAdUnit; }
  // The loader's unit's state; _NULL before the first rule.
  EAdUnitStatus IsReady() const {
    const IExampleAdUnit* unit = mc_adUnitLoader.mi_exampleAdUnit;
    return unit ? unit->_eAdUnitStatus() : EAdUnitStatus::_NULL;
  }
  ExampleAdUnit* UnitOf(EAdNetworkType::E _network);
  const std::deque<std::unique_ptr<ARule>>& rules() const { return ml_listRules; }
  bool HasRuleList() const { return m_hasRuleList; }
  bool IsRetryPending() const { return m_isRetryPending; }

  long long m_timeLastScenarioGet = 0;       // last server request for rules (Unix seconds)
  long long m_timeLastScenarioGetLocal = 0;  // last use of the stored rules

 protected:
  explicit Scenario(EAdUnitType::E _eAdUnitType);
  // Shows the loader's unit; a first failure after a success is reported once.
  EAdUnitStatus ShowFirstAvailableAdUnit();
  // The unit of the kind this scenario runs, with the platform's identifiers for that network; null for a
  // network this build has no unit for.
  virtual std::unique_ptr<ExampleAdUnit> CreateTemplateAdUnit(EAdNetworkType::E _network) = 0;
  // An external network's unit of kind Unit with its plugin client (networks 3 to 8), or an own network's with
  // its picture loader (0 to 2); null for the others.
  template <class Unit>
  std::unique_ptr<ExampleAdUnit> CreateExternalUnit(EAdNetworkType::E _network) {
    if (IsOwnNetwork(_network)) {  // the maker's own networks: pictures from the rule on a service screen
      const std::array<std::string, 3> noIds;
      auto unit = std::make_unique<Unit>(_network, noIds, *this);
      unit->AttachClient(LoaderAdUnit::Create(me_adUnitType, unit.get()));
      return unit;
    }
    if (!IsExternalNetwork(_network)) return NoUnit(_network);
    auto unit = std::make_unique<Unit>(_network, UnitIds(_network), *this);
    unit->AttachClient(CreateClient(_network, *unit));
    return unit;
  }

  EAdUnitType::E me_adUnitType;
  std::map<EAdNetworkType::E, std::unique_ptr<ExampleAdUnit>> md_adUnitExample;

 private:
  static bool IsExternalNetwork(EAdNetworkType::E _network);
  static bool IsOwnNetwork(EAdNetworkType::E _network) {
    return static_cast<int>(_network) >= 0 && static_cast<int>(_network) < 3;
  }
  std::unique_ptr<ExampleAdUnit> NoUnit(EAdNetworkType::E _network) const;
  std::array<std::string, 3> UnitIds(EAdNetworkType::E _network) const;
  std::unique_ptr<IClientAdUnit> CreateClient(EAdNetworkType::E _network, ExampleAdUnit& _unit) const;
  ARule* GetRuleNext();
  void GetNewScenario();

  std::deque<std::unique_ptr<ARule>> ml_listRules;
  bool m_hasRuleList = false;
  AdUnitLoader mc_adUnitLoader;
  bool m_isSend = true;
  bool m_isRetryPending = false;
};

}  // namespace service
