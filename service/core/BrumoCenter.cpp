#include "service/core/BrumoCenter.h"

#include <utility>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/templates/Template.h"
#include "engine/templates/TemplateRegistry.h"
#include "platform/prefs/PlayerPrefs.h"
#include "service/ads/ZerurEru.h"
#include "service/core/BrumoPreloader.h"
#include "service/ui/Fader.h"

namespace service {
namespace {

BrumoCenter* gCenter = nullptr;

engine::Routine FinishStartUp(DL_OnBrumoResult onResult) {
  co_await engine::NextFrame{};  // the first start-up completes on a later main-thread turn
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
  centre->StartRoutine("FinishStartUp", FinishStartUp(std::move(onResult)));
}

void BrumoCenter::Awake() { gCenter = this; }

void BrumoCenter::OnDestroy() {
  if (gCenter == this) gCenter = nullptr;
}

bool BrumoCenter::ReadSwitch(const char* key) {
  if (!platform::PlayerPrefs::HasKey(key)) platform::PlayerPrefs::SetInt(key, 0);
  return platform::PlayerPrefs::GetInt(key, 0) == 0;
}

bool BrumoCenter::RateApp(DL_OnButtonResponce) { return false; }  // no rate dialog in this build

void BrumoCenter::AppQuitTry(DL_OnButtonResponce _onButtonResponce) {
  // Without the quit dialog there is nobody to ask: the request stands as confirmed.
  if (_onButtonResponce) _onButtonResponce(EButtonResponse::_YES);
}

void BrumoCenter::LoadScenaSetting(DL_OnBrumoSettingClosed _onBrumoSettingClosed, DL_OnBrumoDone _onBrumoFinish) {
  // No settings panel yet: it opens and closes at once, in the order callers rely on.
  if (_onBrumoSettingClosed) _onBrumoSettingClosed(false);
  if (_onBrumoSettingClosed) _onBrumoSettingClosed(true);
  if (_onBrumoFinish) _onBrumoFinish();
}

void BrumoCenter::AppQuit() { engine::Application::Quit(); }

void RegisterServiceComponents() {
  engine::TemplateRegistry::Register<BrumoCenter>("BrumoCenter").Field("urlYourSite", &BrumoCenter::urlYourSite);
  RegisterAdsComponents();
  RegisterFaderComponents();
  RegisterPreloader();
}

}  // namespace service
