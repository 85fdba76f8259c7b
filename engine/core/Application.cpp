/*
 * Holds the application and screen state of the process in one AppState and announces its changes.
 * The Notify functions store the new value before they invoke listeners, so a listener that reads
 * the state sees the new one. Pause, focus and quit then go on to the components of the current
 * world, while screen changes reach listeners only. Quit just raises a flag, which stays up until
 * CancelQuit.
 */
#include "engine/core/Application.h"

#include <cstdlib>

#include "engine/core/World.h"

namespace engine {
namespace {
struct AppState {
  bool quitRequested = false;
  int targetFrameRate = 60;
  bool focused = true;
  bool paused = false;
  int width = 1280, height = 720;
  float dpi = 96.0f;
  ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
  bool neverSleep = false;
  EventList<bool> onPause, onFocus;
  EventList<> onQuit;
  EventList<int, int> onSize;
  EventList<ScreenOrientation> onOrientation;
};
AppState& State() {
  // Built on the first call, so code that runs during static initialisation can use it too.
  static AppState state;
  return state;
}
template <class F>
void ToEveryComponent(F&& f) {
  // Without a current world only the event listeners hear of the event.
  if (World* world = World::Current()) world->ForEachComponent(f);
}
}  // namespace

RuntimePlatform Application::platform() {
#ifdef __ANDROID__
  return RuntimePlatform::Android;
#else
  return RuntimePlatform::LinuxPlayer;
#endif
}
bool Application::isMobilePlatform() { return platform() == RuntimePlatform::Android; }

void Application::Quit() { State().quitRequested = true; }
bool Application::isQuitRequested() { return State().quitRequested; }
void Application::CancelQuit() { State().quitRequested = false; }
int Application::targetFrameRate() { return State().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { State().targetFrameRate = fps; }
bool Application::isFocused() { return State().focused; }
bool Application::isPaused() { return State().paused; }

void Application::NotifyPause(bool paused) {
  // A repeated report is dropped, so listeners and components see only real changes; NotifyQuit
  // has no such check.
  if (State().paused == paused) return;
  State().paused = paused;
  State().onPause.Invoke(paused);
  ToEveryComponent([paused](Component* c) { c->OnApplicationPause(paused); });
}

void Application::NotifyFocus(bool focused) {
  if (State().focused == focused) return;
  State().focused = focused;
  State().onFocus.Invoke(focused);
  ToEveryComponent([focused](Component* c) { c->OnApplicationFocus(focused); });
}

void Application::NotifyQuit() {
  State().onQuit.Invoke();
  ToEveryComponent([](Component* c) { c->OnApplicationQuit(); });
}

EventList<bool>& Application::onPause() { return State().onPause; }
EventList<bool>& Application::onFocus() { return State().onFocus; }
EventList<>& Application::onQuit() { return State().onQuit; }

std::string Application::persistentDataPath() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // An empty variable counts as unset. With neither variable set, the path is relative to the
  // working directory.
  if (xdg && *xdg) return std::string(xdg) + "/lavimo";
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : ".") + "/.local/share/lavimo";
}

int Screen::width() { return State().width; }
int Screen::height() { return State().height; }
float Screen::dpi() { return State().dpi; }
ScreenOrientation Screen::orientation() { return State().orientation; }
bool Screen::neverSleep() { return State().neverSleep; }
void Screen::SetNeverSleep(bool on) { State().neverSleep = on; }

void Screen::NotifySize(int width, int height, float dpi) {
  AppState& s = State();
  // An empty size changes nothing; the last usable size, dpi and orientation stay.
  if (width <= 0 || height <= 0) return;
  const bool sizeChanged = width != s.width || height != s.height;
  s.width = width;
  s.height = height;
  s.dpi = dpi;
  // 720 by 1280 is Portrait, and a square counts as landscape. Going from 1280 by 720 to 1920 by
  // 1080 therefore raises only the size event.
  const ScreenOrientation o = width >= height ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait;
  const bool orientationChanged = o != s.orientation;
  s.orientation = o;
  // Both events wait until all fields are stored; a change of dpi alone raises neither.
  if (sizeChanged) s.onSize.Invoke(width, height);
  if (orientationChanged) s.onOrientation.Invoke(o);
}

EventList<int, int>& Screen::onSizeChanged() { return State().onSize; }
EventList<ScreenOrientation>& Screen::onOrientationChanged() { return State().onOrientation; }

}  // namespace engine
