/*
 * Gives each test a known engine state and builds its scene from code and JSON text. SetUp changes
 * state shared by the whole process (log sink, screen size, random seed), and TearDown puts back
 * the sink, empties the template cache and sets a default screen size. A test usually goes from
 * Piece to MakeLayer to MakeController, adjusts public fields, calls Init and then advances time
 * with Frames.
 */
#include "ParallaxFixture.h"

#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/physics/PhysicsRegistration.h"
#include "parallax/ParallaxComponents.h"

using namespace engine;

namespace parallax_test {

// Component types are registered before a template names them, and the fixed seed makes random
// choices repeat from run to run. With an orthographic size of 1 at 1920 x 1080 the view is 2
// units high and about 3.56 wide, from -1.78 to 1.78.
void ParallaxFixture::SetUp() {
  parallax::RegisterParallaxComponents();
  RegisterPhysicsComponents();
  Random::InitState(7);
  // The sink holds this fixture's pointer, so it must be replaced before the fixture is destroyed.
  previousSink = Log::SetSink([this](LogLevel level, std::string_view line) {
    if (level == LogLevel::Warning) warnings.emplace_back(line);
    if (level == LogLevel::Error) errors.emplace_back(line);
  });
  SetScreen(1920, 1080);
  camera = GameObject::Create("Main Camera");
  camera->SetTag("MainCamera");
  camera->AddComponent<Camera>()->orthographicSize = 1.0f;
}

// Template names start again at Piece0 in every test, so cached templates must not carry over to
// the next one.
void ParallaxFixture::TearDown() {
  Log::SetSink(previousSink);
  TemplateLibrary::ClearCache();
  Screen::NotifySize(1280, 720);
}

void ParallaxFixture::SetScreen(int width, int height) { Screen::NotifySize(width, height); }

// For w = 2 and pivotX = 0.25 the offset ox is 0.5, which puts the box from -0.5 to 1.5 around the
// origin.
TemplateRef ParallaxFixture::Piece(float w, float h, const std::string& itemFields, float pivotX, float pivotY,
                                   bool withCollider) {
  // The box sits so that the object's origin (its pivot) is at (pivotX, pivotY) of it.
  const float ox = (0.5f - pivotX) * w, oy = (0.5f - pivotY) * h;
  // The polygon has the same four corners as the box. Its text ends in a comma so that it fits
  // between two components, and left empty it keeps the JSON valid.
  std::string collider;
  if (withCollider) {
    collider = R"({"type": "PolygonCollider2D", "enabled": false, "points": [[)" + std::to_string(ox - w / 2) + "," +
               std::to_string(oy - h / 2) + "],[" + std::to_string(ox + w / 2) + "," + std::to_string(oy - h / 2) +
               "],[" + std::to_string(ox + w / 2) + "," + std::to_string(oy + h / 2) + "],[" +
               std::to_string(ox - w / 2) + "," + std::to_string(oy + h / 2) + "]]},";
  }
  // The caller's itemFields go in as raw JSON members behind a comma added here, so they must not
  // begin with one.
  const std::string text =
      R"({"name": "Piece", "components": [)"
      R"({"type": "BoxCollider2D", "enabled": false, "size": [)" +
      std::to_string(w) + "," + std::to_string(h) + R"(], "offset": [)" + std::to_string(ox) + "," +
      std::to_string(oy) + "]}," + collider +
      R"({"type": "objectSizeGetter", "objectType": "boxCollider2D", "list_boxColliders2D": [{"ref": ""}]},)"
      R"({"type": "ParalaxItem", "script_objectSizeGetter": {"ref": ""})" +
      (withCollider ? std::string(R"(, "intersectCollider": {"ref": ""})") : std::string()) +
      (itemFields.empty() ? "" : ", " + itemFields) + "}]}";
  TemplateRef t = TemplateLibrary::LoadFromText("ParallaxTest/Piece" + std::to_string(templateCount++), text);
  EXPECT_TRUE(t) << text;
  return t;
}

// The layer is returned before Init, so the caller can still set its fields.
parallax::ParalaxLayer* ParallaxFixture::MakeLayer(const std::string& name, std::vector<TemplateRef> templates,
                                                   Vector3 position) {
  GameObject* go = GameObject::Create(name);
  go->transform()->SetPosition(position);
  auto* layer = go->AddComponent<parallax::ParalaxLayer>();
  layer->prefabObjectList = std::move(templates);
  return layer;
}

parallax::ParalaxController* ParallaxFixture::MakeController(std::vector<parallax::ParalaxLayer*> layers) {
  auto* c = GameObject::Create("Paralax")->AddComponent<parallax::ParalaxController>();
  for (auto* l : layers) c->list_ParalaxLayer.emplace_back(l);
  return c;
}

void ParallaxFixture::Frames(int count, float dt) {
  for (int i = 0; i < count; ++i) world.Tick(dt);
}

// The result keeps the list's order and skips empty entries. It is a snapshot: later frames can
// retire pieces in it.
std::vector<parallax::ParalaxItem*> ParallaxFixture::Live(parallax::ParalaxLayer* layer) {
  std::vector<parallax::ParalaxItem*> out;
  for (const auto& r : layer->List_ParalaxItem()) {
    if (r) out.push_back(r.get());
  }
  return out;
}

}  // namespace parallax_test
