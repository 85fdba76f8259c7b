// Per-frame input: the touches on the screen, the mouse, and the keys the game cares about.
// Screen positions are pixels from the bottom-left corner. On a desktop the left mouse button acts as
// finger 0, so everything written against touches works with a mouse too.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position;       // screen pixels, origin bottom-left
  Vector2 deltaPosition;  // since the previous frame
  TouchPhase phase = TouchPhase::Began;
};

enum class KeyCode { Escape, Back = Escape, Space, Return, LeftArrow, RightArrow };

// One raw change reported by the platform (or a touch script) between two frames.
struct PointerEvent {
  enum class Kind { Down, Move, Up, Cancel } kind;
  int fingerId;
  Vector2 position;  // screen pixels, origin bottom-left
};

class InputSystem final : public WorldService {
 public:
  InputSystem();
  ~InputSystem() override;

  // Platform side: record what happened since the last frame.
  void QueuePointer(PointerEvent e);
  void QueueMouseButton(bool down, Vector2 position);
  void QueueMouseMove(Vector2 position);
  void QueueKey(KeyCode key, bool down);
  // Drops every finger (window lost focus): they end as Canceled next frame.
  void CancelAll();

  // Game side, stable for the whole frame.
  const std::vector<Touch>& touches() const { return touches_; }
  bool mouseAsTouch = true;

  // Mouse state of this frame.
  bool mouseDown = false, mousePressedThisFrame = false, mouseReleasedThisFrame = false;
  Vector2 mousePosition;
  bool KeyDown(KeyCode k) const;  // pressed this frame
  bool Key(KeyCode k) const;      // held

  // Applies queued changes and builds this frame's touch list (the input phase).
  void BeginFrame();
  // Called at the start of every input phase to queue scripted events (see TouchScript).
  std::function<void(InputSystem&)> feeder;

 private:
  struct Finger {
    int id;
    Vector2 position, previous;
    bool began = true, ended = false, canceled = false;
    bool upPending = false;  // released in the frame it began: reported as Ended next frame
  };
  void ApplyPointer(const PointerEvent& e);

  std::vector<PointerEvent> queue_;
  std::vector<Finger> fingers_;
  std::vector<Touch> touches_;
  struct KeyState {
    bool held = false, pressed = false;
  };
  KeyState keys_[5];
  std::vector<std::pair<KeyCode, bool>> keyQueue_;
  struct MouseEvent {
    int kind;  // 0 move, 1 down, 2 up
    Vector2 position;
  };
  std::vector<MouseEvent> mouseQueue_;
  bool mouseHeld_ = false;
  int systemId_ = 0;
};

// The engine-style static face.
class Input {
 public:
  static InputSystem& system() { return World::Get().Service<InputSystem>(); }
  static int touchCount() { return static_cast<int>(system().touches().size()); }
  static const Touch& GetTouch(int index) { return system().touches().at(static_cast<size_t>(index)); }
  static const std::vector<Touch>& touches() { return system().touches(); }
  static bool GetMouseButtonDown(int button) { return button == 0 && system().mousePressedThisFrame; }
  static bool GetMouseButtonUp(int button) { return button == 0 && system().mouseReleasedThisFrame; }
  static bool GetMouseButton(int button) { return button == 0 && system().mouseDown; }
  static Vector3 mousePosition() { return system().mousePosition; }
  static bool GetKeyDown(KeyCode k) { return system().KeyDown(k); }
  static bool GetKey(KeyCode k) { return system().Key(k); }
};

const char* TouchPhaseName(TouchPhase p);

}  // namespace engine
