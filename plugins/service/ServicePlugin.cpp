/*
 * Answers an advertising plugin's Java calls on a desktop, following a JSON script instead of
 * asking any network. Registration parses the script, then gives JavaBridge a factory for the
 * service class and for each pair of kind and network. The objects made report through the
 * callback proxy passed to their constructor. Units enter themselves in Live(), and a Ticker
 * component calls their Tick once a frame, which runs the load and reward timers and reads
 * touches. The script has to be set before a unit is made, because the unit copies its Behaviour
 * at construction.
 */
#include <sys/utsname.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/resources/Resources.h"
#include "platform/javabridge/JavaBridge.h"
#include "platform/prefs/PlayerPrefs.h"
#include "plugins/service/ServicePlugins.h"

namespace plugins {
namespace {

using platform::JavaObject;
using platform::JavaValue;

constexpr const char* kServiceClass = "com.zerureru.brumoplugin.ZerurEru";
constexpr const char* kNetworkPackage = "com.zerureru.brumoplugin.exampleNetworks.";
constexpr const char* kDeviceIdKey = "zerureru_standin_deviceId";
constexpr int kLayer = 31;  // the stand-in's own camera draws only this layer, above every other camera
// The leading underscore belongs to the name: it is part of the class name and of the key under
// "networks" in the script, and Show drops it for the label.
const char* const kNetworks[] = {"_ADMOB", "_FACEBOOK", "_ENGINE_ADS", "_HUADS", "_APPLOVIN", "_IRON_SOURCE"};
const char* const kKinds[] = {"Banner", "Interstitial", "Reward"};

// What one network does for one kind.
struct Behaviour {
  std::string load = "fail";  // "fill", "fail" or "timeout"
  float loadSeconds = 0.5f;
  int failCode = 3;  // no fill
  float timeoutSeconds = 30;
  std::string show = "ok";  // "ok" or "fail"
  float rewardSeconds = 2;  // a reward is earned after this long on screen
};

struct Script {
  float bannerHeight = 0.12f;  // of the screen height
  std::map<std::string, Behaviour> behaviours;  // "<kind>_<NETWORK>"
  // The pair is joined without a separator, since the network brings its underscore. A pair that
  // is not in the script gets the default Behaviour, so its load fails with code 3 after half a
  // second.
  Behaviour Of(const std::string& kind, const std::string& network) const {
    auto it = behaviours.find(kind + network);
    return it == behaviours.end() ? Behaviour{} : it->second;
  }
};

Script& TheScript() {
  static Script script;
  return script;
}

// A missing key leaves out as it is, without a log. A value of the wrong type throws before the
// assignment, so out keeps its default then too.
template <class T>
void Read(const nlohmann::json& j, const char* key, T& out, const std::string& where) {
  if (!j.contains(key)) return;
  try {
    out = j.at(key).get<T>();
  } catch (const std::exception& e) {
    engine::Log::Error("AdStandIn:Script:" + where + "." + key + ": " + e.what() + "; the default stays");
  }
}

// Does not throw on bad JSON: each failure returns a script with what was read so far, down to
// plain defaults. Empty text means no script and is not logged.
Script ParseScript(const std::string& text, const std::string& name) {
  Script script;
  if (text.empty()) return script;
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(text);
  } catch (const std::exception& e) {
    engine::Log::Error("AdStandIn:Script:'" + name + "' is not JSON (" + e.what() + "); every load fails as no fill");
    return script;
  }
  if (!j.is_object()) {
    engine::Log::Error("AdStandIn:Script:'" + name + "' is not a JSON object; every load fails as no fill");
    return script;
  }
  Read(j, "bannerHeight", script.bannerHeight, name);
  if (!(script.bannerHeight > 0 && script.bannerHeight < 0.5f)) {
    engine::Log::Error("AdStandIn:Script:" + name + ".bannerHeight must lie in (0, 0.5); 0.12 is used");
    script.bannerHeight = 0.12f;
  }
  if (!j.contains("networks") || !j["networks"].is_object()) return script;
  for (const auto& [network, kinds] : j["networks"].items()) {
    if (!kinds.is_object()) continue;
    for (const auto& [kind, b] : kinds.items()) {
      const std::string where = name + ".networks." + network + "." + kind;
      if (!b.is_object()) {
        engine::Log::Error("AdStandIn:Script:" + where + " is not an object; ignored");
        continue;
      }
      Behaviour behaviour;
      Read(b, "load", behaviour.load, where);
      Read(b, "loadSeconds", behaviour.loadSeconds, where);
      Read(b, "failCode", behaviour.failCode, where);
      Read(b, "timeoutSeconds", behaviour.timeoutSeconds, where);
      Read(b, "show", behaviour.show, where);
      Read(b, "rewardSeconds", behaviour.rewardSeconds, where);
      if (behaviour.load != "fill" && behaviour.load != "fail" && behaviour.load != "timeout") {
        engine::Log::Error("AdStandIn:Script:" + where + ".load '" + behaviour.load + "' is not fill, fail or timeout");
        behaviour.load = "fail";
      }
      std::string k = kind;
      // Lets the script write "banner" for the kind "Banner". The cast is needed because toupper
      // is undefined for a negative char. If both spellings are present they share one key, and
      // the one read later wins.
      if (!k.empty()) k[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(k[0])));
      script.behaviours[k + network] = behaviour;
    }
  }
  return script;
}

