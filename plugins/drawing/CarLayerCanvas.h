// One car layer's run-time picture: dirt, foam, water and paint masks over the layer's silhouette,
// composed into the straight-alpha RGBA pixels that the layer's dirt texture shows.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "plugins/drawing/DrawingPorts.h"
#include "plugins/drawing/PixelOps.h"
#include "plugins/drawing/PixelSpans.h"
#include "plugins/drawing/PlaneArena.h"

namespace plugins::drawing {

// What a brush stroke does to the pixels it covers.
enum class StrokeAction {
  Foam,   // mud turns into foam (the wisp)
  Scrub,  // mud comes off, the surface gets wet (the wash brush)
  Spray,  // mud and foam are rinsed off, the surface gets wet (the sprayer)
  Paint,  // colour goes on inside the paintable area (the paint brush)
};

enum class Coat { Dirt, Foam, Wet, Paint };

// Tiles that give dirt, foam and water their look; each must be a valid image.
struct WashLooks {
  const RgbaImage* dirtTop = nullptr;    // drawn over dirtUnder where the layer is dirty
  const RgbaImage* dirtUnder = nullptr;
  const RgbaImage* foam = nullptr;
  const RgbaImage* water = nullptr;
};

// Canvas coordinates: pixels of the layer's texture, x to the right, y down from the top row;
// pixel (x, y) covers [x, x+1) x [y, y+1).
class CarLayerCanvas {
 public:
  // Sizes the canvas after front (else back) and takes the silhouette from both images' alpha.
  // The paintable area is back's alpha (front's when there is no back); front is the line art kept over paint.
  // Returns false and stays empty when neither image is usable. The new canvas is fully dirty.
  bool Create(const RgbaImage* back, const RgbaImage* front);

  bool Empty() const { return width_ == 0; }
  int Width() const { return width_; }
  int Height() const { return height_; }

  void SetLooks(const WashLooks& looks);
  // Line art drawn over paint; an image of another size is ignored (null removes it).
  void SetArt(const RgbaImage* art);

  // Starts a new stroke: the last one is laid into the paint, and its coverage no longer limits paint.
  void BeginStroke();
  // The brush swept from a to b, radius in canvas pixels; colour (premultiplied) is used by Paint only.
  void ApplySegment(StrokeAction action, float ax, float ay, float bx, float by, float radius, uint32_t colour);
  // An image (straight alpha) pasted into the paint with its top-left corner at (left, top),
  // clipped to the paintable area.
  void StampImage(const RgbaImage& image, int left, int top);
  // Fills the paintable area with one premultiplied colour.
  void ApplyBaseCoat(uint32_t colour);
  // Rows whose centre lies between bandBottom and bandTop (heights above the canvas bottom edge) become
  // clean and wet; rows above bandTop become dry.
  void ApplyWaterBand(float bandBottom, float bandTop);

  // Share of the silhouette (of the paintable area for Paint) covered by a coat, 0..1.
  double Fraction(Coat coat) const;
  bool HasPaint() const { return hasPaint_; }

  uint32_t Pixel(int x, int y) const { return out_[Index(x, y)]; }
  const uint32_t* Pixels() const { return out_.data(); }
  uint8_t Silhouette(int x, int y) const { return silhouette_[Index(x, y)]; }
  uint8_t Paintable(int x, int y) const { return paintable_[Index(x, y)]; }

  // The rectangle changed since the last call, then forgets it.
  PixelRect TakeDirty();

 private:
  size_t Index(int x, int y) const { return static_cast<size_t>(y) * width_ + x; }
  struct LayerPlanes Planes();
  // Builds the tiles of the looks (all four images valid).
  void MakeTiles(const WashLooks& looks);
  void ComposeRect(const PixelRect& rect);
  // Composes pixels [x0, x1) of row y.
  void ComposeChanged(int y, int x0, int x1);
  void MarkDirty(const PixelRect& rect);
  // Lays the stroke under way into the paint (see StrokeRow); nothing shown changes.
  void BakeStroke();
  // The paint at pixel i as shown, with the stroke under way.
  uint32_t ShownPaint(size_t i) const {
    return strokeRect_.Empty() || !strokeCover_[i] ? paint_[i] : pixel::Lerp(paint_[i], strokeColour_, strokeCover_[i]);
  }

  int width_ = 0, height_ = 0;
  PlaneArena planes_;  // holds the canvas-sized planes below
  std::span<uint8_t> silhouette_, paintable_;
  std::span<uint8_t> dirt_, foam_, wet_, strokeCover_;
  std::span<uint32_t> art_, paint_;  // premultiplied
  std::vector<uint8_t> artGroups_;  // see LayerPlanes
  // The looks as one period of tiles (see WashTiles), premultiplied; the silhouette is applied when composing.
  std::vector<uint32_t> dirtTile_, foamTile_, waterTile_;
  std::vector<uint32_t> fullTiles_;  // the seven straight-alpha tiles of WashTiles::full, one after the other
  static constexpr size_t kMaxFullTilePixels = 512 * 520;  // a 512-pixel tile with its overrun
  int tileWidth_ = 0, tileHeight_ = 0;
  std::vector<int> tileColumn_;       // for each canvas column
  std::vector<size_t> tileRowStart_;  // for each canvas row
  std::span<uint32_t> out_;  // straight alpha, what the texture shows
  // For each row, what its masks may hold: kRowDirtOrFoam, kRowWet (neither: all three masks are empty there).
  // Every change that can raise a mask sets its bit first; the water line clears them where it empties a row.
  std::vector<uint8_t> rowWashed_;
  static constexpr uint8_t kRowDirtOrFoam = 1, kRowWet = 2;
  std::vector<uint8_t> rowCover_;
  std::vector<RowSpan> rowSpans_;  // one a row of the segment being applied
  // Where the last segment of the stroke ended and how it was laid; valid while nothing else changed the masks
  // or the paint since, so that the next segment can leave out the ground it covered.
  struct LastSegment {
    bool valid = false;
    StrokeAction action = StrokeAction::Foam;
    float x = 0, y = 0, radius = 0;
  };
  LastSegment last_;
  PixelRect dirty_;
  // The stroke under way: where its coverage (strokeCover_) may be above zero, empty when there is none, and
  // its colour (premultiplied). The paint plane gets it when the stroke ends.
  PixelRect strokeRect_;
  uint32_t strokeColour_ = 0;
  bool hasPaint_ = false;
};

}  // namespace plugins::drawing
