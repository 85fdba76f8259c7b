/*
 * Show activates the frame still paused; clicks are let in by OnShow, which the default IEShow
 * calls.
 */
#include "service/ui/AFrame.h"

#include <utility>

#include "engine/core/GameObject.h"

namespace service {

void AFrame::Init() {
  m_isPause = true;
  gameObject()->SetActive(false);
}

engine::Routine AFrame::IEShow() {
  OnShow();
  co_return;
}

engine::Routine AFrame::IEHide() {
  OnHide();
  co_return;
}

void AFrame::Show() {
  m_isPause = true;
  gameObject()->SetActive(true);
}

void AFrame::RunFrameRoutine(engine::Routine routine) {
  // Frame routines share one name, so the old one is stopped before its replacement starts.
  StopRoutine(kFrameRoutine);
  StartRoutine(kFrameRoutine, std::move(routine));
}

}  // namespace service
