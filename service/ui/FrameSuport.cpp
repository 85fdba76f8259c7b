/*
 * Keeps a pointer to the support frame from Init until its destruction, and labels its button from
 * one fixed locale key.
 */
#include "service/ui/FrameSuport.h"

namespace service {
namespace {
FrameSuport* gSuport = nullptr;
}

FrameSuport* FrameSuport::instance() { return gSuport; }

void FrameSuport::Init() {
  gSuport = this;
  FrameTabbed::Init();
}

void FrameSuport::OnDestroy() {
  if (gSuport == this) gSuport = nullptr;
}

void FrameSuport::SetLanguage(int) { SetButtonTexts({"suportemail"}); }

}  // namespace service
