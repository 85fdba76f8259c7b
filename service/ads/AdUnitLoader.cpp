/*
 * Drives a unit's loads for one rule: Start asks at the high price, and each SetLoadFailed retries
 * one level lower until the minimum has failed.
 */
#include "service/ads/AdUnitLoader.h"

namespace service {

void AdUnitLoader::Start(const ARule& _rule, IExampleAdUnit* _unit) {
  mi_exampleAdUnit = _unit;
  m_eAdUnitPriceMin = _rule.GetAdUnitPrice();
  m_ruleId = _rule.GetRuleId();
  m_showTime = _rule.GetShowTime();
  const RuleCrossData* cross = _rule.GetRuleCrossData();
  m_hasRuleCrossData = cross != nullptr;
  // Copied because retries pass its address after Start has returned.
  m_ruleCrossData = cross ? *cross : RuleCrossData{};
  m_eAdUnitPriceStep = EAdUnitPrice::_HIGH;
  LoadStep();
}

bool AdUnitLoader::SetLoadFailed() {
  const int lower = static_cast<int>(m_eAdUnitPriceStep) - 1;
  // With minimum 1, a failure at 2 loads at 1; a failure at 1 returns false.
  if (lower < static_cast<int>(m_eAdUnitPriceMin) || lower < static_cast<int>(EAdUnitPrice::_LOW)) return false;
  m_eAdUnitPriceStep = static_cast<EAdUnitPrice>(lower);
  LoadStep();
  return true;
}

void AdUnitLoader::LoadStep() {
  if (!mi_exampleAdUnit) return;
  mi_exampleAdUnit->Load(static_cast<int>(m_eAdUnitPriceStep), m_ruleId, m_hasRuleCrossData ? &m_ruleCrossData : nullptr);
}

}  // namespace service