// ---- timers and drawing, driven by one frame system per world ----

class StandInUnit;
// Pointers without ownership: a unit's constructor adds it and its destructor removes it, so an
// entry is valid as long as it is in the list.
std::vector<StandInUnit*>& Live() {
  static std::vector<StandInUnit*> units;
  return units;
}
// Declared ahead because the unit's constructor calls it, while Ticker, which it creates, needs
// the whole StandInUnit class.
void EnsureTicker();

// Show passes orders rising from 0 for the backdrop to 4 for the X, so that each piece lies over
// the one behind it. The layer must be kLayer, the only one the camera made in Show draws.
engine::GameObject* Box(engine::Transform* parent, const std::string& name, engine::Vector2 at, engine::Vector2 size,
                        engine::Color color, int order) {
  engine::GameObject* go = engine::GameObject::Create(name, parent);
  go->SetLayer(kLayer);
  go->transform()->SetLocalPosition({at.x, at.y, 0});
  auto* r = go->AddComponent<engine::SpriteRenderer>();
  r->sprite = engine::Resources::Load<engine::Sprite>(engine::kWhiteSpritePath);
  r->drawMode = engine::SpriteDrawMode::Sliced;
  r->size = size;
  r->color = color;
  r->sortingOrder = order;
  return go;
}

void Label(engine::Transform* parent, const std::string& text, engine::Vector2 at, float size, engine::Color color,
           int order) {
  engine::GameObject* go = engine::GameObject::Create("Label", parent);
  go->SetLayer(kLayer);
  go->transform()->SetLocalPosition({at.x, at.y, 0});
  auto* t = go->AddComponent<engine::TextMesh>();
  t->text = text;
  t->characterSize = size;
  t->color = color;
  t->sortingOrder = order;
}

// Edges count as inside. Areas are compared with points from ToWorld, so both must use the same
// units.
struct Area {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // world units of the stand-in's camera
  bool Contains(engine::Vector2 p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
};

// One advertisement object of one network and kind, as the plugin would make it.
class StandInUnit final : public JavaObject {
 public:
  StandInUnit(std::string className, std::string kind, std::string network, std::shared_ptr<JavaObject> proxy,
              int gravity)
      : className_(std::move(className)),
        kind_(std::move(kind)),
        network_(std::move(network)),
        proxy_(std::move(proxy)),
        gravity_(gravity),
        behaviour_(TheScript().Of(kind_, network_)) {
    Live().push_back(this);
    EnsureTicker();
  }
  // Leaving the list here is what keeps Ticker from calling a unit that is gone.
  ~StandInUnit() override {
    RemoveView();
    auto& live = Live();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
  }
  const std::string& className() const override { return className_; }

