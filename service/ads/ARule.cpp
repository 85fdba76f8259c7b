/*
 * Fills rule objects from the scenario server's records by overwriting the fields that ARule's
 * getters read. Ordinary rules have an out-of-range price or limit corrected and logged here,
 * while cross-promotion rules get a fixed price and limit.
 */
#include "service/ads/ARule.h"

#include "engine/core/Log.h"
#include "service/net/NetRecords.h"

namespace service {

void RuleOther::Set(EAdNetworkType::E _network, const TRules& _rules) {
  me_adNetworkType = _network;
  m_ruleId = _rules.U;
  m_showTime = _rules.S;
  int price = _rules.P;
  if (price < static_cast<int>(EAdUnitPrice::_LOW) || price > static_cast<int>(EAdUnitPrice::_HIGH)) {
    // P = -3 becomes 0 and P = 5 becomes 2, so the cast below yields a named level.
    price = price < 0 ? 0 : 2;
    engine::Log::Error("RuleOther", "Set",
                       "rule " + std::to_string(_rules.U) + ": price level " + std::to_string(_rules.P) +
                           " is not 0..2; taken as " + std::to_string(price));
  }
  me_adUnitPrice = static_cast<EAdUnitPrice>(price);
  m_countShowingLimit = _rules.L;
  if (m_countShowingLimit < -1) {
    engine::Log::Error("RuleOther", "Set",
                       "rule " + std::to_string(_rules.U) + ": show limit " + std::to_string(_rules.L) +
                           " taken as unlimited");
    // IsHaveSomethingToShow knows only -1 as unlimited; a stored -5 would never show.
    m_countShowingLimit = -1;
  }
  m_countShowingValue = _rules.V;
}

void RuleCross::Set(EAdNetworkType::E _network, int _ruleId, int _showTime, const TBlock& _block) {
  me_adNetworkType = _network;
  m_ruleId = _ruleId;
  m_showTime = _showTime;
  me_adUnitPrice = EAdUnitPrice::_HIGH;
  // With the count at 0, this allows one show until SetCountShowingValue(1).
  m_countShowingLimit = 1;
  m_countShowingValue = 0;
  m_ruleCrossData = {_block.Y, _block.C, _block.S, _block.I, _block.V, _block.T, _block.D};
}

}  // namespace service
