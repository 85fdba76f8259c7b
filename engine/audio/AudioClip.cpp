/*
 * Decodes WAV or OGG bytes into a mixer chunk or, with audio off, only measures how long they
 * would play. LoadFromFile reads the whole file and passes it to LoadFromMemory, which decodes and
 * judges the result. A length of zero marks failure throughout: the clip is still returned, but
 * without samples and with an error logged.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// The mixer converts samples to the device's format on loading, so the byte count is divided by
// the device's frame size, not the file's. At 44100 Hz, 16-bit stereo, a frame is 4 bytes, and
// 176400 bytes make 1 second. Gives 0 when no device is open.
float ChunkLength(const Mix_Chunk* chunk) {
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  if (!Mix_QuerySpec(&frequency, &format, &channels) || frequency <= 0 || channels <= 0) return 0;
  const int frameBytes = SDL_AUDIO_BITSIZE(format) / 8 * channels;
  return frameBytes > 0 ? static_cast<float>(chunk->alen / frameBytes) / static_cast<float>(frequency) : 0.0f;
}

// Without a device: the length from the file itself.
float MeasuredLength(const unsigned char* data, size_t size, std::string& error) {
  // Ogg is tried first because SDL's own loader reads only WAV.
  if (const float ogg = detail::OggVorbisLength(data, size); ogg > 0) return ogg;
  SDL_AudioSpec wav;
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  // The 1 makes SDL close the stream, on failure too.
  if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(data, static_cast<int>(size)), 1, &wav, &buffer, &length)) {
    error = SDL_GetError();
    return 0;
  }
  SDL_FreeWAV(buffer);
  const int frameBytes = SDL_AUDIO_BITSIZE(wav.format) / 8 * wav.channels;
  return frameBytes > 0 && wav.freq > 0 ? static_cast<float>(length / frameBytes) / static_cast<float>(wav.freq)
                                        : 0.0f;
}
}  // namespace

std::shared_ptr<AudioClip> AudioClip::LoadFromFile(const std::string& path) {
  std::vector<unsigned char> bytes;
  if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
    unsigned char block[1 << 16];
    size_t n;
    while ((n = std::fread(block, 1, sizeof block, f)) > 0) bytes.insert(bytes.end(), block, block + n);
    std::fclose(f);
  } else {
    Log::Error("AudioClip: cannot open '" + path + "'; the clip is silent");
    // make_shared cannot reach the private constructor.
    auto clip = std::shared_ptr<AudioClip>(new AudioClip());
    clip->name_ = path;
    return clip;
  }
  return LoadFromMemory(bytes.data(), bytes.size(), path);
}

std::shared_ptr<AudioClip> AudioClip::LoadFromMemory(const void* data, size_t size, std::string name) {
  auto clip = std::shared_ptr<AudioClip>(new AudioClip());
  clip->name_ = std::move(name);
  if (!data || size == 0) {
    Log::Error("AudioClip: '" + clip->name_ + "' is empty; the clip is silent");
    return clip;
  }
  std::string error;
  if (AudioDevice::mode() != AudioMode::Off) {
    // The stream reads the caller's bytes without copying them, but decoding finishes within this
    // call, so they may be freed afterwards.
    clip->chunk_ = Mix_LoadWAV_RW(SDL_RWFromConstMem(data, static_cast<int>(size)), 1);
    if (clip->chunk_) {
      clip->length_ = ChunkLength(clip->chunk_);
    } else {
      error = Mix_GetError();
    }
  } else {
    clip->length_ = MeasuredLength(static_cast<const unsigned char*>(data), size, error);
  }
  // Checked even after a successful decode, since a truncated file can still yield a playable
  // beginning.
  const std::string cut = detail::CutShort(static_cast<const unsigned char*>(data), size);
  if (clip->length_ <= 0) {
    // The cut explains the failure better than the decoder's message, so it replaces it.
    if (!cut.empty()) error = "it is cut short: " + cut;
    Log::Error("AudioClip: '" + clip->name_ + "' is not a playable WAV or OGG sound" +
               (error.empty() ? std::string() : ": " + error) + "; the clip is silent");
    // A chunk can load and still hold no full frame. The pointer is cleared after the free, or the
    // destructor would free it again.
    if (clip->chunk_) Mix_FreeChunk(clip->chunk_);
    clip->chunk_ = nullptr;
    clip->length_ = 0;
  } else if (!cut.empty()) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.2f", clip->length_);
    Log::Error("AudioClip: '" + clip->name_ + "' is cut short: " + cut + "; it plays the " + seconds +
               " s there are");
  }
  return clip;
}

AudioClip::~AudioClip() {
  // Safe with the device closed too (the mixer then has no channels to stop): a clip that outlives the
  // device must still give its samples back.
  if (chunk_) Mix_FreeChunk(chunk_);
}

}  // namespace engine
