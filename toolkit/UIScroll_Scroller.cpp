/*
 * Turns finger shifts into content movement along one axis. Both the drag and the glide after
 * release go through SteepUpdate, which cuts a shift into steps, damps each by the gap it would
 * open and moves the content. The press stops a running glide and resets the travelled length; the
 * release starts a new glide, which ends by closing a remaining gap.
 */
#include "toolkit/UIScroll_Scroller.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Time.h"
#include "engine/tween/Ease.h"
#include "toolkit/UIScroll_Content.h"
#include "toolkit/UIScroll_Controller.h"
#include "touch/TouchController.h"

namespace toolkit {
namespace {

// Compared with a squared length, so a vector shorter than 0.00001 counts as zero.
constexpr float kZeroSquared = 1e-10f;
constexpr float kScrollStartLength = 0.01f;

bool IsZero(engine::Vector3 v) { return v.x * v.x + v.y * v.y + v.z * v.z < kZeroSquared; }

}  // namespace

void UIScroll_Scroller::Init(UIScroll_Controller* _sController) {
  sController = _sController;
  sContent = _sController ? _sController->sContent.get() : nullptr;
}

void UIScroll_Scroller::OnTouch_Down(const touch::PositionStruct&) {
  StopRoutine("Glide");
  scrollLen = 0;
  isScrollingStart = false;
}

void UIScroll_Scroller::OnTouch_Update(const touch::PositionStruct& curShiftStruct) {
  const engine::Vector3 shift = curShiftStruct.WorldPos();
  SteepUpdate({shift.x, shift.y, 0});
}

void UIScroll_Scroller::OnTouch_Up(const touch::PositionStruct& curShiftStruct) {
  StopRoutine("Glide");
  StartRoutine("Glide", GlideRoutine(curShiftStruct.WorldPos()));
}

float UIScroll_Scroller::Along(engine::Vector3 v) const {
  return scrollDirection == SCROLL_DIRECTION::verticl ? v.y : v.x;
}

// Keeps the sign of the total: with steepUpdate 0.01, a total of -0.025 yields -0.01, -0.01,
// -0.005, then zero, which ends the loop in SteepUpdate.
engine::Vector3 UIScroll_Scroller::GetShift(engine::Vector3& total) const {
  if (scrollDirection != SCROLL_DIRECTION::verticl && scrollDirection != SCROLL_DIRECTION::horisontal) return {};
  const float along = Along(total);
  const float step = (along < 0 ? -1.0f : 1.0f) * std::min(std::fabs(along), steepUpdate);
  engine::Vector3 d;
  if (scrollDirection == SCROLL_DIRECTION::verticl) {
    d.y = step;
    total.y -= step;
  } else {
    d.x = step;
    total.x -= step;
  }
  return d;
}

float UIScroll_Scroller::GetExtraScroll(engine::Vector3 d) const {
  if (!sContent || !sContent->contentPointTR || !sContent->contentPointBL || !sController ||
      !sController->areaBorderTR || !sController->areaBorderBL)
    return 0;
  if (scrollDirection != SCROLL_DIRECTION::verticl && scrollDirection != SCROLL_DIRECTION::horisontal) return 0;
  const float s = Along(d);
  const float tr = Along(sContent->contentPointTR->position()), bl = Along(sContent->contentPointBL->position());
  const float areaTR = Along(sController->areaBorderTR->position());
  const float areaBL = Along(sController->areaBorderBL->position());
  // A positive step lowers the content, so it can open a gap only at the top: tr 5, s 0.5 and
  // areaTR 4.8 give 0.3. A zero step tests both ends, top first.
  if (s >= 0) {
    const float a = (tr - s) - areaTR;
    if (a < 0) return -a;
  }
  if (s <= 0) {
    const float g = areaBL - (bl - s);
    return g < 0 ? g : 0;
  }
  return 0;
}

float UIScroll_Scroller::GetDampingKoeff(engine::Vector3 d) const {
  if (IsZero(d)) return 1;
  const float e = GetExtraScroll(d);
  if (e == 0) return 1;
  // Without over-scroll room a gap blocks the step outright; this also avoids dividing by zero.
  if (extraScrollLen == 0) return 0;
  const float r = std::min(std::fabs(e) / extraScrollLen, 1.0f);
  if (r == 1) return 0;
  // Half of the allowed over-scroll gives 1 - 0.75 * sin(45 degrees), about 0.47.
  return 1 - 0.75f * std::sin(r * std::numbers::pi_v<float> / 2);
}

void UIScroll_Scroller::MoveContent(engine::Vector3 d) {
  if (!sContent || !sContent->_transform) return;
  engine::Vector3 p = sContent->_transform->position();
  p.x -= d.x;
  p.y -= d.y;
  sContent->_transform->SetPosition(p);
}

float UIScroll_Scroller::SteepUpdate(engine::Vector3 total) {
  float k = 1;
  while (true) {
    const engine::Vector3 d = GetShift(total);
    k = GetDampingKoeff(d);
    if (k == 0) break;
    // Lengths add up whichever way the content moves, so dragging back and forth still passes the
    // threshold below.
    scrollLen += k * d.magnitude();
    MoveContent(d * k);
    if (IsZero(d)) break;
  }
  if (!isScrollingStart && std::fabs(scrollLen) > kScrollStartLength) {
    if (touch::TouchController::instance) touch::TouchController::instance->TouchesResetAll(nullptr);
    isScrollingStart = true;
  }
  return k;
}

engine::Routine UIScroll_Scroller::GlideRoutine(engine::Vector3 v) {
  // A shift of 0.2 at speed 1 glides for 0.2 s, and halfway through the frame's shift is 0.1. A
  // zero shift waits one frame, then goes on to the spring-back.
  const float duration = v.magnitude() / autoScrollSpeed;
  float t = 0;
  while (true) {
    const float p = duration > 0 ? std::clamp(t / duration, 0.0f, 1.0f) : 1.0f;
    engine::Vector3 shift;
    if (scrollDirection == SCROLL_DIRECTION::verticl)
      shift.y = v.y * (1 - p);
    else
      shift.x = v.x * (1 - p);
    if (SteepUpdate(shift) == 0) break;
    t += engine::Time::deltaTime();
    co_await engine::NextFrame{};
    if (IsZero(shift)) break;
  }
  // Spring back to the end the content was pulled past, with a sine-out ease.
  const float e = GetExtraScroll({});
  if (e == 0 || !sContent || !sContent->_transform || backScrollSpeed <= 0) co_return;
  const engine::Vector3 start = sContent->_transform->position();
  // Adding e closes the gap at either end, since it is positive at the top or right and negative
  // at the bottom or left.
  engine::Vector3 target = start;
  if (scrollDirection == SCROLL_DIRECTION::verticl)
    target.y += e;
  else
    target.x += e;
  const float backTime = std::fabs(e) / backScrollSpeed;
  float elapsed = 0;
  while (elapsed < backTime) {
    co_await engine::NextFrame{};
    elapsed += engine::Time::deltaTime();
    // The cap at 1 keeps a long last frame from running past the target.
    const float q = engine::EaseValue(engine::Ease::OutSine, std::min(elapsed / backTime, 1.0f));
    sContent->_transform->SetPosition(start + (target - start) * q);
  }
}

}  // namespace toolkit
