/*
 * Connects one advertisement unit to the plugin object for its kind and network. Commands go
 * straight to that object through the Java bridge; its reports come back by name to Proxy, which
 * posts them to the main thread, where the matching IOnClientAdUnit method is called. Client,
 * proxy and queued reports share a Link, so a report that outlives the client finds a null unit
 * and is dropped.
 */
#include "service/ads/ClientAdUnitType.h"

#include <mutex>

#include "engine/core/Dispatcher.h"
#include "engine/core/Log.h"
#include "platform/javabridge/JavaBridge.h"

namespace service {

// Shared by the client and every report in flight: cleared when the client goes.
struct ClientAdUnitType::Link {
  // Guards the unit pointer, which the destructor clears and posted reports read.
  std::mutex mutex;
  IOnClientAdUnit* unit = nullptr;
};

namespace {

class Proxy final : public platform::AndroidJavaProxy {
 public:
  Proxy(std::shared_ptr<ClientAdUnitType::Link> link, std::string className)
      : AndroidJavaProxy(ClientAdUnitType::kCallbackInterface), link_(std::move(link)), name_(std::move(className)) {}

  platform::JavaValue Invoke(std::string_view method, const std::vector<platform::JavaValue>& args) override;

 private:
  std::shared_ptr<ClientAdUnitType::Link> link_;
  std::string name_;
};

template <class Link>
void Forward(const std::shared_ptr<Link>& link, std::function<void(IOnClientAdUnit&)> call) {
  // The post holds its own reference to the link, and the unit is looked up when it runs, not when
  // the report arrives.
  engine::MainThreadDispatcher::Post([link, call = std::move(call)] {
    IOnClientAdUnit* unit = nullptr;
    {
      // Held only while the pointer is read. The call follows outside the lock because a handler
      // may destroy the client, whose destructor takes this same mutex.
      std::lock_guard<std::mutex> lock(link->mutex);
      unit = link->unit;
    }
    if (unit) call(*unit);
  });
}

platform::JavaValue Proxy::Invoke(std::string_view method, const std::vector<platform::JavaValue>& args) {
  if (method == "OnLoaded") {
    Forward(link_, [](IOnClientAdUnit& u) { u.OnLoaded(); });
  } else if (method == "OnFailedToLoad") {
    // Count and type must both match; a wrong count or another type leaves a null pointer and
    // takes the error path.
    const int* code = args.size() == 2 ? std::get_if<int>(&args[0]) : nullptr;
    const std::string* message = args.size() == 2 ? std::get_if<std::string>(&args[1]) : nullptr;
    if (!code || !message) {
      engine::Log::Error("ClientAdUnitType", "OnFailedToLoad",
                         name_ + ": expected (int, String); taken as an internal error");
      // A malformed failure is still passed on as a failure; otherwise the unit would get no
      // answer to its load.
      Forward(link_, [](IOnClientAdUnit& u) { u.OnFailedToLoad(0, "malformed report"); });
    } else {
      // Code and message are copied, since args may be gone by the time the post runs.
      Forward(link_, [c = *code, m = *message](IOnClientAdUnit& u) { u.OnFailedToLoad(c, m); });
    }
  } else if (method == "OnShowing") {
    Forward(link_, [](IOnClientAdUnit& u) { u.OnShowing(); });
  } else if (method == "OnClicked") {
    Forward(link_, [](IOnClientAdUnit& u) { u.OnClicked(); });
  } else if (method == "OnClosed") {
    Forward(link_, [](IOnClientAdUnit& u) { u.OnClosed(); });
  } else if (method == "OnDestroy") {
    Forward(link_, [](IOnClientAdUnit& u) { u.OnDestroy(); });
  } else if (method == "OnRewarded") {
    Forward(link_, [](IOnClientAdUnit& u) { u.OnRewarded(); });
  } else {
    engine::Log::Error("ClientAdUnitType", "Invoke", name_ + ": unknown report '" + std::string(method) + "'");
  }
  return {};
}

}  // namespace

std::string ClientAdUnitType::NetworkName(EAdNetworkType::E _network) {
  switch (EAdNetworkType::GetName(static_cast<int>(_network))) {
    case EAdNetworkType::E::_CROSS_PROMOTION: return "_CROSS_PROMOTION";
    case EAdNetworkType::E::_EXCHANGE: return "_EXCHANGE";
    case EAdNetworkType::E::_BRUMO_ADVERTISING: return "_BRUMO_ADVERTISING";
    case EAdNetworkType::E::_ADMOB: return "_ADMOB";
    case EAdNetworkType::E::_FACEBOOK: return "_FACEBOOK";
    case EAdNetworkType::E::_ENGINE_ADS: return "_ENGINE_ADS";
    case EAdNetworkType::E::_HUADS: return "_HUADS";
    case EAdNetworkType::E::_APPLOVIN: return "_APPLOVIN";
    case EAdNetworkType::E::_IRON_SOURCE: return "_IRON_SOURCE";
    case EAdNetworkType::E::_GAME_OFFERS: return "_GAME_OFFERS";
    case EAdNetworkType::E::_ERROR: break;
  }
  return "_ERROR";
}

std::string ClientAdUnitType::ClassName(EAdUnitType::E _kind, EAdNetworkType::E _network) {
  const char* kind = _kind == EAdUnitType::E::_BANNER         ? "ExampleBanner"
                     : _kind == EAdUnitType::E::_INTERSTITIAL ? "ExampleInterstitial"
                     : _kind == EAdUnitType::E::_REWARD       ? "ExampleReward"
                                                              : nullptr;
  // The network name brings its own underscore: a banner for _ADMOB gives kPackage followed by
  // "ExampleBanner_ADMOB". Any other kind gives an empty string.
  return kind ? std::string(kPackage) + kind + NetworkName(_network) : std::string();
}

ClientAdUnitType::ClientAdUnitType(EAdUnitType::E _kind, EAdNetworkType::E _network, EGravity _gravity,
                                   IOnClientAdUnit* _unit)
    : link_(std::make_shared<Link>()) {
  // Set before the plugin receives the proxy, so a report sent during construction already has its
  // receiver.
  link_->unit = _unit;
  const std::string className = ClassName(_kind, _network);
  mi_onClientAdUnit = std::make_shared<Proxy>(link_, className);
  // A kind without a class name gets no plugin object, and this is not logged.
  if (className.empty()) return;
  // Only the banner class takes a gravity as second constructor argument.
  if (_kind == EAdUnitType::E::_BANNER)
    mc_sdk = platform::JavaBridge::New(className, {mi_onClientAdUnit, static_cast<int>(_gravity)});
  else
    mc_sdk = platform::JavaBridge::New(className, {mi_onClientAdUnit});
  if (!mc_sdk) engine::Log::Error("ClientAdUnitType", "ClientAdUnitType", "no plugin class '" + className + "'");
}

ClientAdUnitType::~ClientAdUnitType() {
  // From here on, reports still queued find no unit. This only detaches the receiver; it does not
  // call Destroy on the plugin object.
  std::lock_guard<std::mutex> lock(link_->mutex);
  link_->unit = nullptr;
}

void ClientAdUnitType::SetGravity(EGravity _eGravity) {
  // Without a plugin object this and the other commands do nothing and report nothing, except
  // Load.
  if (mc_sdk) mc_sdk->Call("SetGravity", {static_cast<int>(_eGravity)});
}
// The failure for a missing plugin object takes the same Forward route as real reports, so it too
// is dropped if the client goes first.
void ClientAdUnitType::Load(const std::string& _adUnitId, int _adUnitPrice) {
  if (mc_sdk) {
    mc_sdk->Call("Load", {_adUnitId, _adUnitPrice});
    return;
  }
  // No plugin object: the load fails as a network that is not initialised, so the rule moves on.
  Forward(link_, [](IOnClientAdUnit& u) { u.OnFailedToLoad(6, "no plugin object"); });
}
void ClientAdUnitType::Show() {
  if (mc_sdk) mc_sdk->Call("Show", {});
}
void ClientAdUnitType::Hide() {
  if (mc_sdk) mc_sdk->Call("Hide", {});
}
void ClientAdUnitType::Destroy() {
  if (mc_sdk) mc_sdk->Call("Destroy", {});
}
void ClientAdUnitType::ClickThrough() {
  if (mc_sdk) mc_sdk->Call("ClickThrough", {});
}

}  // namespace service
