// The frame every service screen stands in: the service camera (a world 2 units tall), the screen orientation
// and size in world units, the sprites the screens share (cut again for each orientation), and the live views,
// which hear of every orientation and language change.
//
// Orientations use the platform's numbers: 1 portrait, 2 portrait upside down, 3 landscape left, 4 landscape
// right. On the desktop the orientation follows the window's shape, and a resize within one orientation lays
// the views out again for the new width.
#pragma once

#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "service/ui/AView.h"
#include "service/ui/YImage.h"

namespace service {

class Fader;
class ColliderForMainCameraGames;

class ISettingsSprites {
 public:
  virtual ~ISettingsSprites() = default;
  virtual engine::SpritePtr _switchBg() = 0;
  virtual engine::SpritePtr _switchPoint() = 0;
  virtual engine::SpritePtr _music() = 0;
  virtual engine::SpritePtr _sound() = 0;
  virtual engine::SpritePtr _exit() = 0;
  virtual engine::SpritePtr _rect_180_angle_0_pivol_center() = 0;
  virtual engine::SpritePtr _rect_180_angle_0_pivol_topLeft() = 0;
  virtual engine::SpritePtr _rect_180_angle_0_pivol_topCenter() = 0;
  virtual engine::SpritePtr _rect_180_angle_0_pivol_bottonCenter() = 0;
  virtual engine::SpritePtr _rect_180_angle_34_pivol_center() = 0;
};

class ILayout {
 public:
  virtual ~ILayout() = default;
  virtual engine::Camera* _camera() = 0;
  virtual float _xLeft() = 0;
  virtual engine::Vector2 _screenFullSize() = 0;
  virtual const engine::AnimationCurve& _acShowPopUp() = 0;
  virtual const engine::AnimationCurve& _acButtonClick() = 0;
  virtual engine::Color GetButtonColorActive() = 0;
  virtual engine::Color GetButtonColorDisabled() = 0;
  virtual void ChangeOrientation(int _screenOrientation) = 0;
  virtual void SetLanguage(int _languageID) = 0;
  // The width in world units of the text's widest space-separated word.
  virtual float GetTextMeshWidth(const engine::TextMesh* _textMesh) = 0;
  virtual void SetFullDarkScreen(bool _isActive) = 0;
};

class Layouts final : public engine::Component, public ILayout, public ISettingsSprites {
 public:
  static constexpr int kPortrait = 1, kPortraitUpsideDown = 2, kLandscapeLeft = 3, kLandscapeRight = 4;
  static bool IsLandscape(int orientation) { return orientation == kLandscapeLeft || orientation == kLandscapeRight; }
  static bool IsPortrait(int orientation) { return orientation == kPortrait || orientation == kPortraitUpsideDown; }
  static const char* OrientationName(int orientation);
  // The platform number of the screen's orientation now.
  static int DeviceOrientation();
  // Gives the text its authored size (remembered in baseSize on the first call) and shrinks it when its
  // block is wider than maxWidth world units (before the object's scale), so long words of any language fit.
  static void FitText(engine::TextMesh* text, float maxWidth, float& baseSize);

  // Null until Init.
  static ILayout* _this();
  static Layouts* instance();
  static ISettingsSprites* _getISettingsSprites();
  static int _eScreenOrientation();

  // Scene data.
  engine::Camera* mc_camera = nullptr;
  Fader* mc_fader = nullptr;
  ColliderForMainCameraGames* mc_colliderForMainCameraGames = nullptr;
  engine::AnimationCurve mac_showPopUp = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
  engine::AnimationCurve mac_buttonClick = engine::AnimationCurve::Linear(0, 0, 1, 0);
  YImage mh_objBackgroundFullDark;
  YImageOR mr_switchBg, mr_switchPoint, mr_music, mr_sound, mr_exit, mr_rect_180_angle_0_pivol_center,
      mr_rect_180_angle_0_pivol_topLeft, mr_rect_180_angle_0_pivol_topCenter, mr_rect_180_angle_0_pivol_bottonCenter,
      mr_rect_180_angle_34_pivol_center;

  // Once, by the service centre (after the interface texts exist): becomes the instance, starts the fader and
  // the game-side colliders, and lays out for the device's orientation.
  void Init();
  // Every screen registers itself when it is made; it gets the language and the layout at once.
  void AddFrameSetOrientation(AView* _iAView);
  // Re-measures and lays out again for the stored orientation (the window's size changed).
  void Relayout();

  void OnDestroy() override;
  void LateUpdate() override;

  // ILayout
  engine::Camera* _camera() override { return mc_camera; }
  float _xLeft() override { return m_xLeft; }
  engine::Vector2 _screenFullSize() override { return m_screenFullSize; }
  const engine::AnimationCurve& _acShowPopUp() override { return mac_showPopUp; }
  const engine::AnimationCurve& _acButtonClick() override { return mac_buttonClick; }
  engine::Color GetButtonColorActive() override { return {0.149f, 0.49f, 0.91f, 1}; }
  engine::Color GetButtonColorDisabled() override { return {0.627f, 0.682f, 0.878f, 1}; }
  void ChangeOrientation(int _screenOrientation) override;
  void SetLanguage(int _languageID) override;
  float GetTextMeshWidth(const engine::TextMesh* _textMesh) override;
  void SetFullDarkScreen(bool _isActive) override;

  // ISettingsSprites
  engine::SpritePtr _switchBg() override { return mr_switchBg._getSprite(); }
  engine::SpritePtr _switchPoint() override { return mr_switchPoint._getSprite(); }
  engine::SpritePtr _music() override { return mr_music._getSprite(); }
  engine::SpritePtr _sound() override { return mr_sound._getSprite(); }
  engine::SpritePtr _exit() override { return mr_exit._getSprite(); }
  engine::SpritePtr _rect_180_angle_0_pivol_center() override { return mr_rect_180_angle_0_pivol_center._getSprite(); }
  engine::SpritePtr _rect_180_angle_0_pivol_topLeft() override { return mr_rect_180_angle_0_pivol_topLeft._getSprite(); }
  engine::SpritePtr _rect_180_angle_0_pivol_topCenter() override {
    return mr_rect_180_angle_0_pivol_topCenter._getSprite();
  }
  engine::SpritePtr _rect_180_angle_0_pivol_bottonCenter() override {
    return mr_rect_180_angle_0_pivol_bottonCenter._getSprite();
  }
  engine::SpritePtr _rect_180_angle_34_pivol_center() override {
    return mr_rect_180_angle_34_pivol_center._getSprite();
  }

 private:
  void GetLeftX();
  void SetOrientationLandscape();
  void SetOrientationPortrait();
  void LayOut(bool landscape);

  float m_xLeft = -1;
  engine::Vector2 m_screenFullSize{2, 2};
  std::vector<engine::Ref<AView>> ml_iViews;
  int measuredWidth_ = 0, measuredHeight_ = 0;
};

void RegisterLayoutsComponents();

}  // namespace service
