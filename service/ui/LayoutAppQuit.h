// The quit dialog: asks in the device's own language whether the child really wants to leave, with two big
// buttons for a parent (leave, stay). The back key while it is up means stay.
#pragma once

#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "service/api/BrumoTypes.h"
#include "service/ui/ALayout.h"
#include "service/ui/YImage.h"

namespace engine {
class BoxCollider2D;
}

namespace service {

class ILayoutAppQuit {
 public:
  virtual ~ILayoutAppQuit() = default;
  // Shows the dialog and keeps touches from the game; _onButtonResponce hears _YES (leave) or _LAITER (stay).
  virtual void Show(DL_OnButtonResponce _onButtonResponce) = 0;
};

// The four texts of the dialog in one language.
struct AppQuitTexts {
  const char* title1;
  const char* title2;
  const char* butAppQuit;
  const char* butContinue;
};

class LayoutAppQuit final : public ALayout, public ILayoutAppQuit {
 public:
  static constexpr const char* kLayoutName = "LayoutAppQuit";
  static constexpr float kPositionZ = 3;

  // Makes the dialog on first use, hidden (null, logged, when its layout cannot be made); later calls return it.
  static LayoutAppQuit* Create();
  static ILayoutAppQuit* _this();
  static LayoutAppQuit* instance();
  // The texts for a device language code; English for a language without its own.
  static AppQuitTexts TextsFor(int _systemLanguage);
  // True while the dialog is up, and for the rest of the frame in which the back key closed it, so the game
  // does not take that same key press as a new request to leave.
  static bool IsTakingBackKey();

  // Scene data.
  YImageWithBox mh_fon;
  engine::SpriteRenderer* mh_spRenBg = nullptr;
  engine::TextMesh* mh_textTitle1 = nullptr;
  engine::TextMesh* mh_textTitle2 = nullptr;
  engine::TextMesh* mh_textButAppQuit = nullptr;
  engine::BoxCollider2D* mh_boxButAppQuit = nullptr;
  engine::TextMesh* mh_textButContinue = nullptr;
  engine::BoxCollider2D* mh_boxButContinue = nullptr;

  void Init();
  void Show(DL_OnButtonResponce _onButtonResponce) override;
  void Show() override { ALayout::Show(); }
  bool IsShown() const;
  // Hides the dialog, lowers the touch guard and gives the answer (once) to the pending callback.
  void Answer(EButtonResponse _eButtonResponse);

  void OnClick(AButton* _aButton) override;
  void SetLanguage(int _languageID) override;
  void SetOrientationPortrait() override { LayOut(false); }
  void SetOrientationLandscape() override { LayOut(true); }
  void Update() override;
  void OnDestroy() override;

 private:
  void LayOut(bool landscape);
  DL_OnButtonResponce mDL_onButtonResponce;
  engine::Vector3 m_panelAt{};
  bool m_panelAtKnown = false;
  long long m_shownFrame = -1;
};

void RegisterLayoutAppQuit();

}  // namespace service
