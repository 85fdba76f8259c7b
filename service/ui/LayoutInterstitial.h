// The own networks' full-screen advertisement: the advertiser's screen picture, icon, title, five stars, the
// description and an install button, with the close button in the top-left corner. The close button works
// only after a countdown (3 s for an interstitial), shown as the seconds left in its place.
#pragma once

#include <vector>

#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "service/ui/LayoutAdUnits.h"
#include "service/ui/YImage.h"

namespace engine {
class BoxCollider2D;
class Transform;
}  // namespace engine

namespace service {

class LayoutInterstitial : public LayoutAdUnits {
 public:
  static constexpr const char* kLayoutName = "LayoutInterstitial";
  static constexpr float kPositionZ = 3;

  // Made on first need, hidden; null (logged) when its layout cannot be made. Later calls return it.
  static LayoutInterstitial* Create();
  static LayoutInterstitial* instance();

  // Scene data.
  engine::Transform* mh_objLeft = nullptr;
  YImageWithBox mh_spRenFon;
  engine::SpriteRenderer* mh_spRenButtonClosed = nullptr;
  engine::BoxCollider2D* mh_boxButtonClosed = nullptr;
  engine::TextMesh* mh_textTimer = nullptr;
  engine::SpriteRenderer* mh_spRenButtonClosedIcon = nullptr;
  engine::Transform* mh_transZerurEru = nullptr;
  engine::SpriteRenderer* mh_spRenScreen = nullptr;
  engine::BoxCollider2D* mh_boxScreen = nullptr;
  engine::SpriteRenderer* mh_spRenIcon = nullptr;
  engine::BoxCollider2D* mh_boxIcon = nullptr;
  engine::Transform* mh_objCenter = nullptr;
  engine::TextMesh* mh_textTitle = nullptr;
  std::vector<engine::SpriteRenderer*> mmh_spRenStars;
  engine::TextMesh* mh_textDesc = nullptr;
  YImage mh_spRenFonBotton;
  engine::SpriteRenderer* mh_spRenButtonInstallPortrait = nullptr;
  engine::BoxCollider2D* mh_boxButtonInstallPortrait = nullptr;
  engine::SpriteRenderer* mh_spRenButtonInstallLandscape = nullptr;
  engine::BoxCollider2D* mh_boxButtonInstallLandscape = nullptr;

  void Show(IOnLoaderAdUnit* _loader, const std::string& _urlClick, int _timeShow) override;
  // Clears the pictures and hides; a shown advertisement reports its showing to the unit now.
  void Hide() override;
  void Update() override;
  void OnDestroy() override;
  void SetLanguage(int) override {}
  void SetOrientationPortrait() override { LayOut(false); }
  void SetOrientationLandscape() override { LayOut(true); }

  // The countdown: seconds left (0 once the close button works).
  int timeLeft() const { return m_timeShow; }
  bool isCloseActive() const;

 protected:
  void Init();
  // Puts the client's pictures and texts up; false (nothing shown) without a client or without both pictures.
  virtual bool SetSprites();
  void LayOut(bool landscape);
  void StartCountdown(int _timeShow);
  void SetCloseActive(bool _active);

  bool m_landscape = false;
  int m_timeShow = 0;
  float m_timeElapsed = 0;
  bool m_isCounting = false;
};

// The own networks' rewarded advertisement: there is no video for it, so it never shows; it keeps what it
// was given and, hidden, reports the showing like the interstitial.
class LayoutReward final : public LayoutInterstitial {
 public:
  static LayoutReward* Create();
  static LayoutReward* instance();
  void Show(IOnLoaderAdUnit* _loader, const std::string& _urlClick, int _timeShow) override;
  void OnDestroy() override;
  void SetOrientationPortrait() override {}
  void SetOrientationLandscape() override {}

 protected:
  bool SetSprites() override { return false; }
};

void RegisterLayoutInterstitial();

}  // namespace service
