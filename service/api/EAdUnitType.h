// Advertisement types with their fixed numbers and text names; the text names key the stored rule queues.
#pragma once

#include <cstdint>
#include <string>

namespace service {

struct EAdUnitType {
  enum class E : int32_t {
    _SELECT = -2,
    _ALL = -1,
    _BANNER = 0,
    _INTERSTITIAL = 1,
    _REWARD = 2,
    _GAME_TOP = 3,
    _GAME_LIST = 4,
    _ERROR = -99,
  };

  // The type with that number; _ERROR for numbers outside -2..4.
  static constexpr E GetName(int _index) {
    return _index >= -2 && _index <= 4 ? static_cast<E>(_index) : E::_ERROR;
  }
  static constexpr int GetIndex(E _eAdUnitType) { return static_cast<int>(GetName(static_cast<int>(_eAdUnitType))); }
  static std::string GetString(E _eAdUnitType) {
    switch (GetName(static_cast<int>(_eAdUnitType))) {
      case E::_SELECT: return "SELECT";
      case E::_ALL: return "All";
      case E::_BANNER: return "Banner";
      case E::_INTERSTITIAL: return "Interstitial";
      case E::_REWARD: return "Reward";
      case E::_GAME_TOP: return "gametop";
      case E::_GAME_LIST: return "gamelist";
      case E::_ERROR: break;
    }
    return "Error";
  }
};

}  // namespace service
