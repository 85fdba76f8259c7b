#include "app/PainterDemo.h"

#include <cstdlib>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/templates/TemplateRegistry.h"
#include "car/DrawClient.h"

namespace app {
namespace {
using engine::Vector3;
constexpr float kPluginScreenHeight = 800.0f;  // the plugin's screen is 800 units high

Vector3 Position(const nlohmann::json& j) {
  return {j.at(0).get<float>(), j.at(1).get<float>(), 0};
}
}  // namespace

PainterDemo::PainterDemo() = default;
PainterDemo::~PainterDemo() = default;

PainterDemo::Layer PainterDemo::AddLayer(const std::string& name, const std::string& back, const std::string& front,
                                         Vector3 position, float z) {
  Layer layer;
  engine::GameObject* root = engine::GameObject::Create(name, transform());
  root->transform()->SetLocalPosition({position.x, position.y, z});
  layer.transform = root->transform();
  engine::SpritePtr shape;
  float dz = 0;
  for (const std::string& path : {back, front}) {
    if (path.empty()) continue;
    auto sprite = engine::Resources::Load<engine::Sprite>(path);
    if (!sprite) continue;
    shape = sprite;
    engine::GameObject* part = engine::GameObject::Create(path.substr(path.find_last_of('/') + 1), root->transform());
    part->transform()->SetLocalPosition({0, 0, dz});
    part->AddComponent<engine::SpriteRenderer>()->sprite = sprite;
    dz -= 0.001f;
  }
  if (!shape) return layer;
  // The run-time texture the plugin draws into: the front picture's size, in front of the picture.
  auto canvas = engine::Texture::Create(shape->texture()->width(), shape->texture()->height(), name + "_dirt", true);
  const engine::Vector2 pivot{shape->pivot().x / shape->rect().width, shape->pivot().y / shape->rect().height};
  layer.overlay = engine::Sprite::Create(canvas, pivot, shape->pixelsPerUnit());
  engine::GameObject* dirt = engine::GameObject::Create("dirt", root->transform());
  dirt->transform()->SetLocalPosition({0, 0, dz});
  dirt->AddComponent<engine::SpriteRenderer>()->sprite = layer.overlay;
  return layer;
}

engine::Vector2 PainterDemo::PluginPosition(const Layer& layer) const {
  // The plugin places a layer by the bottom-left corner of its texture, in screen pixels / index screen.
  const engine::Sprite& s = *layer.overlay;
  const Vector3 corner = layer.transform->TransformPoint(
      {-s.pivot().x / s.pixelsPerUnit(), -s.pivot().y / s.pixelsPerUnit(), 0});
  const engine::Camera* cam = engine::Camera::main();
  const Vector3 screen = cam ? cam->WorldToScreenPoint(corner) : Vector3();
  return {screen.x / indexScreen_, screen.y / indexScreen_};
}

void PainterDemo::Start() {
  const std::string text = engine::Resources::LoadText(carData);
  nlohmann::json data;
  try {
    data = nlohmann::json::parse(text);
    body_ = AddLayer("Body", data.at("body").at("back"), data.at("body").at("front"), Position(data["body"]["position"]),
                     0.03f);
    for (const auto& w : data.at("wheels"))
      wheels_.push_back(AddLayer("Wheel", "", w.at("image"), Position(w.at("position")), 0.0f));
    const auto& eyes = data.at("eyes");
    eyes_.push_back(AddLayer("Eyes", eyes.at("back"), eyes.at("front"), Position(eyes.at("position")), -0.01f));
  } catch (const std::exception& e) {
    engine::Log::Error("PainterDemo: car data '" + carData + "' is not usable: " + e.what());
    return;
  }
  // The game's own drawing client: on the desktop it reaches the painter through the Java bridge.
  car_ = &car::DrawPlatform::Client();
  car_->ReleaseSelf();  // a fresh painter for this demo
  indexScreen_ = static_cast<float>(engine::Screen::height()) / kPluginScreenHeight;
  car_->InitIndexScreen(indexScreen_);
  auto handle = [](const Layer& l) { return l.overlay ? l.overlay->texture()->handle() : 0; };
  auto place = [&](const Layer& l) { return PluginPosition(l); };
  const engine::Vector2 b = place(body_);
  const auto size = [](const Layer& l) {
    return l.overlay ? engine::Vector2(float(l.overlay->texture()->width()), float(l.overlay->texture()->height()))
                     : engine::Vector2();
  };
  car_->InitBody(int(b.x), int(b.y), int(size(body_).x), int(size(body_).y), data["body"]["back"].get<std::string>(),
                 data["body"]["front"].get<std::string>(), handle(body_));
  for (size_t i = 0; i < wheels_.size(); ++i) {
    const engine::Vector2 p = place(wheels_[i]);
    car_->InitWheel(int(p.x), int(p.y), int(size(wheels_[i]).x), int(size(wheels_[i]).y),
                    data["wheels"][i]["image"].get<std::string>(), handle(wheels_[i]));
  }
  const engine::Vector2 e = place(eyes_[0]);
  car_->InitEyes(int(e.x), int(e.y), int(size(eyes_[0]).x), int(size(eyes_[0]).y),
                 data["eyes"]["back"].get<std::string>(), data["eyes"]["front"].get<std::string>(), handle(eyes_[0]));
  car_->SetWashingMode("Images/Common/washing_dirt_brush", "Images/Common/washing_dirt_sprayer",
                       "Images/Common/washing_dirt_wisp", "Images/Common/washing_foam");
  car_->SetStrokeWidth(90.0f * indexScreen_);
}

void PainterDemo::Update() {
  if (!car_) return;
  const int tools[] = {0, 2, 1};  // wisp, sprayer, wash brush
  for (size_t i = 0; i < toolFrames.size() && i < 3; ++i)
    if (frame_ == toolFrames[i]) car_->SetTool(tools[i]);
  if (frame_ == paintFrame) {
    car_->SetPaintingMode("Images/Cars/car_1/body_front", engine::Color(0, 0, 0, 0));
    car_->SetColor(paintColor);
    car_->SetTool(3);
  }
  if (frame_ == stickerFrame) {
    car_->SetSticker(sticker);
    car_->SetTool(4);
  }
  if (frame_ == reportFrame) Report();
  ++frame_;

  for (const engine::Touch& t : engine::Input::touches()) {
    if (t.fingerId != 0) continue;
    switch (t.phase) {
      case engine::TouchPhase::Began: car_->TouchDown(t.position.x, t.position.y); break;
      case engine::TouchPhase::Moved: car_->TouchDragg(t.position.x, t.position.y); break;
      case engine::TouchPhase::Ended:
      case engine::TouchPhase::Canceled: car_->TouchUp(t.position.x, t.position.y); break;
      case engine::TouchPhase::Stationary: break;
    }
  }
}

void PainterDemo::Report() {
  // How much of the body still shows mud, foam, water or paint, and how much of that carries the paint's colour:
  // read back from the run-time texture (straight alpha, so a pixel's colour is the paint's own).
  const engine::Texture& t = *body_.overlay->texture();
  const auto channel = [](float c) { return static_cast<int>(c * 255.0f + 0.5f); };
  const int want[3] = {channel(paintColor.r), channel(paintColor.g), channel(paintColor.b)};
  constexpr int kTolerance = 40;
  long covered = 0, painted = 0, total = 0;
  for (int y = 0; y < t.height(); ++y)
    for (int x = 0; x < t.width(); ++x) {
      const uint32_t px = t.PixelAt(x, y);  // 0xAABBGGRR
      ++total;
      if ((px >> 24) <= 8) continue;
      ++covered;
      const int got[3] = {int(px & 0xFF), int((px >> 8) & 0xFF), int((px >> 16) & 0xFF)};
      bool near = (px >> 24) > 128;
      for (int c = 0; c < 3; ++c) near = near && std::abs(got[c] - want[c]) <= kTolerance;
      painted += near;
    }
  engine::Log::Info("PainterDemo: body overlay covers " + std::to_string(100 * covered / std::max(1L, total)) +
                    "% of its texture; the paint colour covers " +
                    std::to_string(100 * painted / std::max(1L, covered)) + "% of it");
}

void PainterDemo::Register() {
  engine::TemplateRegistry::Register<PainterDemo>("PainterDemo")
      .Field("carData", &PainterDemo::carData)
      .Field("paintColor", &PainterDemo::paintColor)
      .Field("sticker", &PainterDemo::sticker)
      .Field("paintFrame", &PainterDemo::paintFrame)
      .Field("stickerFrame", &PainterDemo::stickerFrame)
      .Field("reportFrame", &PainterDemo::reportFrame)
      .Field("toolFrames", &PainterDemo::toolFrames);
}

}  // namespace app
