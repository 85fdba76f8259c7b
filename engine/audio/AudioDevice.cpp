/*
 * Owns the one SDL mixer of the process and a table of which source holds which mixer channel.
 * Open settles on a mode, and mode() opens the device on first use, so AcquireChannel needs no
 * call before it. A source acquires a channel, checks OwnsChannel before touching it and releases
 * it when done. All state sits in g, which Close resets so that Open can run again.
 */
#include "engine/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr int kFrequency = 44100;
constexpr int kChunkFrames = 1024;
constexpr int kFirstChannels = 32;

struct DeviceState {
  bool open = false;
  bool mixerOpen = false;
  AudioMode mode = AudioMode::Off;
  std::vector<AudioSource*> owners;  // per mixer channel
};
DeviceState g;

bool OpenMixer(const char* driver) {
  // SDL reads this variable when its audio starts, so it is set before the init; the 1 replaces a
  // value already there.
  if (driver) SDL_setenv("SDL_AUDIODRIVER", driver, 1);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
    Log::Warning(std::string("Audio: SDL audio did not start") + (driver ? " with the " + std::string(driver) +
                                                                             " driver" : "") + ": " + SDL_GetError());
    return false;
  }
  if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, 2, kChunkFrames) < 0) {
    Log::Warning(std::string("Audio: no output device") + (driver ? " on the " + std::string(driver) + " driver" : "") +
                 ": " + Mix_GetError());
    // Balances the init above, so a second attempt can start SDL audio with another driver.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_Init(MIX_INIT_OGG);
  // Sized by the count the mixer reports, so that each index is a real channel; nullptr marks one
  // without an owner.
  g.owners.assign(static_cast<size_t>(Mix_AllocateChannels(kFirstChannels)), nullptr);
  return true;
}
}  // namespace

void AudioDevice::Open(AudioMode wanted) {
  if (g.open) return;
  // Set before trying: a device that ends up Off still counts as open, and mode() does not retry
  // at each call.
  g.open = true;
  g.owners.clear();
  if (wanted == AudioMode::Sound) {
    const char* requested = SDL_getenv("SDL_AUDIODRIVER");
    // If the environment already asks for the dummy driver, the first attempt used it and a second
    // would only repeat the failure.
    const bool dummyAlready = requested && std::string(requested) == "dummy";
    if (OpenMixer(nullptr) || (!dummyAlready && OpenMixer("dummy"))) {
      g.mixerOpen = true;
      g.mode = AudioMode::Sound;
      Log::Info(std::string("Audio: playing on the ") + SDL_GetCurrentAudioDriver() + " driver");
      return;
    }
  } else if (wanted == AudioMode::Silent && OpenMixer("dummy")) {
    g.mixerOpen = true;
    g.mode = AudioMode::Silent;
    return;
  }
  g.mode = AudioMode::Off;
  if (wanted != AudioMode::Off) Log::Warning("Audio: running without a device; sounds are silent");
}

void AudioDevice::Close() {
  if (!g.open) return;
  if (g.mixerOpen) {
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  g = DeviceState{};
}

bool AudioDevice::isOpen() { return g.open; }

AudioMode AudioDevice::mode() {
  if (!g.open) Open(AudioMode::Sound);
  return g.mode;
}

int AudioDevice::channelCount() { return static_cast<int>(g.owners.size()); }

int AudioDevice::busyChannelCount() {
  int busy = 0;
  for (AudioSource* s : g.owners) busy += s != nullptr;
  return busy;
}

int AudioDevice::AcquireChannel(AudioSource* owner) {
  if (mode() != AudioMode::Sound) return -1;
  for (size_t i = 0; i < g.owners.size(); ++i) {
    // Both tests are needed: an owner keeps its channel after the sound has ended, until it
    // releases it.
    if (!g.owners[i] && !Mix_Playing(static_cast<int>(i))) {
      g.owners[i] = owner;
      return static_cast<int>(i);
    }
  }
  // All taken: double the channels, so a burst of short sounds never cuts another one off.
  const int first = static_cast<int>(g.owners.size());
  // With 32 channels taken this asks for 64; the new ones are 32 to 63, and 32 (first) goes to the
  // caller.
  g.owners.resize(static_cast<size_t>(Mix_AllocateChannels(first * 2)), nullptr);
  if (static_cast<int>(g.owners.size()) <= first) {
    Log::Error("Audio: no more mixer channels could be made (" + std::to_string(first) + " in use)");
    return -1;
  }
  g.owners[first] = owner;
  return first;
}

void AudioDevice::ReleaseChannel(int channel, const AudioSource* owner) {
  // A source may still hold a number from before a Close; the table no longer names it there, so
  // nothing is halted.
  if (!OwnsChannel(channel, owner)) return;
  Mix_HaltChannel(channel);
  g.owners[static_cast<size_t>(channel)] = nullptr;
}

bool AudioDevice::OwnsChannel(int channel, const AudioSource* owner) {
  return channel >= 0 && channel < channelCount() && g.owners[static_cast<size_t>(channel)] == owner;
}

int AudioDevice::ownerCount() { return channelCount(); }
AudioSource* AudioDevice::owner(int channel) { return g.owners[static_cast<size_t>(channel)]; }

}  // namespace engine
