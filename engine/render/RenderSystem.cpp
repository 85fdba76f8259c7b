/*
 * Runs in the Render phase of the world's frame: clears the target, draws the active cameras from
 * lowest depth to highest, then lets idle textures give up their device copies. For each camera
 * the visible renderers are gathered, sorted back to front and submitted to one DrawList, whose
 * counts add up to the frame's statistics. The lists of renderers and cameras hold raw pointers
 * that are not owned, so an object must be removed before it dies. The target is either a borrowed
 * window renderer or an owned surface with its own software renderer, and setting one tears down
 * an owned predecessor.
 */
#include "engine/render/RenderSystem.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {

RenderSystem::RenderSystem() {
  systemId_ = World::Get().AddSystem(FramePhase::Render, [this] { Render(); });
}

// The callback captures `this`, so it is unhooked first; the world may already be gone, hence the
// null test.
RenderSystem::~RenderSystem() {
  if (World* w = World::Current()) w->RemoveSystem(systemId_);
  DestroyOffscreen();
}

RenderSystem& RenderSystem::Get() { return World::Get().Service<RenderSystem>(); }

// The renderer goes before the surface it draws into. A window's renderer is not owned: it is
// neither destroyed nor cleared here.
void RenderSystem::DestroyOffscreen() {
  if (ownsRenderer_ && renderer_) SDL_DestroyRenderer(renderer_);
  if (offscreen_) SDL_FreeSurface(offscreen_);
  offscreen_ = nullptr;
  if (ownsRenderer_) renderer_ = nullptr;
  ownsRenderer_ = false;
}

void RenderSystem::SetWindowTarget(SDL_Renderer* renderer) {
  DestroyOffscreen();
  renderer_ = renderer;
}

// ownsRenderer_ is set only once both parts exist, so a failed call leaves no half-built pair for
// DestroyOffscreen to free.
bool RenderSystem::CreateOffscreenTarget(int width, int height) {
  DestroyOffscreen();
  offscreen_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!offscreen_) {
    Log::Error(std::string("RenderSystem: no off-screen picture: ") + SDL_GetError());
    return false;
  }
  renderer_ = SDL_CreateSoftwareRenderer(offscreen_);
  if (!renderer_) {
    Log::Error(std::string("RenderSystem: no software renderer: ") + SDL_GetError());
    SDL_FreeSurface(offscreen_);
    offscreen_ = nullptr;
    return false;
  }
  ownsRenderer_ = true;
  return true;
}

// Pixels across the current target, or 0 when there is none.
int RenderSystem::targetWidth() const {
  if (offscreen_) return offscreen_->w;
  int w = 0, h = 0;
  if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
  return w;
}

int RenderSystem::targetHeight() const {
  if (offscreen_) return offscreen_->h;
  int w = 0, h = 0;
  if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
  return h;
}

// Erasing keeps the order of the rest; a pointer that is not in the list is ignored.
void RenderSystem::Remove(Renderer* r) {
  auto it = std::find(renderers_.begin(), renderers_.end(), r);
  if (it != renderers_.end()) renderers_.erase(it);
}

void RenderSystem::Remove(Camera* c) {
  auto it = std::find(cameras_.begin(), cameras_.end(), c);
  if (it != cameras_.end()) cameras_.erase(it);
}

// Maps world to camera space, then to pixels. Rotation and position are undone by the inverse; the
// camera's scale would distort the picture and is left out.
Matrix4x4 CameraToTargetMatrix(const Camera& camera, int targetWidth, int targetHeight) {
  // world -> camera local (inverse of the camera's rotation and position, scale ignored)
  Transform* t = camera.transform();
  const Matrix4x4 view = Matrix4x4::TRS(t->position(), t->rotation(), Vector3::one()).inverseAffine();
  const Rect px = camera.pixelRect();
  const float halfH = camera.orthographicSize;
  const float halfW = halfH * camera.aspect();
  // camera local -> target pixels, y down
  Matrix4x4 toPixels;
  // m is indexed by column, then row, so m[3] holds the offset. With orthographicSize 5 and a
  // 600-pixel rect at the bottom of a 600-pixel target, y scales by -60 around 300: local y 5
  // lands on row 0 and -5 on row 600.
  toPixels.m[0][0] = px.width / (2 * halfW);
  toPixels.m[1][1] = -px.height / (2 * halfH);
  toPixels.m[3][0] = px.x + px.width * 0.5f;
  toPixels.m[3][1] = static_cast<float>(targetHeight) - (px.y + px.height * 0.5f);
  (void)targetWidth;
  return toPixels * view;
}

