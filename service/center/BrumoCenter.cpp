#include "service/center/BrumoCenter.h"
#include "service/ui/UIBrumo.h"

#include <utility>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/templates/Template.h"
#include "engine/templates/TemplateRegistry.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/device/WebOpener.h"
#include "service/ads/AdUnitsData.h"
#include "service/ads/ExampleAdUnit.h"
#include "service/ads/ScenarioBanner.h"
#include "service/ads/ScenarioInterstitial.h"
#include "service/ads/ScenarioReward.h"
#include "service/ads/Varnex.h"
#include "service/ads/ZerurEru.h"
#include "service/center/BrumoPreloader.h"
#include "service/center/Center.h"
#include "service/center/Platform.h"
#include "service/core/DevInfo.h"
#include "service/core/ThreadTimer.h"
#include "service/core/dbLocal.h"
#include "service/net/NetRequest.h"
#include "service/ui/FrameLegalDetails.h"
#include "service/ui/LayoutAppQuit.h"
#include "service/ui/LayoutRateApp.h"
#include "service/ui/LayoutSettings.h"
#include "service/ui/Layouts.h"
#include "service/ui/Locales.h"

namespace service {
namespace {

BrumoCenter* gCenter = nullptr;
DL_OnBrumoResult gOnResult;  // the creation callback, until the first rules are in place

void OnVarnexInitFirst();

// The first rules are in place (the server's, or the stored ones when the server and its reserve copy fail):
// the rest of the start-up, in order, then the creation callback.
void OnVarnexInitFirst() {
  engine::Application::SetTargetFrameRate(60);
  if (const IZerurEruGet* config = ZerurEru::_thisGet()) {
    if (config->_bannerIsUse()) ScenarioBanner::Create();
    if (config->_interstitialIsUse()) ScenarioInterstitial::Create();
    if (config->_rewardIsUse()) ScenarioReward::Create();
  }
  if (ThreadTimer* timer = ThreadTimer::_this(); timer && gCenter) timer->Init(gCenter->_hostComponent());
  // Analytics only for a centre configured with an identifier; the registration's answer switches them on.
  if (INetRequest* net = NetRequest::_this(); net && gCenter && !gCenter->m_eventsUID.empty())
    net->SetEventsUID(
        [](bool active) {
          if (gCenter) gCenter->m_isEventsActive = active;
        },
        gCenter->m_eventsUID);
  DL_OnBrumoResult onResult = std::move(gOnResult);
  gOnResult = nullptr;
  if (onResult) onResult(EBrumoResult::_INSTA);
}

}  // namespace

IBrumoCenter* BrumoCenter::_this() { return gCenter; }

void BrumoCenter::Create(DL_OnBrumoResult onResult) {
  if (gCenter) {
    if (onResult) onResult(EBrumoResult::_ALREADY_INSTALLED);
    return;
  }
  engine::GameObject* root = engine::Instantiate(engine::TemplateLibrary::Load(kTemplatePath));
  if (!root || !root->GetComponent<BrumoCenter>()) {
    // The centre must exist for the game to go on: build a bare one (no fader, advertisements off).
    engine::Log::Error(std::string("BrumoCenter:Create:template '") + kTemplatePath +
                       "' missing or without a BrumoCenter; starting a bare centre");
    if (root) engine::Destroy(root);
    root = engine::GameObject::Create("BrumoCenter");
    root->AddComponent<BrumoCenter>();
    root->AddComponent<ZerurEru>();
  }
  engine::DontDestroyOnLoad(root);
  engine::Screen::SetNeverSleep(true);  // the screen stays on for the whole run: a child plays without touching
  gOnResult = std::move(onResult);
  root->GetComponent<BrumoCenter>()->CreateServices();
}

void BrumoCenter::Awake() { gCenter = this; }

int BrumoCenter::GetLanguage() { return Locales::mi_this ? Locales::mi_this->GetLanguage() : Locales::kEnglish; }

void BrumoCenter::CreateServices() {
  dbLocal::Create();
  Varnex::Create(&OnVarnexInitFirst, this);
  // The ads façade (a component of this object) has woken with it.
  ThreadTimer::Create();
  // Network reporting comes after the session timer, whose report it becomes, and before the device data.
  const IZerurEru* account = ZerurEru::_this();
  NetRequest::Create(this, account ? account->_zerurEruAccountId() : std::string(),
                     account ? account->_zerurEruToken() : std::string());
  if (const IZerurEru* ads = ZerurEru::_this()) {
    DevInfo::Create(ads->GetPackageName(), ads->_eStoreType());
  } else {
    engine::Log::Error("BrumoCenter", "CreateServices", "no advertisement façade; device data without package name");
    DevInfo::Create("", EStoreType::_GOOGLE_PLAY);
  }
  Center::Create();
  if (Center* link = Center::instance()) {
    link->onRules = [](EAdUnitType::E type, const std::string& json) { Varnex::OnInit(type, json); };
    link->appIdOf = [](EAdNetworkType::E network) {
      const AdUnitsData* data = AdUnitsData::_this();
      const AdUnitsDataShort* record = data ? data->Get(network) : nullptr;
      return record ? record->GetAppId() : std::string();
    };
  }
  if (Varnex* rules = Varnex::_this())
    rules->mDL_onAddNetworkInit = [](EAdNetworkType::E network) {
      if (Center* link = Center::instance()) link->AddNetworkInit(network);
    };
  // The banner's height comes from the native client (a fraction of the screen height).
  if (ZerurEru* ads = GetComponent<ZerurEru>())
    ads->mDL_bannerGetHeight = [] {
      Center* link = Center::instance();
      return link ? link->BannerGetHeight() : 0.0f;
    };
  // The service screens; their texts are chosen now, from the stored or the device language.
  Locales::Create();
  // The legal texts link to the same documents on the maker's site.
  if (!urlYourSite.empty()) FrameLegalDetails::SetSiteAddress(urlYourSite);
  if (Layouts* layouts = GetComponentInChildren<Layouts>(true))
    layouts->Init();
  else
    engine::Log::Warning("BrumoCenter: CreateServices: no Layouts in the centre's template; no service screens");
  // An advertisement's click leaves the app only past the settings' parent gate.
  ExampleAdUnit::Install([](std::function<void(bool)> onPassed) {
    LayoutSettings* panel = gCenter ? LayoutSettings::Create(gCenter) : nullptr;
    if (!panel) {
      if (onPassed) onPassed(false);
      return;
    }
    panel->AskParentGate(std::move(onPassed));
  });
  // The client's answer continues the start-up on a later main-thread turn (Center::OnGetClientID).
  if (Center* link = Center::instance()) link->GetClientID();
}

void BrumoCenter::OnDestroy() {
  if (gCenter != this) return;
  gCenter = nullptr;
  // The centre owns the service objects: they go with it.
  Locales::Destroy();
  ScenarioBanner::Destroy();
  ScenarioInterstitial::Destroy();
  ScenarioReward::Destroy();
  Varnex::Destroy();
  Center::Destroy();
  NetRequest::Destroy();
  ThreadTimer::Destroy();
  DevInfo::Destroy();
  dbLocal::Destroy();
}

void BrumoCenter::OnApplicationPause(bool paused) {
  if (ThreadTimer* timer = ThreadTimer::_this()) timer->OnAppPause(paused);
}

void BrumoCenter::GetData(DL_OnGetData _onGetData) {
  const DevInfo* device = static_cast<const DevInfo*>(DevInfo::_this());
  if (!_onGetData || !device) return;
  _onGetData(device->_CLIENT_ID(), device->_CLIENT_TYPE(), device->_STORE_TYPE(), device->_OPERATING_SYSTEM_VERSION(),
             device->_PACKAGE_NAME(), device->_BUNDLE_CODE(), device->_DEVICE_LANGUAGE(), device->GetStoreType());
}

bool BrumoCenter::ReadSwitch(const char* key) {
  if (!platform::PlayerPrefs::HasKey(key)) platform::PlayerPrefs::SetInt(key, 0);
  return platform::PlayerPrefs::GetInt(key, 0) == 0;
}

void BrumoCenter::WriteSwitch(const char* key, bool on) {
  platform::PlayerPrefs::SetInt(key, on ? 0 : 1);
  platform::PlayerPrefs::Save();
}

bool BrumoCenter::RateApp(DL_OnButtonResponce _onButtonResponce) {
  LayoutRateApp* dialog = LayoutRateApp::Create();
  if (!dialog) return false;  // its layout is broken (named in the log): nobody to ask
  // While the dialog is open the session's active time and the banner's countdown stand still.
  dialog->mDL_onPause = [](bool _isPause) {
    if (ThreadTimer* timer = ThreadTimer::_this()) timer->OnAppPause(_isPause);
  };
  dialog->mDL_onReport = [](EButtonResponse _eButtonResponse) {
    if (INetRequest* net = NetRequest::_this())
      net->SendRateAppResult([](const std::string&, const std::any&) {}, static_cast<int>(_eButtonResponse));
  };
  return dialog->Show(std::move(_onButtonResponce));
}

void BrumoCenter::AppQuitTry(DL_OnButtonResponce _onButtonResponce) {
  if (LayoutAppQuit* dialog = LayoutAppQuit::Create()) {
    dialog->Show(std::move(_onButtonResponce));
    return;
  }
  // Without the quit dialog (its layout is broken, named in the log) there is nobody to ask: the request
  // stands as confirmed.
  if (_onButtonResponce) _onButtonResponce(EButtonResponse::_YES);
}

void BrumoCenter::LoadScenaSetting(DL_OnBrumoSettingClosed _onBrumoSettingClosed, DL_OnBrumoDone _onBrumoFinish) {
  if (LayoutSettings* panel = LayoutSettings::Create(this)) {
    // No interstitial may cover the panel (or its parent gate) while it is open.
    ScenarioInterstitial::SetServiceScreenOpen(true);
    panel->Show(
        [closed = std::move(_onBrumoSettingClosed)](bool _isStatus) {
          if (_isStatus) ScenarioInterstitial::SetServiceScreenOpen(false);
          if (closed) closed(_isStatus);
        },
        std::move(_onBrumoFinish));
    return;
  }
  // Without the panel (its layout is broken, named in the log) it opens and closes at once, in the order
  // callers rely on.
  if (_onBrumoSettingClosed) _onBrumoSettingClosed(false);
  if (_onBrumoSettingClosed) _onBrumoSettingClosed(true);
  if (_onBrumoFinish) _onBrumoFinish();
}

void BrumoCenter::AppQuit() {
  if (m_isQuitting) return;  // once: the program's quit path after the last frame comes here as well
  m_isQuitting = true;
  // The session's exact active time goes out with the stopped timer's count (stopping it also ends every
  // routine on this host, the reporting retries among them).
  ThreadTimer::Stop();
  if (ThreadTimer* timer = ThreadTimer::_this()) {
    const int seconds = timer->GetActiveTimeInSecond(0);
    engine::Log::Info("BrumoCenter: quitting after " + std::to_string(seconds) + " active seconds");
    if (timer->mDL_onSessionTime) timer->mDL_onSessionTime(seconds);
  }
  if (Center* link = Center::instance()) link->AppQuit();
  engine::Application::Quit();
}

void BrumoCenter::FinishQuit(std::chrono::milliseconds limit) {
  if (!gCenter) return;
  gCenter->AppQuit();
  if (NetRequest* net = NetRequest::instance()) net->WaitForSessionReport(limit);
}

void BrumoCenter::AddEvents(const std::string& _name, const std::string& _subName, const std::string& _extra,
                            float _value) {
  if (!m_isEventsActive) return;
  if (INetRequest* net = NetRequest::_this()) net->AddEvents(_name, _subName, _extra, _value);
}

namespace {

// The store the build is for and the package name the links are made of.
EStoreType Store() {
  const IZerurEru* ads = ZerurEru::_this();
  return ads ? ads->_eStoreType() : EStoreType::_GOOGLE_PLAY;
}

std::string Package() { return DevInfo::_this() ? DevInfo::_this()->_PACKAGE_NAME() : std::string(); }

// A store without such a page gives an empty link: nothing opens.
void OpenLink(const std::string& url) {
  if (!url.empty()) platform::WebOpener::Open(url);
}

}  // namespace

void BrumoCenter::RateAppGotoMarket() { OpenLink(Platform::GetPathRateApp(Store(), Package())); }

void BrumoCenter::OpenSite() {
  engine::Log::Info("Click: OpenSite");  // a parent's tap, not a fault: an error line would read as one
  OpenLink(Platform::GetUrlSite(Store(), urlYourSite, Package()));
}

void BrumoCenter::MoreGames() { OpenLink(Platform::GetUrlMoreGames(Store(), m_developerName, Package())); }

void RegisterServiceComponents() {
  engine::TemplateRegistry::Register<BrumoCenter>("BrumoCenter")
      .Field("urlYourSite", &BrumoCenter::urlYourSite)
      .Field("m_eventsUID", &BrumoCenter::m_eventsUID)
      .Field("m_developerName", &BrumoCenter::m_developerName);
  RegisterAdsComponents();
  RegisterServiceUiComponents();
  RegisterLayoutAppQuit();
  RegisterLayoutRateApp();
  RegisterUIBrumo();
  // The service test panel reaches the centre through these two (it stands below it).
  UIBrumo::centerHook = [] { return BrumoCenter::_this(); };
  UIBrumo::createCenterHook = [](DL_OnBrumoResult onResult) { BrumoCenter::Create(std::move(onResult)); };
  RegisterPreloader();
}

}  // namespace service
