// Clips and controllers by resource path ("Animation/car_1/Wonder", without ".json") from the animation asset
// folder, cached. A missing or broken file loads as null and logs the file and what was wrong inside it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"

namespace engine {

// An asynchronous clip load. The file is read and parsed on a worker thread; the result arrives on the main
// thread in the animation phase of a later frame than the request.
class AnimationClipRequest {
 public:
  explicit AnimationClipRequest(std::string path) : path_(std::move(path)) {}
  const std::string& path() const { return path_; }
  bool isDone() const { return done_; }
  const AnimationClipRef& clip() const { return clip_; }  // null until done, and when the clip did not load

 private:
  friend class AnimationAssets;
  std::string path_;
  bool done_ = false;
  AnimationClipRef clip_;
};

class AnimationAssets {
 public:
  // Default: the staged asset folder of the build. Changing it clears the cache.
  static void SetRoot(std::string folder);
  static const std::string& root();

  static AnimationClipRef LoadClip(std::string_view path);
  static std::shared_ptr<const AnimatorController> LoadController(std::string_view path);
  // Needs a current world. done (optional) runs on the main thread when the load has finished.
  static std::shared_ptr<AnimationClipRequest> LoadClipAsync(std::string_view path,
                                                             std::function<void(AnimationClipRef)> done = nullptr);

  // For tests and tools: parsed from text and cached under path; null (and logged) when broken.
  static AnimationClipRef ClipFromText(std::string_view path, std::string_view json);
  static std::shared_ptr<const AnimatorController> ControllerFromText(std::string_view path, std::string_view json);
  static void ClearCache();
};

}  // namespace engine
