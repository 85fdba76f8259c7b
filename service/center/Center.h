// The service centre's link to the maker's native client: it owns the client, receives its callbacks (each passed
// to the main thread before anything acts on it) and carries out the start-up steps that depend on the client's
// answers: the device data, the first rules request and the install referrer.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "service/api/BrumoTypes.h"
#include "service/api/EAdUnitType.h"
#include "service/net/EAdNetworkType.h"

namespace service {

class ICenter {
 public:
  virtual ~ICenter() = default;
  virtual void ChangeOrientation(int orientation) = 0;
  virtual float BannerGetHeight() = 0;  // fraction of the screen height
  virtual void AppQuit() = 0;
};

class IOnCenter {
 public:
  virtual ~IOnCenter() = default;
  virtual void OnChangeOrientation(int _screenOrientation) = 0;
  virtual void OnGetClientID(int _clientType, const std::string& _clientId, const std::string& _operating_system_version,
                             const std::string& _bundle_code) = 0;
  virtual void OnGetInstallRefferer(const std::string& _installRefferer) = 0;
  virtual void OnCheckPermissionCamera(int _buttonResponse) = 0;
  virtual void OnCrashReport(const std::string& _crashDetails, const std::string& _messageError) = 0;
};

// The native client as the centre drives it (the plugin's calls); its answers come back through IOnCenter.
class IClientAds {
 public:
  virtual ~IClientAds() = default;
  virtual void ChangeOrientation(int _screenOrientation) = 0;
  virtual void GetClientID() = 0;
  virtual void GetInstallRefferer(int _storeType) = 0;
  virtual void AddNetworkInit(EAdNetworkType::E _eAdNetworkType, const std::string& _appId) = 0;
  virtual float BannerGetHeight() = 0;  // pixels
  virtual void AppQuit() = 0;
};

class Center final : public ICenter, public IOnCenter {
 public:
  static ICenter* _this() { return mi_this.get(); }
  static Center* instance() { return mi_this.get(); }
  // Creates the single centre link once (later calls do nothing) with the native client: the plugin's when the
  // plugin's class is registered on the Java bridge, else this desktop build's own client.
  static void Create();
  // The same with a client of the caller's (tests).
  static void Create(std::shared_ptr<IClientAds> client);
  static void Destroy();

  // The plugin's "GetClientID"; the answer continues the start-up (OnGetClientID).
  void GetClientID();
  // Only while the store says first start: the plugin's "GetInstallRefferer" with the device data's store type.
  void GetInstallRefferer();
  // The first rules request: the advertisement types in use ("0" banner, "1" interstitial, "2" rewarded, joined
  // by ","), for all types, with the queue reset; the answer goes to `onRules`.
  void Starting();
  // The used types as Starting sends them.
  static std::string UsedAdTypeList();
  // Hands one network's app identifier to the plugin when the store allows it (see NetworkInitAllowed).
  void AddNetworkInit(EAdNetworkType::E _eAdNetworkType);
  static bool NetworkInitAllowed(EAdNetworkType::E network, EStoreType store);

  void ChangeOrientation(int orientation) override;
  float BannerGetHeight() override;
  // The plugin's "AppQuit" (the centre's AppQuit has stopped the timer and sent the session before).
  void AppQuit() override;

  // The client's answers, on the main thread (the client hands them over from the plugin's thread).
  void OnChangeOrientation(int _screenOrientation) override;
  void OnGetClientID(int _clientType, const std::string& _clientId, const std::string& _operating_system_version,
                     const std::string& _bundle_code) override;
  void OnGetInstallRefferer(const std::string& _installRefferer) override;
  void OnCheckPermissionCamera(int) override {}
  void OnCrashReport(const std::string& _crashDetails, const std::string& _messageError) override;

  // Set by the service centre. The first rules answer, with the type the request carried.
  std::function<void(EAdUnitType::E type, const std::string& json)> onRules;
  // The app identifier of a network's ad-unit data; empty: none.
  std::function<std::string(EAdNetworkType::E)> appIdOf;
  // The orientation the plugin reports, for the service screens.
  std::function<void(int)> onOrientation;

  const std::shared_ptr<IClientAds>& mi_clientAds() const { return client_; }

 private:
  explicit Center(std::shared_ptr<IClientAds> client) : client_(std::move(client)) {}

  std::shared_ptr<IClientAds> client_;
  inline static std::unique_ptr<Center> mi_this;
};

}  // namespace service
