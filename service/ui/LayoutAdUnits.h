// The service screens of the maker's own advertisements: the base every one stands on (the client shown, its
// click target, the picture sizes the server announced, and what the redirect and close buttons do).
//
// Children's rules: a screen never comes up over another service screen (the settings panel, its parent gate,
// the quit dialog), and every one can be closed within a few seconds of showing.
#pragma once

#include <string>

#include "service/api/EAdUnitType.h"
#include "service/ui/ALayout.h"
#include "service/ui/ILayoutAdScreen.h"

namespace service {

// The size in pixels of the pictures the server sends.
struct AdUnitSize {
  float m_iconHeight = 0;
  float m_screenHeight = 0;
  float m_screenWidth = 0;
};

// Moves a part of a screen in its parent's plane, keeping its depth; null parts are skipped.
namespace AdScreenPlace {
void Place(engine::Transform* _transform, engine::Vector2 _at);
void Place(engine::Component* _component, engine::Vector2 _at);
}  // namespace AdScreenPlace

class LayoutAdUnits : public ALayout, public ILayoutAdScreen {
 public:
  inline static AdUnitSize m_bannerSizeIO{0, 100, 640};
  inline static AdUnitSize m_bannerSize{100, 100, 320};
  inline static AdUnitSize m_interSize{256, 720, 1280};

  static void Set(float _banner_IO_Screen_H, float _banner_IO_Screen_W, float _banner_Icon_H, float _banner_Screen_H,
                  float _banner_Screen_W);
  static void Set(float _inter_Icon_H, float _inter_Screen_H, float _inter_Screen_W);
  // The screen of a kind when it has been made; null otherwise.
  static ILayoutAdScreen* Existing(EAdUnitType::E _kind);
  // True while the settings panel (or its parent gate) is up: then no advertisement screen shows.
  static bool IsServiceScreenOpen();

  void Show(IOnLoaderAdUnit* _loader, const std::string& _urlClick, int _timeShow) override;
  void Hide() override;
  void Forget(IOnLoaderAdUnit* _loader) override;
  void OnClick(AButton* _aButton) override;
  bool IsShown() const;
  IOnLoaderAdUnit* loader() const { return mi_onLoaderAdUnit; }

 protected:
  // The closing of the base: OnScreenClosed, hide, OnScreenDestroy, and the client is forgotten.
  virtual void Close();
  // Hides without any report.
  void HideQuietly();

  IOnLoaderAdUnit* mi_onLoaderAdUnit = nullptr;
  std::string m_urlClick;
};

}  // namespace service
