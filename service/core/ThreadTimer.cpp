#include "service/core/ThreadTimer.h"

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace service {

void ThreadTimer::Create() {
  if (!mc_this) mc_this.reset(new ThreadTimer());
}

void ThreadTimer::Destroy() {
  if (!mc_this) return;
  if (engine::Component* host = mc_this->host_.get()) host->StopRoutine(kRoutineName);
  mc_this.reset();
}

void ThreadTimer::Stop() {
  if (!mc_this) return;
  mc_this->m_isRun = false;
  if (engine::Component* host = mc_this->host_.get()) host->StopAllRoutines();
}

void ThreadTimer::Init(engine::Component* host) {
  if (started_ || !host) return;
  started_ = true;
  host_ = host;
  host->StartRoutine(kRoutineName, Run());
}

engine::Routine ThreadTimer::Run() {
  // The frame in which the routine starts counts nothing.
  while (m_isRun) {
    co_await engine::NextFrame{};
    if (!m_isRun) break;
    // Real time: session length is wall-clock play, whatever the game does with its time scale.
    OnFrame(engine::Time::unscaledDeltaTime());
  }
}

void ThreadTimer::OnFrame(float elapsed) {
  if (m_isAppPause) return;
  m_timeSecOne += elapsed;
  if (m_timeSecOne <= 1.0f) return;
  // At most one second a frame; a longer frame is made up one second per following frame.
  m_timeSecOne -= 1.0f;
  ++m_activeTimeSecond;

  if (m_activeTimeSecond - m_sessionTime >= m_sessionSendPeriod) {
    m_sessionTime += m_sessionSendPeriod;
    if (mDL_onSessionTime) mDL_onSessionTime(m_sessionTime);
  }

  if (mi_scenarioBanner && mc_adUnitLoader && mi_scenarioBanner->_isShowing()) {
    const int left = mc_adUnitLoader->GetShowTime() - 1;
    if (left <= 0) {
      mc_adUnitLoader->SetShowTime(-1);
      mi_scenarioBanner->OnTimerFinish();
    } else {
      mc_adUnitLoader->SetShowTime(left);
    }
  }
}

void ThreadTimer::SetSessionPeriod(int _sessionPeriod) {
  if (_sessionPeriod <= 0) {
    // A period of 0 would report the same time every second.
    engine::Log::Error("ThreadTimer", "SetSessionPeriod", "period " + std::to_string(_sessionPeriod) + " refused");
    return;
  }
  m_sessionSendPeriod = _sessionPeriod;
}

void ThreadTimer::OnAppPause(bool _isPause) { m_isAppPause = _isPause; }

void ThreadTimer::BannerStartTimer(IBannerShowTime* _adUnitLoader) { mc_adUnitLoader = _adUnitLoader; }

void ThreadTimer::BannerFinishTimer() {
  if (mc_adUnitLoader) mc_adUnitLoader->SetShowTime(0);
}

int ThreadTimer::GetActiveTimeInSecond(int _addTime) {
  m_activeTimeSecond += _addTime;
  return m_activeTimeSecond;
}

}  // namespace service
