// A header tab of the settings panel: its name with an underline as wide as the name. The tab of the shown
// frame is drawn in the active colour and cannot be clicked; the others in the disabled colour.
#pragma once

#include "engine/physics/BoxCollider2D.h"
#include "engine/render/TextMesh.h"
#include "service/ui/AButtonSetting.h"
#include "service/ui/YImage.h"

namespace service {

class ButtonSettingFrame : public AButtonSetting {
 public:
  // Scene data.
  engine::TextMesh* mh_textName = nullptr;
  YImage mh_spRenLine;
  engine::BoxCollider2D* mh_boxCollider = nullptr;

  engine::TextMesh* _textName() const { return mh_textName; }
  // The underline's sprite; a support tab hides itself.
  void Init();
  void SetActiveTab(bool _isActive);
  void SetLanguage(const std::string& _textLocale) override {
    if (mh_textName) mh_textName->text = _textLocale;
  }
  void SetLineWidth(float width);
};

}  // namespace service
