// What the player hears as a whole: one volume and one pause over every source (the game pauses all sound
// while an advertisement covers the screen).
#pragma once

namespace engine {

class AudioListener {
 public:
  static float volume();
  static void SetVolume(float volume);  // clamped to 0..1
  // While paused nothing is heard and no source's time advances; sources keep their state (isPlaying stays
  // true), and each resumes where it was when the pause ends.
  static bool pause();
  static void SetPause(bool paused);
};

}  // namespace engine
