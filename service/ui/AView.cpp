/*
 * Turns touches into button clicks. Update follows one finger from its press to its release and
 * keeps the pressed button and finger id between frames; ButtonAt does the hit test for both ends.
 * A click passes to the button, which later calls back into the view's OnClick.
 */
#include "service/ui/AView.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "service/ui/AButton.h"
#include "service/ui/Layouts.h"

namespace service {

AButton* AView::ButtonAt(engine::Vector2 screenPosition) {
  ILayout* layout = Layouts::_this();
  engine::Camera* camera = layout ? layout->_camera() : nullptr;
  if (!camera) return nullptr;
  const engine::Vector3 world = camera->ScreenToWorldPoint({screenPosition.x, screenPosition.y, 0});
  // Only what the service camera shows: the game's colliders lie elsewhere but might share a point.
  engine::Collider2D* hit = engine::Physics2D::OverlapPoint(world.xy(), static_cast<int>(camera->cullingMask));
  return hit ? hit->GetComponent<AButton>() : nullptr;
}

void AView::Update() {
  // Pausing drops a press already begun, so a finger held through the pause cannot click
  // afterwards.
  if (IsClickPaused()) {
    pressed_ = nullptr;
    pressedFinger_ = -1;
    return;
  }
  for (const engine::Touch& touch : engine::Input::touches()) {
    // No finger is tracked yet: only a touch that begins over a button starts a press, so sliding
    // onto one does nothing.
    if (pressedFinger_ < 0) {
      if (touch.phase != engine::TouchPhase::Began) continue;
      if (AButton* button = ButtonAt(touch.position)) {
        pressed_ = button;
        pressedFinger_ = touch.fingerId;
      }
      continue;
    }
    if (touch.fingerId != pressedFinger_) continue;
    if (touch.phase == engine::TouchPhase::Ended) {
      AButton* pressed = pressed_.get();
      // The press is cleared before Click, because a button may report at once and run the view's
      // code inside this call.
      pressed_ = nullptr;
      pressedFinger_ = -1;
      if (pressed && ButtonAt(touch.position) == pressed) {
        // The report may come after an animation, so the callback holds a Ref and checks it before
        // using the view.
        engine::Ref<AView> self(this);
        pressed->Click([self](AButton* button) {
          if (AView* view = self.get()) view->OnClick(button);
        });
      }
    } else if (touch.phase == engine::TouchPhase::Canceled) {
      pressed_ = nullptr;
      pressedFinger_ = -1;
    }
  }
}

void AView::OnDisable() {
  pressed_ = nullptr;
  pressedFinger_ = -1;
}

void AView::Hide() { gameObject()->SetActive(false); }

}  // namespace service
