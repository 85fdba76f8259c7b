// The enumerations and callback types that travel between the game and the service layer. Values are
// fixed: they are stored, compared and sent as these numbers.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Math.h"

namespace service {

// Result of starting the service layer.
enum class EBrumoResult : int32_t { _INSTA = 0, _ALREADY_INSTALLED = 1, _ERROR = 99 };

// Answer of a service dialog.
enum class EButtonResponse : int32_t { _YES = 0, _NO = 1, _LAITER = 2, _ESC = 3 };

// The store the build is made for.
enum class EStoreType : int32_t { _GOOGLE_PLAY = 0, _HUAWEI = 1, _APPLE = 2, _AMAZON = 3 };

enum class EContentRating : int32_t { _CHILDREN = 0, _TEEN = 1, _ADULT = 2 };

// Where the banner sits.
enum class EGravity : int32_t { TOP = 0, BOTTOM = 1, TOP_LEFT = 2, TOP_RIGHT = 3, BOTTOM_LEFT = 4, BOTTOM_RIGHT = 5 };

// State of an advertisement unit; also what the interstitial's closing callback is told.
enum class EAdUnitStatus : int32_t {
  _NULL = 0,         // no unit
  _NOT_USED = 1,     // this kind of advertisement is switched off
  _LOADING = 2,
  _FAILED = 3,
  _WAIT_PERIOD = 4,  // the minimum period since the last show has not passed
  _READY = 6,
  _SHOWED = 7,
  _CLOSED = 8,
};

// Callbacks. Each is invoked on the main thread, at most once per request; an empty one is skipped where
// the service layer allows it (every one but DL_OnBrumoResult).
using DL_OnBrumoResult = std::function<void(EBrumoResult _eBrumoResult)>;
using DL_OnBrumoDone = std::function<void()>;
using DL_OnBrumoSettingClosed = std::function<void(bool _isStatus)>;  // false: just opened; true: just closed
using DL_OnButtonResponce = std::function<void(EButtonResponse _eButtonResponse)>;
using DL_OnGetData = std::function<void(const std::string& _clientId, int _clientType, const std::string& _storeType,
                                        const std::string& _operatingSystemVersion, const std::string& _packageName,
                                        const std::string& _bundleCode, const std::string& _deviceLanguage,
                                        EStoreType _eStoreType)>;
using DL_OnInterstitialBeforeShow = std::function<void(bool _isBeforeShowing)>;
using DL_OnInterstitialClosed = std::function<void(EAdUnitStatus _status)>;
using DL_OnRewardFinished = std::function<void(bool _isFinish, const std::string& _key, const std::string& _value)>;
using OnFader = std::function<void()>;

}  // namespace service