  JavaValue Call(std::string_view method, const std::vector<JavaValue>& args) override {
    if (method == "Load") {
      // Load only arms the timer; the result comes from Tick, even with a time of 0. Another Load
      // while one is pending starts the wait again.
      loadTimer_ = behaviour_.load == "timeout" ? behaviour_.timeoutSeconds : behaviour_.loadSeconds;
      loading_ = true;
    } else if (method == "Show") {
      Show();
    } else if (method == "Hide") {
      RemoveView();
    } else if (method == "Destroy") {
      RemoveView();
      // Ends a pending load as well, so no load result follows a Destroy. Hide leaves the load
      // running.
      loading_ = false;
    } else if (method == "SetGravity") {
      // Only stores the value: a banner already on screen stays where it is until the next Show.
      if (!args.empty())
        if (const int* g = std::get_if<int>(&args[0])) gravity_ = *g;
    } else if (method == "ClickThrough") {
      // The grown-up passed the parent gate; a phone would open the advertiser's page now.
      engine::Log::Info("AdStandIn:ClickThrough:" + className_ + ": the advertiser's page would open here");
    } else {
      platform::detail::LogBadCall(className_, method, "no such method");
    }
    return {};
  }

  // With loadSeconds 0.5 and frames of 0.2 seconds the timer goes 0.3, 0.1, -0.1, so the result is
  // reported in the third frame.
  void Tick(float dt) {
    if (loading_) {
      loadTimer_ -= dt;
      if (loadTimer_ <= 0) {
        // Cleared before the report, so that a callback which calls Load again arms a new load
        // that is not wiped afterwards.
        loading_ = false;
        if (behaviour_.load == "fill")
          Report("OnLoaded");
        else if (behaviour_.load == "timeout")
          Report("OnFailedToLoad", {2, std::string("stand-in: timed out")});
        else
          Report("OnFailedToLoad", {behaviour_.failCode, std::string("stand-in: no fill")});
      }
    }
    if (!view_) return;
    // The reward timer runs only while the view is up, and rewarded_ limits the report to one for
    // each Show. Closing before the time is over earns nothing.
    if (kind_ == "Reward" && !rewarded_) {
      rewardTimer_ -= dt;
      if (rewardTimer_ <= 0) {
        rewarded_ = true;
        Report("OnRewarded");
      }
    }
    for (const engine::Touch& touch : engine::Input::touches()) {
      if (touch.phase != engine::TouchPhase::Began) continue;
      const engine::Vector2 p = ToWorld(touch.position);
      // Tested before the body because the button lies inside the panel; otherwise a tap on it
      // would count as a click on the advertisement. Close removes the view, so the remaining
      // touches are dropped.
      if (hasClose_ && close_.Contains(p)) {
        Close();
        return;
      }
      if (body_.Contains(p)) Report("OnClicked");
    }
  }

 private:
  void Report(const char* method, const std::vector<JavaValue>& args = {}) {
    if (proxy_) proxy_->Call(method, args);
  }

  static float Aspect() {
    const int h = engine::Screen::height();
    return h > 0 ? static_cast<float>(engine::Screen::width()) / static_cast<float>(h) : 16.0f / 9.0f;
  }
  // Maps the screen to the view of a camera with half-height 1: y runs from -1 to 1 and x from
  // -aspect to aspect. At 1920 x 1080 the point (1440, 810) becomes about (0.89, 0.5).
  static engine::Vector2 ToWorld(engine::Vector2 screen) {
    const float w = static_cast<float>(std::max(1, engine::Screen::width()));
    const float h = static_cast<float>(std::max(1, engine::Screen::height()));
    return {(screen.x / w - 0.5f) * 2 * Aspect(), (screen.y / h - 0.5f) * 2};
  }

