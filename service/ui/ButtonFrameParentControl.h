// An answer button of the parent gate: a number on a rounded card.
#pragma once

#include "engine/render/TextMesh.h"
#include "service/ui/AButtonSetting.h"
#include "service/ui/YImage.h"

namespace service {

class ButtonFrameParentControl : public AButtonSetting {
 public:
  // Scene data.
  YImageWithBox mc_ysRenBg;
  engine::TextMesh* mh_text = nullptr;

  YImageWithBox& _ysRenBg() { return mc_ysRenBg; }
  int _number() const { return m_number; }
  void SetNumber(int _number);

 private:
  int m_number = 0;
};

}  // namespace service
