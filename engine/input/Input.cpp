/*
 * Gathers raw pointer, mouse and key changes in queues and turns them once per frame into the
 * touches, mouse flags and key states the game reads. The constructor registers BeginFrame for the
 * input phase. Each run ages the known fingers, lets the feeder add events, turns mouse events
 * into finger 0, applies the pointer queue through ApplyPointer and rebuilds touches_ from
 * fingers_.
 */
#include "engine/input/Input.h"

#include <algorithm>

namespace engine {

const char* TouchPhaseName(TouchPhase p) {
  switch (p) {
    case TouchPhase::Began: return "Began";
    case TouchPhase::Moved: return "Moved";
    case TouchPhase::Stationary: return "Stationary";
    case TouchPhase::Ended: return "Ended";
    case TouchPhase::Canceled: return "Canceled";
  }
  return "?";
}

InputSystem::InputSystem() {
  systemId_ = World::Get().AddSystem(FramePhase::Input, [this] { BeginFrame(); });
}

InputSystem::~InputSystem() {
  // The registered callback holds this, so it must not outlive the object. Without a current world
  // there is nothing to unregister from.
  if (World* w = World::Current()) w->RemoveSystem(systemId_);
}

void InputSystem::QueuePointer(PointerEvent e) { queue_.push_back(e); }

void InputSystem::QueueMouseButton(bool down, Vector2 position) { mouseQueue_.push_back({down ? 1 : 2, position}); }
void InputSystem::QueueMouseMove(Vector2 position) { mouseQueue_.push_back({0, position}); }
void InputSystem::QueueKey(KeyCode key, bool down) { keyQueue_.push_back({key, down}); }

void InputSystem::CancelAll() {
  for (const Finger& f : fingers_) queue_.push_back({PointerEvent::Kind::Cancel, f.id, f.position});
}

// The enum value is the index: Escape and Back share 0 and RightArrow is 4, so a new key needs a
// larger keys_.
bool InputSystem::KeyDown(KeyCode k) const { return keys_[static_cast<int>(k)].pressed; }
bool InputSystem::Key(KeyCode k) const { return keys_[static_cast<int>(k)].held; }

void InputSystem::ApplyPointer(const PointerEvent& e) {
  auto it = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == e.fingerId; });
  switch (e.kind) {
    case PointerEvent::Kind::Down:
      if (it != fingers_.end() && !it->ended) {  // a second down without an up: treat as a move
        it->position = e.position;
        return;
      }
      // Ids must stay unique in fingers_, since the lookup above takes the first match.
      if (it != fingers_.end()) fingers_.erase(it);
      fingers_.push_back({e.fingerId, e.position, e.position});
      return;
    case PointerEvent::Kind::Move:
      // Moves after the release are ignored, so the release position stands.
      if (it != fingers_.end() && !it->ended && !it->upPending) it->position = e.position;
      return;
    case PointerEvent::Kind::Up:
    case PointerEvent::Kind::Cancel:
      if (it == fingers_.end() || it->ended) return;
      it->position = e.position;
      it->canceled = e.kind == PointerEvent::Kind::Cancel;
      // A finger that went down and up between two frames still shows its Began first.
      if (it->began) it->upPending = true;
      else it->ended = true;
      return;
  }
}

void InputSystem::BeginFrame() {
  // Fingers that ended last frame are gone; those released right after beginning end now.
  std::erase_if(fingers_, [](const Finger& f) { return f.ended; });
  // Must run before the queue is applied: previous then holds last frame's position and began
  // marks only new fingers. Down and Up both arriving for frame 10 give Began in 10 and Ended in
  // 11; the finger is erased in 12.
  for (Finger& f : fingers_) {
    f.previous = f.position;
    if (f.upPending) {
      f.upPending = false;
      f.ended = true;
    }
    f.began = false;
  }
  // Called before the queues are drained, so what it queues counts in this same frame.
  if (feeder) feeder(*this);

  // The mouse as finger 0, unless a real touch uses that id.
  mousePressedThisFrame = mouseReleasedThisFrame = false;
  for (const MouseEvent& m : mouseQueue_) {
    mousePosition = m.position;
    // mouseHeld_ filters out repeated downs and stray ups. A click that starts and ends between
    // two frames sets both flags and leaves mouseDown false.
    if (m.kind == 1 && !mouseHeld_) {
      mouseHeld_ = true;
      mousePressedThisFrame = true;
      if (mouseAsTouch) queue_.push_back({PointerEvent::Kind::Down, 0, m.position});
    } else if (m.kind == 2 && mouseHeld_) {
      mouseHeld_ = false;
      mouseReleasedThisFrame = true;
      if (mouseAsTouch) queue_.push_back({PointerEvent::Kind::Up, 0, m.position});
    } else if (m.kind == 0 && mouseHeld_ && mouseAsTouch) {
      queue_.push_back({PointerEvent::Kind::Move, 0, m.position});
    }
  }
  mouseQueue_.clear();
  mouseDown = mouseHeld_;

  for (const PointerEvent& e : queue_) ApplyPointer(e);
  queue_.clear();

  touches_.clear();
  for (const Finger& f : fingers_) {
    Touch t;
    t.fingerId = f.id;
    t.position = f.position;
    t.deltaPosition = f.began ? Vector2::zero() : f.position - f.previous;
    // The order matters: Began hides a release waiting in upPending, and an ended finger reports
    // its end even if it also moved.
    if (f.began) t.phase = TouchPhase::Began;
    else if (f.ended) t.phase = f.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
    else if (t.deltaPosition.sqrMagnitude() > 0) t.phase = TouchPhase::Moved;
    else t.phase = TouchPhase::Stationary;
    touches_.push_back(t);
  }

  for (auto& k : keys_) k.pressed = false;
  for (const auto& [key, down] : keyQueue_) {
    KeyState& s = keys_[static_cast<int>(key)];
    // A down while already held is no new press. Down and up in one batch leave pressed true and
    // held false, so a quick tap is still seen by KeyDown.
    if (down && !s.held) s.pressed = true;
    s.held = down;
  }
  keyQueue_.clear();
}

}  // namespace engine