  void Show() {
    // A second Show while the view is up does nothing, so it does not restart the reward timer.
    if (view_) return;
    if (behaviour_.show == "fail") {
      // A failed show sends the same two reports as Close, but without OnShowing before them.
      Report("OnClosed");
      Report("OnDestroy");
      return;
    }
    const float aspect = Aspect();
    view_ = engine::GameObject::Create("AdStandIn " + className_.substr(className_.rfind('.') + 1));
    view_->SetLayer(kLayer);
    engine::DontDestroyOnLoad(view_.get());
    engine::Transform* root = view_->transform();
    {
      engine::GameObject* cam = engine::GameObject::Create("AdStandIn Camera", root);
      cam->SetLayer(kLayer);
      cam->transform()->SetLocalPosition({0, 0, -10});
      auto* c = cam->AddComponent<engine::Camera>();
      // ToWorld and all positions below rely on this half-height of 1.
      c->orthographicSize = 1;
      c->depth = 1000;
      // Leaves the game's picture in place, so it shows around a banner and through the
      // translucent backdrop.
      c->clearFlags = engine::CameraClearFlags::Nothing;
      c->cullingMask = 1u << kLayer;
    }
    const std::string label = kind_ + " · " + network_.substr(1) + " (stand-in)";
    if (kind_ == "Banner") {
      // The script gives a fraction of the screen height, and the screen is 2 units high: 0.12
      // becomes 0.24, and a top banner is centred at y = 0.88.
      const float h = TheScript().bannerHeight * 2;
      // Values other than 0, 2 and 3, the default 1 among them, put the banner at the bottom.
      const bool top = gravity_ == 0 || gravity_ == 2 || gravity_ == 3;
      const float y = top ? 1 - h / 2 : -1 + h / 2;
      // Fills the width of a narrow screen and stops at 3.2 units on a wide one: at 16:9 the full
      // width would be about 3.56.
      const float w = std::min(2 * aspect, 3.2f);
      Box(root, "Banner", {0, y}, {w, h}, engine::Color(0.55f, 0.8f, 1.0f, 1), 0);
      Label(root, label, {0, y}, h * 0.05f, engine::Color(0.05f, 0.1f, 0.3f, 1), 1);
      body_ = {-w / 2, y - h / 2, w / 2, y + h / 2};
      // A banner has no button, so a touch cannot close it; it goes with Hide, Destroy or the unit
      // itself.
      hasClose_ = false;
    } else {
      // A little larger than the visible 2 * aspect by 2 units, so no uncovered edge shows.
      Box(root, "Backdrop", {0, 0}, {2 * aspect + 0.2f, 2.2f}, engine::Color(0, 0, 0, 0.8f), 0);
      const float w = std::min(1.6f * aspect, 2.6f), h = 1.5f;
      Box(root, "Panel", {0, 0}, {w, h}, engine::Color(1.0f, 0.93f, 0.55f, 1), 1);
      Label(root, label, {0, 0.15f}, 0.012f, engine::Color(0.2f, 0.12f, 0, 1), 2);
      Label(root, kind_ == "Reward" ? "watch to earn the reward" : "advertisement", {0, -0.15f}, 0.01f,
            engine::Color(0.35f, 0.25f, 0.05f, 1), 2);
      body_ = {-w / 2, -h / 2, w / 2, h / 2};
      // The close button shows at once: every interruption can be left at any moment.
      const float s = 0.24f;
      // Puts the button 0.04 units in from the panel's top right corner. At 16:9 the panel is 2.6
      // wide, which gives the centre (1.14, 0.59).
      const engine::Vector2 at{w / 2 - s / 2 - 0.04f, h / 2 - s / 2 - 0.04f};
      Box(root, "Close", at, {s, s}, engine::Color(0.75f, 0.1f, 0.1f, 1), 3);
      Label(root, "X", at, 0.014f, engine::Color(1, 1, 1, 1), 4);
      close_ = {at.x - s / 2, at.y - s / 2, at.x + s / 2, at.y + s / 2};
      hasClose_ = true;
      rewarded_ = false;
      rewardTimer_ = behaviour_.rewardSeconds;
    }
    // Comes last, so a callback that calls Hide or Destroy at once finds the view and its areas
    // complete.
    Report("OnShowing");
  }

