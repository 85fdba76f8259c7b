// The rate dialog: a title inviting the user to rate the app, in the service language's table row, over five
// stars. A tap on a star answers (four or five stars _YES, fewer _NO); the back key answers _LAITER. While an
// answer is pending the dialog counts as open and a second request is refused.
#pragma once

#include <functional>
#include <vector>

#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "service/api/BrumoTypes.h"
#include "service/ui/ALayout.h"

namespace engine {
class BoxCollider2D;
}

namespace service {

class ILayoutRateApp {
 public:
  virtual ~ILayoutRateApp() = default;
  // False, changing nothing, while an answer is pending; otherwise shows the dialog and returns true.
  virtual bool Show(DL_OnButtonResponce _onButtonResponce) = 0;
  // Hides the dialog, lets the session timer count again, answers the pending callback once and reports.
  virtual void Hide(EButtonResponse _eButtonResponse) = 0;
};

// The title of one language and its size factors (the font size is the factor times 500).
struct RateAppTitle {
  const char* text;
  float portrait;
  float landscape;
};

class LayoutRateApp final : public ALayout, public ILayoutRateApp {
 public:
  static constexpr const char* kLayoutName = "LayoutRateApp";
  static constexpr float kPositionZ = 3;
  static constexpr int kStarCount = 5;
  static constexpr const char* kStarFolder = "Brumo/Services/Frames/Rate/Stars/";

  static LayoutRateApp* Create();
  static ILayoutRateApp* _this();
  static LayoutRateApp* instance();
  static RateAppTitle TitleFor(int _languageCode);
  // The answer a tap on so many stars gives.
  static EButtonResponse ResponseForStars(int _stars);

  // Scene data.
  engine::SpriteRenderer* mh_spRenBG = nullptr;
  engine::BoxCollider2D* mh_boxBG = nullptr;
  engine::SpriteRenderer* mh_spRenTitle = nullptr;
  engine::TextMesh* mh_textTitle = nullptr;
  engine::Transform* mh_transObjStars = nullptr;
  std::vector<engine::SpriteRenderer*> mhl_spRenStars;

  // Set by the service centre: the session timer's pause flag, and the report of an answer to the server.
  std::function<void(bool _isPause)> mDL_onPause;
  std::function<void(EButtonResponse _eButtonResponse)> mDL_onReport;

  bool m_isPortrait = true;
  int m_systemLanguage = 10;

  bool Show(DL_OnButtonResponce _onButtonResponce) override;
  void Show() override { ALayout::Show(); }
  void Hide(EButtonResponse _eButtonResponse) override;
  void Hide() override { ALayout::Hide(); }
  bool IsPending() const { return static_cast<bool>(mDL_onButtonResponce_RateApp); }

  void OnClick(AButton* _aButton) override;
  void SetLanguage(int /*_languageID*/) override {}
  void SetOrientationPortrait() override { LayOut(true); }
  void SetOrientationLandscape() override { LayOut(false); }
  void Update() override;
  void OnDestroy() override;

 private:
  void LayOut(bool portrait);
  DL_OnButtonResponce mDL_onButtonResponce_RateApp;
  long long m_shownFrame = -1;
};

void RegisterLayoutRateApp();

}  // namespace service
