// The language and legal pop-ups standing alone, without the settings panel around them: the language list first;
// once it is closed with its back button, the legal frame with its two documents. For the scene that shows and
// checks them ("--scene ServiceLanguage").
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace service {

class FrameSettingsLanguage;
class FrameLegal;

class FrameLegalScene final : public engine::Component {
 public:
  // Scene data: the language to start in (-1: the stored or the device's).
  int m_languageStart = -1;

  void Start() override;
  void Update() override;

  FrameSettingsLanguage* _frameLanguage() const { return m_language.get(); }
  FrameLegal* _frameLegal() const { return m_legal.get(); }

 private:
  void LayOut();
  engine::Ref<FrameSettingsLanguage> m_language;
  engine::Ref<FrameLegal> m_legal;
  bool m_isLandscape = true;
};

}  // namespace service