void RenderSystem::Render() {
  // Reset before the target test, so a frame without a target reports zeros and not the last
  // frame's counts.
  drawCalls_ = triangles_ = drawn_ = 0;
  if (!renderer_) return;
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  std::vector<Camera*> cams;
  for (Camera* c : cameras_)
    if (c->isActiveAndEnabled()) cams.push_back(c);
  // Higher depth draws later and so on top; equal depths fall back to creation order. Sorting a
  // copy leaves cameras_ in the order of registration.
  std::stable_sort(cams.begin(), cams.end(), [](const Camera* a, const Camera* b) {
    return a->depth != b->depth ? a->depth < b->depth : a->creationIndex() < b->creationIndex();
  });
  for (Camera* c : cams) DrawCamera(*c);
  SDL_RenderSetClipRect(renderer_, nullptr);
  // SDL batches draw commands; flushing puts them into the surface, whose memory ReadPixels copies
  // directly.
  if (offscreen_) SDL_RenderFlush(renderer_);
  // Pictures of a level left behind (the menu's, the road's) stay cached, but not on the device.
  Texture::EndFrame();
  // Counts only frames that had a target, since Render returns earlier without one.
  if (++framesSinceRelease_ >= kReleaseEvery) {
    framesSinceRelease_ = 0;
    Texture::ReleaseIdleDeviceCopies(renderer_, kIdleFrames);
  }
}

void RenderSystem::DrawCamera(const Camera& camera) {
  const int tw = targetWidth(), th = targetHeight();
  const Rect px = camera.pixelRect();
  // pixelRect counts y from the bottom, SDL from the top: a 300-pixel-high rect at y 0 of a
  // 600-pixel target starts at row 300.
  const SDL_Rect clip{static_cast<int>(px.x), static_cast<int>(th - (px.y + px.height)), static_cast<int>(px.width),
                      static_cast<int>(px.height)};
  SDL_RenderSetClipRect(renderer_, &clip);
  if (camera.clearFlags == CameraClearFlags::SolidColor) {
    const SDL_Color bg = ToSdlColor(camera.backgroundColor);
    SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
    SDL_RenderFillRect(renderer_, &clip);
  }
  const Bounds view = camera.visibleBounds();
  items_.clear();
  for (const Renderer* r : renderers_) {
    if (!r->isActiveAndEnabled() || r->IsDestroying()) continue;
    // The mask has 32 bits; `& 31` keeps the shift within them, so layer 33 would test bit 1.
    if (!(camera.cullingMask & (1u << (r->gameObject()->layer() & 31)))) continue;
    const Bounds b = r->bounds();
    const Vector3 lo = b.min(), hi = b.max();
    // Compares x and y only. A box that just touches the edge of the view is kept.
    if (hi.x < view.min().x || lo.x > view.max().x || hi.y < view.min().y || lo.y > view.max().y) continue;
    items_.push_back({r->transform()->position().z, r->sortingOrder, r->creationIndex(), r});
  }
  // Far (high z) first; then by sorting order and creation, so later ones cover earlier ones.
  std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
    // Creation indices come from one rising counter, so ties are settled the same way each frame
    // although std::sort is not stable.
    if (a.z != b.z) return a.z > b.z;
    if (a.order != b.order) return a.order < b.order;
    return a.creation < b.creation;
  });
  const Matrix4x4 toScreen = CameraToTargetMatrix(camera, tw, th);
  DrawList list(renderer_);
  for (const Item& item : items_) item.renderer->Submit(list, toScreen);
  list.Flush();
  drawCalls_ += list.drawCalls();
  triangles_ += list.triangles();
  // Summed over cameras: a renderer seen by two cameras counts twice.
  drawn_ += static_cast<int>(items_.size());
}

// Without a target it returns false and leaves the outputs untouched.
bool RenderSystem::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const {
  if (!renderer_) return false;
  width = targetWidth();
  height = targetHeight();
  rgba.resize(static_cast<size_t>(width) * height * 4);
  if (offscreen_) {
    SDL_LockSurface(offscreen_);
    // Row by row, because the surface's pitch may be larger than width * 4 while the output is
    // tightly packed.
    for (int y = 0; y < height; ++y)
      std::copy_n(static_cast<const uint8_t*>(offscreen_->pixels) + static_cast<size_t>(y) * offscreen_->pitch,
                  static_cast<size_t>(width) * 4, rgba.data() + static_cast<size_t>(y) * width * 4);
    SDL_UnlockSurface(offscreen_);
    return true;
  }
  return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) == 0;
}

bool RenderSystem::SavePng(const std::string& file) const {
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  if (!ReadPixels(rgba, w, h)) return false;
  // Saved opaque: what the screen shows.
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  // The surface borrows the memory of `rgba` without copying, so the vector must outlive it.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
  const bool ok = s && IMG_SavePNG(s, file.c_str()) == 0;
  if (!ok) Log::Error("RenderSystem: cannot save a screenshot to '" + file + "': " + SDL_GetError());
  if (s) SDL_FreeSurface(s);
  return ok;
}

}  // namespace engine
