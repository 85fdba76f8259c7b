/*
 * Start initialises the catalogue and the texture cache, and the first Update after the cache is
 * complete fetches the car through Show. From then on each update runs the frame's schedule and
 * then hands the touches to the car's draw component. Frames that pass while the cache is being
 * filled are counted, and their steps are replayed through Schedule before the current frame's.
 * Report measures the result from the pixels of the body's dirt texture.
 */
#include "app/PainterDemo.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "car/NC_Draw.h"
#include "car/NCar_Draw.h"
#include "car/NCar_General.h"
#include "car/NCar_TextureGroup.h"
#include "car/NCarsManager.h"
#include "car/NTextureManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/templates/TemplateRegistry.h"

namespace app {

namespace {
using Tool = car::NC_Draw::TOOL_TYPE;
using Mode = car::NC_Draw::DRAW_MODE;
// In the order of toolFrames: entry i is chosen at frame toolFrames[i].
constexpr Tool kWashTools[] = {Tool::WASHING_WISP_TOOL, Tool::WASHING_SPRAYER_TOOL, Tool::WASHING_BRUSH_TOOL};
}  // namespace

void PainterDemo::Start() {
  car::NTextureManager* cache = car::NTextureManager::instance;
  if (!script_CarsManager) {
    engine::Log::Error("PainterDemo", "Start", "'" + gameObject()->name() + "' has no car catalogue");
    return;
  }
  script_CarsManager->Init();
  if (!cache) {
    engine::Log::Warning("PainterDemo:Start:no texture cache; the car shows its template pictures");
    // With nothing to wait for, the car may be shown at the next update.
    cached_ = true;
    return;
  }
  // The callback can come after this component is gone, so it holds a Ref that it tests instead of
  // a bare this.
  engine::Ref<PainterDemo> self(this);
  // Set before Init, so that a completion reported from inside Init is not missed.
  cache->OnCacheComplete = [self] {
    if (self) self->cached_ = true;
  };
  cache->Init(carId);
}

void PainterDemo::Show() {
  car_ = car::NCarsManager::instance->GetCar(carId, true);
  if (!car_ || !car_->script_Draw) {
    engine::Log::Error("PainterDemo", "Show", "car " + std::to_string(carId) + " cannot be drawn on");
    // A null car_ keeps the schedule and the touches off, so neither has to test script_Draw
    // again.
    car_ = nullptr;
    return;
  }
  // The car stands where this object is, at its scale.
  engine::Transform* t = car_->transform();
  // The zero position and unit scale below are relative to this parent, which is how the car gets
  // this object's place and size.
  t->SetParent(transform(), false);
  t->SetLocalPosition({0, 0, 0});
  t->SetLocalScale(engine::Vector3::one());
  car_->Init();
  car_->InitDraw();
  car_->script_Draw->SetDrawAlpha(1);  // it comes in muddy
  engine::Log::Info("PainterDemo: car " + std::to_string(carId) + " ready at frame " + std::to_string(frame_));
}

void PainterDemo::Schedule() {
  car::NCar_Draw& draw = *car_->script_Draw;
  // Both lengths bound the loop: a short list leaves the later tools out, and entries past the
  // third are ignored. If two entries name the same frame, the later tool stays.
  for (size_t i = 0; i < toolFrames.size() && i < std::size(kWashTools); ++i)
    if (frame_ == toolFrames[i]) draw.SetTool(kWashTools[i]);
  if (autowashFrames.size() == 3) {
    const int start = autowashFrames[0], rinsed = autowashFrames[1], dried = autowashFrames[2];
    if (frame_ == start) draw.SetDrawMode(Mode::AUTO_WASHING_MODE);
    // Progress runs from 0 to 1 with both ends included: from 100 to 200, frame 150 gives 0.5. The
    // last condition keeps an empty span from dividing by zero.
    if (frame_ >= start && frame_ <= rinsed && rinsed > start)
      draw.Autowash_Wash(static_cast<float>(frame_ - start) / static_cast<float>(rinsed - start));
    // Begins one frame after the wash has ended, so no frame does both; its first value is one
    // step above 0 and its last is 1.
    if (frame_ > rinsed && frame_ <= dried && dried > rinsed)
      draw.Autowash_Dry(static_cast<float>(frame_ - rinsed) / static_cast<float>(dried - rinsed));
  }
  // Placed after the wash tools, so the painting brush wins when a wash tool falls on the same
  // frame.
  if (frame_ == paintFrame) {
    draw.SetDrawMode(Mode::PAINTING_MODE);
    draw.SetPaintColorID(paintColorID);
    draw.SetTool(Tool::PAINTING_BRUSH_TOOL);
  }
  // Sets no draw mode of its own and so works in the one set last, normally painting mode from
  // paintFrame.
  if (frame_ == stickerFrame) {
    draw.SetPaintStickID(stickerID);
    draw.SetTool(Tool::PAINTING_STICKER_TOOL);
  }
  // Update runs the schedule before the touches, so the report shows the car as the previous
  // frame's touches left it.
  if (frame_ == reportFrame) Report();
}

void PainterDemo::Update() {
  if (!car_ && cached_ && car::NCarsManager::instance) {
    Show();
    // What the schedule held for the frames the cache took is done now, in order.
    const int now = frame_;
    // The member itself is the loop variable because Schedule reads it. The loop stops at now,
    // which the call below then runs once: with the car ready at frame 200, frames 0 to 199 are
    // replayed here, the tools of 60 and 190 among them.
    for (frame_ = 0; car_ && frame_ < now; ++frame_) Schedule();
  }
  if (car_) {
    Schedule();
    for (const engine::Touch& t : engine::Input::touches()) {
      // One finger draws; further fingers are ignored so that they cannot pull the stroke about.
      if (t.fingerId != 0) continue;
      const engine::Vector3 at{t.position.x, t.position.y, 0};
      switch (t.phase) {
        case engine::TouchPhase::Began: car_->script_Draw->OnTouch_Down(at); break;
        case engine::TouchPhase::Moved: car_->script_Draw->OnTouch_Drag(at); break;
        case engine::TouchPhase::Ended:
        // A cancelled touch lifts the tool too, or the stroke would stay open.
        case engine::TouchPhase::Canceled: car_->script_Draw->OnTouch_Up(at); break;
        case engine::TouchPhase::Stationary: break;
      }
    }
  }
  // Raised last, so that all steps of one update see the same number and the first update is frame
  // 0.
  ++frame_;
}

void PainterDemo::Report() {
  // How much of the body still shows mud, foam, water or paint, and how much of that carries the paint's colour:
  // read back from the body's dirt texture (straight alpha, so a pixel's colour is the paint's own).
  const car::NC_Draw* draw = car_->script_Draw->script_Draw;
  if (!draw || !draw->body || !draw->body->DirtTexture()) return;
  const engine::Texture& t = *draw->body->DirtTexture();
  const engine::Color paint = car_->script_Draw->GetPaintColor();
  // Adding a half rounds to the nearest step: 0.5 becomes 128, where plain truncation would give
  // 127.
  const auto channel = [](float c) { return static_cast<int>(c * 255.0f + 0.5f); };
  const int want[3] = {channel(paint.r), channel(paint.g), channel(paint.b)};
  // Allowed difference in each channel: a wanted 200 accepts 160 to 240.
  constexpr int kTolerance = 40;
  long covered = 0, painted = 0, total = 0;
  for (int y = 0; y < t.height(); ++y)
    for (int x = 0; x < t.width(); ++x) {
      const uint32_t px = t.PixelAt(x, y);  // 0xAABBGGRR
      ++total;
      // Alpha of 8 or less, about 3%, counts as bare body.
      if ((px >> 24) <= 8) continue;
      ++covered;
      const int got[3] = {int(px & 0xFF), int((px >> 8) & 0xFF), int((px >> 16) & 0xFF)};
      // Paint must also be more than half opaque, so a pixel with alpha from 9 to 128 counts as
      // covered but not as painted.
      bool near = (px >> 24) > 128;
      for (int c = 0; c < 3; ++c) near = near && std::abs(got[c] - want[c]) <= kTolerance;
      painted += near;
    }
  // The two percentages have different bases: of 1000 pixels with 400 covered and 100 painted, it
  // logs 40% and 25%. The lower bound of 1 keeps an empty texture or a bare body from dividing by
  // zero.
  engine::Log::Info("PainterDemo: body overlay covers " + std::to_string(100 * covered / std::max(1L, total)) +
                    "% of its texture; the paint colour covers " +
                    std::to_string(100 * painted / std::max(1L, covered)) + "% of it");
}

void PainterDemo::Register() {
  engine::TemplateRegistry::Register<PainterDemo>("PainterDemo")
      .Field("script_CarsManager", &PainterDemo::script_CarsManager)
      .Field("carId", &PainterDemo::carId)
      .Field("paintColorID", &PainterDemo::paintColorID)
      .Field("stickerID", &PainterDemo::stickerID)
      .Field("toolFrames", &PainterDemo::toolFrames)
      .Field("autowashFrames", &PainterDemo::autowashFrames)
      .Field("paintFrame", &PainterDemo::paintFrame)
      .Field("stickerFrame", &PainterDemo::stickerFrame)
      .Field("reportFrame", &PainterDemo::reportFrame);
}

}  // namespace app
