/*
 * Keeps the single banner scenario and its link with the session timer. Show displays the loaded
 * unit and starts the timer on this scenario's loader; OnTimerFinish then destroys the unit and
 * loads the next one.
 */
#include "service/ads/ScenarioBanner.h"

#include "service/api/AdsFacade.h"

namespace service {

void ScenarioBanner::Create() {
  if (mc_this) return;
  mc_this.reset(new ScenarioBanner());
  if (ThreadTimer* timer = ThreadTimer::_this()) timer->mi_scenarioBanner = mc_this.get();
}

void ScenarioBanner::Destroy() { mc_this.reset(); }

ScenarioBanner::~ScenarioBanner() {
  // The timer holds raw pointers to the scenario and its loader. Each is cleared only if it still
  // points here, so another registration is left alone.
  if (ThreadTimer* timer = ThreadTimer::_this()) {
    if (timer->mi_scenarioBanner == this) timer->mi_scenarioBanner = nullptr;
    if (timer->mc_adUnitLoader == &loader()) timer->mc_adUnitLoader = nullptr;
  }
}

std::unique_ptr<ExampleAdUnit> ScenarioBanner::CreateTemplateAdUnit(EAdNetworkType::E _network) {
  return CreateExternalUnit<ExampleBanner>(_network);
}

bool ScenarioBanner::Show() {
  // Set before the outcome is known: a request that finds nothing ready still lets a later
  // SetPause(false) try again.
  m_isStartered = true;
  if (m_isShowing) return false;
  if (ShowFirstAvailableAdUnit() != EAdUnitStatus::_READY) {
    m_isShowing = false;
    return false;
  }
  m_isPause = false;
  m_isShowing = true;
  if (ThreadTimer* timer = ThreadTimer::_this()) timer->BannerStartTimer(&loader());
  return true;
}

void ScenarioBanner::Hide() {
  if (IExampleAdUnit* unit = CurrentUnit()) unit->Hide();
  m_isShowing = false;
}

bool ScenarioBanner::SetPause(bool _isPause) {
  if (!m_isStartered) return false;
  m_isPause = _isPause;
  if (_isPause) {
    Hide();
    return false;
  }
  return Show();
}

void ScenarioBanner::SetGravity() {
  const IZerurEruGet* config = AdsFacade::mi_thisGet;
  const EGravity gravity = config ? config->_eBannerGravity() : EGravity::BOTTOM;
  for (auto& [network, unit] : md_adUnitExample)
    if (network != EAdNetworkType::E::_ERROR && unit) unit->SetGravity(gravity);
}

void ScenarioBanner::OnTimerFinish() {
  m_isShowing = false;
  if (IExampleAdUnit* unit = CurrentUnit()) unit->Destroy();
  RunLoadNextAdUnit();
}

}  // namespace service
