// The parent gate: before the settings open, a sum of two two-digit numbers to be answered with one of a row
// of number buttons. An adult answers at once; a young child cannot read it. A right answer pops the sum into
// place and opens the settings; a wrong one shakes the numbers and asks a new question; the close button gives
// up and closes the panel. There is no limit on the number of attempts.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "service/ui/AFrame.h"
#include "service/ui/YImage.h"

namespace service {

class ButtonFrameParentControl;
class ButtonSetting;

// One question: the two addends and the numbers on the buttons, one of them the sum.
struct ParentQuestion {
  static constexpr int kMinAddend = 10, kMaxAddend = 49;
  int first = 0, second = 0;
  std::vector<int> offered;
  int sum() const { return first + second; }

  // A new question for so many buttons (at least 1, at most 10) that differs from the previous one: two
  // different addends, the buttons all different, two-digit, exactly one of them the sum, and the wrong ones
  // close to it (a guess by the size of the number does not help).
  static ParentQuestion Make(int buttonCount, const ParentQuestion* previous);
  // The questions come from their own random sequence, seeded when the service screens start, so what is
  // asked does not depend on how many random numbers the game drew before (repeatable scripted runs).
  static void SeedRandom(uint64_t seed);
};

class IFrameParentControl {
 public:
  virtual ~IFrameParentControl() = default;
};

class FrameParentControl final : public AFrame, public IFrameParentControl {
 public:
  static constexpr int kClosedAnswer = -99;
  static constexpr float kShowSpeed = 1.33f;
  static constexpr float kHitSpeed = 1.44f;
  static constexpr float kHitHold = 0.61f;
  static constexpr float kMissShake = 0.5f;
  static constexpr float kMissHold = 0.377f;

  static IFrameParentControl* _this();
  static FrameParentControl* instance();

  // Scene data.
  YImage mc_ysBgFon, mc_ysFrameBg, mm_exampleBGs;
  engine::Transform* mh_transButBack = nullptr;
  ButtonSetting* mc_butBack = nullptr;
  engine::Transform* mh_transScale = nullptr;
  engine::SpriteRenderer* mh_spRenBgFon = nullptr;
  engine::AnimationCurve mac_scaleHit = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
  engine::Transform* mh_transNumbers = nullptr;
  engine::TextMesh* mh_textNumber_1 = nullptr;
  engine::TextMesh* mh_textNumber_2 = nullptr;
  engine::TextMesh* mh_textNumber_answer = nullptr;
  std::vector<ButtonFrameParentControl*> ml_butFrameParentControl;
  engine::TextMesh* mh_textTitle1 = nullptr;
  engine::TextMesh* mh_textTitle2 = nullptr;

  const ParentQuestion& _question() const { return m_question; }
  int _rndAnswer() const { return m_question.sum(); }

  void Init() override;
  // A new question.
  void InitLocal() override;
  void Show() override;
  void Hide() override;
  void OnClick(AButton* _aButton) override;
  void SetLanguage(int _languageID) override;
  void SetOrientationPortrait() override { LayOut(false); }
  void SetOrientationLandscape() override { LayOut(true); }
  void OnDestroy() override;

 protected:
  // The gate sorts its clicks itself: it ignores them while any of its routines runs.
  bool IsClickPaused() const override { return false; }

 private:
  engine::Routine IEShow() override;
  engine::Routine IEHide() override;
  engine::Routine IEHit();
  engine::Routine IEMiss();
  void OnHide() override;
  void SetDim(float alpha);
  void LayOut(bool landscape);

  ParentQuestion m_question;
  float m_angle = 0;
  float m_cardScale = 1;
  float m_title1Size = 0, m_title2Size = 0;  // the titles' authored character sizes
};

}  // namespace service
