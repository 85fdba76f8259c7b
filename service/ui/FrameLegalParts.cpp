/*
 * Gives pop-ups a screen, colours, pictures, texts and clicks whether or not the service frame is
 * set up. Most helpers ask Layouts or Locales first and use a built-in value when it answers null,
 * so callers need no branches. ClickTracker turns touches into button clicks through ButtonAt,
 * Slide moves a pop-up over several frames, and the Make functions build objects whose pictures
 * and sizes are set afterwards.
 */
#include "service/ui/FrameLegalParts.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Texture.h"
#include "service/ui/AView.h"
#include "service/ui/Layouts.h"
#include "service/ui/Locales.h"

namespace service::popup {

engine::Camera* ServiceCamera() {
  ILayout* layout = Layouts::_this();
  if (layout && layout->_camera()) return layout->_camera();
  return engine::Camera::main();
}

// With a layout, AView does the search. Otherwise the point is tested against 2D colliders,
// limited to the layers in the camera's culling mask, so a button the camera does not draw cannot
// be pressed.
AButton* ButtonAt(engine::Vector2 screenPosition) {
  if (Layouts::_this()) return AView::ButtonAt(screenPosition);
  engine::Camera* camera = ServiceCamera();
  if (!camera) return nullptr;
  const engine::Vector3 world = camera->ScreenToWorldPoint({screenPosition.x, screenPosition.y, 0});
  engine::Collider2D* hit = engine::Physics2D::OverlapPoint(world.xy(), static_cast<int>(camera->cullingMask));
  return hit ? hit->GetComponent<AButton>() : nullptr;
}

// Follows one finger at a time; finger_ is -1 while none is held. If finger 0 holds a button,
// finger 1 is ignored until 0 lifts or is cancelled. A pause drops the press, so lifting
// afterwards does not click.
void ClickTracker::Update(AView* view, bool paused) {
  if (paused) {
    Reset();
    return;
  }
  for (const engine::Touch& touch : engine::Input::touches()) {
    if (finger_ < 0) {
      if (touch.phase != engine::TouchPhase::Began) continue;
      if (AButton* button = ButtonAt(touch.position)) {
        pressed_ = button;
        finger_ = touch.fingerId;
      }
      continue;
    }
    if (touch.fingerId != finger_) continue;
    if (touch.phase == engine::TouchPhase::Ended) {
      // The button is read out before Reset clears pressed_, and the state is already free for a
      // new press when Click runs.
      AButton* pressed = pressed_.get();
      Reset();
      if (pressed && ButtonAt(touch.position) == pressed) {
        // The callback may run after the view is gone, so it holds a reference and checks it
        // instead of keeping the raw pointer.
        engine::Ref<AView> self(view);
        pressed->Click([self](AButton* b) {
          if (AView* v = self.get()) v->OnClick(b);
        });
      }
    } else if (touch.phase == engine::TouchPhase::Canceled) {
      Reset();
    }
  }
}

engine::Vector2 ScreenSize() {
  ILayout* layout = Layouts::_this();
  if (layout) return layout->_screenFullSize();
  const engine::Camera* camera = engine::Camera::main();
  // The height is 2 units, so a 16:9 camera gives a width of about 3.56; with no camera the screen
  // counts as a 2 by 2 square.
  return {camera ? 2 * camera->aspect() : 2.0f, 2};
}

float XLeft() { return -ScreenSize().x / 2; }

engine::Color ActiveColor() {
  ILayout* layout = Layouts::_this();
  return layout ? layout->GetButtonColorActive() : engine::Color{0.149f, 0.49f, 0.91f, 1};
}

engine::Color DisabledColor() {
  ILayout* layout = Layouts::_this();
  return layout ? layout->GetButtonColorDisabled() : engine::Color{0.627f, 0.682f, 0.878f, 1};
}

namespace {

engine::SpritePtr PlainSprite() {
  // Built on the first call and shared by all later ones. The white block holds 8 * 8 * 4 = 256
  // bytes, with 32 bytes in a row.
  static engine::SpritePtr sprite = [] {
    std::vector<uint8_t> white(8 * 8 * 4, 255);
    return engine::Sprite::Create(engine::Texture::FromPixels(8, 8, white.data(), 8 * 4, "plain"), {0.5f, 0.5f}, 8);
  }();
  return sprite;
}

// Takes the getter as a member pointer so that missing sprites and a missing picture end in the
// same plain sprite.
engine::SpritePtr Shared(engine::SpritePtr (ISettingsSprites::*get)()) {
  ISettingsSprites* sprites = Layouts::_getISettingsSprites();
  engine::SpritePtr sprite = sprites ? (sprites->*get)() : nullptr;
  return sprite ? sprite : PlainSprite();
}

}  // namespace

engine::SpritePtr CardSprite() { return Shared(&ISettingsSprites::_rect_180_angle_34_pivol_center); }
engine::SpritePtr FullScreenSprite() { return Shared(&ISettingsSprites::_rect_180_angle_0_pivol_center); }
engine::SpritePtr ExitSprite() { return Shared(&ISettingsSprites::_exit); }

float ShowCurve(float step) {
  ILayout* layout = Layouts::_this();
  if (layout) return layout->_acShowPopUp().Evaluate(step);
  // A smooth start and stop: step 0.25 gives about 0.16, 0.5 gives 0.5, and both ends stay exact.
  return step * step * (3 - 2 * step);
}

std::string Locale(const std::string& key) { return Locales::mi_this ? Locales::mi_this->GetLocale(key) : key; }

engine::Routine Slide(engine::Transform* moving, engine::SpriteRenderer* background, bool show, float speed,
                      std::function<void()> done) {
  // Hidden the pop-up stands a screen height below its place.
  const auto place = [&](float step) {
    if (background) background->color.a = step * 0.85f;
    if (moving) {
      engine::Vector3 p = moving->localPosition();
      // The curve's 0 puts the pop-up at y -2 and its 1 at y 0. Only y is replaced; x and z stay.
      p.y = 2 * (ShowCurve(step) - 1);
      moving->SetLocalPosition(p);
    }
  };
  float step = show ? 0.0f : 1.0f;
  if (background) background->gameObject()->SetActive(true);
  // The starting pose is set before the first wait, so the newly active background does not show
  // its old alpha.
  place(step);
  while (show ? step < 1 : step > 0) {
    co_await engine::NextFrame{};
    // The clamp makes step land exactly on 0 or 1, which ends the loop in the final pose. At speed
    // 2 the slide lasts half a second.
    step = std::clamp(step + (show ? 1 : -1) * engine::Time::deltaTime() * speed, 0.0f, 1.0f);
    place(step);
  }
  if (!show && background) background->gameObject()->SetActive(false);
  if (done) done();
}

void SetLayerOfTree(engine::GameObject* root, int layer) {
  if (!root) return;
  root->SetLayer(layer);
  engine::Transform* t = root->transform();
  for (int i = 0; i < t->childCount(); ++i) SetLayerOfTree(t->GetChild(i)->gameObject(), layer);
}

engine::TextMesh* MakeText(const char* name, engine::Transform* parent, engine::Vector3 local, int fontSize,
                           float characterSize) {
  engine::GameObject* go = engine::GameObject::Create(name, parent);
  go->transform()->SetLocalPosition(local);
  auto* text = go->AddComponent<engine::TextMesh>();
  text->fontSize = fontSize;
  text->characterSize = characterSize;
  return text;
}

// Leaves the card without picture or size; it only stores the new renderer and collider in it, so
// that a later SetSprite has something to work on.
AButtonSetting* MakeCardButton(const char* name, engine::Transform* parent, EButtonSettings role, YImageWithBox& card) {
  engine::GameObject* go = engine::GameObject::Create(name, parent);
  card.m_spRen = go->AddComponent<engine::SpriteRenderer>();
  card.mh_boxCollider2d = go->AddComponent<engine::BoxCollider2D>();
  auto* button = go->AddComponent<AButtonSetting>();
  button->me_button = role;
  return button;
}

}  // namespace service::popup

