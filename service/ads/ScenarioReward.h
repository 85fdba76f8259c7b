// The rewarded advertisement: offered when the stored allowance permits (or the caller bypasses it); the caller
// hears once whether the reward was earned, with its own key and value.
#pragma once

#include <memory>
#include <string>

#include "service/ads/Scenario.h"
#include "service/api/BrumoTypes.h"

namespace service {

class ScenarioReward final : public Scenario {
 public:
  static ScenarioReward* _this() { return mc_this.get(); }
  static void Create();
  static void Destroy();
  ~ScenarioReward() override;

  int RewardGetTimeToShowing() const;
  void Show(DL_OnRewardFinished _onRewardFinished, bool _isShowIgnore, const std::string& _key,
            const std::string& _value);
  void OnRewardFinished(bool _isRewardFinished);

  bool m_isShowIgnorem = false;

 protected:
  std::unique_ptr<ExampleAdUnit> CreateTemplateAdUnit(EAdNetworkType::E _network) override;

 private:
  ScenarioReward() : Scenario(EAdUnitType::E::_REWARD) {}
  DL_OnRewardFinished mDL_onRewardFinished;
  std::string m_key, m_value;
  inline static std::unique_ptr<ScenarioReward> mc_this;
};

}  // namespace service
