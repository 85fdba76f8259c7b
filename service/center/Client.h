// The native client the centre link drives: the maker's plugin reached through the Java bridge when its class is
// registered ("com.zerureru.brumoplugin.ZerurEru", calling back through "com.zerureru.brumoplugin.IOnClient"),
// else this desktop build's own stand-in, which answers from the desktop (DesktopClient). Either hands every
// answer to the main thread, where it reaches the centre link (Center) if that still exists.
#pragma once

#include <memory>

#include "service/center/Center.h"

namespace service {

struct Client {
  static constexpr const char* kPluginClass = "com.zerureru.brumoplugin.ZerurEru";
  static constexpr const char* kCallbackInterface = "com.zerureru.brumoplugin.IOnClient";

  // The plugin's client when the bridge knows the plugin's class, else the desktop one.
  static std::shared_ptr<IClientAds> Create(bool _isTesting, int _eContentRating);
  // This desktop build's own client: the stored or a new client identifier, the system's version, a desktop
  // install referrer, no banner.
  static std::shared_ptr<IClientAds> CreateDesktop();
};

}  // namespace service
