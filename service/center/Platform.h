// The store and site links the centre opens: the app's store page, the maker's site page for this store, and
// the maker's other apps. Each is empty where the store has no such page.
#pragma once

#include <string>

#include "service/api/BrumoTypes.h"

namespace service {

struct Platform {
  // p is the package name of the device data.
  static std::string GetPathRateApp(EStoreType store, const std::string& p);
  static std::string GetUrlSite(EStoreType store, const std::string& _urlYourSite, const std::string& p);
  static std::string GetUrlMoreGames(EStoreType store, const std::string& _developerName, const std::string& p);
};

}  // namespace service
