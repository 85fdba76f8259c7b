// One language of the language list: a card in the active or the disabled colour with the language's flag and
// its name, written in its own script (the "ButtonsLanguagelan<id>" texts are the same in every column).
#pragma once

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "service/ui/AButtonSetting.h"
#include "service/ui/YImage.h"

namespace service {

class ButtonSettingsLanguage : public AButtonSetting {
 public:
  static constexpr const char* kNameKey = "ButtonsLanguagelan";

  // Scene data.
  YImageWithBox mh_sprBG;
  engine::SpriteRenderer* mh_sprFlag = nullptr;
  engine::TextMesh* m_textName = nullptr;

  int _languageID() const { return m_languageID; }

  void Init(float _x, float _y, int _languageID, const engine::SpritePtr& _iconFlag);
  void SetPosition(float _x, float _y);
  // Lays the card out at a size: the flag at its left, the name in the rest, shrunk to fit.
  void SetSize(engine::Vector2 _size);
  // The name from the interface texts.
  void SetLanguage();
  using AButtonSetting::SetLanguage;
  void SetActive();
  void SetDisabled();
  bool IsActive() const { return m_isActive; }
  void SetOrientationPortrait(float _posX, float _posY) { SetPosition(_posX, _posY); }
  void SetOrientationLandscape(float _posX, float _posY) { SetPosition(_posX, _posY); }

  // A card made in code, for a frame that has no authored template.
  static ButtonSettingsLanguage* Create(engine::Transform* parent);

 private:
  void FitName();

  int m_languageID = -1;
  bool m_isActive = false;
  engine::Vector2 m_size{0.84f, 0.2f};
};

}  // namespace service
