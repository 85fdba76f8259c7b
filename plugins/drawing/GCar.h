// The car painter behind the Java class "com.brumo.lavimo.GCar": the game's drawing client calls the
// lower-camel-case methods below with exactly these arguments, and the painting appears in the dirt
// textures the game handed over.
//
// Units: positions and water lines are plugin units (screen pixels / index screen, origin bottom-left,
// the screen 800 units high), one plugin unit being one texture pixel of the car layers. Touches and the
// stroke width are screen pixels. Called on the main thread only.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plugins/drawing/CarLayerCanvas.h"
#include "plugins/drawing/DrawingPorts.h"

namespace plugins::drawing {

enum class LayerKind { Body, Wheel, Eye };

class GCar {
 public:
  // Tool numbers as setTool receives them.
  enum Tool { WASHING_WISP_TOOL = 0, WASHING_BRUSH_TOOL = 1, WASHING_SPRAYER_TOOL = 2, PAINTING_BRUSH_TOOL = 3,
              PAINTING_STICKER_TOOL = 4 };
  enum class Mode { Washing, AutoWashing, Painting };

  // Screen height in plugin units.
  static constexpr float kScreenUnits = 800.0f;

  GCar(IImageLoader& images, ITextureSink& textures);

  // ---- the call table ----
  void init(void* activity, float indexScreen);
  // Starts a new car: wheels and eyes of an earlier car are dropped.
  void initBody(int x, int y, const std::string& back, const std::string& front, int handle);
  void initWheel(int x, int y, const std::string& path, int handle);
  void initEyes(int x, int y, const std::string& back, const std::string& front, int handle);
  void setBodyPosition(int x, int y);
  void setWheelPosition(int x, int y, int number);
  void setEyePosition(int x, int y, int number);
  void setWashingMode(const std::string& wheelDirt, const std::string& bodyDirtSprayer, const std::string& bodyDirtWisp,
                      const std::string& bodyFoam);
  void setAutoWashingMode(const std::string& water);
  void setPaintingMode(const std::string& front, float r, float g, float b, float a);
  void setSticker(const std::string& path);
  void setTool(int tool);
  void setColor(float r, float g, float b, float a);
  void setStrokeWidth(float width);
  // The water sheet of the automatic wash: its bottom edge at y, its top edge one screen higher.
  // Under the sheet the car is rinsed clean and wet; above its top edge the car is dry.
  void drawWater(float x, float y);
  void touchDown(float x, float y);
  void touchDragg(float x, float y);
  void touchUp(float x, float y);

  // ---- engine side ----
  // Uploads what changed since the last call, one sub-rectangle per texture; once per frame.
  void Flush();

  // Share of a layer covered by a coat (0..1); nothing for an unknown layer.
  std::optional<double> CoatFraction(LayerKind kind, int number, Coat coat) const;
  // The layer's canvas, or null for an unknown or empty layer.
  const CarLayerCanvas* Layer(LayerKind kind, int number) const;

  Mode CurrentMode() const { return mode_; }
  float IndexScreen() const { return indexScreen_; }

 private:
  struct CarLayer {
    LayerKind kind = LayerKind::Body;
    CarLayerCanvas canvas;
    int handle = 0;
    bool uploads = false;  // the engine knows the handle
    int originX = 0, originY = 0;
    bool exists = false;
  };
  struct Point {
    float x = 0, y = 0;
  };

  const RgbaImage* Image(const char* method, const std::string& path);
  CarLayer* Find(LayerKind kind, int number);
  const CarLayer* Find(LayerKind kind, int number) const;
  void InitLayer(const char* method, CarLayer& layer, LayerKind kind, int x, int y, const std::string& back,
                 const std::string& front, int handle);
  void ApplyLooks(CarLayer& layer);
  void SetPosition(const char* method, LayerKind kind, int number, int x, int y);
  std::optional<Point> TouchPoint(const char* method, float x, float y) const;
  // Canvas coordinates of a plugin-unit point on a layer.
  Point ToCanvas(const CarLayer& layer, Point plugin) const;
  std::vector<CarLayer*> TargetsOfTool();
  void Stroke(Point from, Point to);
  void PlaceSticker(Point at);
  template <class F>
  void ForEachLayer(F&& f);

  IImageLoader& images_;
  ITextureSink& textures_;
  std::map<std::string, std::optional<RgbaImage>, std::less<>> imageCache_;

  float indexScreen_ = 1.0f;
  CarLayer body_;
  std::vector<CarLayer> wheels_, eyes_;

  Mode mode_ = Mode::Washing;
  int tool_ = WASHING_WISP_TOOL;
  uint32_t colour_ = 0xFF0000FFu;  // premultiplied; opaque red until set
  float strokeWidth_ = 80.0f;
  std::string sticker_;
  std::string wheelDirt_, bodyDirtSprayer_, bodyDirtWisp_, bodyFoam_, water_;

  bool strokeActive_ = false;
  Point last_;
};

}  // namespace plugins::drawing