  void Close() {
    // The view goes before the reports, so a callback may call Show again without being stopped by
    // the check for an open view.
    RemoveView();
    Report("OnClosed");
    Report("OnDestroy");
  }

  // May be called with no view. Clearing view_ at once lets Show and Tick see straight away that
  // nothing is on screen.
  void RemoveView() {
    if (view_) engine::Destroy(view_.get());
    view_ = nullptr;
  }

  // kind_ and network_ must stay declared before behaviour_: members are initialised in this
  // order, and the constructor looks the behaviour up by these two.
  std::string className_, kind_, network_;
  std::shared_ptr<JavaObject> proxy_;
  int gravity_ = 1;
  Behaviour behaviour_;
  bool loading_ = false;
  float loadTimer_ = 0;
  engine::Ref<engine::GameObject> view_;
  Area body_, close_;
  bool hasClose_ = false;
  bool rewarded_ = false;
  float rewardTimer_ = 0;
};

// Ticks every unit once a frame, from an object of the current world (a world that goes takes it along, and the
// next unit made finds none and makes a new one).
struct Ticker final : engine::Component {
  void Update() override {
    // Unscaled time, so the timers go on while the game slows or stops its own clock.
    const float dt = engine::Time::unscaledDeltaTime();
    // The loop runs over a copy, and each pointer is looked up in the real list before use, which
    // skips units destroyed by an earlier report. Units made meanwhile wait for the next frame.
    const std::vector<StandInUnit*> units = Live();  // a report may make or drop units
    for (StandInUnit* u : units)
      if (std::find(Live().begin(), Live().end(), u) != Live().end()) u->Tick(dt);
  }
};

engine::Ref<engine::GameObject>& TickerObject() {
  static engine::Ref<engine::GameObject> ticker;
  return ticker;
}

void EnsureTicker() {
  // Without a current world no ticker is made. The unit is still in Live(), so a ticker created
  // with a later unit serves it too.
  if (TickerObject() || !engine::World::Current()) return;
  engine::GameObject* go = engine::GameObject::Create("AdStandIn Ticker");
  engine::DontDestroyOnLoad(go);
  go->AddComponent<Ticker>();
  TickerObject() = go;
}

// ---- the service class ----

std::string NewDeviceId() {
  std::random_device device;
  std::array<unsigned, 4> w{device(), device(), device(), device()};
  // Shapes the random bits as a version 4 UUID: this sets the version digit that opens the third
  // group, so 0x1234ABCD prints as 1234-4bcd. The next line sets the top two bits of the fourth
  // group to 10, so it opens with 8, 9, a or b.
  w[1] = (w[1] & 0xFFFF0FFFu) | 0x00004000u;
  w[2] = (w[2] & 0x3FFFFFFFu) | 0x80000000u;
  // 36 characters and the terminating zero.
  char text[37];
  std::snprintf(text, sizeof text, "%08x-%04x-%04x-%04x-%04x%08x", w[0], w[1] >> 16, w[1] & 0xFFFFu, w[2] >> 16,
                w[2] & 0xFFFFu, w[3]);
  return text;
}

std::string OperatingSystem() {
  utsname u{};
  if (uname(&u) != 0) return "-987";
  return std::string(u.sysname) + " " + u.release;
}

// Unlike a unit it has no timers: its answers go to the proxy inside Call, before Call returns.
class StandInService final : public JavaObject {
 public:
  explicit StandInService(std::shared_ptr<JavaObject> proxy) : proxy_(std::move(proxy)) {}
  const std::string& className() const override { return name_; }
  JavaValue Call(std::string_view method, const std::vector<JavaValue>& args) override {
    if (method == "GetClientID") {
      std::string id = platform::PlayerPrefs::GetString(kDeviceIdKey, "");
      if (id.empty()) {
        id = NewDeviceId();
        // Stored so that later calls answer with the same id instead of a new one.
        platform::PlayerPrefs::SetString(kDeviceIdKey, id);
      }
      if (proxy_) proxy_->Call("OnGetClientID", {1, id, OperatingSystem(), std::string()});
    } else if (method == "GetInstallRefferer") {
      if (proxy_) proxy_->Call("OnGetInstallRefferer", {std::string("utm_source=desktop-stand-in")});
    } else if (method == "ChangeOrientation") {
      // Only confirms the requested value to the caller; nothing is turned here.
      if (proxy_ && !args.empty()) proxy_->Call("OnChangeOrientation", {args[0]});
    } else if (method == "BannerGetHeight") {
      // In pixels, and returned directly instead of through the proxy: 0.12 of a height of 1080
      // gives 129.6. Show uses the same fraction, so the two agree.
      return JavaValue(TheScript().bannerHeight * static_cast<float>(engine::Screen::height()));
    } else if (method == "AddNetworkInit") {
      const int* network = args.size() == 2 ? std::get_if<int>(&args[0]) : nullptr;
      engine::Log::Info("AdStandIn:AddNetworkInit:network " + (network ? std::to_string(*network) : "?"));
    } else if (method == "AppQuit") {
    } else {
      // AppQuit has an empty branch of its own so that it does not end up here as an unknown
      // method.
      platform::detail::LogBadCall(name_, method, "no such method");
    }
    return {};
  }

