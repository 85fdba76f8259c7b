/*
 * Keeps the global volume and pause and pushes each change to the sources that hold a channel; the
 * others read the values when they start.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Math.h"

namespace engine {

namespace {
float g_volume = 1;
bool g_paused = false;
}  // namespace

float AudioListener::volume() { return g_volume; }

void AudioListener::SetVolume(float volume) {
  g_volume = (volume >= 0) ? Mathf::Clamp01(volume) : 0.0f;  // NaN reads as silence
  AudioDevice::ForEachChannel([](AudioSource* s, int) { s->ApplyVolume(); });
}

bool AudioListener::pause() { return g_paused; }

void AudioListener::SetPause(bool paused) {
  // Stored before the walk, because ApplyPause reads it back through pause().
  g_paused = paused;
  AudioDevice::ForEachChannel([](AudioSource* s, int) { s->ApplyPause(); });
}

}  // namespace engine
