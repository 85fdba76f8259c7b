/*
 * Builds the reports that go to the servers. An operation fills a NetInfo with keyed fields,
 * either from scratch or through the shared builders for rule requests and advertisement events,
 * appends what is particular to it and hands it to Send. Two paths differ: analytics events become
 * JSON text for PushEvent, and pictures go straight to the HTTP client, with images_ holding each
 * request until it completes. The single instance is also reached from the crash-report and
 * session-timer hooks, so Create sets it before installing them and Destroy removes them before
 * releasing it.
 */
#include "service/net/NetRequest.h"

#include <chrono>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "platform/http/HttpClient.h"
#include "platform/http/HttpRequest.h"
#include "service/api/AdsFacade.h"
#include "service/core/CrashReport.h"
#include "service/core/DevInfo.h"
#include "service/core/ThreadTimer.h"
#include "service/net/NetRecords.h"

namespace service {
namespace {

// Device values as reports send them; the start values while there is no device data.
struct Device {
  // Looked up anew for each Device, which lives for one report: a report built before DevInfo
  // exists carries the start values, and a later one the real values.
  const IDevInfo* info = DevInfo::_this();
  DevInfoBase start;
  std::string bundleCode() const { return info ? info->_BUNDLE_CODE() : start.m_bundle_code; }
  std::string osVersion() const { return info ? info->_OPERATING_SYSTEM_VERSION() : start.m_operating_system_version; }
  // Make and model have no start value; without device data they go out as empty text.
  std::string make() const { return info ? info->_MAKE() : ""; }
  std::string model() const { return info ? info->_MODEL() : ""; }
};

// Enums travel as their numbers, so renumbering a value changes what the server receives.
int Index(EAdUnitType::E type) { return static_cast<int>(type); }
int Index(EAdNetworkType::E network) { return static_cast<int>(network); }

}  // namespace

// The early return comes before the environment is read and a client is made, so a repeated call
// costs nothing. The other overload checks again because it can be called directly.
void NetRequest::Create(engine::Component* host, const std::string& accountId, const std::string& token) {
  if (mi_this) return;
  const NetSettings settings = NetSettings::FromEnvironment();
  std::shared_ptr<platform::IHttpClient> client;
  if (settings.enabled) client = std::make_shared<platform::HttpClient>();  // no worker thread while off
  Create(host, accountId, token, settings, std::move(client));
}

void NetRequest::Create(engine::Component* host, const std::string& accountId, const std::string& token,
                        NetSettings settings, std::shared_ptr<platform::IHttpClient> client) {
  if (mi_this) return;
  // Read before settings is moved into the instance; afterwards the moved-from object should not
  // be relied on.
  const int probes = settings.probeReports;
  mi_this = std::make_unique<NetRequest>(host, accountId, token, std::move(settings), std::move(client));
  // Internal failures of the whole service layer now go to the crash-report server as well as to the log.
  CrashReport::Install([](std::string_view cls, std::string_view method, std::string_view code,
                          std::string_view message, bool isWarning) {
    // The hook captures nothing and looks the instance up at each call, so it does nothing when
    // there is none. The views are copied because CrashWarn and CrashError take std::string.
    if (!mi_this) return;
    const std::string c(cls), m(method), k(code), t(message);
    isWarning ? mi_this->CrashWarn(c, m, k, t) : mi_this->CrashError(c, m, k, t);
  });
  // The timer has to exist by now. If it does not, the session hook is left out, and a later
  // Create returns early without adding it.
  if (ThreadTimer* timer = ThreadTimer::_this())
    timer->mDL_onSessionTime = [](int seconds) {
      if (mi_this) mi_this->SendSessionTime(seconds);
    };
  // Start-up test reports: with probes = 2 the texts are "probe 1 of 2" and "probe 2 of 2"; zero
  // or a negative count sends none. They call SendCrashReport directly and so skip the queue check
  // in CrashSend.
  for (int i = 1; i <= probes; ++i)
    mi_this->SendCrashReport("U_SDK: Probe: Report: !!!", "probe " + std::to_string(i) + " of " + std::to_string(probes));
}

// Both hooks are emptied first, so neither can call into the instance while it is being torn down.
// Create may be called again afterwards.
void NetRequest::Destroy() {
  if (!mi_this) return;
  CrashReport::Install({});
  if (ThreadTimer* timer = ThreadTimer::_this()) timer->mDL_onSessionTime = {};
  mi_this.reset();
}

// Public because std::make_unique needs it. An instance built directly is not registered as
// mi_this and gets no hooks.
NetRequest::NetRequest(engine::Component* host, std::string accountId, std::string token, NetSettings settings,
                       std::shared_ptr<platform::IHttpClient> client)
    : NetBase(host, std::move(accountId), std::move(token), std::move(settings), std::move(client)) {}

// Returns the request unsent so that the caller can append more: VarnexInit adds the type list,
// VarnexScenarioGet sends it as it is. Without device data the screen values are 0 and the
// language is "EN".
std::shared_ptr<NetInfo> NetRequest::GetPostInitOrGs(Commands::E kind, DL_OnReceive onReceive, EAdUnitType::E type,
                                                     bool isQueueReset) const {
  auto info = NewInfo(kind, std::move(onReceive), type);
  const IZerurEruGet* config = AdsFacade::mi_thisGet;
  const IZerurEru* ads = AdsFacade::mi_this;
  const IDevInfo* device = DevInfo::_this();
  const Device d;
  info->Add(Keys::_TEST, config && config->_isTesting() ? "1" : "0");
  info->Add(Keys::_TEST, "0");
  info->Add(Keys::_SDK_VERSION_CODE, BuildConfig::_SDK_VERSION_FULL);
  info->Add(Keys::_BUNDLE_CODE, d.bundleCode());
  info->Add(Keys::_SCREEN_HEIGHT, device ? device->_SCREEN_HEIGHT() : 0);
  info->Add(Keys::_SCREEN_WIDTH, device ? device->_SCREEN_WIDTH() : 0);
  info->Add(Keys::_SCREEN_ORIENTATION, device ? device->_SCREEN_ORIENTATION() : 0);
  info->Add(Keys::_DEVICE_LANGUAGE, device ? device->_DEVICE_LANGUAGE() : "EN");
  info->Add(Keys::_OPERATING_SYSTEM_VERSION, d.osVersion());
  info->Add(Keys::_MAKE, d.make());
  info->Add(Keys::_MODEL, d.model());
  info->Add(Keys::_AD_TYPE_ID, Index(type));
  info->Add(Keys::_QUEUE_RESET, isQueueReset ? 1 : 0);
  // Year of birth and gender only for an audience that is not children.
  if (ads && ads->_eContentRating() != EContentRating::_CHILDREN) {
    // Also left out when there is no ads object, since the audience is then unknown.
    info->Add(Keys::_YOB, device ? device->_YOB() : d.start.m_yob);
    info->Add(Keys::_GENDER, device ? device->_GENDER() : d.start.m_gender);
  }
  return info;
}

// Common part of the advertisement reports, returned unsent so that callers can add a rule, an
// error or another field. The time is taken here, when the report is built, not when it is
// transferred.
std::shared_ptr<NetInfo> NetRequest::SendEventDefault(Commands::E kind, EAdNetworkType::E network, int price,
                                                      const std::string& brumoAdId, EAdUnitType::E type,
                                                      DL_OnReceive onReceive) const {
  auto info = NewInfo(kind, std::move(onReceive));
  info->Add(Keys::_AD_NETWORK_ID, Index(network));
  info->Add(Keys::_AD_PRICE_LEVEL, price);
  info->Add(Keys::_BRUMO_AD_ID, brumoAdId);
  info->Add(Keys::_BUNDLE_CODE, Device().bundleCode());
  info->Add(Keys::_AD_TYPE_ID, Index(type));
  info->Add(Keys::_TIME, TimeMicros());
  info->Add(Keys::_SDK_VERSION_CODE, BuildConfig::_SDK_VERSION_FULL);
  return info;
}

void NetRequest::VarnexInit(DL_OnReceive _onReceive, EAdUnitType::E _eAdUnitType, const std::string& _eAdUnitTypeList,
                            bool _isQueueReset) {
  auto info = GetPostInitOrGs(Commands::E::_VARNEX_INIT, std::move(_onReceive), _eAdUnitType, _isQueueReset);
  info->Add(Keys::_AD_TYPE_LIST, _eAdUnitTypeList);
  Send(std::move(info));
}

void NetRequest::VarnexScenarioGet(DL_OnReceive _onReceive, EAdUnitType::E _eAdUnitType, bool _isQueueReset) {
  Send(GetPostInitOrGs(Commands::E::_VARNEX_SCENARIO_GET, std::move(_onReceive), _eAdUnitType, _isQueueReset));
}

void NetRequest::OnInstallRefferer(const std::string& _installRefferer) {
  auto info = NewInfo(Commands::E::_EVENT_INSTALL);
  info->Add(Keys::_SDK_VERSION_CODE, BuildConfig::_SDK_VERSION_FULL);
  info->Add(Keys::_UTM_RAW, _installRefferer);
  Send(std::move(info));
}

void NetRequest::SendSessionTime(int _sessionTime) {
  const Device d;
  auto info = NewInfo(Commands::E::_SESSION_TIME);
  info->Add(Keys::_OPERATING_SYSTEM_VERSION, d.osVersion());
  info->Add(Keys::_BUNDLE_CODE, d.bundleCode());
  info->Add(Keys::_SESSION_TIME, _sessionTime);
  info->Add(Keys::_SDK_VERSION_CODE, BuildConfig::_SDK_VERSION_FULL);
  Send(std::move(info));
}

void NetRequest::SendEventLoaded(EAdNetworkType::E _network, EAdUnitType::E _type, int _price,
                                 const std::string& _brumoAdId) {
  Send(SendEventDefault(Commands::E::_EVENT_ON_LOADED, _network, _price, _brumoAdId, _type));
}

void NetRequest::SendEventLoadFailed(EAdNetworkType::E _network, EAdUnitType::E _type, int _price,
                                     const std::string& _brumoAdId, int _errorCode) {
  auto info = SendEventDefault(Commands::E::_EVENT_LOAD_FAILED, _network, _price, _brumoAdId, _type);
  // A load failure carries a numeric code under its own key, whereas a show error carries text
  // under _ERROR.
  info->Add(Keys::_ERROR_TYPE_INT, _errorCode);
  Send(std::move(info));
}

void NetRequest::SendEventShowing(EAdNetworkType::E _network, EAdUnitType::E _type, int _price, int _ruleId,
                                  const std::string& _brumoAdId) {
  auto info = SendEventDefault(Commands::E::_EVENT_SHOWING, _network, _price, _brumoAdId, _type);
  info->Add(Keys::_ID_RULE, _ruleId);
  Send(std::move(info));
}

void NetRequest::SendEventShowingError(EAdNetworkType::E _network, int _price, const std::string& _brumoAdId,
                                       EAdUnitType::E _type, const std::string& _messageError) {
  auto info = SendEventDefault(Commands::E::_EVENT_SHOW_ERROR, _network, _price, _brumoAdId, _type);
  info->Add(Keys::_ERROR, _messageError);
  Send(std::move(info));
}

void NetRequest::SendEventClick(EAdNetworkType::E _network, EAdUnitType::E _type, int _price, int _ruleId,
                                const std::string& _brumoAdId) {
  auto info = SendEventDefault(Commands::E::_EVENT_CLICK, _network, _price, _brumoAdId, _type);
  info->Add(Keys::_ID_RULE, _ruleId);
  Send(std::move(info));
}

void NetRequest::SendEventRewarded(DL_OnReceive _onReceive, EAdNetworkType::E _network, int _price, int _ruleId,
                                   const std::string& _brumoAdId, bool _isIgnore) {
  // The unit type is not a parameter here: a reward report is sent as _REWARD.
  auto info = SendEventDefault(Commands::E::_EVENT_REWARD, _network, _price, _brumoAdId, EAdUnitType::E::_REWARD,
                               std::move(_onReceive));
  info->Add(Keys::_ID_RULE, _ruleId);
  info->Add(Keys::_IGNORE_REWARD, _isIgnore ? 1 : 0);
  Send(std::move(info));
}

void NetRequest::SendRateAppResult(DL_OnReceive _onReceive, int _rateResult) {
  // Reuses the advertisement event layout: the rating result travels in the price field, so a
  // result of 5 is sent as price level 5, with an empty advertisement id.
  auto info = SendEventDefault(Commands::E::_EVENT_RATE_APP, EAdNetworkType::E::_CROSS_PROMOTION, _rateResult, "",
                               EAdUnitType::E::_BANNER, std::move(_onReceive));
  // The value stored by the last TRate::Apply; -1 if none has been applied yet.
  info->Add(Keys::_ID_RULE, TRate::_QID);
  Send(std::move(info));
}

void NetRequest::CrashError(const std::string& _class, const std::string& _method, const std::string& _code,
                            const std::string& _message) {
  CrashSend(_class, _method, _code, _message, "???");
}

void NetRequest::CrashWarn(const std::string& _class, const std::string& _method, const std::string& _code,
                           const std::string& _message) {
  CrashSend(_class, _method, _code, _message, "!!!");
}

void NetRequest::CrashSend(const std::string& _class, const std::string& _method, const std::string& _code,
                           const std::string& _message, const char* status) {
  // Drops the report silently once the queue is longer than the limit, so a failure that keeps
  // repeating cannot grow it endlessly. A queue exactly at the limit still takes one more.
  if (ml_netOthers().size() > kQueueLimit) return;
  const std::string details = "U_SDK: " + _class + ": " + _method + ": " + status;
  SendCrashReport(details, _code.empty() ? _message : _code + ": " + _message);
}

void NetRequest::SendCrashReport(const std::string& _crashDetails, const std::string& _error) {
  // Works on a copy: "a=1&b=2" is sent as "a=1$b=2". Only the error text is changed, not the
  // details.
  std::string error = _error;
  for (char& c : error)
    if (c == '&') c = '$';
  const Device d;
  auto info = NewInfo(Commands::E::_CRASH_REPORT);
  info->Add(Keys::_SDK_VERSION_CODE, BuildConfig::_SDK_VERSION_FULL);
  info->Add(Keys::_OPERATING_SYSTEM_VERSION, d.osVersion());
  info->Add(Keys::_MAKE, d.make());
  info->Add(Keys::_MODEL, d.model());
  info->Add(Keys::_BUNDLE_CODE, d.bundleCode());
  info->Add(Keys::_CRASH_DETAILS, _crashDetails);
  info->Add(Keys::_CRASH_REPORT, error);
  info->Add(Keys::_TIME, TimeMicros());
  Send(std::move(info));
}

void NetRequest::SetEventsUID(Dl_OnEvents _onEvents, const std::string& _uId) {
  StartEvents(std::move(_onEvents), _uId);
}

void NetRequest::AddEvents(const std::string& _name, const std::string& _subName, const std::string& _extra,
                           float _value) {
  // Wall-clock milliseconds, so T can step backwards if the system clock is set back.
  const long long ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
  char value[64];
  // %g keeps six significant digits: 2.5 becomes "2.5" and 1234567 becomes "1.23457e+06". The
  // value goes into the event as quoted text, while T is a bare number.
  std::snprintf(value, sizeof(value), "%g", static_cast<double>(_value));
  PushEvent("{\"U0\":\"" + _name + "\",\"U1\":\"" + _subName + "\",\"U2\":\"" + _extra + "\",\"U3\":\"" + value +
            "\",\"T\":" + std::to_string(ms) + "}");
}

// Runs as a sprite load and keeps only the texture, so the zero scale and the default pivot do not
// matter to the caller. A failed load arrives as a null texture.
void NetRequest::LoadTexture(const std::string& _url, Dl_OnLoadTexture _onLoadTexture) {
  LoadSprite(_url, 0, {}, [onLoad = std::move(_onLoadTexture)](std::shared_ptr<engine::Sprite> sprite) {
    if (onLoad) onLoad(sprite ? sprite->texture() : nullptr);
  });
}

void NetRequest::LoadSprite(const std::string& _url, float _pixelsPerUnit, engine::Vector2 _pivot,
                            Dl_OnLoadSprite _onLoadSprite) {
  // Picture addresses come from the scenario server: only https ones (or the test exception) are fetched.
  if (!CanSend(_url)) {
    engine::Log::Error("NetRequest", "LoadSprite", "not fetched: " + platform::MaskSecrets(_url));
    // On refusal the callback runs before LoadSprite returns, so callers must be ready for it at
    // once.
    if (_onLoadSprite) _onLoadSprite(nullptr);
    return;
  }
  auto request = platform::HttpRequest::GetImage(_url);
  request->options.maxResponseBytes = settings().maxResponseBytes;
  request->options.caFile = settings().caFile;
  request->SetOnComplete([this, _pixelsPerUnit, _pivot, onLoad = std::move(_onLoadSprite)](platform::HttpRequest& r) {
    // The map entry may be the last owner of the request, and the request holds this very lambda.
    // Keeping a reference until the body ends stops both from being destroyed while running. The
    // entry is erased before onLoad, so a callback that starts another load finds the map
    // consistent.
    std::shared_ptr<platform::HttpRequest> keep;
    if (auto it = images_.find(&r); it != images_.end()) {
      keep = std::move(it->second);
      images_.erase(it);
    }
    std::shared_ptr<engine::Sprite> sprite;
    // A failed transfer or a picture that yields no texture leaves the sprite null, and onLoad is
    // still told. A scale of 0 or less selects the engine default.
    if (r.succeeded())
      if (auto texture = r.CreateTexture())
        sprite = engine::Sprite::Create(texture, _pivot,
                                        _pixelsPerUnit > 0 ? _pixelsPerUnit : engine::Sprite::kDefaultPixelsPerUnit);
    if (onLoad) onLoad(sprite);
  });
  // Stored before sending, so the completion finds its entry however early it runs. The raw
  // pointer is a valid key because the mapped shared_ptr keeps the request alive.
  images_[request.get()] = request;
  client()->Send(request);
}

}  // namespace service
