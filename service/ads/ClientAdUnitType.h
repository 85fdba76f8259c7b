// The client of an external network's unit: a Java object of the native advertisement plugin, one per network
// and kind ("com.zerureru.brumoplugin.exampleNetworks.ExampleBanner_ADMOB" and so on), and the proxy through
// which the plugin reports back. The plugin may report on its own thread: the proxy hands every report to the
// main thread, and drops it when the unit has gone by then.
#pragma once

#include <memory>
#include <string>

#include "service/ads/IClientAdUnit.h"
#include "service/api/EAdUnitType.h"

namespace platform {
class JavaObject;
}

namespace service {

class ClientAdUnitType final : public IClientAdUnit {
 public:
  static constexpr const char* kPackage = "com.zerureru.brumoplugin.exampleNetworks.";
  static constexpr const char* kCallbackInterface = "com.zerureru.brumoplugin.exampleNetworks.IOnClientAdUnit";

  // The network's member name ("_ADMOB"); "_ERROR" for anything else.
  static std::string NetworkName(EAdNetworkType::E _network);
  // The plugin class of that kind and network; empty for kinds that have no unit.
  static std::string ClassName(EAdUnitType::E _kind, EAdNetworkType::E _network);

  // Creates the Java object at once. Without the plugin class (logged) every load fails on a later turn as a
  // network that is not initialised, and the other calls do nothing.
  ClientAdUnitType(EAdUnitType::E _kind, EAdNetworkType::E _network, EGravity _gravity, IOnClientAdUnit* _unit);
  ~ClientAdUnitType() override;

  bool valid() const { return mc_sdk != nullptr; }

  struct Link;  // the unit, shared with the reports in flight

  void SetGravity(EGravity _eGravity) override;
  void Load(const std::string& _adUnitId, int _adUnitPrice) override;
  void Load(EAdNetworkType::E, const RuleCrossData&, int) override {}  // external clients ignore the own form
  void Show() override;
  void Hide() override;
  void Destroy() override;
  void ClickThrough() override;

 private:
  std::shared_ptr<Link> link_;
  std::shared_ptr<platform::JavaObject> mi_onClientAdUnit;  // the proxy
  std::shared_ptr<platform::JavaObject> mc_sdk;
};

}  // namespace service
