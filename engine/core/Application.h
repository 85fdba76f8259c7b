// Application-wide state and events: pause, resume, focus, quit, frame rate, screen size and orientation.
// The app layer reports what the platform says; game code reads it and listens.
#pragma once

#include <functional>
#include <string>

namespace engine {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };
enum class RuntimePlatform { LinuxPlayer, Android, Editor };

// A list of listeners; adding returns an id for removal. Listeners may add or remove during a call.
template <class... Args>
class EventList {
 public:
  int Add(std::function<void(Args...)> f) {
    entries_.push_back({++lastId_, std::move(f)});
    return lastId_;
  }
  void Remove(int id) {
    for (auto& e : entries_)
      if (e.id == id) e.fn = nullptr;
  }
  void Invoke(Args... args) {
    for (size_t i = 0; i < entries_.size(); ++i) {
      auto fn = entries_[i].fn;  // copy: the listener may remove itself
      if (fn) fn(args...);
    }
    std::erase_if(entries_, [](const Entry& e) { return !e.fn; });
  }
  void Clear() { entries_.clear(); }

 private:
  struct Entry {
    int id;
    std::function<void(Args...)> fn;
  };
  std::vector<Entry> entries_;
  int lastId_ = 0;
};

class Application {
 public:
  static RuntimePlatform platform();
  static bool isMobilePlatform();

  // Asks the frame loop to end after the current frame.
  static void Quit();
  static bool isQuitRequested();
  // Withdraws a quit request (for a process that runs several frame loops, such as a test program).
  static void CancelQuit();

  static int targetFrameRate();  // frames per second; 0 or less: as fast as the display allows
  static void SetTargetFrameRate(int fps);

  static bool isFocused();
  static bool isPaused();

  // Reported by the app layer; each reaches the listeners below and every live component.
  static void NotifyPause(bool paused);
  static void NotifyFocus(bool focused);
  static void NotifyQuit();

  static EventList<bool>& onPause();
  static EventList<bool>& onFocus();
  static EventList<>& onQuit();

  // The folder for files the game writes ($XDG_DATA_HOME/lavimo or ~/.local/share/lavimo).
  static std::string persistentDataPath();
};

class Screen {
 public:
  static int width();
  static int height();
  static float dpi();
  static ScreenOrientation orientation();
  // Never-sleep flag of the display (the app layer applies it).
  static bool neverSleep();
  static void SetNeverSleep(bool on);

  // Reported by the app layer on start and on every resize; the orientation follows the aspect on desktop.
  static void NotifySize(int width, int height, float dpi = 96.0f);
  static EventList<int, int>& onSizeChanged();
  static EventList<ScreenOrientation>& onOrientationChanged();
};

}  // namespace engine
