// The legal text pop-up: the privacy policy or the terms of use in full, dragged up and down with the finger, and
// under it a link that opens the same document on the maker's site. Buttons react on release, and never after a
// drag that began on the text, so a drag that ends on the link opens nothing.
//
// The text is the resource "Brumo/Setting/_PRIVACY_POLISY" or "Brumo/Setting/_TERMS_OF_USE", written in English;
// in another language the document's name stands above it in that language.
#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "service/ui/AButtonSetting.h"
#include "service/ui/AFrame.h"
#include "service/ui/EButtonSettings.h"
#include "service/ui/YImage.h"

namespace service {

class IFrameLegal {
 public:
  virtual ~IFrameLegal() = default;
  // The text pop-up has closed.
  virtual void OnHideFrameDetails() = 0;
};

class FrameLegalDetails : public AFrame {
 public:
  static constexpr const char* kTextFolder = "Brumo/Setting/";
  static constexpr const char* kLinkKey = "legallinkToSite";
  static constexpr float kShowSpeed = 1.44f, kHideSpeed = 1.8f;
  // Room kept between the text and the link line, and under the link at the end of the scroll.
  static constexpr float kLinkGap = 0.21f;

  // Scene data.
  engine::Transform* mh_transButBack = nullptr;
  engine::Ref<AButtonSetting> mc_butBack;
  YImageWithBox mc_ysButBack;
  engine::BoxCollider2D* mh_boxColliderScroll = nullptr;
  YImage mc_ysBgFon;
  engine::Transform* mh_transScroll = nullptr;  // the dragged content: the text and the link line
  engine::Transform* mh_transBody = nullptr;
  engine::TextMesh* mh_textBody = nullptr;
  engine::Transform* mh_transBodyLink = nullptr;
  engine::TextMesh* mh_textBodyLink = nullptr;
  YImageWithBox mc_ysLink;  // the link's touch area
  engine::SpriteRenderer* mh_spRenLine = nullptr;
  EButtonSettings me_buttonType = EButtonSettings::_PRIVACY_POLISY;

  IFrameLegal* mi_frameLegal = nullptr;

  // The text of a document for a language: the English resource, under the document's name in that language
  // when it is not English. A missing resource is logged and replaced by a line pointing to the site.
  static std::string DocumentText(EButtonSettings type, int languageId);
  // The maker's page of the document: site + "/terms" for the terms of use, + "/policy" otherwise.
  static std::string DocumentUrl(EButtonSettings type, const std::string& site);

  // The maker's site (the service centre's _urlYourSite); the shipped placeholder until it is set.
  static void SetSiteAddress(std::string site);
  static const std::string& SiteAddress();

  void Init() override;
  void InitLocal() override {}
  void SetType(EButtonSettings _ebuttonType);
  void Show() override;
  void Hide() override;
  void SetLanguage(int _languageID) override;
  void SetOrientationPortrait() override;
  void SetOrientationLandscape() override;
  void OnClick(AButton* _aButton) override;
  engine::Routine IEShow() override;
  engine::Routine IEHide() override;
  // Replaces the plain click detection: drags on the text scroll it, buttons click on release.
  void Update() override;

  // How far the content is scrolled up (0: the text's top at its place) and how far it can go.
  float ScrollOffset() const;
  float ScrollLimit() const;
  void SetScrollOffset(float offset);
  bool IsDragging() const { return m_isDragging; }

  static FrameLegalDetails* Create(engine::Transform* parent);

 private:
  void PlaceLink();
  void Layout(bool landscape);
  engine::Vector3 PointerWorld(engine::Vector2 screen) const;

  bool m_isLandscape = true;
  bool m_isDragging = false;
  bool m_pointerWasDown = false;
  float m_posStart_Y = 0, m_posDown_Y = 0;
  float m_visibleTop = 0.8f, m_visibleBottom = -0.95f;
};

}  // namespace service
