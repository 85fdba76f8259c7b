// The kinds of server request with their paths, and the form field names the reports use.
#pragma once

#include <cstdint>

namespace service {

// Ties each kind of request to its number, its path and the way it is handled. NetBase builds
// addresses from GetValue and IsApi, while IsQueued and IsGzip steer sending, retrying and
// decoding. SendFinish treats a kind without a case of its own as a queued report, so a new kind
// needs either a place in IsQueued or a case there.
struct Commands {
  enum class E : int32_t {
    _VARNEX_INIT = 0,
    _VARNEX_SCENARIO_GET = 1,
    _VARNEX_RESERVE = 2,
    _SESSION_TIME = 3,
    _EVENT_INSTALL = 4,
    _EVENT_RATE_APP = 5,
    _EVENT_ON_LOADED = 9,
    _EVENT_LOAD_FAILED = 10,
    _EVENT_SHOWING = 11,
    _EVENT_SHOW_ERROR = 12,
    _EVENT_CLICK = 13,
    _EVENT_REWARD = 14,
    _CRASH_REPORT = 15,
    _EVENTS = 16,
  };

  // The path of a kind; "" for the reserve copy and for values that name no kind.
  static constexpr const char* GetValue(E _e) {
    switch (_e) {
      case E::_VARNEX_INIT: return "/init";
      case E::_VARNEX_SCENARIO_GET: return "/gs";
      // NetBase::ReserveUrl builds this address from the store type and account id instead.
      case E::_VARNEX_RESERVE: return "";
      case E::_SESSION_TIME: return "/session";
      case E::_EVENT_INSTALL: return "/install";
      case E::_EVENT_RATE_APP: return "/ETRateApp";
      case E::_EVENT_ON_LOADED: return "/ETAdLoaded";
      case E::_EVENT_LOAD_FAILED: return "/ETLoadFailed";
      case E::_EVENT_SHOWING: return "/ETShow";
      case E::_EVENT_SHOW_ERROR: return "/ETShowError";
      case E::_EVENT_CLICK: return "/ETClick";
      case E::_EVENT_REWARD: return "/ETReward";
      case E::_CRASH_REPORT: return "/report";
      case E::_EVENTS: return "/events";
    }
    // Reached only by a number outside the enumeration, such as 6, because the switch covers every
    // named kind.
    return "";
  }
  // Every kind but the crash report goes under "/api" of its server.
  static constexpr bool IsApi(E _e) { return _e != E::_CRASH_REPORT; }
  // Kinds that wait their turn in the retry queue; every other kind is sent at once.
  static constexpr bool IsQueued(E _e) {
    // A report of these kinds is repeated until it goes through or is refused, and holds back
    // those behind it. Install, rate and reward events are not listed, so NetBase does not repeat
    // them after a failure.
    return _e == E::_EVENT_ON_LOADED || _e == E::_EVENT_LOAD_FAILED || _e == E::_EVENT_SHOWING ||
           _e == E::_EVENT_SHOW_ERROR || _e == E::_EVENT_CLICK || _e == E::_CRASH_REPORT;
  }
  // Kinds whose answer comes compressed with gzip.
  static constexpr bool IsGzip(E _e) {
    // Used twice for each transfer: to ask for gzip and to decode the answer. A kind listed here
    // fails if its non-empty answer is not gzip.
    return _e == E::_VARNEX_INIT || _e == E::_VARNEX_SCENARIO_GET || _e == E::_VARNEX_RESERVE;
  }
};

// Values are added through NetInfo::Add, which skips empty text, so a form can lack a field that
// the code adds.
struct Keys {
  static constexpr const char* _PACKAGE_NAME = "Bundle";
  static constexpr const char* _BUNDLE_CODE = "BundleVer";
  static constexpr const char* _CLIENT_ID = "GAID";
  static constexpr const char* _CLIENT_TYPE = "GaidType";
  static constexpr const char* _SCREEN_HEIGHT = "H";
  static constexpr const char* _SCREEN_WIDTH = "W";
  static constexpr const char* _SCREEN_ORIENTATION = "ScreenOrientation";
  static constexpr const char* _TEST = "Test";
  static constexpr const char* _SDK_VERSION_CODE = "SDKVerC";
  static constexpr const char* _DEVICE_LANGUAGE = "Lang";
  static constexpr const char* _MAKE = "Make";
  static constexpr const char* _MODEL = "Model";
  static constexpr const char* _AD_PRICE_LEVEL = "AdPriceLevel";
  static constexpr const char* _CRASH_REPORT = "Report";
  static constexpr const char* _TIME = "T";
  // For analytics this is one JSON array holding the whole batch, joined in
  // NetBase::EventsRoutine.
  static constexpr const char* _DATA = "D";
  static constexpr const char* _STORE_TYPE = "OSint";
  static constexpr const char* _OPERATING_SYSTEM_VERSION = "OSV";
  static constexpr const char* _YOB = "YOB";
  static constexpr const char* _GENDER = "Gender";
  static constexpr const char* _SESSION_TIME = "TimerSec";
  static constexpr const char* _QUEUE_RESET = "ResetQueue";
  static constexpr const char* _AD_NETWORK_ID = "AdNetworkId";
  static constexpr const char* _AD_TYPE_ID = "AdTypeId";
  static constexpr const char* _AD_TYPE_LIST = "AdTypeList";
  static constexpr const char* _ID_RULE = "RuleId";
  static constexpr const char* _BRUMO_AD_ID = "BrumoAdId";
  static constexpr const char* _ERROR_TYPE_INT = "ErrorType";
  static constexpr const char* _IGNORE_REWARD = "RewardIgnore";
  static constexpr const char* _CRASH_DETAILS = "Details";
  // Carries "0" when StartEvents was given an empty id.
  static constexpr const char* _UID = "Uid";
  static constexpr const char* _ERROR = "Error";
  static constexpr const char* _UTM_RAW = "UtmRaw";
};

}  // namespace service
