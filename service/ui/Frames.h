// The frames of the settings panel, one shown at a time: the parent gate, the profile, the settings, the
// legal texts and the support frame.
#pragma once

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "service/ui/AFrame.h"

namespace service {

class AButton;
class FrameParentControl;
class FrameProfile;
class FrameSettings;
class FrameSuport;

class IFrames {
 public:
  virtual ~IFrames() = default;
  virtual void Show(AFrame* _iaFrameActiveType) = 0;
  virtual void OnClick(AButton* _aButton) = 0;
  virtual void SetLanguage(int _languageID) = 0;
  virtual void SetOrientationPortrait() = 0;
  virtual void SetOrientationLandscape() = 0;
  virtual void Hide() = 0;
};

class Frames final : public engine::Component, public IFrames {
 public:
  static IFrames* _this();
  static Frames* instance();

  // Scene data.
  engine::AnimationCurve mac_showFrameType = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
  engine::AnimationCurve mac_hideFrameType = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
  FrameParentControl* mc_frameParentControl = nullptr;
  FrameProfile* mc_frameProfile = nullptr;
  FrameSettings* mc_frameSettings = nullptr;
  AFrame* mc_frameLegal = nullptr;  // the legal texts (may be absent)
  FrameSuport* mc_frameSuport = nullptr;

  const engine::AnimationCurve& _acShowFrameType() const { return mac_showFrameType; }
  const engine::AnimationCurve& _acHideFrameType() const { return mac_hideFrameType; }
  AFrame* _frameActive() const { return mi_aFrameActive.get(); }

  // Initialises every frame, in the order gate, profile, settings, legal, support; each starts hidden.
  void Init();
  void Show(AFrame* _iaFrameActiveType) override;
  void OnClick(AButton* _aButton) override;
  void SetLanguage(int _languageID) override;
  void SetOrientationPortrait() override;
  void SetOrientationLandscape() override;
  void Hide() override;

  void OnDestroy() override;

 private:
  template <class F>
  void ForEachFrame(F&& f);
  engine::Ref<AFrame> mi_aFrameActive;
};

}  // namespace service
