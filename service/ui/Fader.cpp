#include "service/ui/Fader.h"

#include <algorithm>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/templates/TemplateRegistry.h"

namespace service {
namespace {
Fader* gFader = nullptr;
}

IFader* Fader::_this() { return gFader; }
Fader* Fader::instance() { return gFader; }

void Fader::Awake() {
  gFader = this;
  if (cover) alpha_ = cover->color.a;
  Apply();
}

void Fader::OnDestroy() {
  if (gFader == this) gFader = nullptr;
}

void Fader::SetAlphaNow(float a) {
  alpha_ = std::clamp(a, 0.0f, 1.0f);
  busy_ = false;
  atTarget_ = afterReturn_ = nullptr;
  Apply();
}

void Fader::Begin(float target, OnFader atTarget, OnFader afterReturn) {
  target_ = target;
  atTarget_ = std::move(atTarget);
  afterReturn_ = std::move(afterReturn);
  busy_ = true;
  Apply();
}

void Fader::StartingTo50(OnFader _onFader50) { Begin(1, std::move(_onFader50), nullptr); }
void Fader::StartingFrom50(OnFader _onFader100) { Begin(0, std::move(_onFader100), nullptr); }

void Fader::StartingTo100(OnFader _onFader50, OnFader _onFader100) {
  // An empty second callback still marks the round trip.
  Begin(1, std::move(_onFader50), _onFader100 ? std::move(_onFader100) : OnFader([] {}));
}

void Fader::BlackToTransparent(OnFader _onFader) {
  if (alpha_ >= 1.0f) {
    StartingFrom50(std::move(_onFader));
  } else if (_onFader) {
    _onFader();
  }
}

void Fader::Update() {
  if (!busy_) return;
  const float step = kRate * engine::Time::unscaledDeltaTime();
  alpha_ = target_ > alpha_ ? std::min(target_, alpha_ + step) : std::max(target_, alpha_ - step);
  Apply();
  if (alpha_ != target_) return;
  busy_ = false;
  OnFader done = std::move(atTarget_);
  OnFader back = std::move(afterReturn_);
  atTarget_ = afterReturn_ = nullptr;
  if (back) Begin(0, std::move(back), nullptr);  // the second half of a round trip
  if (done) done();                              // may start a new request, which then wins
}

void Fader::Apply() {
  if (!cover) return;
  cover->color.a = alpha_;
  cover->SetEnabled(alpha_ > 0);
}

void RegisterFaderComponents() {
  engine::TemplateRegistry::Register<Fader>("Fader").Field("cover", &Fader::cover);
}

}  // namespace service
