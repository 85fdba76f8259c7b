// A sound, decoded in memory: loaded from a WAV or OGG file by path.
#pragma once

#include <memory>
#include <string>
#include <string_view>

struct Mix_Chunk;

namespace engine {

class AudioClip {
 public:
  // Never null: a missing or broken file gives an empty clip (length 0) and an error in the log naming the file.
  // A file cut short keeps what decodes of it, with an error naming the file and what is missing.
  // Opens the audio device first if nobody has.
  static std::shared_ptr<AudioClip> LoadFromFile(const std::string& path);
  // The same from bytes in memory (a resource read from a package); name is for messages.
  static std::shared_ptr<AudioClip> LoadFromMemory(const void* data, size_t size, std::string name);

  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& name() const { return name_; }
  float length() const { return length_; }  // seconds
  bool empty() const { return length_ <= 0; }
  // The decoded samples, when a device is open; null otherwise.
  Mix_Chunk* chunk() const { return chunk_; }

 private:
  AudioClip() = default;
  std::string name_;
  float length_ = 0;
  Mix_Chunk* chunk_ = nullptr;
};

namespace detail {
// Seconds of an Ogg Vorbis stream from its first and last pages (no decoding); 0 if it is not one.
float OggVorbisLength(const unsigned char* data, size_t size);
// What is missing from a WAV or Ogg file that ends before its own structure does (a data chunk shorter than its
// header says, a last page cut off, no end-of-stream page); empty when it is whole or not one of the two.
std::string CutShort(const unsigned char* data, size_t size);
}  // namespace detail

}  // namespace engine
