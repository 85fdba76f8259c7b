/*
 * Connects sounds to resource loading and templates. A template names a clip by path, the codec
 * asks Resources for it, and the loader registered here finds the file and decodes it.
 */
#include "engine/audio/AudioComponents.h"

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/templates/TemplateRegistry.h"

namespace engine {

// Must stand above the registration of AudioSource, whose clip field needs this specialisation.
template <>
struct FieldCodec<std::shared_ptr<AudioClip>> {
  using Parsed = std::shared_ptr<AudioClip>;
  static bool Parse(const JsonView& v, Parsed& out, ParseContext& ctx) {
    // An explicit null is valid and leaves out as it was.
    if (v.isNull()) return true;
    if (!v.isString()) return ctx.Fail("expected a sound path, got " + detail::Describe(v)), false;
    out = Resources::Load<AudioClip>(v.asString());  // a missing sound is logged and leaves the source silent
    return true;
  }
  // Copies only the shared pointer, so objects built from one parsed value share the decoded
  // sound.
  static void Apply(std::shared_ptr<AudioClip>& field, const Parsed& p, const InstanceContext&) { field = p; }
};

void RegisterAudioComponents() {
  static bool done = false;
  if (done) return;
  done = true;
  Resources::RegisterLoader<AudioClip>([](const std::string& path) -> std::shared_ptr<void> {
    const std::string file = Resources::FindFile(path, {".ogg", ".wav"});
    if (file.empty()) {
      Log::Error("Resources: no sound for '" + path + "' in " + Resources::root());
      return nullptr;
    }
    auto clip = AudioClip::LoadFromFile(file);  // logs a broken file itself and gives an empty clip
    // Turns an empty clip into null, so a broken file looks the same to Resources as a missing
    // one.
    return clip->empty() ? nullptr : clip;
  });
  TemplateRegistry::Register<AudioSource>("AudioSource")
      .Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("loop", &AudioSource::loop)
      .Field("playOnAwake", &AudioSource::playOnAwake);
}

}  // namespace engine
