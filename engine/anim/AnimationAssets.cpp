/*
 * Reads clips and animator controllers from JSON files under one root folder and shares each
 * result through a cache keyed by resource path. Reading a clip fills a Parsed value without
 * touching the cache or the log, so it can run on a worker thread; storing and logging follow on
 * the main thread. Failures are cached as null, so a missing file is not read again while its
 * entry stays. LoadClipAsync hands AnimationSystem a function to poll, which stores the clip and
 * runs the callback once the read is finished.
 */
#include "engine/anim/AnimationAssets.h"

#include <chrono>
#include <fstream>
#include <future>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/resources/AssetPath.h"
#include "engine/resources/JsonLimits.h"
#include "engine/templates/JsonView.h"

#ifndef LAVIMO_ASSET_DIR
// Used when the build does not define the folder; being relative, it depends on the working
// directory.
#define LAVIMO_ASSET_DIR "assets"
#endif

namespace engine {
namespace {

struct Library {
  std::string root = LAVIMO_ASSET_DIR;
  std::map<std::string, AnimationClipRef, std::less<>> clips;  // by resource path; null: did not load
  std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> controllers;
};

Library& Lib() {
  static Library library;
  return library;
}

// "ui/Shake.json" and "ui/Shake" both give the key "ui/Shake", so either spelling reaches the same
// cache entry.
std::string Key(std::string_view path) {
  if (path.ends_with(".json")) path.remove_suffix(5);
  return std::string(path);
}

std::string FileFor(const std::string& key) { return Lib().root + "/" + key + ".json"; }

std::string NameFromPath(const std::string& key) {
  const size_t slash = key.rfind('/');
  return slash == std::string::npos ? key : key.substr(slash + 1);
}

// What reading one file gave; made on any thread, logged on the main thread.
struct Parsed {
  AnimationClipRef clip;
  std::shared_ptr<const AnimatorController> controller;
  std::string error;  // empty on success
};

bool ReadText(const std::string& file, std::string& text) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::ostringstream out;
  out << in.rdbuf();
  text = out.str();
  return true;
}

template <class Reader>
Parsed ParseText(std::string_view text, Reader&& read) {
  Parsed result;
  // Depth is checked on the raw text, so that too deeply nested input is turned down before the
  // parser builds a tree from it.
  if (std::string depthError; !CheckJsonDepth(text, depthError)) {
    result.error = "bad JSON: " + depthError;
    return result;
  }
  // Every exception ends here as the file's error: the parser throws more than parse errors (a number out of
  // range, "1e400", is an out_of_range), and so may a reader.
  try {
    const nlohmann::json doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, true, /*ignore_comments=*/true);
    read(JsonView(&doc), result);
  } catch (const nlohmann::json::exception& e) {
    // Clears whatever the reader had already filled in, so a file that throws does not come back
    // with a half-made clip or controller.
    result = {};
    result.error = std::string("bad JSON: ") + e.what();
  } catch (const std::exception& e) {
    result = {};
    result.error = std::string("cannot read it: ") + e.what();
  }
  return result;
}

Parsed ParseClip(const std::string& key, std::string_view text) {
  return ParseText(text, [&](const JsonView& json, Parsed& out) {
    out.clip = AnimationClip::Read(json, NameFromPath(key), out.error);
  });
}

// Works from its arguments and reports through the returned error instead of logging, since
// LoadClipAsync runs it on another thread.
Parsed ReadClipFile(const std::string& key, const std::string& file) {
  if (!IsSafeAssetPath(key)) return {nullptr, nullptr, "refused path (absolute or leaving the asset folder)"};
  std::string text;
  if (!ReadText(file, text)) return {nullptr, nullptr, "file not found"};
  return ParseClip(key, text);
}

AnimationClipRef StoreClip(const std::string& key, const std::string& file, const Parsed& parsed) {
  // An existing entry is left alone, and the error is logged only when this call inserted the
  // entry, so two overlapping loads of one bad file give one message.
  auto [it, inserted] = Lib().clips.emplace(key, parsed.clip);
  if (inserted && !parsed.error.empty()) Log::Error("Animation clip '" + key + "' (" + file + "): " + parsed.error);
  return it->second;  // a load that finished first wins, so that every user shares one clip
}

