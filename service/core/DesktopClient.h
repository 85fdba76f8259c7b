// Stands in for the maker's native client on this desktop build: answers "GetClientID" with what the plugin
// would report on a phone, taken from the desktop instead.
#pragma once

#include <string>

#include "service/core/DevInfo.h"

namespace service {

struct ClientIDAnswer {
  int _clientType = 0;
  std::string _clientId;
  std::string _operating_system_version;
  std::string _bundle_code;
};

struct DesktopClient {
  // Client type of an identifier that the app made itself on this device (not an advertising identifier).
  static constexpr int kClientTypeAppMade = 1;
  // The install referrer of a desktop install: no store, nobody who sent the user.
  static constexpr const char* kInstallReferrer = "utm_source=desktop&utm_medium=organic";
  // The build's version code (major × 10000 + minor × 100 + patch), as a phone build's bundle code.
  static const char* BundleCode();

  // The stored client identifier when there is one, else a new random one (a version-4 UUID, tied to nothing
  // of the machine); the operating system from the sources ("-987" when unknown); the bundle code.
  static ClientIDAnswer GetClientID(const DeviceSources& sources);
  static std::string NewClientId();
};

}  // namespace service
