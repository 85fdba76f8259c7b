/*
 * Passes language, orientation and start-up calls to every frame that is present, but clicks only
 * to the active one. Show and Hide keep the active reference in step with what is on screen.
 */
#include "service/ui/Frames.h"

#include "service/ui/FrameParentControl.h"
#include "service/ui/FrameProfile.h"
#include "service/ui/FrameSettings.h"
#include "service/ui/FrameSuport.h"

namespace service {
namespace {
Frames* gFrames = nullptr;
}

IFrames* Frames::_this() { return gFrames; }
Frames* Frames::instance() { return gFrames; }

void Frames::OnDestroy() {
  if (gFrames == this) gFrames = nullptr;
}

template <class F>
void Frames::ForEachFrame(F&& f) {
  // Null entries are skipped. The conversion to AFrame* needs the complete frame classes, hence
  // their headers above.
  AFrame* frames[] = {mc_frameParentControl, mc_frameProfile, mc_frameSettings, mc_frameLegal, mc_frameSuport};
  for (AFrame* frame : frames)
    if (frame) f(frame);
}

void Frames::Init() {
  // Set before the frames start, so their Init can already reach this object.
  gFrames = this;
  ForEachFrame([](AFrame* frame) { frame->Init(); });
}

void Frames::Show(AFrame* _iaFrameActiveType) {
  // The old frame hides before the new one shows, so showing the active frame again ends with it
  // visible. A null argument leaves no frame active.
  if (AFrame* active = mi_aFrameActive.get()) active->Hide();
  mi_aFrameActive = _iaFrameActiveType;
  if (_iaFrameActiveType) _iaFrameActiveType->Show();
}

void Frames::OnClick(AButton* _aButton) {
  if (AFrame* active = mi_aFrameActive.get()) active->OnClick(_aButton);
}

void Frames::SetLanguage(int _languageID) {
  ForEachFrame([&](AFrame* frame) { frame->SetLanguage(_languageID); });
}

void Frames::SetOrientationPortrait() {
  ForEachFrame([](AFrame* frame) { frame->SetOrientationPortrait(); });
}

void Frames::SetOrientationLandscape() {
  ForEachFrame([](AFrame* frame) { frame->SetOrientationLandscape(); });
}

void Frames::Hide() {
  if (AFrame* active = mi_aFrameActive.get()) active->Hide();
  mi_aFrameActive = nullptr;
}

}  // namespace service
