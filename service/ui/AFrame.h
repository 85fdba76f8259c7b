// A service frame: one page of a service screen that slides or fades in and out with its own routines and
// takes no clicks while it is paused (until its show has ended, and from the start of its hide).
#pragma once

#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "service/ui/AView.h"

namespace service {

class IAFrame {
 public:
  virtual ~IAFrame() = default;
  virtual void Show() = 0;
  virtual void Hide() = 0;
};

class AFrame : public AView, public IAFrame {
 public:
  static constexpr const char* kFrameRoutine = "IEFrame";

  // Scene data: the transform that moves when the frame shows or hides (its own when not set).
  engine::Transform* mh_trans = nullptr;

  // Pauses the frame and deactivates its object.
  virtual void Init();
  // Prepares the frame's content for a new showing.
  virtual void InitLocal() = 0;
  // The show and hide routines; the defaults end at once with OnShow / OnHide.
  virtual engine::Routine IEShow();
  virtual void OnShow() { m_isPause = false; }
  virtual engine::Routine IEHide();
  virtual void OnHide() { m_isPause = true; }
  // Pauses the frame and activates its object.
  void Show() override;
  void Hide() override { AView::Hide(); }

  bool _isPause() const { return m_isPause; }
  // Whether a show, hide or other routine of the frame runs.
  bool IsAnimating() const { return IsRoutineRunning(kFrameRoutine); }

 protected:
  bool IsClickPaused() const override { return m_isPause; }
  void RunFrameRoutine(engine::Routine routine);
  engine::Transform* MovingTransform() const { return mh_trans ? mh_trans : transform(); }

  bool m_isPause = true;
};

}  // namespace service
