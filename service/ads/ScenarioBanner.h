// The banner: shown on the game's request, rotated after each rule's show time (counted by the session timer
// in active seconds), paused around interstitials and service screens.
#pragma once

#include <memory>

#include "service/ads/Scenario.h"
#include "service/core/ThreadTimer.h"

namespace service {

class ScenarioBanner final : public Scenario, public IScenarioBannerTimer {
 public:
  static ScenarioBanner* _this() { return mc_this.get(); }
  static void Create();
  static void Destroy();
  ~ScenarioBanner() override;

  // Marks the banner wanted; false when one is showing already or none is ready.
  bool Show();
  void Hide();
  // False when banners were never asked for; pausing hides (false), resuming shows again (Show's answer).
  bool SetPause(bool _isPause);
  // Every unit takes the façade's banner position.
  void SetGravity();

  // IScenarioBannerTimer
  bool _isShowing() const override { return m_isShowing; }
  void OnTimerFinish() override;

  bool m_isShowing = false;
  bool m_isStartered = false;
  bool m_isPause = false;

 protected:
  std::unique_ptr<ExampleAdUnit> CreateTemplateAdUnit(EAdNetworkType::E _network) override;

 private:
  ScenarioBanner() : Scenario(EAdUnitType::E::_BANNER) {}
  inline static std::unique_ptr<ScenarioBanner> mc_this;
};

}  // namespace service
