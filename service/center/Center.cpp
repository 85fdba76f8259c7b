/*
 * Ties the native client to the rest of the service layer and runs the start-up as a chain of
 * answers. GetClientID begins it; OnGetClientID stores the device data, sends the first rules
 * request and, on a first start, asks for the install referrer. The rules leave through onRules,
 * so that hook has to be set before the identifier is requested. Other service objects are looked
 * up at the time of the call and may be absent.
 */
#include "service/center/Center.h"

#include "engine/core/Log.h"
#include "service/ads/ZerurEru.h"
#include "service/center/Client.h"
#include "service/core/DevInfo.h"
#include "service/core/dbLocal.h"
#include "service/net/NetRequest.h"

namespace service {

void Center::Create() {
  if (mi_this) return;
  // The settings are read once here, so the advertisement object has to exist by now; without it
  // the client starts with testing off and the children's rating.
  const IZerurEruGet* config = ZerurEru::_thisGet();
  const IZerurEru* ads = ZerurEru::_this();
  Create(Client::Create(config && config->_isTesting(),
                        static_cast<int>(ads ? ads->_eContentRating() : EContentRating::_CHILDREN)));
}

void Center::Create(std::shared_ptr<IClientAds> client) {
  if (mi_this) return;
  // A null client is replaced, so the methods can use client_ without a check.
  if (!client) client = Client::CreateDesktop();
  mi_this.reset(new Center(std::move(client)));
}

void Center::Destroy() { mi_this.reset(); }

void Center::GetClientID() { client_->GetClientID(); }

void Center::GetInstallRefferer() {
  const IdbLocal* store = dbLocal::_this();
  if (!store || !store->_firstStart()) return;
  const DevInfo* device = static_cast<const DevInfo*>(DevInfo::_this());
  client_->GetInstallRefferer(static_cast<int>(device ? device->GetStoreType() : EStoreType::_GOOGLE_PLAY));
}

std::string Center::UsedAdTypeList() {
  const IZerurEruGet* config = ZerurEru::_thisGet();
  if (!config) return {};
  std::string list;
  auto add = [&list](bool used, const char* type) {
    if (!used) return;
    if (!list.empty()) list += ",";
    list += type;
  };
  // With banner and rewarded in use the list becomes "0,2"; with none in use it stays empty.
  add(config->_bannerIsUse(), "0");
  add(config->_interstitialIsUse(), "1");
  add(config->_rewardIsUse(), "2");
  return list;
}

void Center::Starting() {
  INetRequest* net = NetRequest::_this();
  if (!net) {
    engine::Log::Error("Center", "Starting", "no network reporting; the rules start from the stored ones");
    // Called directly with empty rules, so the start-up goes on without a server.
    if (onRules) onRules(EAdUnitType::E::_SELECT, {});
    return;
  }
  net->VarnexInit(
      [](const std::string& json, const std::any& extra) {
        // The pointer form of any_cast gives null for another type instead of throwing; the type
        // then falls back to _SELECT.
        const EAdUnitType::E* type = std::any_cast<EAdUnitType::E>(&extra);
        // Looked up again because the link may have been destroyed while the request was under
        // way.
        if (Center* centre = Center::instance(); centre && centre->onRules)
          centre->onRules(type ? *type : EAdUnitType::E::_SELECT, json);
      },
      EAdUnitType::E::_SELECT, UsedAdTypeList(), true);
}

bool Center::NetworkInitAllowed(EAdNetworkType::E network, EStoreType store) {
  switch (network) {
    case EAdNetworkType::E::_ADMOB:
      return store == EStoreType::_GOOGLE_PLAY || store == EStoreType::_APPLE || store == EStoreType::_AMAZON;
    case EAdNetworkType::E::_HUADS: return store == EStoreType::_HUAWEI;
    case EAdNetworkType::E::_FACEBOOK:
    case EAdNetworkType::E::_ENGINE_ADS:
    case EAdNetworkType::E::_APPLOVIN:
    case EAdNetworkType::E::_IRON_SOURCE: return true;
    default: return false;
  }
}

void Center::AddNetworkInit(EAdNetworkType::E _eAdNetworkType) {
  const IZerurEru* ads = ZerurEru::_this();
  const EStoreType store = ads ? ads->_eStoreType() : EStoreType::_GOOGLE_PLAY;
  if (!NetworkInitAllowed(_eAdNetworkType, store)) return;
  client_->AddNetworkInit(_eAdNetworkType, appIdOf ? appIdOf(_eAdNetworkType) : std::string());
}

void Center::ChangeOrientation(int orientation) { client_->ChangeOrientation(orientation); }

float Center::BannerGetHeight() {
  // The client answers in pixels: 150 on a screen 1500 high gives 0.1. An unknown height gives 0
  // and avoids the division.
  const int screen = DevInfo::_this() ? DevInfo::_this()->_SCREEN_HEIGHT() : 0;
  return screen > 0 ? client_->BannerGetHeight() / static_cast<float>(screen) : 0.0f;
}

void Center::AppQuit() { client_->AppQuit(); }

void Center::OnChangeOrientation(int _screenOrientation) {
  if (onOrientation) onOrientation(_screenOrientation);
}

void Center::OnGetClientID(int _clientType, const std::string& _clientId, const std::string& _operating_system_version,
                           const std::string& _bundle_code) {
  // The device data comes first because GetInstallRefferer takes the store type from it.
  if (IDevInfoW* device = DevInfo::_thisW())
    device->OnCreate(_clientType, _clientId, _operating_system_version, _bundle_code);
  Starting();
  GetInstallRefferer();
}

void Center::OnGetInstallRefferer(const std::string& _installRefferer) {
  if (INetRequest* net = NetRequest::_this()) net->OnInstallRefferer(_installRefferer);
}

void Center::OnCrashReport(const std::string& _crashDetails, const std::string& _messageError) {
  if (INetRequest* net = NetRequest::_this()) net->SendCrashReport(_crashDetails, _messageError);
}

}  // namespace service