std::shared_ptr<const AnimatorController> ReadController(const std::string& key, const std::string& file,
                                                         std::string_view text) {
  Parsed parsed = ParseText(text, [&](const JsonView& json, Parsed& out) {
    // The clips a controller names are loaded through the shared cache while it is being read, so
    // this has to stay on the main thread.
    out.controller = AnimatorController::Read(
        json, NameFromPath(key), [](std::string_view clip) { return AnimationAssets::LoadClip(clip); }, out.error);
  });
  if (!parsed.error.empty()) Log::Error("Animator controller '" + key + "' (" + file + "): " + parsed.error);
  // Unlike StoreClip this overwrites, which lets ControllerFromText replace an earlier controller
  // of the same key.
  Lib().controllers[key] = parsed.controller;
  return parsed.controller;
}

}  // namespace

void AnimationAssets::SetRoot(std::string folder) {
  Lib().root = std::move(folder);
  // Keys do not contain the root, so entries from the old folder would otherwise answer for files
  // in the new one.
  ClearCache();
}

const std::string& AnimationAssets::root() { return Lib().root; }

void AnimationAssets::ClearCache() {
  Lib().clips.clear();
  Lib().controllers.clear();
}

AnimationClipRef AnimationAssets::LoadClip(std::string_view path) {
  const std::string key = Key(path);
  if (auto it = Lib().clips.find(key); it != Lib().clips.end()) return it->second;
  const std::string file = FileFor(key);
  return StoreClip(key, file, ReadClipFile(key, file));
}

AnimationClipRef AnimationAssets::ClipFromText(std::string_view path, std::string_view json) {
  const std::string key = Key(path);
  // StoreClip keeps an existing entry, so the old one has to go first for the text to take its
  // place.
  Lib().clips.erase(key);
  return StoreClip(key, "text", ParseClip(key, json));
}

std::shared_ptr<const AnimatorController> AnimationAssets::LoadController(std::string_view path) {
  const std::string key = Key(path);
  if (auto it = Lib().controllers.find(key); it != Lib().controllers.end()) return it->second;
  const std::string file = FileFor(key);
  std::string text;
  if (!IsSafeAssetPath(key)) {
    Log::Error("Animator controller '" + key + "': refused path (absolute or leaving the asset folder)");
    // The null entry makes later requests return from the cache without another error.
    Lib().controllers[key] = nullptr;
    return nullptr;
  }
  if (!ReadText(file, text)) {
    Log::Error("Animator controller '" + key + "' (" + file + "): file not found");
    Lib().controllers[key] = nullptr;
    return nullptr;
  }
  return ReadController(key, file, text);
}

std::shared_ptr<const AnimatorController> AnimationAssets::ControllerFromText(std::string_view path,
                                                                              std::string_view json) {
  return ReadController(Key(path), "text", json);
}

std::shared_ptr<AnimationClipRequest> AnimationAssets::LoadClipAsync(std::string_view path,
                                                                     std::function<void(AnimationClipRef)> done) {
  const std::string key = Key(path);
  auto request = std::make_shared<AnimationClipRequest>(key);
  World& world = World::Get();
  const long long askedIn = world.clock().frameCount;
  std::shared_ptr<std::future<Parsed>> work;
  // A known key, even one that failed, needs no thread. The file path is worked out here as the
  // lambda is made, so the worker does not read the shared library.
  if (!Lib().clips.contains(key)) {
    // The future is owned by the pending entry, so the world's end waits for the thread.
    work = std::make_shared<std::future<Parsed>>(
        std::async(std::launch::async, [key, file = FileFor(key)] { return ReadClipFile(key, file); }));
  }
  world.Service<AnimationSystem>().AddPending([request, work, askedIn, done = std::move(done)]() {
    // Holds the result back to a later frame even for a cached clip: asked for in frame 120, it
    // can arrive from 121 on, after the caller has received the request.
    if (World::Get().clock().frameCount <= askedIn) return false;
    const std::string& key = request->path_;
    if (work) {
      // A zero wait only asks for the state, so an unfinished read does not stall the frame.
      if (work->wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
      request->clip_ = StoreClip(key, FileFor(key), work->get());
    } else {
      request->clip_ = LoadClip(key);  // cached, or read now if the cache was cleared meanwhile
    }
    // Set before the callback, so that code looking at the request from inside it finds it
    // finished.
    request->done_ = true;
    if (done) done(request->clip_);
    return true;
  });
  return request;
}

}  // namespace engine
