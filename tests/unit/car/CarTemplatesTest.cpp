// The eight shipped car templates, from the staged asset folder: each makes a whole car without errors,
// with its identifier, every layer picture its data names, a measured box and a touchable body; the game
// scene's catalogue lists them all.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "car/NCar_General.h"
#include "car/NCarsManager.h"
#include "engine/anim/AnimationAssets.h"
#include "engine/anim/AnimationComponents.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/templates/Template.h"
#include "view/objectSizeGetter.h"
#include "touch/TouchComponents.h"
#include "touch/TouchController.h"
#include "tests/unit/car/CarTestSupport.h"

using car::NCar_General;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {

// Three things hang on this count: the folder numbers 1 to 8, the identifiers 0 to 7 and the
// length of the scene's catalogue.
constexpr int kCarCount = 8;

// Without a slash find_last_of gives npos, and npos + 1 wraps round to 0, so the whole string
// comes back. "a/b/body" gives "body".
std::string LastPart(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }
// The data holds flat [x, y] pairs, and z is filled with 0. A pair that is too short makes at()
// throw, which fails the test.
Vector3 At(const nlohmann::json& p) { return {p.at(0).get<float>(), p.at(1).get<float>(), 0}; }

// Holds what both the per-car tests and the catalogue test need: a world, a log that counts errors
// and a camera. It takes no parameter, so TEST_F can use it directly while EachCar adds the car
// number.
struct CarContent : ::testing::Test {
  engine::World world;
  engine::LogCapture log;

  // The asset roots and component registrations are static, so they are set once for the suite,
  // before any template is loaded.
  static void SetUpTestSuite() { car_test::UseShippedCarContent(LAVIMO_STAGED_ASSETS); }
  void SetUp() override {
    engine::Screen::NotifySize(1280, 720);
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({0, 0, -10});
    camera = cam->AddComponent<engine::Camera>();
    camera->orthographicSize = 1;
  }
  void TearDown() override {
    world.DestroyAll();
    engine::TemplateLibrary::ClearCache();
  }
  void Frame() { world.Tick(1.0 / 60); }
  // The world point is turned into screen coordinates, which is what the input queue takes.
  // Nothing happens until the next Frame, so each press or release needs one after it.
  void Press(int finger, engine::PointerEvent::Kind kind, Vector3 worldPoint) {
    engine::Input::system().QueuePointer({kind, finger, camera->WorldToScreenPoint(worldPoint).xy()});
  }

  engine::Camera* camera = nullptr;
};

// The parameter is joined on through WithParamInterface because CarContent is already a Test;
// TestWithParam would bring in a second Test base.
struct EachCar : CarContent, ::testing::WithParamInterface<int> {
  int n() const { return GetParam(); }  // the folder number, carId + 1
  // The expected values come from the car's own data file, so changing a picture or a position
  // there needs no change here, only a template that agrees.
  nlohmann::json Data() const {
    return nlohmann::json::parse(engine::Resources::LoadText("Data/Cars/car_" + std::to_string(n())));
  }
};

}  // namespace

TEST_P(EachCar, InstantiatesWithItsIdAndEveryLayer) {
  const nlohmann::json data = Data();
  GameObject* go = engine::Instantiate(engine::TemplateLibrary::Load("Templates/Cars/car_" + std::to_string(n())));
  ASSERT_NE(go, nullptr) << log.text();
  EXPECT_EQ(log.errorCount(), 0) << "every type, field and picture exists: " << log.text();

  auto* car = go->GetComponent<NCar_General>();
  ASSERT_NE(car, nullptr) << "the root carries the car root";
  // Folder numbers start at 1 and identifiers at 0: car_1 carries carId 0 and car_8 carries 7.
  EXPECT_EQ(car->carId, n() - 1);
  EXPECT_NE(car->script_TouchObject, nullptr);
  EXPECT_NE(car->script_TextureController, nullptr);
  EXPECT_NE(car->script_Move, nullptr);
  EXPECT_NE(car->script_Draw, nullptr);
  EXPECT_NE(car->script_Animation, nullptr);
  EXPECT_NE(car->script_Physics, nullptr);
  EXPECT_NE(car->script_DecorController, nullptr) << "every shipped car takes decor";
  EXPECT_NE(car->script_SizeGetter, nullptr);

  // Each layer the data names is there, at the data's place, showing the data's picture.
  struct Layer {
    std::string path, picture;
    Vector3 position;
  };
  std::vector<Layer> layers = {
      {"Body/BodyBack", data["body"]["back"], At(data["body"]["position"])},
      {"Body/BodyFront", data["body"]["front"], At(data["body"]["position"])},
      {"Body/Face/Eyes", data["eyes"]["frames"]["open"], At(data["eyes"]["position"])},
      {"Body/Face/Mouth", data["mouth"]["frames"]["smile"], At(data["mouth"]["position"])}};
  // The wheel's index in the data is also the number in the object names, so the order of the
  // data's wheels matters. A wing shares its wheel's position but hangs under the body.
  for (size_t i = 0; i < data["wheels"].size(); ++i) {
    const auto& w = data["wheels"][i];
    layers.push_back({"Wheels/Wheel_" + std::to_string(i) + "/Tire", w["image"], At(w["position"])});
    if (data["wingsShown"].get<bool>()) layers.push_back({"Body/Wing_" + std::to_string(i), w["wing"], At(w["position"])});
  }
  for (const Layer& layer : layers) {
    SCOPED_TRACE(layer.path);
    engine::Transform* t = go->transform()->Find(layer.path);
    // These stop the test at the first missing layer, since the lines after them read through the
    // pointer.
    ASSERT_NE(t, nullptr);
    auto* renderer = t->gameObject()->GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(renderer, nullptr);
    ASSERT_NE(renderer->sprite, nullptr) << "the picture loads";
    EXPECT_EQ(renderer->sprite->name(), LastPart(layer.picture));
    // The data gives places measured from the car's root, while a layer such as Body/Face/Eyes
    // sits two parents deeper. Its local position would leave out the parents' offsets, so the
    // world position is brought back into the root's frame.
    const Vector3 placed = go->transform()->InverseTransformPoint(t->position());  // in the car's own frame
    EXPECT_NEAR(placed.x, layer.position.x, 1e-4f);
    EXPECT_NEAR(placed.y, layer.position.y, 1e-4f);
  }
  // The loop above finds the wheels that should exist; the count shows that there are no others.
  EXPECT_EQ(go->transform()->Find("Wheels")->childCount(), static_cast<int>(data["wheels"].size()));
  EXPECT_NE(go->transform()->Find("Body/Decor"), nullptr) << "the decor places ride on the body";

  // The measured box holds the body and reaches down to the wheels' bottom (the ground line).
  const Vector2 size = car->script_SizeGetter->Size();
  // The width has only a lower limit, so a box wider than the body passes.
  EXPECT_GE(size.x, data["size"][0].get<float>() - 0.01f);
  // The body is centred on the origin, so its top lies at half its height. The ground line is a y
  // below the origin: with a height of 1 and a ground of -0.6 the box should measure 0.5 + 0.6 =
  // 1.1.
  const float top = data["size"][1].get<float>() / 2;
  EXPECT_NEAR(size.y, top - data["ground"].get<float>(), 0.03f);
}

