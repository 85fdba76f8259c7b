/*
 * Runs a black cover as a small state machine driven by Update. Each fade installs a step function
 * and a finish callback through SetCallBack; Update calls the step once a frame until it returns
 * true, then runs the finish. The progress m_step goes through a curve to give the alpha, and
 * m_isFaderBlack records whether the last completed fade ended in black. Unscaled time keeps fades
 * moving when the game's time scale is changed.
 */
#include "service/ui/Fader.h"

#include <algorithm>
#include <utility>

#include "engine/anim/AnimationCurveField.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/templates/TemplateRegistry.h"

namespace service {
namespace {
Fader* gFader = nullptr;
}

IFader* Fader::_this() { return gFader; }
Fader* Fader::instance() { return gFader; }

void Fader::Awake() {
  if (!gFader) gFader = this;
  Init();
}

void Fader::OnDestroy() {
  if (gFader == this) gFader = nullptr;
}

void Fader::Init() {
  // Init may be called before Awake, so it also claims the instance; the flag below makes the
  // second run harmless.
  if (!gFader) gFader = this;
  if (initialised_) return;
  initialised_ = true;
  // A cover on its own object is switched by activating that object. One that shares the fader's
  // object must not be, so there the renderer and collider are switched instead.
  if (cover && cover->gameObject() != gameObject()) mh_obj = cover->gameObject();
  // A cover that starts black (a scene that opens from black) stays black until a fade clears it.
  const float start = cover ? cover->color.a : 0;
  m_step = start;
  m_isFaderBlack = start >= 1;
  SetAlpha(start);
  SetCovering(start > 0);
}

void Fader::Set(const engine::SpritePtr& _sprite, engine::Vector2 _size) {
  if (cover) {
    cover->sprite = _sprite;
    cover->drawMode = engine::SpriteDrawMode::Sliced;
  }
  SetOrientation(_size);
}

void Fader::SetOrientation(engine::Vector2 _size) {
  if (cover) cover->size = _size;
  if (mh_boxCollider) mh_boxCollider->size = _size;
}

bool Fader::isCovering() const {
  if (mh_obj) return mh_obj->activeSelf();
  return cover && cover->enabled();
}

void Fader::SetCovering(bool on) {
  if (mh_obj) {
    mh_obj->SetActive(on);
    return;
  }
  if (cover) cover->SetEnabled(on);
  if (mh_boxCollider) mh_boxCollider->SetEnabled(on);
}

void Fader::SetAlpha(float a) {
  alpha_ = a;
  if (!cover) return;
  cover->color = engine::Color(0, 0, 0, a);
}

void Fader::SetAlphaNow(float a) {
  // Stops a running fade without calling its finish callback.
  mDL_faderActionType = nullptr;
  mDL_faderActionFinish = nullptr;
  m_step = std::clamp(a, 0.0f, 1.0f);
  m_isFaderBlack = m_step >= 1;
  SetAlpha(mac_color.Evaluate(m_step));
  SetCovering(m_step > 0);
}

void Fader::SetCallBack(FaderActionType step, OnFader finish, float alpha) {
  // Replaces any fade in progress, whose finish callback is then never called. The black flag is
  // left alone until the new fade completes.
  mDL_faderActionType = std::move(step);
  mDL_faderActionFinish = std::move(finish);
  m_step = alpha;
  SetAlpha(alpha);
  SetCovering(true);
}

bool Fader::StepUp() {
  if (m_step < 1) {
    // The step may pass 1, as 0.95 + 0.1 = 1.05 does; the curve is read at 1 and the fade ends on
    // the next call, so the end value is set a frame before the callback runs.
    m_step += engine::Time::unscaledDeltaTime() * kRate;
    SetAlpha(mac_color.Evaluate(std::min(m_step, 1.0f)));
    return false;
  }
  m_step = 1;
  SetAlpha(mac_color.Evaluate(1));
  m_isFaderBlack = true;
  return true;
}

bool Fader::StepDown() {
  if (m_step > 0) {
    m_step -= engine::Time::unscaledDeltaTime() * kRate;
    SetAlpha(mac_color.Evaluate(std::max(m_step, 0.0f)));
    return false;
  }
  m_step = 0;
  SetAlpha(mac_color.Evaluate(0));
  m_isFaderBlack = false;
  // The cover is switched off only at the very end, so it still blocks while it is clearing.
  SetCovering(false);
  return true;
}

void Fader::StartingTo50(OnFader _onFader50) {
  SetCallBack([this] { return StepUp(); }, std::move(_onFader50), 0);
}

void Fader::StartingFrom50(OnFader _onFader100) {
  SetCallBack([this] { return StepDown(); }, std::move(_onFader100), 1);
}

void Fader::StartingTo100(OnFader _onFader50, OnFader _onFader100) {
  SetCallBack([this] { return StepUp(); },
              [this, onBlack = std::move(_onFader50), onClear = std::move(_onFader100)]() mutable {
                m_step = 1;
                // Moved to a local first, then handed to the second fade as its finish callback.
                OnFader atClear = std::move(onClear);
                // The way back starts first, so a fade the black callback starts replaces it.
                SetCallBack([this] { return StepDown(); }, std::move(atClear), 1);
                if (onBlack) onBlack();
              },
              0);
}

void Fader::BlackToTransparent(OnFader _onFader) {
  // When the cover is not fully black there is nothing to clear: the callback runs at once and a
  // fade in progress carries on.
  if (m_isFaderBlack) {
    StartingFrom50(std::move(_onFader));
  } else if (_onFader) {
    _onFader();
  }
}

void Fader::Update() {
  if (!mDL_faderActionType) return;
  if (!mDL_faderActionType()) return;
  // Both members are emptied before the finish runs; clearing them afterwards would wipe out a
  // fade that it starts.
  mDL_faderActionType = nullptr;
  OnFader finish = std::move(mDL_faderActionFinish);
  mDL_faderActionFinish = nullptr;
  if (finish) finish();  // may start a new fade
}

void RegisterFaderComponents() {
  engine::TemplateRegistry::Register<Fader>("Fader")
      .Field("cover", &Fader::cover)
      .Field("mac_color", &Fader::mac_color)
      .Field("mh_boxCollider", &Fader::mh_boxCollider);
}

}  // namespace service
