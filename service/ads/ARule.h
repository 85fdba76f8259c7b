// The rules of the scenario server: which network fills the next advertisement, from which price level, how
// often. A queue of the server becomes a list of rules that its scenario consumes from the front.
#pragma once

#include <string>

#include "service/net/EAdNetworkType.h"

namespace service {

struct TBlock;
struct TRules;

// One cross-promotion creative.
struct RuleCrossData {
  std::string m_adId, m_clickUrl, m_screenUrl, m_iconUrl, m_videoUrl, m_title, m_description;
};

class ARule {
 public:
  virtual ~ARule() = default;

  EAdNetworkType::E GetAdNetworkType() const { return me_adNetworkType; }
  int GetShowTime() const { return m_showTime; }
  EAdUnitPrice GetAdUnitPrice() const { return me_adUnitPrice; }
  int GetCountShowingLimit() const { return m_countShowingLimit; }
  int GetCountShowingValue() const { return m_countShowingValue; }
  void SetCountShowingValue(int _value) { m_countShowingValue = _value; }
  // Unlimited, or limited with shows left.
  bool IsHaveSomethingToShow() const {
    return m_countShowingLimit == -1 || (m_countShowingLimit > 0 && m_countShowingValue < m_countShowingLimit);
  }
  virtual int GetRuleId() const { return -1; }
  virtual const RuleCrossData* GetRuleCrossData() const { return nullptr; }
  int GetPriority() const { return 0; }

 protected:
  int m_showTime = 0;
  EAdNetworkType::E me_adNetworkType = EAdNetworkType::E::_ERROR;
  EAdUnitPrice me_adUnitPrice = EAdUnitPrice::_HIGH;
  int m_countShowingLimit = -1;
  int m_countShowingValue = 0;
};

class RuleOther : public ARule {
 public:
  // Identifier U, show time S, minimum price P, limit L, counted V. A price outside low..high is taken as the
  // nearest level and a limit below -1 as unlimited (both logged), so a rule always ends.
  void Set(EAdNetworkType::E _network, const TRules& _rules);
  int GetRuleId() const override { return m_ruleId; }

 protected:
  int m_ruleId = -1;
};

// Shown at most once per queue, tried at the high price only.
class RuleCross final : public RuleOther {
 public:
  void Set(EAdNetworkType::E _network, int _ruleId, int _showTime, const TBlock& _block);
  const RuleCrossData* GetRuleCrossData() const override { return &m_ruleCrossData; }

 private:
  RuleCrossData m_ruleCrossData;
};

}  // namespace service
