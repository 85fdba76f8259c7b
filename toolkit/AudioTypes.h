// Every sound of the game is named by an entry of these tables. 0 is nothing, 999999 is every entry.
#pragma once

#include <string>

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

// The resource name of a track under "Sounds/Music/"; empty for NONE and ALL.
std::string GetMusicStrByType(MUSIC_TYPE type);

}  // namespace toolkit
