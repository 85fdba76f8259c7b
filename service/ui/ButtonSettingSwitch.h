// An on/off switch of the settings frame (music, sound): an icon, a label and a knob on a track. A click slides
// the knob across and turns the track's colour in 1 / 8.9 s, then stores the new state with the service centre.
#pragma once

#include <string>

#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextMesh.h"
#include "service/ui/AButtonSetting.h"
#include "service/ui/YImage.h"

namespace service {

class ButtonSettingSwitch : public AButtonSetting {
 public:
  static constexpr float kSlideSpeed = 8.9f;
  static constexpr float kKnobX = 0.04f;
  static engine::Color ColorOn() { return {0.259f, 0.796f, 0.435f, 1}; }
  static engine::Color ColorOff() { return {0.773f, 0.8f, 0.831f, 1}; }

  // Scene data.
  YImage mh_sprIcon, mh_sprSwitchBg, mh_sprSwitchPoint;
  engine::Transform* mh_transPoint = nullptr;
  engine::TextMesh* mh_text = nullptr;
  float m_textSize = 0;  // the label's authored character size

  void Init(bool _status, const engine::SpritePtr& _icon);
  void SetOrientation(const engine::SpritePtr& _icon);
  void SetStatus(bool _status);
  bool _status() const { return m_status; }
  void SetLanguage(const std::string& _textLocale) override {
    if (mh_text) mh_text->text = _textLocale + ":";
  }
  // The slide; it stores the new state instead of reporting the click.
  engine::Routine IEClick() override;

 private:
  void SetSprites(const engine::SpritePtr& _icon);
  float m_posXFinish = 0;
  bool m_status = true;
};

}  // namespace service
