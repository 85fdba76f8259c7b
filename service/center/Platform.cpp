/*
 * Builds store and site links as plain text from the store type, the package name and the maker's
 * details; nothing is opened here and no state is kept.
 */
#include "service/center/Platform.h"

#include "platform/http/HttpUrl.h"

namespace service {
namespace {

constexpr const char* kGooglePlayApps = "https://play.google.com/store/apps";
constexpr const char* kAppGalleryShare = "https://appgallery.huawei.com/marketshare/app/C";
constexpr const char* kAmazon = "https://www.amazon.com";

}  // namespace

std::string Platform::GetPathRateApp(EStoreType store, const std::string& p) {
  switch (store) {
    case EStoreType::_GOOGLE_PLAY: return platform::AppendQuery(std::string(kGooglePlayApps) + "/details", {{"id", p}});
    case EStoreType::_HUAWEI: return kAppGalleryShare + platform::EscapeURL(p);
    case EStoreType::_AMAZON: return std::string(kAmazon) + "/gp/product/" + platform::EscapeURL(p);
    default: return {};
  }
}

// The site is put in front unchecked: an empty one with Google Play and p "a.b" gives
// "/googlePlay/a.b", so the result does not tell whether a site is set.
std::string Platform::GetUrlSite(EStoreType store, const std::string& _urlYourSite, const std::string& p) {
  switch (store) {
    case EStoreType::_GOOGLE_PLAY: return _urlYourSite + "/googlePlay/" + p;
    case EStoreType::_HUAWEI: return _urlYourSite + "/huawei/" + p;
    case EStoreType::_AMAZON: return _urlYourSite + "/amazon/" + p;
    default: return _urlYourSite + p;
  }
}

std::string Platform::GetUrlMoreGames(EStoreType store, const std::string& _developerName, const std::string& p) {
  switch (store) {
    case EStoreType::_GOOGLE_PLAY:
      // The name becomes a publisher search: "Maker" is passed to AppendQuery as the value
      // "pub:Maker".
      return platform::AppendQuery(std::string(kGooglePlayApps) + "/search", {{"q", "pub:" + _developerName}});
    // This is the app's own store page, so the developer name plays no part.
    case EStoreType::_HUAWEI: return GetPathRateApp(store, p);
    case EStoreType::_AMAZON:
      // The refinement value comes escaped already ("p_4%3A" is "p_4:"); only the name is escaped here.
      return std::string(kAmazon) + "/s?i=mobile-apps&rh=p_4%3A" + platform::EscapeURL(_developerName);
    default: return {};
  }
}

}  // namespace service
