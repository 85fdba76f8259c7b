// Where network reporting sends its reports, and the service layer's timing constants.
// The addresses are settings: the defaults name placeholder hosts under the reserved example.com domain, and a
// build, the environment or a test points them at a real server.
#pragma once

#include <cstddef>
#include <string>

namespace service {

struct BuildConfig {
  // Seconds until the next rule reload after an answer from the server, and after falling back to stored rules.
  static constexpr float _TIMER_TO_NEXT_LOAD_SCENARIO = 55;
  static constexpr float _TIMER_TO_NEXT_LOAD_SCENARIO_LOCAL = 34;
  // Seconds a network unit's price level stays locked after a failed load.
  static constexpr float _MIN_REQUEST_PERIOD_ADUTIN = 37;
  // The service layer's version, sent as "SDKVerC".
  static constexpr const char* _SDK_VERSION_FULL = "6.1.1.6";
};

struct NetSettings {
  std::string _URL_VARNEX = "https://ads.example.com/varnex";          // rule initialisation and refresh
  std::string _URL_VARNEX_RESERVE = "https://static.ads.example.com";  // static copy of the first rules
  std::string _URL_SESSION = "https://ads.example.com/session";
  std::string _URL_EVENT = "https://ads.example.com/event";  // install, advertisement events, rate answer
  std::string _URL_CRASH_REPORT = "https://ads.example.com/crash";
  std::string _URL_EVENTS = "https://eventsNN.ads.example.com";  // "NN" becomes "01" or "02"

  // Nothing is sent while off (the game plays offline; the placeholder hosts do not exist): callbacks hear an
  // empty answer on a later frame, reports are dropped.
  bool enabled = false;
  // Tests only: also allow plain http://127.0.0.1 servers. Any other address that is not https is refused.
  bool allowLocalHttp = false;
  // Cap of an answer, after decoding (also of a gzip answer decoded here).
  size_t maxResponseBytes = 8u << 20;
  // PEM file of the certificates the servers' are checked against instead of the system's (a server with a
  // certificate authority of its own, such as the reference server); verification stays on either way.
  std::string caFile;
  // Checking a server: this many probe crash reports are queued as soon as reporting is created.
  int probeReports = 0;

  // The defaults; or every endpoint on one server, switched on, when one is named: on the command line
  // (SetServer), else by LAVIMO_SERVICE_SERVER=https://host (and LAVIMO_SERVICE_CA=file).
  static NetSettings FromEnvironment();
  // The server, certificate file and probe count the desktop program was given; an empty server leaves the
  // environment's.
  static void SetServer(std::string server, std::string caFile, int probeReports = 0);
};

}  // namespace service
