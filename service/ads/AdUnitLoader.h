// Steps one scenario's current rule through its price levels: a load at the high level first, then one level
// lower after each failure, down to the rule's minimum. Also holds the banner's remaining display time, which
// the session timer counts down.
#pragma once

#include "service/ads/ARule.h"
#include "service/api/BrumoTypes.h"
#include "service/core/ThreadTimer.h"

namespace service {

// What a unit loads and shows; the scenario engine drives it (ExampleAdUnit implements it).
class IExampleAdUnit {
 public:
  virtual ~IExampleAdUnit() = default;
  virtual void SetGravity(EGravity _eGravity) = 0;
  // _ruleCrossData may be null (rules of the external networks have none).
  virtual void Load(int _adUnitPrice, int _ruleId, const RuleCrossData* _ruleCrossData) = 0;
  virtual EAdUnitStatus _eAdUnitStatus() const = 0;
  // Starts showing when ready; answers _READY then, else the unit's state (and shows nothing).
  virtual EAdUnitStatus Show() = 0;
  virtual void Hide() = 0;
  virtual void Destroy() = 0;
};

// The loader as its units see it.
class IOnAdUnitLoader {
 public:
  virtual ~IOnAdUnitLoader() = default;
  virtual void SetLoadReady() = 0;
  // True when the loader takes the failure over (it loads again one level lower); false when the rule has
  // failed at every allowed level.
  virtual bool SetLoadFailed() = 0;
  virtual void SetShowTime(int _showTime) = 0;
};

class AdUnitLoader final : public IOnAdUnitLoader, public IBannerShowTime {
 public:
  // Takes the rule's minimum price, identifier, show time and creative and loads the unit at the high level.
  void Start(const ARule& _rule, IExampleAdUnit* _unit);
  void ClearRule() { m_ruleId = -1; }

  void SetLoadReady() override { m_eAdUnitPriceStep = EAdUnitPrice::_HIGH; }
  bool SetLoadFailed() override;
  int GetShowTime() const override { return m_showTime; }
  void SetShowTime(int _showTime) override { m_showTime = _showTime; }

  int m_ruleId = -1;
  EAdUnitPrice m_eAdUnitPriceMin = EAdUnitPrice::_HIGH;
  EAdUnitPrice m_eAdUnitPriceStep = EAdUnitPrice::_HIGH;
  int m_showTime = 0;
  RuleCrossData m_ruleCrossData;
  bool m_hasRuleCrossData = false;
  IExampleAdUnit* mi_exampleAdUnit = nullptr;

 private:
  void LoadStep();
};

}  // namespace service
