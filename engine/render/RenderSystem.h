// Draws every camera's view once per frame into the current target: a window's renderer, or an
// off-screen picture for headless runs and tests (which can be read back and saved as PNG).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

class Camera;
class Renderer;

class RenderSystem final : public WorldService {
 public:
  RenderSystem();
  ~RenderSystem() override;
  static RenderSystem& Get();

  // Draws into a window's renderer (not owned).
  void SetWindowTarget(SDL_Renderer* renderer);
  // Draws into an off-screen picture of this size (software renderer, no display needed).
  bool CreateOffscreenTarget(int width, int height);
  bool hasTarget() const { return renderer_ != nullptr; }
  SDL_Renderer* sdlRenderer() const { return renderer_; }
  int targetWidth() const;
  int targetHeight() const;

  // Called in the render phase of every frame.
  void Render();
  // The last rendered picture, RGBA rows top to bottom.
  bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const;
  bool SavePng(const std::string& file) const;

  int lastDrawCalls() const { return drawCalls_; }
  int lastTriangles() const { return triangles_; }
  int lastRendererCount() const { return drawn_; }

  // Book-keeping of renderers and cameras (called by their constructors and destructors).
  void Add(Renderer* r) { renderers_.push_back(r); }
  void Remove(Renderer* r);
  void Add(Camera* c) { cameras_.push_back(c); }
  void Remove(Camera* c);
  const std::vector<Camera*>& cameras() const { return cameras_; }
  uint64_t NextCreationIndex() { return ++creationCounter_; }

 private:
  void DrawCamera(const Camera& camera);
  void DestroyOffscreen();

  // A texture not drawn for ten seconds (at 60 frames a second) gives its device copy back; looked at once a
  // second.
  static constexpr uint64_t kIdleFrames = 600;
  static constexpr int kReleaseEvery = 60;
  int framesSinceRelease_ = 0;

  SDL_Renderer* renderer_ = nullptr;
  SDL_Surface* offscreen_ = nullptr;  // owned when headless
  bool ownsRenderer_ = false;
  std::vector<Renderer*> renderers_;
  std::vector<Camera*> cameras_;
  struct Item {
    float z;
    int order;
    uint64_t creation;
    const Renderer* renderer;
  };
  std::vector<Item> items_;
  uint64_t creationCounter_ = 0;
  int systemId_ = 0;
  int drawCalls_ = 0, triangles_ = 0, drawn_ = 0;
};

// The world-to-target-pixels matrix of a camera (y down, as the target's rows).
Matrix4x4 CameraToTargetMatrix(const Camera& camera, int targetWidth, int targetHeight);

}  // namespace engine
