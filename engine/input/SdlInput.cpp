/*
 * Translates SDL finger, mouse, key and focus events into calls on the input system's queues, with
 * positions turned into pixels from the bottom-left corner. Touches get small ids from SmallId,
 * which keeps its slot table in static variables between events: a down or motion takes a slot, an
 * up frees it. The queued changes take effect when InputSystem::BeginFrame next runs.
 */
#include "engine/input/SdlInput.h"

#include <SDL.h>

#include "engine/core/Application.h"
#include "engine/input/Input.h"

namespace engine {
namespace {

// SDL gives y from the top; the game counts from the bottom.
Vector2 FromWindow(int x, int y, float scale) {
  // Scales to pixels before flipping, since Screen::height() is used unscaled: at height 2000 and
  // scale 2, y = 100 becomes 2000 - 200 = 1800.
  return {static_cast<float>(x) * scale, static_cast<float>(Screen::height()) - static_cast<float>(y) * scale};
}

Vector2 FromNormalized(float x, float y) {
  // Touch positions are fractions of the window, so no pixel scale is needed: y = 0.25 at height
  // 2000 becomes 1500.
  return {x * static_cast<float>(Screen::width()), (1.0f - y) * static_cast<float>(Screen::height())};
}

// SDL finger ids are large and arbitrary: give each touch a small id, reused once it is free.
int SmallId(SDL_FingerID finger, bool allocate) {
  static SDL_FingerID slots[10] = {};
  static bool used[10] = {};
  for (int i = 0; i < 10; ++i)
    if (used[i] && slots[i] == finger) {
      if (!allocate) used[i] = false;  // released
      return i + 1;                    // 0 belongs to the mouse
    }
  // An up for an unknown finger, like an eleventh finger at once, gives -1, and the caller then
  // queues nothing.
  if (!allocate) return -1;
  for (int i = 0; i < 10; ++i)
    if (!used[i]) {
      used[i] = true;
      slots[i] = finger;
      return i + 1;
    }
  return -1;
}

}  // namespace

bool FeedSdlEvent(const SDL_Event& e, float pixelScale) {
  InputSystem& input = Input::system();
  switch (e.type) {
    case SDL_FINGERDOWN: {
      const int id = SmallId(e.tfinger.fingerId, true);
      if (id >= 0) input.QueuePointer({PointerEvent::Kind::Down, id, FromNormalized(e.tfinger.x, e.tfinger.y)});
      return true;
    }
    case SDL_FINGERMOTION: {
      const int id = SmallId(e.tfinger.fingerId, true);
      if (id >= 0) input.QueuePointer({PointerEvent::Kind::Move, id, FromNormalized(e.tfinger.x, e.tfinger.y)});
      return true;
    }
    case SDL_FINGERUP: {
      const int id = SmallId(e.tfinger.fingerId, false);
      if (id >= 0) input.QueuePointer({PointerEvent::Kind::Up, id, FromNormalized(e.tfinger.x, e.tfinger.y)});
      return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // SDL can also report touches as mouse events under this id; passing them on would count the
      // same touch twice, as its own finger and as finger 0.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
      input.QueueMouseButton(e.type == SDL_MOUSEBUTTONDOWN, FromWindow(e.button.x, e.button.y, pixelScale));
      return true;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
      input.QueueMouseMove(FromWindow(e.motion.x, e.motion.y, pixelScale));
      return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const bool down = e.type == SDL_KEYDOWN;
      if (e.key.repeat) return true;
      switch (e.key.keysym.sym) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: input.QueueKey(KeyCode::Back, down); break;
        case SDLK_SPACE: input.QueueKey(KeyCode::Space, down); break;
        case SDLK_RETURN: input.QueueKey(KeyCode::Return, down); break;
        case SDLK_LEFT: input.QueueKey(KeyCode::LeftArrow, down); break;
        case SDLK_RIGHT: input.QueueKey(KeyCode::RightArrow, down); break;
        default: break;
      }
      return true;
    }
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input.CancelAll();
      // Stays false even on focus loss, so the caller still sees it as a window event.
      return false;
    default: return false;
  }
}

}  // namespace engine
