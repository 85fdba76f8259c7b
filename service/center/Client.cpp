/*
 * Provides the two native clients and brings their answers to the centre link. Calls go out
 * through IClientAds; the plugin answers by method name through the Java proxy, the desktop client
 * builds its answers itself, and both pass them through ToCenter to the main thread. Apart from
 * the banner height, which is returned directly, a caller has to wait for the matching IOnCenter
 * call.
 */
#include "service/center/Client.h"

#include <string>
#include <variant>

#include "engine/core/Dispatcher.h"
#include "engine/core/Log.h"
#include "platform/javabridge/JavaBridge.h"
#include "service/core/DesktopClient.h"
#include "service/core/DevInfo.h"

namespace service {
namespace {

// Runs on the main thread with the centre link, if it still exists then.
void ToCenter(std::function<void(IOnCenter&)> work) {
  // The link is looked up when the work runs, not when it is posted, so an answer that comes up
  // after Center::Destroy is dropped.
  engine::MainThreadDispatcher::Post([work = std::move(work)] {
    if (Center* centre = Center::instance()) work(*centre);
  });
}

// The plugin's callbacks by name, on whatever thread the plugin calls them.
class ClientProxy final : public platform::AndroidJavaProxy {
 public:
  ClientProxy() : AndroidJavaProxy(Client::kCallbackInterface) {}

  platform::JavaValue Invoke(std::string_view method, const std::vector<platform::JavaValue>& args) override {
    // Arguments are read leniently: a missing one, or one of another type, becomes an empty text
    // here and 0 in number below. OnGetClientID with two arguments thus passes on empty os and
    // bundle values.
    auto text = [&args](size_t i) {
      const std::string* s = i < args.size() ? std::get_if<std::string>(&args[i]) : nullptr;
      return s ? *s : std::string();
    };
    auto number = [&args](size_t i) {
      const int* n = i < args.size() ? std::get_if<int>(&args[i]) : nullptr;
      return n ? *n : 0;
    };
    if (method == "OnChangeOrientation") {
      // The values are copied into the closure, because args is only a reference and the work may
      // run after this call has returned.
      ToCenter([o = number(0)](IOnCenter& c) { c.OnChangeOrientation(o); });
    } else if (method == "OnGetClientID") {
      ToCenter([type = number(0), id = text(1), os = text(2), bundle = text(3)](IOnCenter& c) {
        c.OnGetClientID(type, id, os, bundle);
      });
    } else if (method == "OnGetInstallRefferer") {
      ToCenter([r = text(0)](IOnCenter& c) { c.OnGetInstallRefferer(r); });
    } else if (method == "OnCheckPermissionCamera") {
      ToCenter([b = number(0)](IOnCenter& c) { c.OnCheckPermissionCamera(b); });
    } else if (method == "OnCrashReport") {
      ToCenter([d = text(0), m = text(1)](IOnCenter& c) { c.OnCrashReport(d, m); });
    } else {
      engine::Log::Error("Client", "Invoke", "the plugin called '" + std::string(method) + "', which is not a callback");
    }
    return {};
  }
};

class PluginClient final : public IClientAds {
 public:
  PluginClient(bool isTesting, int contentRating)
      : proxy_(std::make_shared<ClientProxy>()),
        mc_sdkAds_(Client::kPluginClass, platform::JavaBridge::currentActivity(),
                   std::static_pointer_cast<platform::JavaObject>(proxy_), isTesting, contentRating) {}
  bool valid() const { return mc_sdkAds_.valid(); }

  void ChangeOrientation(int o) override { mc_sdkAds_.Call("ChangeOrientation", o); }
  void GetClientID() override { mc_sdkAds_.Call("GetClientID"); }
  void GetInstallRefferer(int storeType) override { mc_sdkAds_.Call("GetInstallRefferer", storeType); }
  void AddNetworkInit(EAdNetworkType::E network, const std::string& appId) override {
    mc_sdkAds_.Call("AddNetworkInit", static_cast<int>(network), appId);
  }
  float BannerGetHeight() override { return mc_sdkAds_.Call<float>("BannerGetHeight"); }
  void AppQuit() override { mc_sdkAds_.Call("AppQuit"); }

 private:
  // Declared before mc_sdkAds_ because members are initialised in this order and the plugin's
  // constructor is handed the proxy.
  std::shared_ptr<ClientProxy> proxy_;
  platform::AndroidJavaObject mc_sdkAds_;
};

class DesktopClientAds final : public IClientAds {
 public:
  void ChangeOrientation(int o) override {
    ToCenter([o](IOnCenter& c) { c.OnChangeOrientation(o); });
  }
  void GetClientID() override {
    // The answer is worked out on the calling thread; only its delivery is posted.
    const ClientIDAnswer a = DesktopClient::GetClientID(DevInfo::sources());
    ToCenter([a](IOnCenter& c) {
      c.OnGetClientID(a._clientType, a._clientId, a._operating_system_version, a._bundle_code);
    });
  }
  void GetInstallRefferer(int) override {
    ToCenter([](IOnCenter& c) { c.OnGetInstallRefferer(DesktopClient::kInstallReferrer); });
  }
  void AddNetworkInit(EAdNetworkType::E network, const std::string&) override {
    engine::Log::Debug("Client: no advertisement network " + std::to_string(static_cast<int>(network)) +
                       " on the desktop");
  }
  float BannerGetHeight() override { return 0; }
  void AppQuit() override {}
};

}  // namespace

std::shared_ptr<IClientAds> Client::Create(bool _isTesting, int _eContentRating) {
  if (platform::JavaBridge::HasClass(kPluginClass)) {
    auto plugin = std::make_shared<PluginClient>(_isTesting, _eContentRating);
    // A registered class is not enough: if the plugin object could not be made, this client is
    // dropped and the desktop one takes its place, so the caller gets a client either way.
    if (plugin->valid()) return plugin;
    engine::Log::Error("Client", "Create", std::string("the plugin '") + kPluginClass +
                                               "' would not start; the desktop client answers instead");
  }
  return CreateDesktop();
}

std::shared_ptr<IClientAds> Client::CreateDesktop() { return std::make_shared<DesktopClientAds>(); }

}  // namespace service
