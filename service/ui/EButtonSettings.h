// The role of a settings button, set on each button in its layout; the values are fixed.
#pragma once

#include <cstdint>
#include <utility>

#include "engine/templates/FieldCodec.h"

namespace service {

enum class EButtonSettings : int32_t {
  _NONE = 0,           // handled by the frame that owns the button
  _EXIT_SETTINGS = 1,  // close the panel
  _BACK = 2,           // close the language frame or the legal text
  _CLOSED = 3,         // close the parent gate (counts as failed)
  _QUIT = 4,
  _FRAME_PROFILE = 5,
  _FRAME_SETTING = 6,
  _FRAME_LEGAL = 7,
  _FRAME_SUPORT = 8,
  _SWITCH_MUSIC = 9,
  _SWITCH_SOUND = 10,
  _LANGUAGE = 11,
  _MORE_GAMES = 13,
  _SITE = 14,
  _PRIVACY_POLISY = 15,
  _TERMS_OF_USE = 16,
  _LEGAL_TO_LINK = 18,
  _RATE = 19,
  _SING_IN = 20,
  _SING_OUT = 21,
  _FORGOT_PASSWORD = 22,
};

}  // namespace service

namespace engine {

template <>
struct EnumNames<service::EButtonSettings> {
  using E = service::EButtonSettings;
  static constexpr std::pair<const char*, E> kNames[] = {
      {"_NONE", E::_NONE},
      {"_EXIT_SETTINGS", E::_EXIT_SETTINGS},
      {"_BACK", E::_BACK},
      {"_CLOSED", E::_CLOSED},
      {"_QUIT", E::_QUIT},
      {"_FRAME_PROFILE", E::_FRAME_PROFILE},
      {"_FRAME_SETTING", E::_FRAME_SETTING},
      {"_FRAME_LEGAL", E::_FRAME_LEGAL},
      {"_FRAME_SUPORT", E::_FRAME_SUPORT},
      {"_SWITCH_MUSIC", E::_SWITCH_MUSIC},
      {"_SWITCH_SOUND", E::_SWITCH_SOUND},
      {"_LANGUAGE", E::_LANGUAGE},
      {"_MORE_GAMES", E::_MORE_GAMES},
      {"_SITE", E::_SITE},
      {"_PRIVACY_POLISY", E::_PRIVACY_POLISY},
      {"_TERMS_OF_USE", E::_TERMS_OF_USE},
      {"_LEGAL_TO_LINK", E::_LEGAL_TO_LINK},
      {"_RATE", E::_RATE},
      {"_SING_IN", E::_SING_IN},
      {"_SING_OUT", E::_SING_OUT},
      {"_FORGOT_PASSWORD", E::_FORGOT_PASSWORD},
  };
};

}  // namespace engine
