/*
 * Shows a catalogue car on the stand and turns keys and touches into changes to it. Start gives
 * the picture cache the car ids and waits for its completion callback; ShowCar then swaps the car,
 * resets the drawing flags and prepares the painter. Washing, painting and stickers run as
 * DrawRoutine jobs that take turns through drawBusy, while isDirty, isClean and isPainting tell a
 * job which preparation it can skip. Update reads the input and keeps the wheels in step with the
 * road.
 */
#include "app/CarViewer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "car/NC_DecorController.h"
#include "car/NC_DecorItem.h"
#include "car/NC_DecorPoint.h"
#include "car/NC_DecorPointContainer.h"
#include "car/DrawClient.h"
#include "car/NC_Draw.h"
#include "car/NCar_Draw.h"
#include "car/NCar_General.h"
#include "car/NCar_Move.h"
#include "car/NCar_Smoke.h"
#include "car/NCarsManager.h"
#include "car/NTextureManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/templates/Template.h"
#include "engine/templates/TemplateRegistry.h"
#include "view/objectSizeGetter.h"
#include "parallax/ParalaxController.h"

namespace app {

void CarViewer::Start() {
  if (!script_CarsManager) {
    engine::Log::Error("CarViewer", "Start", "'" + gameObject()->name() + "' has no car catalogue; nothing to show");
    return;
  }
  script_CarsManager->Init();
  // Every car handed out once, so the passing traffic shows every model too.
  std::vector<int> ids;
  for (int id = 0; id < script_CarsManager->GetCarsCount(); ++id) {
    script_CarsManager->GetCar(id, false);
    ids.push_back(id);
  }
  // Only remembered here: ShowCar refuses to swap cars until isCached is set, and the callback
  // below picks this id up.
  pendingCarID = startCarID;
  if (!script_TextureManager) {
    engine::Log::Warning("CarViewer:Start:no texture cache; the cars show their template pictures and cannot be drawn on");
    // Set by hand so that ShowCar goes ahead. Drawable still returns null without a texture
    // manager, so the drawing actions do nothing.
    isCached = true;
    ShowCar(pendingCarID);
    return;
  }
  // The callback can outlive this component, so it holds a Ref it can test instead of a bare this.
  engine::Ref<CarViewer> self(this);
  // Set before Init, so a completion reported from within Init is not missed. A second completion
  // is ignored, or it would replace the car the user has since chosen.
  script_TextureManager->OnCacheComplete = [self] {
    if (!self || self->isCached) return;
    self->isCached = true;
    self->ShowCar(self->pendingCarID);
  };
  script_TextureManager->Init(ids);
}

void CarViewer::ShowCar(int carId) {
  if (!script_CarsManager || script_CarsManager->GetCarsCount() == 0) return;
  const int count = script_CarsManager->GetCarsCount();
  // Wraps in both directions, as % keeps the sign of a negative number. With 5 cars, -1 gives (-1
  // + 5) % 5 = 4, and 5 gives 0.
  const int id = ((carId % count) + count) % count;
  pendingCarID = id;
  if (!isCached) return;
  const bool wasDriving = isDriving;
  // Stopped while curCar is still the old car, so its smoke is hidden and its wheels stand still
  // before it is handed back. Driving resumes at the end with the new car.
  SetDrive(false);
  if (curCar) script_CarsManager->SetCar(curCar);
  curCar = script_CarsManager->GetCar(id, true);
  curCarID = id;
  tireID = 0;
  // A job stopped halfway never reaches the line that clears drawBusy, so it is cleared here;
  // otherwise each later job would wait for ever.
  StopRoutine("Draw");
  drawBusy = false;
  isPainting = false;
  isDirty = false;
  isClean = false;
  if (!curCar) return;
  engine::Transform* t = curCar->transform();
  // The car is moved under the stand without keeping its world placement, then its local position,
  // rotation and scale are reset, so the stand alone decides where and how large it appears.
  t->SetParent(carStand ? carStand : transform(), false);
  t->SetLocalPosition({0, 0, 0});
  t->SetLocalRotation(engine::Quaternion::identity());
  t->SetLocalScale(engine::Vector3::one());
  curCar->Init();
  // The painter holds one car: the shown one, clean.
  if (Drawable()) {
    car::DrawPlatform::Client().ReleaseSelf();
    curCar->InitDraw();
  }
  if (wasDriving) SetDrive(true);
}

void CarViewer::NextCar(int step) { ShowCar(curCarID + step); }

// Needs a car with a drawing part, that part's own painter link and the texture manager. Callers
// ask again after each wait, because the car may have changed meanwhile.
car::NCar_Draw* CarViewer::Drawable() const {
  car::NCar_Draw* draw = curCar ? curCar->script_Draw : nullptr;
  return draw && draw->script_Draw && script_TextureManager ? draw : nullptr;
}

void CarViewer::MakeDirty() {
  car::NCar_Draw* draw = Drawable();
  if (!draw) return;
  // Fresh mud all over: the painter starts the car again.
  StopRoutine("Draw");
  drawBusy = false;
  car::DrawPlatform::Client().ReleaseSelf();
  curCar->InitDraw();
  draw->SetDrawMode(car::NC_Draw::DRAW_MODE::WASHING_MODE);
  draw->SetDrawAlpha(1);
  // These flags must follow the painter's restart: with isClean left true, the next Paint would
  // skip the wash and go straight onto the mud.
  isDirty = true;
  isClean = false;
  isPainting = false;
}

void CarViewer::WashHalf() {
  if (!Drawable()) return;
  // A half wash leaves isDirty set and isClean unset, so pressing again runs the line from the top
  // without new mud. Only a clean or never muddied car is made dirty first.
  if (!isDirty || isClean) MakeDirty();
  StartRoutine("Draw", DrawRoutine(DRAW_STEP::WashHalf, {}));
}

// Projects two opposite corners of the car's world rectangle to pixels. Returns false without a
// camera, car or size getter, or when the box has no area; the outputs count only when it returns
// true.
bool CarViewer::CarScreenBox(engine::Vector2& origin, engine::Vector2& size) const {
  engine::Camera* cam = engine::Camera::main();
  if (!cam || !curCar || !curCar->script_SizeGetter) return false;
  const engine::Rect r = curCar->script_SizeGetter->GetObjectRect();
  const engine::Vector3 lo = cam->WorldToScreenPoint({r.xMin(), r.yMin(), 0});
  const engine::Vector3 hi = cam->WorldToScreenPoint({r.xMax(), r.yMax(), 0});
  origin = {lo.x, lo.y};
  size = {hi.x - lo.x, hi.y - lo.y};
  return size.x > 0 && size.y > 0;
}

// The points come by value because the routine reads them over many frames, long after the
// caller's vector is gone. From the moment drawBusy is taken, each way out has to clear it, or
// whoever stops the routine must.
engine::Routine CarViewer::DrawRoutine(DRAW_STEP step, std::vector<engine::Vector3> points) {
  // One drawing job at a time, in the order they were asked for.
  co_await engine::WaitUntil{[this] { return !drawBusy; }};
  car::NCar_Draw* draw = Drawable();
  if (!draw) co_return;  // the car went while the job waited
  drawBusy = true;
  // At least 1, as the progress below is divided by it.
  const float frames = static_cast<float>(std::max(1, washFrames));
  if (step == DRAW_STEP::WashHalf) {
    // The wash line sweeps from above the car down to its middle.
    isPainting = false;
    draw->SetDrawMode(car::NC_Draw::DRAW_MODE::AUTO_WASHING_MODE);
    // With washFrames at 40, i runs from 0 to 20 and the progress from 0 to 20/40 = 0.5, the
    // middle of the car. Drawable is read again on each pass because the wait may have outlived
    // the car.
    for (int i = 0; i <= washFrames / 2 && (draw = Drawable()); ++i) {
      draw->Autowash_Wash(static_cast<float>(i) / frames);
      co_await engine::NextFrame{};
    }
    drawBusy = false;
    co_return;
  }
  if (!isClean) {
    // Paint goes on a clean car: the automatic wash and the dryer first, as in the workshop.
    draw->SetDrawMode(car::NC_Draw::DRAW_MODE::AUTO_WASHING_MODE);
    draw->SetDrawAlpha(1);
    for (int i = 0; i <= washFrames && (draw = Drawable()); ++i) {
      draw->Autowash_Wash(static_cast<float>(i) / frames);
      co_await engine::NextFrame{};
    }
    for (int i = 0; i <= washFrames && (draw = Drawable()); ++i) {
      draw->Autowash_Dry(static_cast<float>(i) / frames);
      co_await engine::NextFrame{};
    }
    // Remembered so that the next paint or sticker job skips both sweeps and starts at once.
    isClean = true;
    isDirty = false;
  }
  // The sweeps above also end when the car goes, so the pointer is checked once more before the
  // painter is used.
  if (!(draw = Drawable())) {
    drawBusy = false;
    co_return;
  }
  if (!isPainting) {
    // Entering the mode starts the paint afresh, so paint and stickers after each other keep each other.
    isPainting = true;
    draw->SetDrawMode(car::NC_Draw::DRAW_MODE::PAINTING_MODE);
  }
  if (step == DRAW_STEP::Paint) {
    draw->SetPaintColorID(paintColorID);
    draw->SetTool(car::NC_Draw::TOOL_TYPE::PAINTING_BRUSH_TOOL);
  } else {
    draw->SetPaintStickID(stickerID);
    draw->SetTool(car::NC_Draw::TOOL_TYPE::PAINTING_STICKER_TOOL);
  }
  co_await engine::NextFrame{};
  // One point a frame, as a finger gives them (a car shown meanwhile ends the job: ShowCar clears the flag).
  for (size_t i = 0; i < points.size() && (draw = Drawable()); ++i) {
    // The first point presses, later ones drag, and the last also lifts in the same frame. A
    // sticker has a single point, so it is pressed and lifted at once.
    if (i == 0) draw->OnTouch_Down(points[i]);
    else draw->OnTouch_Drag(points[i]);
    if (i + 1 == points.size()) draw->OnTouch_Up(points[i]);
    co_await engine::NextFrame{};
  }
  drawBusy = false;
}

void CarViewer::Paint() {
  car::NCar_Draw* draw = Drawable();
  engine::Vector2 o, s;
  if (!draw || !CarScreenBox(o, s)) return;
  // The brush colours belong to the car's painter, so their number is read from the shown car;
  // without any there is nothing to paint with.
  const int colors = static_cast<int>(draw->script_Draw->brushColors.size());
  if (colors == 0) return;
  // Moves on before the stroke: from 0 the first press picks colour 1, and after the last colour
  // it returns to 0.
  paintColorID = (paintColorID + 1) % colors;
  // Back and forth over the body, row by row, as a child's brush would go; the painter keeps to the body.
  std::vector<engine::Vector3> points;
  // Gives 5 rows of 9 points, 45 in all. Rows lie at 0.3 to 0.85 of the box's height, and x covers
  // 0.05 to 0.95 of its width: a box starting at 100 and 200 wide is painted from 110 to 290. Odd
  // rows run backwards, so the brush never jumps across the car between rows.
  constexpr int kRows = 5, kSteps = 8;
  for (int row = 0; row < kRows; ++row) {
    const float y = o.y + s.y * (0.3f + 0.55f * static_cast<float>(row) / (kRows - 1));
    for (int step = 0; step <= kSteps; ++step) {
      const float f = static_cast<float>(step) / kSteps;
      const float x = o.x + s.x * (0.05f + 0.9f * (row % 2 == 0 ? f : 1 - f));
      points.push_back({x, y, 0});
    }
  }
  StartRoutine("Draw", DrawRoutine(DRAW_STEP::Paint, std::move(points)));
}

void CarViewer::PutSticker() {
  engine::Vector2 o, s;
  if (!Drawable() || !CarScreenBox(o, s)) return;
  // Slightly left of and above the middle of the car's box, in screen pixels like the brush
  // points.
  const engine::Vector3 at{o.x + s.x * 0.45f, o.y + s.y * 0.55f, 0};
  StartRoutine("Draw", DrawRoutine(DRAW_STEP::Sticker, {at}));
  stickerID = (stickerID + 1) % car::NTextureManager::kStickerCount;
}

void CarViewer::ChangeTires() {
  const int count = curCar && curCar->script_Draw ? static_cast<int>(curCar->script_Draw->list_Tires.size()) : 0;
  if (count == 0) return;  // a car without tyre pictures keeps its own
  // ShowCar sets tireID back to 0, so on a new car the first press picks set 1 if there is more
  // than one.
  tireID = (tireID + 1) % count;
  curCar->SetWhellTire(tireID);
}

engine::TemplateRef CarViewer::ToyTemplate(car::NC_DecorItem::DECOR_TYPE kind) {
  if (toyTemplates.empty()) {
    // The toy of each kind: the first template of the toy folder whose toy is of that kind.
    toyTemplates.resize(car::NC_DecorItem::kDecorTypeCount);
    for (const std::string& path : engine::Resources::ListFolder(kToyFolder, {".json"})) {
      engine::TemplateRef t = engine::TemplateLibrary::Load(path);
      if (!t) continue;
      const engine::JsonView type = t->RootField("decorType");
      for (int k = 0; k < car::NC_DecorItem::kDecorTypeCount; ++k) {
        const auto name = car::DecorTypeName(static_cast<car::NC_DecorItem::DECOR_TYPE>(k));
        // A template may give its kind by name or by number; both forms are accepted.
        const bool match = (type.isString() && type.asString() == name) || (type.isInteger() && type.asInteger() == k);
        if (match && !toyTemplates[static_cast<size_t>(k)]) toyTemplates[static_cast<size_t>(k)] = t;
      }
    }
  }
  // A negative kind turns into a huge index here, so the range check below covers both ends.
  const auto index = static_cast<size_t>(kind);
  return index < toyTemplates.size() ? toyTemplates[index] : nullptr;
}

// Goes through the car's decor places by container, as each container takes one kind of toy, and
// fills the empty ones.
void CarViewer::PutToys() {
  car::NC_DecorController* decor = curCar ? curCar->script_DecorController : nullptr;
  if (!decor) return;
  for (const auto& container : decor->list_PointContainer) {
    if (!container) continue;
    engine::TemplateRef toy = ToyTemplate(container->decorItem);
    if (!toy) continue;  // no toy of this kind: its places stay empty
    for (const auto& point : container->list_Points) {
      // A place that already holds a toy keeps it: pressing again adds nothing twice.
      if (!point || point->ConnectItem()) continue;
      // Made at the place itself, so the nearest place within reach is this one.
      engine::GameObject* go = engine::Instantiate(toy, point->Spot());
      car::NC_DecorItem* item = go ? go->GetComponent<car::NC_DecorItem>() : nullptr;
      if (!item) {
        // The new object is destroyed before leaving, or a toy belonging to no place would stay in
        // the scene.
        if (go) engine::Destroy(go);
        engine::Log::Error("CarViewer", "PutToys", "'" + toy->path() + "' has no NC_DecorItem on its root");
        return;
      }
      // Puts the toy's root exactly on the place before Connect looks for a place for it; a toy
      // that Connect refuses is removed again.
      item->Root()->SetLocalPosition({0, 0, 0});
      if (!decor->Connect(item)) engine::Destroy(go);
    }
  }
}

void CarViewer::SetDrive(bool drive) {
  // A repeated call changes nothing, so the road's easing is not started again.
  if (drive == isDriving) return;
  isDriving = drive;
  // The road eases to its new speed rather than jumping, so it still rolls for a while after
  // isDriving has turned false.
  if (script_Road) script_Road->SetSpeed(drive ? driveSpeed : 0.0f, driveEaseTime, engine::Ease::InOutSine);
  if (!curCar) return;
  car::NCar_Smoke* smoke = curCar->script_Move ? curCar->script_Move->scritp_Smoke : nullptr;
  if (drive) {
    if (smoke) smoke->Show();
  } else {
    curCar->SetWhellSpeed(0, 0);
    if (smoke) smoke->Hide();
  }
}

void CarViewer::Press(BUTTON button) {
  switch (button) {
    case BUTTON::Left: NextCar(-1); break;
    case BUTTON::Right: NextCar(1); break;
    case BUTTON::Dirty: MakeDirty(); break;
    case BUTTON::Wash: WashHalf(); break;
    case BUTTON::Paint: Paint(); break;
    case BUTTON::Sticker: PutSticker(); break;
    case BUTTON::Tires: ChangeTires(); break;
    case BUTTON::Toys: PutToys(); break;
    case BUTTON::Drive: SetDrive(!isDriving); break;
    case BUTTON::Count: break;
  }
}

// Only the start of a touch counts, so a held finger presses once. A button's index in the list is
// its BUTTON value: an empty entry must keep its place, and entries beyond Count are ignored.
// Where buttons overlap, the first in the list takes the touch.
void CarViewer::TakeTouches() {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return;
  for (const engine::Touch& touch : engine::Input::touches()) {
    if (touch.phase != engine::TouchPhase::Began) continue;
    const engine::Vector3 p = cam->ScreenToWorldPoint({touch.position.x, touch.position.y, 10});
    for (size_t i = 0; i < list_Buttons.size() && i < static_cast<size_t>(BUTTON::Count); ++i) {
      const engine::SpriteRenderer* sr = list_Buttons[i];
      if (!sr || !sr->gameObject()->activeInHierarchy()) continue;
      const engine::Bounds b = sr->bounds();
      if (p.x < b.min().x || p.x > b.max().x || p.y < b.min().y || p.y > b.max().y) continue;
      Press(static_cast<BUTTON>(i));
      break;
    }
  }
}

void CarViewer::Update() {
  if (engine::Input::GetKeyDown(engine::KeyCode::LeftArrow)) NextCar(-1);
  if (engine::Input::GetKeyDown(engine::KeyCode::RightArrow)) NextCar(1);
  TakeTouches();
  // Checked after the input, since a key or a button may just have swapped the car.
  if (!curCar) return;
  // The wheels cover the road's distance each frame, in the car's own units; they stop with the road.
  const float roadSpeed = script_Road ? script_Road->CurrentSpeed() : 0.0f;
  // Taken without its sign, so a mirrored car's wheels turn the same way.
  const float scale = std::abs(curCar->transform()->lossyScale().x);
  // With the road at -1.5, a frame of 0.02 s and a scale of 0.5, this gives 1.5 * 0.02 / 0.5 =
  // 0.06 car units.
  const float perFrame = -roadSpeed * engine::Time::deltaTime() / (scale > 0 ? scale : 1.0f);
  // The second value is the share of full speed: 0 at rest, 0.5 at half speed, 1 once the road has
  // reached driveSpeed. The test avoids dividing by a driveSpeed of zero.
  curCar->SetWhellSpeed(perFrame, driveSpeed != 0 ? roadSpeed / driveSpeed : 0.0f);
}

void CarViewer::Register() {
  engine::TemplateRegistry::Register<CarViewer>("CarViewer")
      .Field("script_CarsManager", &CarViewer::script_CarsManager)
      .Field("script_TextureManager", &CarViewer::script_TextureManager)
      .Field("script_Road", &CarViewer::script_Road)
      .Field("carStand", &CarViewer::carStand)
      .Field("list_Buttons", &CarViewer::list_Buttons)
      .Field("startCarID", &CarViewer::startCarID)
      .Field("driveSpeed", &CarViewer::driveSpeed)
      .Field("driveEaseTime", &CarViewer::driveEaseTime)
      .Field("washFrames", &CarViewer::washFrames);
}

}  // namespace app
