/*
 * Gates the rewarded advertisement by the façade switch and the stored allowance, and keeps the
 * caller's callback, key and value until OnRewardFinished delivers the result.
 */
#include "service/ads/ScenarioReward.h"

#include <algorithm>

#include "service/api/AdsFacade.h"
#include "service/core/dbLocal.h"

namespace service {

void ScenarioReward::Create() {
  if (!mc_this) mc_this.reset(new ScenarioReward());
}
void ScenarioReward::Destroy() { mc_this.reset(); }
ScenarioReward::~ScenarioReward() = default;

std::unique_ptr<ExampleAdUnit> ScenarioReward::CreateTemplateAdUnit(EAdNetworkType::E _network) {
  return CreateExternalUnit<ExampleReward>(_network);
}

int ScenarioReward::RewardGetTimeToShowing() const {
  const IdbLocal* store = dbLocal::_this();
  // A negative stored time counts as no wait: -5 gives 0, while 42 stays 42.
  return store ? std::max(0, store->_isRewardTimeOk()) : 0;
}

void ScenarioReward::Show(DL_OnRewardFinished _onRewardFinished, bool _isShowIgnore, const std::string& _key,
                          const std::string& _value) {
  const IZerurEruGet* config = AdsFacade::mi_thisGet;
  if (!config || !config->_rewardIsUse()) {
    if (_onRewardFinished) _onRewardFinished(false, _key, _value);
    return;
  }
  // Stored before showing, because a successful show returns without an answer and
  // OnRewardFinished needs these later. Every other path below answers false within this call.
  mDL_onRewardFinished = std::move(_onRewardFinished);
  m_key = _key;
  m_value = _value;
  m_isShowIgnorem = _isShowIgnore;
  const IdbLocal* store = dbLocal::_this();
  if (_isShowIgnore || (store && store->_isRewardAvailable())) {
    if (ShowFirstAvailableAdUnit() == EAdUnitStatus::_READY) return;
  }
  OnRewardFinished(false);
}

void ScenarioReward::OnRewardFinished(bool _isRewardFinished) {
  // Taken out of the member before the call, so a second finish is silent and a callback that
  // starts a new Show does not have its new registration wiped.
  DL_OnRewardFinished done = std::move(mDL_onRewardFinished);
  mDL_onRewardFinished = nullptr;
  if (done) done(_isRewardFinished, m_key, m_value);
}

}  // namespace service
