// The own networks' banner: the advertiser's screen picture, icon, title and an install button on a strip one
// banner high (or one wide picture alone), with the coloured strip behind it across the whole screen
// (LayoutBannerFon). A touch anywhere on it goes to the advertiser (through the parent gate); a banner has no
// close button: it leaves with its rotation.
#pragma once

#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "service/ui/LayoutAdUnits.h"
#include "service/ui/YImage.h"

namespace engine {
class BoxCollider2D;
class Transform;
}  // namespace engine

namespace service {

class LayoutBannerFon final : public AView {
 public:
  static LayoutBannerFon* instance();

  // Scene data.
  YImageWithBox mh_spRenFon;

  void Start() override;
  void OnDestroy() override;
  void OnClick(AButton*) override {}
  void SetLanguage(int) override {}
  void SetOrientationPortrait() override { SetHeight(m_height); }
  void SetOrientationLandscape() override { SetHeight(m_height); }

  void SetHeight(float _height);
  void SetFon(bool _isOn);
  void SetColor(engine::Color _color);
  void SetGravity(EGravity _eGravity);

 private:
  float m_height = 0.2f;
};

class LayoutBanner final : public LayoutAdUnits {
 public:
  static constexpr const char* kLayoutName = "LayoutBanner";
  static constexpr float kPositionZ = 4;

  // Made on first need with its strip, hidden; null (logged) when the layout cannot be made.
  static LayoutBanner* Create();
  static LayoutBanner* instance();
  // The banner's height as a share of the screen's (the ads façade's banner height); 0.12 until set.
  static void SetHeightShare(float _share);

  // Scene data.
  engine::BoxCollider2D* mh_coll2DRedirect = nullptr;
  engine::Transform* mh_objTypeImageOnly = nullptr;
  engine::SpriteRenderer* mh_spRenImageOnly = nullptr;
  engine::Transform* mh_objTypeStandart = nullptr;
  engine::SpriteRenderer* mh_spRenScreen = nullptr;
  engine::TextMesh* mh_textTitle = nullptr;
  engine::SpriteRenderer* mh_spRenIcon = nullptr;
  engine::SpriteRenderer* mh_spRenButtonInstall = nullptr;
  YImage mh_spRenBackground;
  engine::Transform* mh_transZerurEru = nullptr;
  LayoutBannerFon* mc_fon = nullptr;

  void Show(IOnLoaderAdUnit* _loader, const std::string& _urlClick, int _timeShow) override;
  void Hide() override;
  void SetGravity(EGravity _eGravity) override;
  void OnDestroy() override;
  void SetLanguage(int) override {}
  void SetOrientationPortrait() override { Size(); }
  void SetOrientationLandscape() override { Size(); }
  float bannerHeight() const { return m_bannerHeight; }

 protected:
  // Closing a banner only ends its unit's turn.
  void Close() override;

 private:
  void Size();
  bool SetSprites();
  float m_bannerHeight = 0.24f;
  EGravity me_gravity = EGravity::BOTTOM;
};

void RegisterLayoutBanner();

}  // namespace service
