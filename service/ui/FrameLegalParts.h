// What the language and legal pop-ups share: the screen they stand on (from Layouts, or the main camera when
// the service frame is not set up), the pictures they draw with, their slide in and out, and the pieces they are
// made of when they are built in code.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "service/ui/AButton.h"
#include "service/ui/AButtonSetting.h"
#include "service/ui/AFrame.h"
#include "service/ui/AView.h"
#include "service/ui/EButtonSettings.h"
#include "service/ui/YImage.h"

namespace service::popup {

// The camera the service screens are seen through.
engine::Camera* ServiceCamera();
// The service button in front at a screen point, seen through ServiceCamera(); null when none.
AButton* ButtonAt(engine::Vector2 screenPosition);
// Press-and-release clicks as AView finds them, through ServiceCamera(), so a pop-up also takes clicks where the
// service frame is not set up: the first finger down over a button presses it, lifting it over the same button
// clicks, which the button answers with its bounce and then reports to the view's OnClick.
class ClickTracker {
 public:
  void Update(AView* view, bool paused);
  void Reset() { pressed_ = nullptr; finger_ = -1; }

 private:
  engine::Ref<AButton> pressed_;
  int finger_ = -1;
};
// A pop-up frame that finds its clicks with a ClickTracker.
class PopUpFrame : public AFrame {
 public:
  void Update() override { m_clicks.Update(this, IsClickPaused()); }
  void OnDisable() override { m_clicks.Reset(); }

 private:
  ClickTracker m_clicks;
};

// The screen in world units: (width, 2), and the x of its left edge (negative).
engine::Vector2 ScreenSize();
float XLeft();
engine::Color ActiveColor();
engine::Color DisabledColor();
// The shared rounded card and exit pictures, or a plain white picture when the shared ones are not there.
engine::SpritePtr CardSprite();
engine::SpritePtr FullScreenSprite();
engine::SpritePtr ExitSprite();
// The pop-up slide curve at a step 0..1.
float ShowCurve(float step);
// The interface text for a key in the active language; the key itself without texts.
std::string Locale(const std::string& key);

// Slides `moving` from below the screen to its place (show) or back (hide) while the dimming background follows
// the step; `speed` is steps a second. Calls `done` at the end.
engine::Routine Slide(engine::Transform* moving, engine::SpriteRenderer* background, bool show, float speed,
                      std::function<void()> done);

// Puts a tree built in code on a layer (the service camera sees only its own).
void SetLayerOfTree(engine::GameObject* root, int layer);

// Pieces for pop-ups built in code.
engine::TextMesh* MakeText(const char* name, engine::Transform* parent, engine::Vector3 local, int fontSize,
                           float characterSize);
// The back button: the shared exit picture, or a white card with a cross when there is none.
AButtonSetting* MakeBackButton(engine::Transform* parent, YImageWithBox& card);
// Gives the back button its picture at a size.
void SizeBackButton(YImageWithBox& card, float size);
// A card with a box collider that takes clicks, for the given role.
AButtonSetting* MakeCardButton(const char* name, engine::Transform* parent, EButtonSettings role, YImageWithBox& card);

}  // namespace service::popup
