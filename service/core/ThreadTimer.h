// The session timer: counts seconds of active (unpaused) play once per frame on the service centre's host, sends
// the periodic session-time report and counts down the display time of the banner that is showing.
// Main thread only: it runs as a routine in the frame loop, not on a thread of its own.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class Component;
}

namespace service {

// The banner loader whose remaining display time the timer counts down (the banner scenario's AdUnitLoader).
class IBannerShowTime {
 public:
  virtual ~IBannerShowTime() = default;
  virtual int GetShowTime() const = 0;
  virtual void SetShowTime(int _showTime) = 0;
};

// What the timer needs of the banner rotation (ScenarioBanner).
class IScenarioBannerTimer {
 public:
  virtual ~IScenarioBannerTimer() = default;
  virtual bool _isShowing() const = 0;
  // The display time has run out: hide this banner and load the next.
  virtual void OnTimerFinish() = 0;
};

// The session report: network reporting's SendSessionTime.
using DL_OnSessionTime = std::function<void(int _sessionTime)>;

class ThreadTimer {
 public:
  static constexpr const char* kRoutineName = "ThreadTimer";

  static ThreadTimer* _this() { return mc_this.get(); }
  // Creates the timer once; later calls do nothing. It counts nothing until Init.
  static void Create();
  // Stops and forgets the timer (the service centre does this when it goes; tests between cases).
  static void Destroy();
  // If the timer exists: ends its routine and stops every routine on the host it runs on (at quit).
  static void Stop();

  // Starts the timer routine on the service centre's host; a second start is ignored.
  void Init(engine::Component* host);

  // Seconds between session reports; values of 0 or less are refused.
  void SetSessionPeriod(int _sessionPeriod);
  // While set nothing is counted: the app is paused, or the rate dialog is open.
  void OnAppPause(bool _isPause);
  // Makes that loader the counted one (a banner has started showing).
  void BannerStartTimer(IBannerShowTime* _adUnitLoader);
  // Ends the counted banner at the next counted second (a click on it).
  void BannerFinishTimer();
  // Adds _addTime to the active seconds and returns the new total.
  int GetActiveTimeInSecond(int _addTime);

  // One frame of the routine: elapsed is that frame's time in seconds.
  void OnFrame(float elapsed);

  // Set by network reporting and by the banner scenario when they exist; empty or null: skipped.
  // The scenario and loader are not owned and must clear themselves here before they go.
  DL_OnSessionTime mDL_onSessionTime;
  IScenarioBannerTimer* mi_scenarioBanner = nullptr;

  float m_timeSecOne = 0;        // frame time gathered towards the next whole second
  int m_activeTimeSecond = 0;    // active seconds since the timer started
  int m_sessionTime = 0;         // session seconds already reported
  int m_sessionSendPeriod = 13;  // seconds between session reports
  IBannerShowTime* mc_adUnitLoader = nullptr;
  bool m_isRun = true;
  bool m_isAppPause = false;

 private:
  ThreadTimer() = default;
  engine::Routine Run();

  engine::Ref<engine::Component> host_;
  bool started_ = false;

  inline static std::unique_ptr<ThreadTimer> mc_this;
};

}  // namespace service
