// The resource names of the sound tables: a clip is loaded from "Sounds/Effects/", "Sounds/Music/" or
// "Sounds/Voice/" followed by the name. NONE and ALL have the empty name.
#pragma once

#include <string>

#include "toolkit/AudioTypes.h"

namespace toolkit {

class SoundDefines {
 public:
  // decor_key draws "Decor/Decor_Key_0" or "Decor/Decor_Key_1" with equal chance on every call.
  static std::string GetSoundStrByType(SOUND_TYPE type);
  static float GetVolume(SOUND_TYPE type);
};

class MusicDefine {
 public:
  static std::string GetMusicStrByType(MUSIC_TYPE type);
  static float GetVolume(MUSIC_TYPE type);
};

class VoiceDefines {
 public:
  static std::string GetVoiceStrByType(VOICE_TYPE type);
  // The figure every voice instance carries as its "default" factor.
  static float GetVolume(VOICE_TYPE type);
};

}  // namespace toolkit
