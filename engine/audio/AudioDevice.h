// The sound output of the process, over SDL_mixer. Opened once, on first use or explicitly.
#pragma once

namespace engine {

class AudioSource;

enum class AudioMode {
  Sound,   // a device plays what the sources play
  Silent,  // nothing is heard; sources change state and their time follows the frame clock (headless runs)
  Off,     // as Silent, without any SDL audio device: clips are measured from their files only
};

class AudioDevice {
 public:
  // Sound tries the sound card, then SDL's dummy driver, and falls back to Off, logging each failure.
  // Silent opens the dummy driver only to decode clips (falling back to Off). Later calls do nothing until Close.
  static void Open(AudioMode wanted = AudioMode::Sound);
  // Stops every channel and closes the device (clips loaded meanwhile stay usable, but silent).
  static void Close();
  static bool isOpen();
  // The mode reached; Open(Sound) is done first if the device is not open yet.
  static AudioMode mode();
  static bool playsSound() { return mode() == AudioMode::Sound; }

  static int channelCount();
  static int busyChannelCount();

  // For AudioSource: a mixer channel of its own (more are made when all are taken), or -1 without sound.
  static int AcquireChannel(AudioSource* owner);
  static void ReleaseChannel(int channel, const AudioSource* owner);
  static bool OwnsChannel(int channel, const AudioSource* owner);
  // Calls f(source, channel) for every channel in use.
  template <class F>
  static void ForEachChannel(F&& f) {
    for (int i = 0; i < ownerCount(); ++i)
      if (AudioSource* s = owner(i)) f(s, i);
  }

 private:
  static int ownerCount();
  static AudioSource* owner(int channel);
};

}  // namespace engine
