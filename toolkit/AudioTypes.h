// Every sound of the game is named by an entry of these tables. 0 is nothing, 999999 is every entry: the
// lookups and stops take it as a wildcard; neither has a clip.
#pragma once

#include <array>

namespace toolkit {

enum class SOUND_TYPE : int {
  NONE = 0,
  autodrying = 100, autowash = 101, beep = 102, button = 103, painting_brush = 104, painting_disk = 105,
  painting_sticker = 106, washing_brush = 107, washing_wisp = 108,
  car_move = 300, car_show_complete = 301, car_slow = 302, car_fast = 303,
  intro_leafs = 400, intro_puddle = 401, intro_star_collect = 402,
  decor_ball = 500, decor_bubble_stick = 501, decor_flag = 502, decor_key = 503, decor_konfetti = 504,
  decor_magic_stick = 505, decor_music_speaker = 506, decor_rocket = 507, decor_siren = 508, decor_snake = 509,
  decor_stick = 510, decor_toy = 511,
  ALL = 999999,
};

enum class MUSIC_TYPE : int { NONE = 0, MUSIC_BACK = 10, MUSIC_INTRO = 20, ALL = 999999 };

// Voice survives only as an audio kind with its own switch; no voice clip exists.
enum class VOICE_TYPE : int { NONE = 0, ALL = 999999 };

// Every SOUND_TYPE entry in declaration order, NONE and ALL included (the clip collector's preload walks it).
inline constexpr std::array<SOUND_TYPE, 30> kAllSoundTypes = {
    SOUND_TYPE::NONE,          SOUND_TYPE::autodrying,        SOUND_TYPE::autowash,
    SOUND_TYPE::beep,          SOUND_TYPE::button,            SOUND_TYPE::painting_brush,
    SOUND_TYPE::painting_disk, SOUND_TYPE::painting_sticker,  SOUND_TYPE::washing_brush,
    SOUND_TYPE::washing_wisp,  SOUND_TYPE::car_move,          SOUND_TYPE::car_show_complete,
    SOUND_TYPE::car_slow,      SOUND_TYPE::car_fast,          SOUND_TYPE::intro_leafs,
    SOUND_TYPE::intro_puddle,  SOUND_TYPE::intro_star_collect, SOUND_TYPE::decor_ball,
    SOUND_TYPE::decor_bubble_stick, SOUND_TYPE::decor_flag,   SOUND_TYPE::decor_key,
    SOUND_TYPE::decor_konfetti, SOUND_TYPE::decor_magic_stick, SOUND_TYPE::decor_music_speaker,
    SOUND_TYPE::decor_rocket,  SOUND_TYPE::decor_siren,       SOUND_TYPE::decor_snake,
    SOUND_TYPE::decor_stick,   SOUND_TYPE::decor_toy,         SOUND_TYPE::ALL,
};

}  // namespace toolkit
