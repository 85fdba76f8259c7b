#include "toolkit/AudioDefines.h"

#include "engine/core/Random.h"

namespace toolkit {

std::string SoundDefines::GetSoundStrByType(SOUND_TYPE type) {
  switch (type) {
    case SOUND_TYPE::autodrying: return "autodrying";
    case SOUND_TYPE::autowash: return "autowash";
    case SOUND_TYPE::beep: return "beep";
    case SOUND_TYPE::button: return "button";
    case SOUND_TYPE::painting_brush: return "painting_brush";
    case SOUND_TYPE::painting_disk: return "painting_disk";
    case SOUND_TYPE::painting_sticker: return "painting_sticker";
    case SOUND_TYPE::washing_brush: return "washing_brush";
    case SOUND_TYPE::washing_wisp: return "washing_wisp";
    case SOUND_TYPE::car_move: return "Cars/Car_Move";
    case SOUND_TYPE::car_show_complete: return "Cars/Car_Show_Complete";
    case SOUND_TYPE::car_slow: return "Cars/Car_Slow";
    case SOUND_TYPE::car_fast: return "Cars/Car_Fast";
    case SOUND_TYPE::intro_leafs: return "Intro/Intro_leafs";
    case SOUND_TYPE::intro_puddle: return "Intro/Intro_puddle";
    case SOUND_TYPE::intro_star_collect: return "Intro/Intro_StarCollect";
    case SOUND_TYPE::decor_ball: return "Decor/Decor_Ball";
    case SOUND_TYPE::decor_bubble_stick: return "Decor/Decor_BubbleStick";
    case SOUND_TYPE::decor_flag: return "Decor/Decor_Flag";
    case SOUND_TYPE::decor_key: return "Decor/Decor_Key_" + std::to_string(engine::Random::Range(0, 2));
    case SOUND_TYPE::decor_konfetti: return "Decor/Decor_Konfetti";
    case SOUND_TYPE::decor_magic_stick: return "Decor/Decor_MagicStick";
    case SOUND_TYPE::decor_music_speaker: return "Decor/Decor_MusicSpeaker";
    case SOUND_TYPE::decor_rocket: return "Decor/Decor_Rocket";
    case SOUND_TYPE::decor_siren: return "Decor/Decor_Siren";
    case SOUND_TYPE::decor_snake: return "Decor/Decor_Snake";
    case SOUND_TYPE::decor_stick: return "Decor/Decor_Stick";
    case SOUND_TYPE::decor_toy: return "Decor/Decor_Toy";
    case SOUND_TYPE::NONE:
    case SOUND_TYPE::ALL: break;
  }
  return "";
}

float SoundDefines::GetVolume(SOUND_TYPE) { return 1.0f; }

std::string MusicDefine::GetMusicStrByType(MUSIC_TYPE type) {
  switch (type) {
    case MUSIC_TYPE::MUSIC_BACK: return "0";
    case MUSIC_TYPE::MUSIC_INTRO: return "1";
    case MUSIC_TYPE::NONE:
    case MUSIC_TYPE::ALL: break;
  }
  return "";
}

float MusicDefine::GetVolume(MUSIC_TYPE) { return 1.0f; }

std::string VoiceDefines::GetVoiceStrByType(VOICE_TYPE) { return ""; }

float VoiceDefines::GetVolume(VOICE_TYPE) { return 0.85f; }

}  // namespace toolkit
