// A labelled settings button on a rounded card whose collider always covers the card.
#pragma once

#include <string>

#include "engine/render/TextMesh.h"
#include "service/ui/AButtonSetting.h"
#include "service/ui/YImage.h"

namespace service {

class ButtonSetting : public AButtonSetting {
 public:
  // Scene data.
  YImageWithBox mc_yIamgeWhithBox;
  engine::TextMesh* mh_text = nullptr;
  float m_textSize = 0;  // the label's authored character size

  YImageWithBox& _yImageWithBox() { return mc_yIamgeWhithBox; }
  void SetLanguage(const std::string& _textLocale) override {
    if (mh_text) mh_text->text = _textLocale;
  }
};

void RegisterButtonSetting();

}  // namespace service
