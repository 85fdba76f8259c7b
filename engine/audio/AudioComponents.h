// Audio in templates and by resource path: clips load through Resources ("Sounds/Car/Horn" finds the
// .ogg or .wav file), and AudioSource can be written in templates with its clip named by that path.
#pragma once

namespace engine {

// Idempotent.
void RegisterAudioComponents();

}  // namespace engine
