/*
 * Lays out a language card from one stored size: background, flag and name are all placed as
 * shares of its height and width. Init sets the id and pictures before SetSize measures them, and
 * SetLanguage needs that id to find the name. The name is refitted whenever the size or the text
 * changes, since its scale depends on both.
 */
#include "service/ui/ButtonSettingsLanguage.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "service/ui/FrameLegalParts.h"

namespace service {

void ButtonSettingsLanguage::Init(float _x, float _y, int _languageID, const engine::SpritePtr& _iconFlag) {
  m_languageID = _languageID;
  SetPosition(_x, _y);
  if (mh_sprFlag) mh_sprFlag->sprite = _iconFlag;
  mh_sprBG.SetSprite(popup::CardSprite(), m_size);
  SetSize(m_size);
}

void ButtonSettingsLanguage::SetPosition(float _x, float _y) { transform()->SetLocalPosition({_x, _y, -0.1f}); }

void ButtonSettingsLanguage::SetSize(engine::Vector2 _size) {
  m_size = _size;
  mh_sprBG.SetSize(_size);
  const float h = _size.y;
  // For the default 0.84 by 0.2 card the flag's centre lies at x = -0.42 + 0.124 = -0.296 and its
  // height becomes 0.14.
  if (mh_sprFlag) {
    // The flag fills 70 % of the card's height at its left, whatever the picture's size.
    mh_sprFlag->transform()->SetLocalPosition({-_size.x / 2 + h * 0.62f, 0, -0.01f});
    // Back to scale 1 before measuring; otherwise the previous fit would count in the bounds and
    // repeated calls would give different sizes.
    mh_sprFlag->transform()->SetLocalScale({1, 1, 1});
    if (mh_sprFlag->sprite) {
      const engine::Bounds b = mh_sprFlag->bounds();
      // The lower limit keeps a picture of no height from causing a division by zero.
      const float tall = std::max(2 * b.extents.y, 1e-4f);
      const float k = h * 0.7f / tall;
      mh_sprFlag->transform()->SetLocalScale({k, k, 1});
    }
  }
  FitName();
}

void ButtonSettingsLanguage::SetLanguage() {
  if (m_textName) m_textName->text = popup::Locale(kNameKey + std::to_string(m_languageID));
  FitName();
}

void ButtonSettingsLanguage::FitName() {
  if (!m_textName) return;
  const float h = m_size.y;
  // On the default card the name's room runs from -0.17 to 0.38, so it is 0.55 wide and centred at
  // 0.105.
  const float left = -m_size.x / 2 + h * 1.25f, right = m_size.x / 2 - h * 0.2f;
  m_textName->anchor = engine::TextMesh::Anchor::MiddleCenter;
  m_textName->transform()->SetLocalPosition({(left + right) / 2, 0, -0.01f});
  // A line about 40 % of the card's height, shrunk further when the name is wider than its room.
  m_textName->characterSize = h * 0.42f / m_textName->fontSize * 10;
  // The width is measured at scale 1; a name 1.1 wide in a room of 0.55 then gets scale 0.5, while
  // a shorter one is never enlarged.
  m_textName->transform()->SetLocalScale({1, 1, 1});
  const float width = m_textName->localSize().x;
  const float room = std::max(right - left, 1e-3f);
  if (width > room) {
    const float k = room / width;
    m_textName->transform()->SetLocalScale({k, k, 1});
  }
}

void ButtonSettingsLanguage::SetActive() {
  m_isActive = true;
  if (mh_sprBG.m_spRen) mh_sprBG.m_spRen->color = popup::ActiveColor();
}

void ButtonSettingsLanguage::SetDisabled() {
  m_isActive = false;
  if (mh_sprBG.m_spRen) mh_sprBG.m_spRen->color = popup::DisabledColor();
}

// The new card has no id, flag picture or name text yet; Init and then SetLanguage supply them.
ButtonSettingsLanguage* ButtonSettingsLanguage::Create(engine::Transform* parent) {
  engine::GameObject* go = engine::GameObject::Create("ButtonSettingsLanguage", parent);
  auto* button = go->AddComponent<ButtonSettingsLanguage>();
  button->mh_sprBG.m_spRen = go->AddComponent<engine::SpriteRenderer>();
  button->mh_sprBG.mh_boxCollider2d = go->AddComponent<engine::BoxCollider2D>();
  button->mh_sprFlag = engine::GameObject::Create("Flag", go->transform())->AddComponent<engine::SpriteRenderer>();
  button->m_textName = popup::MakeText("Name", go->transform(), {0, 0, -0.01f}, 40, 0.01f);
  button->m_textName->font = engine::TextMesh::Family::Body;
  button->me_button = EButtonSettings::_NONE;
  return button;
}

}  // namespace service
