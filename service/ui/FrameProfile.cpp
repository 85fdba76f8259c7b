/*
 * Registers the profile frame for instance() from Init until its destruction, and gives its button
 * its text by locale key.
 */
#include "service/ui/FrameProfile.h"

namespace service {
namespace {
FrameProfile* gProfile = nullptr;
}

FrameProfile* FrameProfile::instance() { return gProfile; }

void FrameProfile::Init() {
  gProfile = this;
  FrameTabbed::Init();
}

void FrameProfile::OnDestroy() {
  if (gProfile == this) gProfile = nullptr;
}

void FrameProfile::SetLanguage(int) { SetButtonTexts({"profilesignIn"}); }

}  // namespace service
