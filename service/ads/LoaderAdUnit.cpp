/*
 * Loads and shows the advertisements of the own networks from the data in their rule. Load stores
 * the rule, fetches the pictures one after the other and reports success or a failure code to the
 * unit; Show then hands this object to a screen, which reads the texts and pictures back through
 * it and reports clicks and closing. Each load and each Destroy starts a new generation, and an
 * answer from an older one is dropped. The base addresses, the installed finder and fetcher and
 * the list of running requests are shared by all clients and have no lock.
 */
#include "service/ads/LoaderAdUnit.h"

#include <chrono>
#include <utility>

#include "engine/core/Log.h"
#include "platform/device/WebOpener.h"
#include "platform/http/HttpClient.h"
#include "platform/http/HttpRequest.h"
#include "service/core/dbLocal.h"
#include "service/net/BuildConfig.h"
#include "service/ads/ZerurEru.h"
#include "service/ui/LayoutAdUnits.h"
#include "service/ui/LayoutBanner.h"
#include "service/ui/LayoutInterstitial.h"

namespace service {
namespace {

// Base addresses for the whole process; the paths in a rule are appended to them.
struct Domains {
  std::string image = "https://img.ads.example.com";
  std::string video = "https://video.ads.example.com";
  std::string click = "https://click.ads.example.com";
};

Domains& Dom() {
  static Domains d;
  return d;
}

LoaderAdUnit::ScreenFinder& Finder() {
  // While this is empty, Screen and ExistingScreen use the layouts of the service UI.
  static LoaderAdUnit::ScreenFinder finder;
  return finder;
}

LoaderAdUnit::PictureFetch& Fetcher() {
  static LoaderAdUnit::PictureFetch fetch;
  return fetch;
}

// Searching backwards from position 0 can match only at the very start, so the rest of the string
// is not scanned.
bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// Requests in flight, kept until they answer (the client holds them weakly).
std::vector<std::shared_ptr<platform::HttpRequest>>& InFlight() {
  static std::vector<std::shared_ptr<platform::HttpRequest>> requests;
  return requests;
}

void DefaultFetch(const std::string& _url, LoaderAdUnit::OnPicture _onPicture) {
  // Made on the first picture and kept to the end of the process: a static destroyed after main returns
  // would close its transfers after the dispatcher they answer through is gone.
  static platform::HttpClient* client = new platform::HttpClient();
  // Read again for each picture, so the settings are those in force when the download starts.
  const NetSettings settings = NetSettings::FromEnvironment();
  LoaderAdUnit::FetchPicture(*client, _url, AdPictureLimits{}, settings.caFile, settings.allowLocalHttp,
                             std::move(_onPicture));
}

}  // namespace

void LoaderAdUnit::SetUrlDomins(const std::string& _image, const std::string& _video) {
  if (!_image.empty()) Dom().image = _image;
  if (!_video.empty()) Dom().video = _video;
}

void LoaderAdUnit::SetUrlDominClick(const std::string& _click) {
  if (!_click.empty()) Dom().click = _click;
}

const std::string& LoaderAdUnit::DomenUrlImage() { return Dom().image; }
const std::string& LoaderAdUnit::DomenUrlClick() { return Dom().click; }

LoaderAdUnit::ScreenFinder LoaderAdUnit::InstallScreens(ScreenFinder _finder) {
  // Returns the former finder, so a test can put it back when it ends.
  return std::exchange(Finder(), std::move(_finder));
}

LoaderAdUnit::PictureFetch LoaderAdUnit::InstallFetch(PictureFetch _fetch) {
  return std::exchange(Fetcher(), std::move(_fetch));
}

void LoaderAdUnit::FetchPicture(platform::IHttpClient& _client, const std::string& _url,
                                const AdPictureLimits& _limits, const std::string& _caFile, bool _allowLocalHttp,
                                OnPicture _onPicture) {
  // The prefix ends in a colon, so a local address needs an explicit port. Both comparisons are
  // case-sensitive.
  const bool local = _allowLocalHttp && StartsWith(_url, "http://127.0.0.1:");
  if (!StartsWith(_url, "https://") && !local) {
    engine::Log::Error("LoaderAdUnit", "FetchPicture", _url + ": not an https address; not fetched");
    // Here the callback runs before FetchPicture returns, so a caller must have its own state in
    // order before calling.
    if (_onPicture) _onPicture(nullptr);
    return;
  }
  auto request = platform::HttpRequest::GetImage(_url);
  request->options.maxResponseBytes = _limits.maxBytes;
  request->options.maxImagePixels = _limits.maxPixels;
  request->options.timeout = std::chrono::milliseconds(_limits.timeoutMs);
  request->options.caFile = _caFile;
  request->SetOnComplete([onPicture = std::move(_onPicture)](platform::HttpRequest& r) {
    std::shared_ptr<engine::Texture> texture;
    if (r.succeeded()) texture = r.CreateTexture();
    // Covers a failed transfer as well as a finished one whose data gave no texture; both are
    // logged and passed on as null.
    if (!texture) {
      std::string message = r.url();
      message.append(": ").append(platform::HttpResultName(r.result()));
      if (r.responseCode()) message.append(" status ").append(std::to_string(r.responseCode()));
      if (!r.error().empty()) message.append(", ").append(r.error());
      message.append("; the advertisement is skipped");
      engine::Log::Error("LoaderAdUnit", "FetchPicture", message);
    }
    auto& inFlight = InFlight();
    for (auto it = inFlight.begin(); it != inFlight.end(); ++it)
      if (it->get() == &r) {
        // The list may hold the last reference to the request, which owns this running lambda. The
        // entry is erased before onPicture is called, because onPicture can start the next
        // download, and its push_back would invalidate the iterator.
        auto keep = std::move(*it);  // alive until this callback returns
        inFlight.erase(it);
        if (onPicture) onPicture(texture);
        return;
      }
    // Reached when the request is not in the list; the picture is still delivered.
    if (onPicture) onPicture(texture);
  });
  // Listed before sending, so that the completion handler finds the entry however early it runs.
  InFlight().push_back(request);
  _client.Send(request);
}

std::unique_ptr<LoaderAdUnit> LoaderAdUnit::Create(EAdUnitType::E _kind, IOnClientAdUnit* _unit) {
  switch (_kind) {
    case EAdUnitType::E::_BANNER: return std::make_unique<LoaderBanner>(_unit);
    case EAdUnitType::E::_INTERSTITIAL: return std::make_unique<LoaderInterstitial>(_unit);
    case EAdUnitType::E::_REWARD: return std::make_unique<LoaderReward>(_unit);
    // A null client attached to a unit makes the unit refuse its loads.
    default: return nullptr;
  }
}

LoaderAdUnit::~LoaderAdUnit() {
  // The screen must not keep a pointer to a destroyed client. ExistingScreen is used so that
  // destruction does not build a layout just to clear it.
  if (ILayoutAdScreen* screen = ExistingScreen()) screen->Forget(this);
}

ILayoutAdScreen* LoaderAdUnit::ExistingScreen() const {
  const ScreenFinder& finder = Finder();
  // An installed finder answers for Screen too, so it alone decides whether a screen is made.
  return finder ? finder(Kind()) : LayoutAdUnits::Existing(Kind());
}

ILayoutAdScreen* LoaderAdUnit::Screen() const {
  const ScreenFinder& finder = Finder();
  if (finder) return finder(Kind());
  switch (Kind()) {
    case EAdUnitType::E::_BANNER:
      // Set before Create, so a banner layout made by this call already finds the height share.
      if (IZerurEru* ads = ZerurEru::_this()) LayoutBanner::SetHeightShare(ads->BannerGetHeight());
      return LayoutBanner::Create();
    case EAdUnitType::E::_INTERSTITIAL: return LayoutInterstitial::Create();
    default: return LayoutReward::Create();
  }
}

void LoaderAdUnit::Load(EAdNetworkType::E, const RuleCrossData& _ruleCrossData, int) {
  if (IdbLocal* db = dbLocal::_this()) {  // the addresses of the server's last settings
    SetUrlDomins(db->_domenUrlImage(), "");
    SetUrlDominClick(db->_domenUrlClick());
  }
  // This client holds the only strong reference, so replacing it expires the weak copies in
  // earlier downloads. It has to happen before StartDownloads, whose fetches take the new one.
  m_generation = std::make_shared<int>(0);
  // Copied because the argument may be a temporary, as when ExampleAdUnit loads without rule data.
  m_ruleCrossData = _ruleCrossData;
  m_icon.reset();
  m_screen.reset();
  StartDownloads();
}

void LoaderAdUnit::Fetch(const std::string& _path, OnPicture _onPicture) {
  std::weak_ptr<int> generation = m_generation;
  OnPicture guarded = [generation, onPicture = std::move(_onPicture)](std::shared_ptr<engine::Texture> t) {
    // The callbacks capture a bare this; the generation dies with the client, so this test also
    // covers an answer that comes after its destruction.
    if (!generation.expired()) onPicture(std::move(t));
  };
  // Joined as they stand, with no slash added between base and path.
  const std::string url = Dom().image + _path;
  if (const PictureFetch& fetch = Fetcher()) {
    fetch(url, std::move(guarded));
  } else {
    DefaultFetch(url, std::move(guarded));
  }
}

void LoaderAdUnit::Fail(int _code, const std::string& _message) {
  // The advertisement id is appended so that the unit's log line tells which rule failed.
  mi_onClientAdUnit->OnFailedToLoad(_code, _message + " (" + m_ruleCrossData.m_adId + ")");
}

void LoaderAdUnit::StartDownloads() {
  // Reported from inside Load, without waiting for a later turn.
  if (m_ruleCrossData.m_iconUrl.empty()) return Fail(100, "no picture address");
  FetchIconThenScreen();
}

void LoaderAdUnit::FetchIconThenScreen() {
  Fetch(m_ruleCrossData.m_iconUrl, [this](std::shared_ptr<engine::Texture> icon) {
    if (!icon) return Fail(101, "icon download failed");
    m_icon = std::move(icon);
    // Asked for only once the icon is in, so a load that fails with 101 never requests the screen
    // picture.
    Fetch(m_ruleCrossData.m_screenUrl, [this](std::shared_ptr<engine::Texture> screen) {
      if (!screen) return Fail(102, "screen download failed");
      m_screen = std::move(screen);
      OnPicturesDone();
    });
  });
}

void LoaderAdUnit::Show() {
  ILayoutAdScreen* screen = Screen();
  if (!screen) {
    engine::Log::Warning("LoaderAdUnit:Show:" + EAdUnitType::GetString(Kind()) + ": no screen to show on");
    return;
  }
  // The screen is given this object itself, which is why Destroy and the destructor both call
  // Forget.
  screen->Show(this, m_ruleCrossData.m_clickUrl, TimeShow());
}

void LoaderAdUnit::Hide() {
  if (ILayoutAdScreen* screen = ExistingScreen()) screen->Hide();
}

void LoaderAdUnit::Destroy() {
  // Drops downloads still running: without it, a late picture would fill a destroyed advertisement
  // and report it as loaded.
  m_generation = std::make_shared<int>(0);
  m_icon.reset();
  m_screen.reset();
  if (ILayoutAdScreen* screen = ExistingScreen()) screen->Forget(this);
}

void LoaderAdUnit::ClickThrough() {
  // An advertisement without a click path opens nothing and logs nothing.
  if (m_ruleCrossData.m_clickUrl.empty()) return;
  const std::string url = Dom().click + m_ruleCrossData.m_clickUrl;
  if (!platform::WebOpener::Open(url))
    engine::Log::Warning("LoaderAdUnit:ClickThrough:" + url + ": " +
                         platform::WebOpener::VerdictName(platform::WebOpener::Check(url)) + "; not opened");
}

// ---- banner ----

void LoaderBanner::SetGravity(EGravity _eGravity) {
  // Uses Screen, not ExistingScreen, so a gravity set before the first show has a layout to go to.
  if (ILayoutAdScreen* screen = Screen()) screen->SetGravity(_eGravity);
}

void LoaderBanner::StartDownloads() {
  // Cleared first, or a banner with icon and screen could still offer the single picture of the
  // load before it.
  m_screenOnly.reset();
  // An icon address selects the two-picture form, a screen address alone the single-picture form
  // with code 103 on failure, and neither gives 100.
  if (!m_ruleCrossData.m_iconUrl.empty()) return FetchIconThenScreen();
  if (m_ruleCrossData.m_screenUrl.empty()) return Fail(100, "no picture address");
  Fetch(m_ruleCrossData.m_screenUrl, [this](std::shared_ptr<engine::Texture> screen) {
    if (!screen) return Fail(103, "screen-only picture download failed");
    m_screenOnly = std::move(screen);
    OnPicturesDone();
  });
}

void LoaderBanner::OnPicturesDone() {
  // Set before the report, because ExampleBanner::OnLoaded can show the banner from within it; set
  // afterwards, that show would go uncounted.
  m_isFirstShowAfterLoading = true;
  mi_onClientAdUnit->OnLoaded();
}

void LoaderBanner::Show() {
  LoaderAdUnit::Show();
  // Hiding and showing again repeats the same advertisement, so load, show, hide, show makes this
  // method report one showing, not two.
  if (m_isFirstShowAfterLoading) {
    m_isFirstShowAfterLoading = false;
    mi_onClientAdUnit->OnShowing();
  }
}

void LoaderBanner::Destroy() {
  // The base class does not know this picture, so it is released here.
  m_screenOnly.reset();
  LoaderAdUnit::Destroy();
}

}  // namespace service
