/*
 * Asks an addition question and reports to the settings panel whether it was answered. Show starts
 * IEShow, which draws a question through InitLocal and slides the card in; OnClick then starts the
 * hit, miss or closing routine. A miss ends in a new question, while a hit and the close button
 * both end in IEHide and OnHide. The result travels in the text of the answer field, which OnClick
 * writes and OnHide compares with the sum.
 */
#include "service/ui/FrameParentControl.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "service/ui/ButtonFrameParentControl.h"
#include "service/ui/ButtonSetting.h"
#include "service/ui/Frames.h"
#include "service/ui/LayoutSettings.h"
#include "service/ui/Layouts.h"
#include "service/ui/Locales.h"

namespace service {
namespace {

FrameParentControl* gGate = nullptr;
constexpr const char* kAnswerRoutine = "IEAnswer";
constexpr float kDimAlpha = 0.55f;
constexpr float kCardOut = -2;  // the card's y below the screen
// Wrong answers lie this far from the sum: the same tens or the same units, so neither the size of the number
// nor its last digit gives the sum away.
// Enough of them that ten buttons can be filled for every sum.
constexpr int kWrongOffsets[] = {1, -1, 2, -2, 3, -3, 8, -8, 9, -9, 10, -10, 11, -11, 12, -12, 19, -19, 20, -20, 21, -21};

// Every draw advances this state. Without SeedRandom it starts from this fixed value, so each run
// asks the same questions in the same order.
uint64_t gQuestionState = 0x9E3779B97F4A7C15ull;

// Integer in [lo, hi) from the questions' own sequence (SplitMix64).
int QuestionRange(int lo, int hi) {
  // An empty range returns lo, which also keeps the remainder below from dividing by zero.
  if (hi <= lo) return lo;
  gQuestionState += 0x9E3779B97F4A7C15ull;
  uint64_t z = gQuestionState;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  // The remainder lies in 0 to hi - lo - 1, so hi itself is not returned: for 10 and 50, a
  // remainder of 39 gives 49.
  return lo + static_cast<int>(z % static_cast<uint64_t>(hi - lo));
}

// Uses the curve Frames holds, or a plain ease from 0 to 1 while there is no Frames instance.
const engine::AnimationCurve& ShowCurve() {
  static const engine::AnimationCurve fallback = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
  return Frames::instance() ? Frames::instance()->_acShowFrameType() : fallback;
}
const engine::AnimationCurve& HideCurve() {
  static const engine::AnimationCurve fallback = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
  return Frames::instance() ? Frames::instance()->_acHideFrameType() : fallback;
}

}  // namespace

void ParentQuestion::SeedRandom(uint64_t seed) { gQuestionState = seed; }

ParentQuestion ParentQuestion::Make(int buttonCount, const ParentQuestion* previous) {
  const int count = std::clamp(buttonCount, 1, 10);
  ParentQuestion q;
  // Draws again until the addends differ and the sum is new. After 12 + 30, a draw of 20 + 22 is
  // rejected too, because both make 42 and the right button would repeat.
  do {
    q.first = QuestionRange(kMinAddend, kMaxAddend + 1);
    q.second = QuestionRange(kMinAddend, kMaxAddend + 1);
  } while (q.first == q.second || (previous && q.sum() == previous->sum()));
  std::vector<int> wrong;
  // Sums run from 21 (10 + 11) to 97 (48 + 49), and candidates outside 10 to 99 are dropped. At 97
  // only +1, +2 and the eleven negative offsets remain; these 13 still cover the nine wrong
  // numbers that ten buttons need.
  for (int offset : kWrongOffsets) {
    const int value = q.sum() + offset;
    if (value >= 10 && value <= 99) wrong.push_back(value);
  }
  // A shuffle of the candidates; the first count - 1 go on the buttons.
  for (std::size_t i = wrong.size(); i > 1; --i)
    std::swap(wrong[i - 1], wrong[static_cast<std::size_t>(QuestionRange(0, static_cast<int>(i)))]);
  const int right = QuestionRange(0, count);
  std::size_t next = 0;
  // The sum takes slot right and the shuffled wrong numbers fill the others in order. With three
  // buttons, right = 1 and sum 42, the row is wrong[0], 42, wrong[1].
  for (int i = 0; i < count; ++i) q.offered.push_back(i == right ? q.sum() : wrong[next++]);
  return q;
}

IFrameParentControl* FrameParentControl::_this() { return gGate; }
FrameParentControl* FrameParentControl::instance() { return gGate; }

void FrameParentControl::OnDestroy() {
  // Clears the pointer only if it still names this frame, so destroying an old gate does not
  // unregister a newer one.
  if (gGate == this) gGate = nullptr;
}

// Registers the gate before the sprite check, so instance() works even when there are no shared
// pictures to put on.
void FrameParentControl::Init() {
  gGate = this;
  AFrame::Init();
  ISettingsSprites* sprites = Layouts::_getISettingsSprites();
  if (!sprites) return;
  mc_ysBgFon.SetSprite(sprites->_rect_180_angle_0_pivol_center());
  mc_ysFrameBg.SetSprite(sprites->_rect_180_angle_34_pivol_center(), {1.89f, 1.44f});
  for (ButtonFrameParentControl* button : ml_butFrameParentControl)
    if (button) button->_ysRenBg().SetSprite(sprites->_rect_180_angle_34_pivol_center(), {0.3f, 0.3f});
  mm_exampleBGs.SetSprite(sprites->_rect_180_angle_34_pivol_center(), {1.3f, 0.3f});
}

void FrameParentControl::InitLocal() {
  const int buttons = static_cast<int>(ml_butFrameParentControl.size());
  const ParentQuestion previous = m_question;
  // An empty offered list means nothing has been asked yet, so there is no earlier sum to avoid.
  m_question = ParentQuestion::Make(std::max(buttons, 1), previous.offered.empty() ? nullptr : &previous);
  if (mh_textNumber_1) mh_textNumber_1->text = std::to_string(m_question.first);
  if (mh_textNumber_2) mh_textNumber_2->text = std::to_string(m_question.second);
  // Besides being the placeholder, "?" does not parse as a number, so OnHide counts an unanswered
  // question as not passed.
  if (mh_textNumber_answer) mh_textNumber_answer->text.assign(1, '?');  // not = "?": g++ 12 -O3 warns wrongly
  std::string line = "FrameParentControl: question ";
  line.append(std::to_string(m_question.first)).append(" + ").append(std::to_string(m_question.second));
  line.append(", buttons");
  for (int n : m_question.offered) line.append(" ").append(std::to_string(n));
  engine::Log::Info(line);
  // Numbers go to buttons by index. The layout must hold at most ten buttons, because Make offers
  // no more than ten numbers.
  for (int i = 0; i < buttons; ++i)
    if (ButtonFrameParentControl* button = ml_butFrameParentControl[static_cast<std::size_t>(i)])
      button->SetNumber(m_question.offered[static_cast<std::size_t>(i)]);
}

void FrameParentControl::SetDim(float alpha) {
  if (!mh_spRenBgFon) return;
  mh_spRenBgFon->color = engine::Color(0, 0, 0, alpha);
}

void FrameParentControl::Show() {
  // A right answer leaves this text enlarged by IEHit, so its scale is put back before the next
  // question.
  if (mh_textNumber_answer) mh_textNumber_answer->transform()->SetLocalScale({1, 1, 1});
  AFrame::Show();
  RunFrameRoutine(IEShow());
}

void FrameParentControl::Hide() {
  // Stopping the answer routine keeps a pending hit from starting IEHide, or a miss from drawing a
  // question, on a hidden frame.
  StopRoutine(kAnswerRoutine);
  StopRoutine(kFrameRoutine);
  AFrame::Hide();
}

engine::Routine FrameParentControl::IEShow() {
  SetDim(0);
  InitLocal();
  for (float t = 0; t < 1;) {
    // Unscaled time keeps the slide running while game time is stopped. At speed 1.33 it takes
    // about 0.75 seconds, and the cap at 1 ends it exactly in place.
    t = std::min(1.0f, t + engine::Time::unscaledDeltaTime() * kShowSpeed);
    SetDim(kDimAlpha * t);
    if (mh_transScale) {
      const engine::Vector3 p = mh_transScale->localPosition();
      // The card rises from y -2 to 0 as the curve goes from 0 to 1.
      mh_transScale->SetLocalPosition({p.x, kCardOut * (1 - ShowCurve().Evaluate(t)), p.z});
    }
    if (t < 1) co_await engine::NextFrame{};
  }
  OnShow();
}

// Runs t from 1 down to 0, so the hide curve is read backwards: its value at 1 is the card in
// place, at 0 the card below the screen.
engine::Routine FrameParentControl::IEHide() {
  m_isPause = true;
  for (float t = 1; t > 0;) {
    t = std::max(0.0f, t - engine::Time::unscaledDeltaTime() * kShowSpeed);
    SetDim(kDimAlpha * t);
    if (mh_transScale) {
      const engine::Vector3 p = mh_transScale->localPosition();
      mh_transScale->SetLocalPosition({p.x, kCardOut * (1 - HideCurve().Evaluate(t)), p.z});
    }
    if (t > 0) co_await engine::NextFrame{};
  }
  OnHide();
}

engine::Routine FrameParentControl::IEHit() {
  engine::Transform* answer = mh_textNumber_answer ? mh_textNumber_answer->transform() : nullptr;
  for (float t = 0; t < 1;) {
    t = std::min(1.0f, t + engine::Time::unscaledDeltaTime() * kHitSpeed);
    // With the default curve the sum grows from nothing to 1.3 times its size in about 0.7
    // seconds.
    const float s = 1.3f * mac_scaleHit.Evaluate(t);
    if (answer) answer->SetLocalScale({s, s, 1});
    if (t < 1) co_await engine::NextFrame{};
  }
  co_await engine::SecondsRealtime{kHitHold};
  // The closing runs under the frame routine's name, so OnClick goes on ignoring clicks after this
  // routine has ended.
  StartRoutine(kFrameRoutine, IEHide());
}

engine::Routine FrameParentControl::IEMiss() {
  const float x0 = mh_transNumbers ? mh_transNumbers->localPosition().x : 0;
  // Starting at 1 - 0.5 makes the shake last half a second.
  for (float t = 1 - kMissShake; t < 1;) {
    const float dt = engine::Time::unscaledDeltaTime();
    t += dt;
    // 2160 degrees a second is six swings a second, so about three in one shake; fmod keeps the
    // angle small.
    m_angle = std::fmod(m_angle + dt * 2160.0f, 360.0f);
    if (mh_transNumbers) {
      const engine::Vector3 p = mh_transNumbers->localPosition();
      // The last step returns to x0 exactly, so repeated misses do not shift the numbers sideways.
      const float x = t < 1 ? x0 + 0.05f * std::sin(m_angle * 3.14159265f / 180.0f) : x0;
      mh_transNumbers->SetLocalPosition({x, p.y, p.z});
    }
    if (t < 1) co_await engine::NextFrame{};
  }
  co_await engine::SecondsRealtime{kMissHold};
  InitLocal();
}

void FrameParentControl::OnClick(AButton* _aButton) {
  auto* button = dynamic_cast<AButtonSetting*>(_aButton);
  // One answer at a time: clicks during a slide, a hit or a miss are dropped, so the question
  // cannot change under a pending result.
  if (!button || IsRoutineRunning(kFrameRoutine) || IsRoutineRunning(kAnswerRoutine)) return;
  if (button->_eButton() == EButtonSettings::_CLOSED) {
    // -99 can never equal a sum, so OnHide reports this closing as not passed.
    if (mh_textNumber_answer) mh_textNumber_answer->text = std::to_string(kClosedAnswer);
    RunFrameRoutine(IEHide());
    return;
  }
  if (button->_eButton() != EButtonSettings::_NONE) return;  // the header and the play button wait
  auto* answerButton = dynamic_cast<ButtonFrameParentControl*>(button);
  if (!answerButton) return;
  if (answerButton->_number() == m_question.sum()) {
    if (mh_textNumber_answer) {
      mh_textNumber_answer->text = std::to_string(answerButton->_number());
      // Hidden at scale 0 until IEHit grows it, so the sum does not flash at full size.
      mh_textNumber_answer->transform()->SetLocalScale({0, 0, 1});
    }
    StartRoutine(kAnswerRoutine, IEHit());
  } else {
    StartRoutine(kAnswerRoutine, IEMiss());
  }
}

// Passes only if the whole answer text is a number equal to the sum: "42" passes for 20 + 22,
// while "?" and "-99" fail. Without an answer field the result stays false.
void FrameParentControl::OnHide() {
  AFrame::OnHide();
  bool passed = false;
  if (mh_textNumber_answer) {
    const std::string& text = mh_textNumber_answer->text;
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    passed = !text.empty() && error == std::errc() && end == text.data() + text.size() && value == m_question.sum();
  }
  if (LayoutSettings* panel = LayoutSettings::instance()) panel->OnResultParentControl(passed);
}

// The id is not used; the titles come from whatever language Locales holds at the time of the
// call.
void FrameParentControl::SetLanguage(int) {
  ILocales* locales = Locales::mi_this;
  if (!locales) return;
  if (mh_textTitle1) mh_textTitle1->text = locales->GetLocale("parentControltitle1");
  if (mh_textTitle2) mh_textTitle2->text = locales->GetLocale("parentControltitle2");
  Layouts::FitText(mh_textTitle1, 1.7f, m_title1Size);
  Layouts::FitText(mh_textTitle2, 1.7f, m_title2Size);
}

void FrameParentControl::LayOut(bool landscape) {
  ILayout* layout = Layouts::_this();
  ISettingsSprites* sprites = Layouts::_getISettingsSprites();
  if (!layout) return;
  const engine::Vector2 full = layout->_screenFullSize();
  mc_ysBgFon.SetSize(full);
  if (mh_transButBack) mh_transButBack->SetLocalPosition({0.82f, 0.6f, mh_transButBack->localPosition().z});
  if (mc_butBack && sprites) {
    mc_butBack->_yImageWithBox().SetSprite(sprites->_exit(), {0.1f, 0.1f});
    if (engine::SpriteRenderer* icon = mc_butBack->_yImageWithBox()._spRen()) icon->drawMode = engine::SpriteDrawMode::Simple;
    // The touch box is more than twice as wide as the 0.1 picture, which makes the small cross
    // easier to hit.
    if (mc_butBack->_yImageWithBox().mh_boxCollider2d) mc_butBack->_yImageWithBox().mh_boxCollider2d->size = {0.22f, 0.22f};
  }
  // The card fills the height on a wide screen and the width on a tall one.
  m_cardScale = landscape ? 1.0f : std::min(1.0f, (full.x - 0.08f) / 1.95f);
  // A 9:16 screen is 1.125 wide, so the scale is (1.125 - 0.08) / 1.95, about 0.54.
  if (mh_transScale) mh_transScale->SetLocalScale({m_cardScale, m_cardScale, 1});
}

}  // namespace service
