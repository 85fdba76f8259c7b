/*
 * Maps typed identifiers to resource names by expanding the shared sound list into switch cases,
 * so a new line in the list needs no edit here. Volumes are fixed figures that ignore their
 * argument: 1 for effects and music, 0.85 for voice.
 */
#include "toolkit/AudioDefines.h"

#include "engine/core/Random.h"

namespace toolkit {

namespace {

// A name with variants ends in a digit drawn anew on every call.
std::string SoundName(const char* name, int variants) {
  // A count of zero or less returns the name unchanged, so the sound has one fixed path.
  if (variants <= 0) return name;
  return name + std::to_string(engine::Random::Range(0, variants));
}

}  // namespace

std::string SoundDefines::GetSoundStrByType(SOUND_TYPE type) {
  switch (type) {
#define LAVIMO_SOUND(identifier, value, name, variants) \
  case SOUND_TYPE::identifier: return SoundName(name, variants);
#include "toolkit/SoundList.def"
    case SOUND_TYPE::NONE:
    case SOUND_TYPE::ALL: break;
  }
  return "";
}

float SoundDefines::GetVolume(SOUND_TYPE) { return 1.0f; }

std::string MusicDefine::GetMusicStrByType(MUSIC_TYPE type) {
  switch (type) {
#define LAVIMO_MUSIC(identifier, value, name, where) \
  case MUSIC_TYPE::identifier: return name;
#include "toolkit/SoundList.def"
    case MUSIC_TYPE::NONE:
    case MUSIC_TYPE::ALL: break;
  }
  return "";
}

float MusicDefine::GetVolume(MUSIC_TYPE) { return 1.0f; }

std::string VoiceDefines::GetVoiceStrByType(VOICE_TYPE) { return ""; }

float VoiceDefines::GetVolume(VOICE_TYPE) { return 0.85f; }

}  // namespace toolkit