// The press on the body comes first and must count, which shows that touches do reach the car;
// only then does an unchanged count after the press on the sky mean anything.
TEST_P(EachCar, TouchingTheBodyReachesTheCarAndTheSkyDoesNot) {
  auto* controller = GameObject::Create("Touch")->AddComponent<touch::TouchController>();
  controller->Init();
  GameObject* go = engine::Instantiate(engine::TemplateLibrary::Load("Templates/Cars/car_" + std::to_string(n())));
  ASSERT_NE(go, nullptr);
  auto* car = go->GetComponent<NCar_General>();
  int touches = 0;
  // Adds one only when the car handed over is this very car, so a call with another one leaves the
  // count at 0.
  car->OnCarGeneral_TouchDown = [&](NCar_General* touched) { touches += touched == car; };
  car->SetTouchActive();
  controller->WaitListOperations();

  Press(0, engine::PointerEvent::Kind::Down, {0, 0, 0});
  Frame();
  // The first finger is lifted, and the sky is pressed with another, so the second press is a
  // fresh touch and not a drag of the first.
  Press(0, engine::PointerEvent::Kind::Up, {0, 0, 0});
  Frame();
  EXPECT_EQ(touches, 1);
  Press(1, engine::PointerEvent::Kind::Down, {0, 0.9f, 0});  // above every car's roof
  Frame();
  EXPECT_EQ(touches, 1);
}

// Range leaves out its end, hence the + 1: the parameters are 1 to 8.
INSTANTIATE_TEST_SUITE_P(Shipped, EachCar, ::testing::Range(1, kCarCount + 1),
                         [](const auto& info) { return "car_" + std::to_string(info.param); });

// The list must have eight entries and each identifier from 0 to 7 must be found in it. Eight
// entries with eight different identifiers leave no room for a duplicate.
TEST_F(CarContent, TheGameSceneCatalogueHasEveryCarOnce) {
  // The scene is read as plain JSON and not built, so only its list of paths matters here. Only
  // direct children of the root are searched, and without a manager among them the list stays
  // empty and fails the size check.
  const auto scene = nlohmann::json::parse(engine::Resources::LoadText("Scenes/Game"));
  std::vector<std::string> listed;
  for (const auto& child : scene["children"])
    for (const auto& c : child.value("components", nlohmann::json::array()))
      if (c["type"] == "NCarsManager") listed = c.at("list_CarsPrefab").get<std::vector<std::string>>();
  ASSERT_EQ(listed.size(), static_cast<size_t>(kCarCount));

  auto* cars = GameObject::Create("Controllers")->AddComponent<car::NCarsManager>();
  for (const std::string& path : listed) cars->list_CarsPrefab.push_back(engine::TemplateLibrary::Load(path));
  for (int id = 0; id < kCarCount; ++id) {
    SCOPED_TRACE(id);
    EXPECT_NE(cars->GetCarPrefab(id), nullptr) << "one template for each identifier 0..7";
    NCar_General* car = cars->GetCar(id, true);
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->carId, id);
  }
  EXPECT_EQ(log.errorCount(), 0) << log.text();
}
