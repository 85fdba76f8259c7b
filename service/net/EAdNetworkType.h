// Advertisement networks and price levels with their fixed numbers, as reports and rules carry them.
#pragma once

#include <cstdint>

namespace service {

struct EAdNetworkType {
  enum class E : int32_t {
    _CROSS_PROMOTION = 0,    // the maker's cross-promotion of its own apps
    _EXCHANGE = 1,
    _BRUMO_ADVERTISING = 2,  // the maker's own network
    _ADMOB = 3,
    _FACEBOOK = 4,
    _ENGINE_ADS = 5,
    _HUADS = 6,
    _APPLOVIN = 7,
    _IRON_SOURCE = 8,
    _GAME_OFFERS = 9,
    _ERROR = -99,
  };
  static constexpr E GetName(int _index) { return _index >= 0 && _index <= 9 ? static_cast<E>(_index) : E::_ERROR; }
  static constexpr int GetIndex(E _e) { return static_cast<int>(GetName(static_cast<int>(_e))); }
};

enum class EAdUnitPrice : int32_t { _LOW = 0, _MEDIUM = 1, _HIGH = 2, _ERROR = -99 };

}  // namespace service