namespace service::popup {

AButtonSetting* MakeBackButton(engine::Transform* parent, YImageWithBox& card) {
  AButtonSetting* back = MakeCardButton("ButBack", parent, EButtonSettings::_BACK, card);
  // SizeBackButton looks this child up by the name "Cross" and computes with font size 64, so both
  // must change together.
  engine::TextMesh* cross = MakeText("Cross", back->transform(), {0, 0, -0.01f}, 64, 0.01f);
  cross->text = "\u00D7";
  cross->color = {0.15f, 0.2f, 0.35f, 1};
  return back;
}

void SizeBackButton(YImageWithBox& card, float size) {
  ISettingsSprites* sprites = Layouts::_getISettingsSprites();
  // Asked separately because ExitSprite hides whether it fell back to the plain card; the cross is
  // shown only on that fallback.
  const bool shared = sprites && sprites->_exit();
  card.SetSprite(ExitSprite(), {size, size});
  if (!card.m_spRen) return;
  if (engine::Transform* cross = card.m_spRen->transform()->Find("Cross")) {
    cross->gameObject()->SetActive(!shared);
    if (auto* text = cross->gameObject()->GetComponent<engine::TextMesh>()) text->characterSize = size * 1.1f / 64 * 10;
  }
}

}  // namespace service::popup
