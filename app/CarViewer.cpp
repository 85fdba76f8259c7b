#include "app/CarViewer.h"

#include <cmath>
#include <filesystem>
#include <string>

#include "car/NC_DecorController.h"
#include "car/NC_DecorItem.h"
#include "car/NC_DecorPoint.h"
#include "car/NC_DecorPointContainer.h"
#include "car/NCar_Draw.h"
#include "car/NCar_General.h"
#include "car/NCar_Move.h"
#include "car/NCar_Smoke.h"
#include "car/NCarsManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/templates/Template.h"
#include "engine/templates/TemplateRegistry.h"
#include "parallax/ParalaxController.h"

namespace app {

void CarViewer::Awake() {
  if (!script_CarsManager) {
    engine::Log::Error("CarViewer", "Awake", "'" + gameObject()->name() + "' has no car catalogue; nothing to show");
    return;
  }
  script_CarsManager->Init();
  // Every car handed out once, so the passing traffic shows every model too.
  for (int id = 0; id < script_CarsManager->GetCarsCount(); ++id) script_CarsManager->GetCar(id, false);
  ShowCar(startCarID);
}

void CarViewer::ShowCar(int carId) {
  if (!script_CarsManager || script_CarsManager->GetCarsCount() == 0) return;
  const int count = script_CarsManager->GetCarsCount();
  const int id = ((carId % count) + count) % count;
  const bool wasDriving = isDriving;
  SetDrive(false);
  if (curCar) script_CarsManager->SetCar(curCar);
  curCar = script_CarsManager->GetCar(id, true);
  curCarID = id;
  tireID = 0;
  if (!curCar) return;
  engine::Transform* t = curCar->transform();
  t->SetParent(carStand ? carStand : transform(), false);
  t->SetLocalPosition({0, 0, 0});
  t->SetLocalRotation(engine::Quaternion::identity());
  t->SetLocalScale(engine::Vector3::one());
  curCar->Init();
  if (wasDriving) SetDrive(true);
}

void CarViewer::NextCar(int step) { ShowCar(curCarID + step); }

void CarViewer::MakeDirty() {}

void CarViewer::WashHalf() {}

void CarViewer::Paint() {}

void CarViewer::PutSticker() {}

void CarViewer::ChangeTires() {
  const int count = curCar && curCar->script_Draw ? static_cast<int>(curCar->script_Draw->list_Tires.size()) : 0;
  if (count == 0) return;  // a car without tyre pictures keeps its own
  tireID = (tireID + 1) % count;
  curCar->SetWhellTire(tireID);
}

void CarViewer::PutToys() {
  car::NC_DecorController* decor = curCar ? curCar->script_DecorController : nullptr;
  if (!decor) return;
  for (const auto& container : decor->list_PointContainer) {
    if (!container) continue;
    // The catalogue's first toy of each kind carries the kind's number as its item.
    const std::string path =
        "Templates/Decor/decor_item_" + std::to_string(static_cast<int>(container->decorItem));
    // A kind whose toy is not made yet leaves its places empty.
    if (!std::filesystem::exists(engine::TemplateLibrary::root() + "/" + path + ".json")) continue;
    for (const auto& point : container->list_Points) {
      if (!point) continue;
      engine::GameObject* go = engine::Instantiate(engine::TemplateLibrary::Load(path), point->Spot());
      car::NC_DecorItem* item = go ? go->GetComponent<car::NC_DecorItem>() : nullptr;
      if (!item) {
        if (go) engine::Destroy(go);
        engine::Log::Error("CarViewer", "PutToys", "'" + path + "' has no NC_DecorItem on its root");
        return;
      }
      item->Root()->SetLocalPosition({0, 0, 0});
      if (!decor->Connect(item)) engine::Destroy(go);
    }
  }
}

void CarViewer::SetDrive(bool drive) {
  if (drive == isDriving) return;
  isDriving = drive;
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
  if (!curCar) return;
  // The wheels cover the road's distance each frame, in the car's own units; they stop with the road.
  const float roadSpeed = script_Road ? script_Road->CurrentSpeed() : 0.0f;
  const float scale = std::abs(curCar->transform()->lossyScale().x);
  const float perFrame = -roadSpeed * engine::Time::deltaTime() / (scale > 0 ? scale : 1.0f);
  curCar->SetWhellSpeed(perFrame, driveSpeed != 0 ? roadSpeed / driveSpeed : 0.0f);
}

void CarViewer::Register() {
  engine::TemplateRegistry::Register<CarViewer>("CarViewer")
      .Field("script_CarsManager", &CarViewer::script_CarsManager)
      .Field("script_Road", &CarViewer::script_Road)
      .Field("carStand", &CarViewer::carStand)
      .Field("list_Buttons", &CarViewer::list_Buttons)
      .Field("startCarID", &CarViewer::startCarID)
      .Field("driveSpeed", &CarViewer::driveSpeed)
      .Field("driveEaseTime", &CarViewer::driveEaseTime);
}

}  // namespace app