 private:
  std::string name_ = kServiceClass;
  std::shared_ptr<JavaObject> proxy_;
};

// A missing argument, one of another type and a null object are all logged and give null. Callers
// keep that null and check it before each report.
std::shared_ptr<JavaObject> ProxyArg(const std::vector<JavaValue>& args, size_t index, const std::string& cls) {
  auto* p = index < args.size() ? std::get_if<std::shared_ptr<JavaObject>>(&args[index]) : nullptr;
  if (!p || !*p) engine::Log::Error("AdStandIn:" + cls + ":no callback object; its reports are dropped");
  return p ? *p : nullptr;
}

// A failure is logged here because ParseScript takes the empty text it returns as no script and
// stays silent.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    engine::Log::Error("AdStandIn:Script:cannot read '" + path + "'; every load fails as no fill");
    return {};
  }
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

// The script is replaced before the classes are registered, so units made by these factories
// already see it. Calling it again does not change the behaviour of units that exist.
void RegisterServicePluginWithScript(const std::string& scriptJson, const std::string& scriptName) {
  TheScript() = ParseScript(scriptJson, scriptName);
  platform::JavaBridge::RegisterClass(kServiceClass, [](const std::vector<JavaValue>& args) {
    return std::make_shared<StandInService>(ProxyArg(args, 1, kServiceClass));
  });
  for (const char* kind : kKinds) {
    for (const char* network : kNetworks) {
      const std::string cls = std::string(kNetworkPackage) + "Example" + kind + network;
      // The names are captured by value because the factory outlives this loop.
      platform::JavaBridge::RegisterClass(cls, [cls, kind = std::string(kind), network = std::string(network)](
                                                   const std::vector<JavaValue>& args) {
        int gravity = 1;
        if (kind == "Banner" && args.size() > 1)
          if (const int* g = std::get_if<int>(&args[1])) gravity = *g;
        return std::make_shared<StandInUnit>(cls, kind, network, ProxyArg(args, 0, cls), gravity);
      });
    }
  }
}

void RegisterServicePlugin() {
  const char* path = std::getenv(kAdStandInScriptVariable);
  // An unset or empty variable means no script, so every load fails as no fill.
  RegisterServicePluginWithScript(path && *path ? ReadFile(path) : std::string(), path ? path : "");
}

// Must build the class names exactly as registration does. Units still alive keep their own
// Behaviour, but a banner shown after this takes the default height, which Show reads from the
// script.
void UnregisterServicePlugin() {
  platform::JavaBridge::UnregisterClass(kServiceClass);
  for (const char* kind : kKinds)
    for (const char* network : kNetworks)
      platform::JavaBridge::UnregisterClass(std::string(kNetworkPackage) + "Example" + kind + network);
  TheScript() = Script{};
}

}  // namespace plugins
