// Every sound of the game is named by an entry of these tables, made from the one list toolkit/SoundList.def.
// 0 is nothing, 999999 is every entry: the lookups and stops take it as a wildcard; neither has a clip.
#pragma once

#include <array>
#include <cstddef>

namespace toolkit {

enum class SOUND_TYPE : int {
  NONE = 0,
#define LAVIMO_SOUND(identifier, value, name, variants) identifier = value,
#include "toolkit/SoundList.def"
  ALL = 999999,
};

enum class MUSIC_TYPE : int {
  NONE = 0,
#define LAVIMO_MUSIC(identifier, value, name, where) identifier = value,
#include "toolkit/SoundList.def"
  ALL = 999999,
};

// Voice survives only as an audio kind with its own switch; no voice clip exists.
enum class VOICE_TYPE : int { NONE = 0, ALL = 999999 };

// Every SOUND_TYPE entry in declaration order, NONE and ALL included (the clip collector's preload walks it).
inline constexpr auto kAllSoundTypes = std::to_array<SOUND_TYPE>({
    SOUND_TYPE::NONE,
#define LAVIMO_SOUND(identifier, value, name, variants) SOUND_TYPE::identifier,
#include "toolkit/SoundList.def"
    SOUND_TYPE::ALL,
});

namespace detail {
// Two lines of the list with one value would make one enumerator answer for both sounds.
constexpr bool AllDistinct(const auto& values) {
  for (std::size_t i = 0; i < values.size(); ++i)
    for (std::size_t j = i + 1; j < values.size(); ++j)
      if (values[i] == values[j]) return false;
  return true;
}
}  // namespace detail
static_assert(detail::AllDistinct(kAllSoundTypes), "two sounds of toolkit/SoundList.def share a value");
static_assert(detail::AllDistinct(std::to_array<MUSIC_TYPE>({
#define LAVIMO_MUSIC(identifier, value, name, where) MUSIC_TYPE::identifier,
#include "toolkit/SoundList.def"
                  MUSIC_TYPE::NONE, MUSIC_TYPE::ALL})),
              "two music tracks of toolkit/SoundList.def share a value");

}  // namespace toolkit
