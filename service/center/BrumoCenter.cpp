#include "service/center/BrumoCenter.h"

#include <utility>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/templates/Template.h"
#include "engine/templates/TemplateRegistry.h"
#include "platform/prefs/PlayerPrefs.h"
#include "service/ads/ScenarioBanner.h"
#include "service/ads/ScenarioInterstitial.h"
#include "service/ads/ScenarioReward.h"
#include "service/ads/Varnex.h"
#include "service/ads/ZerurEru.h"
#include "service/center/BrumoPreloader.h"
#include "service/core/DesktopClient.h"
#include "service/core/DevInfo.h"
#include "service/core/ThreadTimer.h"
#include "service/core/dbLocal.h"
#include "service/net/NetRequest.h"
#include "service/ui/LayoutSettings.h"
#include "service/ui/Layouts.h"
#include "service/ui/Locales.h"

namespace service {
namespace {

BrumoCenter* gCenter = nullptr;
DL_OnBrumoResult gOnResult;

void OnVarnexInitFirst();

engine::Routine FinishStartUp(DL_OnBrumoResult onResult) {
  co_await engine::NextFrame{};  // the client's answer, like the plugin's, arrives on a later main-thread turn
  if (IDevInfoW* device = DevInfo::_thisW()) {
    const ClientIDAnswer answer = DesktopClient::GetClientID(DevInfo::sources());
    device->OnCreate(answer._clientType, answer._clientId, answer._operating_system_version, answer._bundle_code);
  }
  gOnResult = std::move(onResult);
  const IZerurEruGet* config = ZerurEru::_thisGet();
  std::string types;
  const auto add = [&types](bool used, const char* type) {
    if (!used) return;
    if (!types.empty()) types.push_back(',');
    types.append(type);
  };
  add(config && config->_bannerIsUse(), "0");
  add(config && config->_interstitialIsUse(), "1");
  add(config && config->_rewardIsUse(), "2");
  if (INetRequest* net = NetRequest::_this())
    net->VarnexInit([](const std::string& _json, const std::any&) { Varnex::OnInit(EAdUnitType::E::_SELECT, _json); },
                    EAdUnitType::E::_SELECT, types, true);
  else
    Varnex::OnInit(EAdUnitType::E::_SELECT, "");
}

void OnVarnexInitFirst() {
  if (const IZerurEruGet* config = ZerurEru::_thisGet()) {
    if (config->_bannerIsUse()) ScenarioBanner::Create();
    if (config->_interstitialIsUse()) ScenarioInterstitial::Create();
    if (config->_rewardIsUse()) ScenarioReward::Create();
  }
  if (ThreadTimer* timer = ThreadTimer::_this(); timer && gCenter) timer->Init(gCenter->_hostComponent());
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
  BrumoCenter* centre = root->GetComponent<BrumoCenter>();
  centre->CreateServices();
  centre->StartRoutine("FinishStartUp", FinishStartUp(std::move(onResult)));
}

void BrumoCenter::Awake() { gCenter = this; }

int BrumoCenter::GetLanguage() { return Locales::mi_this ? Locales::mi_this->GetLanguage() : Locales::kEnglish; }

void BrumoCenter::CreateServices() {
  dbLocal::Create();
  Varnex::Create(&OnVarnexInitFirst, this);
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
  // The service screens come last; their texts are chosen now, from the stored or the device language.
  Locales::Create();
  if (Layouts* layouts = GetComponentInChildren<Layouts>(true))
    layouts->Init();
  else
    engine::Log::Error("BrumoCenter", "CreateServices", "no Layouts in the centre's template; no service screens");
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

bool BrumoCenter::RateApp(DL_OnButtonResponce) { return false; }  // no rate dialog in this build

void BrumoCenter::AppQuitTry(DL_OnButtonResponce _onButtonResponce) {
  // Without the quit dialog there is nobody to ask: the request stands as confirmed.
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
  // The session's exact active time goes out with the stopped timer's count.
  ThreadTimer::Stop();
  if (ThreadTimer* timer = ThreadTimer::_this())
    if (timer->mDL_onSessionTime) timer->mDL_onSessionTime(timer->GetActiveTimeInSecond(0));
  engine::Application::Quit();
}

void RegisterServiceComponents() {
  engine::TemplateRegistry::Register<BrumoCenter>("BrumoCenter").Field("urlYourSite", &BrumoCenter::urlYourSite);
  RegisterAdsComponents();
  RegisterServiceUiComponents();
  RegisterPreloader();
}

}  // namespace service
