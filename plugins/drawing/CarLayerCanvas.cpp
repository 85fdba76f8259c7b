/*
 * Keeps a car picture as separate planes (dirt, foam, wet, paint, art and masks) and composes them
 * into the output plane. Create comes first, since it sets the size and the drawing methods do
 * nothing on an empty canvas. Each change alters its planes, recomposes the ground it touched and
 * adds that to dirty_, which TakeDirty hands over and empties. A paint stroke gathers as coverage
 * beside the paint and is merged by BakeStroke before another stroke, colour, sticker or base
 * coat.
 */
#include "plugins/drawing/CarLayerCanvas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <numeric>

#include "plugins/drawing/BrushProfile.h"
#include "plugins/drawing/PixelOps.h"
#include "plugins/drawing/PixelSpans.h"

namespace plugins::drawing {

// Rectangles that do not meet would give crossed corners, such as x0 = 8 with x1 = 5; they are
// turned into the default empty rectangle.
PixelRect PixelRect::Intersect(const PixelRect& other) const {
  PixelRect r{std::max(x0, other.x0), std::max(y0, other.y0), std::min(x1, other.x1), std::min(y1, other.y1)};
  return r.Empty() ? PixelRect{} : r;
}

namespace {

// Where an image of another size sits on the canvas: bottom edges and horizontal centres aligned,
// as sprites with a bottom-centre pivot at the same place are.
struct Placement {
  int dx = 0, dy = 0;
};

// A 60 x 40 image on a 100 x 80 canvas gets dx 20 and dy 40, so its last row, 39, lands on canvas
// row 79. A larger image gets negative offsets and is cropped.
Placement PlaceBottomCentre(const RgbaImage& image, int width, int height) {
  return {(width - image.width) / 2, height - image.height};
}

// Alpha of image at canvas pixel (x, y), or 0 off the image.
uint8_t AlphaAt(const RgbaImage* image, const Placement& p, int x, int y) {
  if (!image) return 0;
  const int ix = x - p.dx, iy = y - p.dy;
  if (ix < 0 || iy < 0 || ix >= image->width || iy >= image->height) return 0;
  return static_cast<uint8_t>(pixel::Alpha(image->At(ix, iy)));
}

uint32_t TileAt(const RgbaImage& tile, int x, int y) { return tile.At(x % tile.width, y % tile.height); }

// Tiles of one transparent pixel, for a canvas without looks yet.
WashLooks ClearLooks() {
  // Static because the returned looks only point at it.
  static const RgbaImage clear{1, 1, {0u}};
  return {&clear, &clear, &clear, &clear};
}

// The period in one direction of looks whose tiles have these sizes: their least common multiple, but no more
// than the canvas (then the tile is the canvas' own extent and never repeats).
int CommonPeriod(std::initializer_list<int> sizes, int canvas) {
  // Widths 4 and 6 on a canvas of 100 give 12; 64 and 48 would give 192, so 100 is returned.
  // Stopping there also keeps period below canvas before each multiplication, so it cannot
  // overflow.
  int64_t period = 1;
  for (const int size : sizes) {
    period = std::lcm(period, static_cast<int64_t>(size));
    if (period >= canvas) return canvas;
  }
  return static_cast<int>(period);
}

}  // namespace

// An invalid image counts as absent. With neither image usable the canvas has already been reset,
// so it stays empty and false is returned.
bool CarLayerCanvas::Create(const RgbaImage* back, const RgbaImage* front) {
  if (back && !back->Valid()) back = nullptr;
  if (front && !front->Valid()) front = nullptr;
  *this = CarLayerCanvas{};
  const RgbaImage* sizing = front ? front : back;
  if (!sizing) return false;
  width_ = sizing->width;
  height_ = sizing->height;
  const size_t n = static_cast<size_t>(width_) * height_ + kSpanPadding;
  // The order of the sizes fixes the indices below: six planes of one byte per pixel, then three
  // of four bytes. The views point into planes_ and own nothing themselves.
  const std::vector<unsigned char*> at = planes_.Allocate({n, n, n, n, n, n, 4 * n, 4 * n, 4 * n});
  silhouette_ = PlaneArena::View<uint8_t>(at[0], n);
  paintable_ = PlaneArena::View<uint8_t>(at[1], n);
  dirt_ = PlaneArena::View<uint8_t>(at[2], n);
  foam_ = PlaneArena::View<uint8_t>(at[3], n);
  wet_ = PlaneArena::View<uint8_t>(at[4], n);
  strokeCover_ = PlaneArena::View<uint8_t>(at[5], n);
  art_ = PlaneArena::View<uint32_t>(at[6], n);
  paint_ = PlaneArena::View<uint32_t>(at[7], n);
  out_ = PlaneArena::View<uint32_t>(at[8], n);
  std::fill(dirt_.begin(), dirt_.end(), uint8_t{255});  // the new canvas is fully dirty; the rest starts at zero
  // Every row starts flagged because its dirt is at 255; a row's flags must cover whatever its
  // masks may hold.
  rowWashed_.assign(static_cast<size_t>(height_), kRowDirtOrFoam);
  rowCover_.assign(static_cast<size_t>(width_) + kSpanPadding, 0);

  const Placement backAt = back ? PlaceBottomCentre(*back, width_, height_) : Placement{};
  const Placement frontAt = front ? PlaceBottomCentre(*front, width_, height_) : Placement{};
  // Paint may land where the back picture is opaque, or the front one if there is no back, while
  // the silhouette takes in both.
  const RgbaImage* paintSource = back ? back : front;
  const Placement paintAt = back ? backAt : frontAt;
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const size_t i = Index(x, y);
      silhouette_[i] = std::max(AlphaAt(back, backAt, x, y), AlphaAt(front, frontAt, x, y));
      paintable_[i] = AlphaAt(paintSource, paintAt, x, y);
    }
  }
  MakeTiles(ClearLooks());
  SetArt(front);
  dirty_ = {0, 0, width_, height_};
  return true;
}

// Art that is null, invalid or not exactly the size of the canvas clears the art plane.
void CarLayerCanvas::SetArt(const RgbaImage* art) {
  if (Empty()) return;
  std::fill(art_.begin(), art_.end(), 0u);
  if (art && art->Valid() && art->width == width_ && art->height == height_) {
    std::transform(art->pixels.begin(), art->pixels.end(), art_.begin(), pixel::Premultiply);
  }
  // One flag for each run of 8 pixels, set if any of them has art: a pixel at index 17 sets flag
  // 2. Runs follow the plane's index and may cross from one row to the next.
  artGroups_.assign(art_.size() / 8 + 2, 0);
  for (size_t i = 0; i < art_.size(); ++i) artGroups_[i / 8] |= art_[i] != 0;
  if (hasPaint_) ComposeRect({0, 0, width_, height_});
}

// If one of the four pictures is missing, the old looks stay whole.
void CarLayerCanvas::SetLooks(const WashLooks& looks) {
  if (Empty() || !looks.dirtTop || !looks.dirtUnder || !looks.foam || !looks.water) return;
  MakeTiles(looks);
  ComposeRect({0, 0, width_, height_});
}

// Brings all looks to one common period, so a single tile index serves dirt, foam and water alike.
void CarLayerCanvas::MakeTiles(const WashLooks& l) {
  tileWidth_ = CommonPeriod({l.dirtTop->width, l.dirtUnder->width, l.foam->width, l.water->width}, width_);
  tileHeight_ = CommonPeriod({l.dirtTop->height, l.dirtUnder->height, l.foam->height, l.water->height}, height_);
  // Each tile row carries kTileOverrun further columns that continue the pattern, so reading a
  // little past its right edge needs no wrap.
  const int stride = tileWidth_ + kTileOverrun;
  const size_t n = static_cast<size_t>(stride) * tileHeight_;
  tileColumn_.resize(static_cast<size_t>(width_));
  // Looked up instead of divided for each pixel: with a tile width of 12, canvas column 30 maps to
  // tile column 6.
  for (int x = 0; x < width_; ++x) tileColumn_[static_cast<size_t>(x)] = x % tileWidth_;
  tileRowStart_.resize(static_cast<size_t>(height_));
  for (int y = 0; y < height_; ++y) tileRowStart_[static_cast<size_t>(y)] = static_cast<size_t>(y % tileHeight_) * stride;
  dirtTile_.assign(n, 0);
  foamTile_.assign(n, 0);
  waterTile_.assign(n, 0);
  for (int y = 0; y < tileHeight_; ++y) {
    for (int x = 0; x < stride; ++x) {
      const size_t i = static_cast<size_t>(y) * stride + x;
      dirtTile_[i] = pixel::Over(pixel::Premultiply(TileAt(*l.dirtTop, x, y)), pixel::Premultiply(TileAt(*l.dirtUnder, x, y)));
      foamTile_[i] = pixel::Premultiply(TileAt(*l.foam, x, y));
      waterTile_[i] = pixel::Premultiply(TileAt(*l.water, x, y));
    }
  }
  // The settled results pay off for tiles that repeat; a canvas-sized tile would cost seven more canvases.
  fullTiles_.clear();
  if (n > kMaxFullTilePixels) return;
  fullTiles_.assign(7 * n, 0);
  // The bits of state are 1 for dirt, 2 for foam and 4 for water, laid in that order. State 5 is
  // water over dirt, stored at offset 4 * n; state 0 shows nothing and has no tile.
  for (int state = 1; state < 8; ++state) {
    uint32_t* full = &fullTiles_[static_cast<size_t>(state - 1) * n];
    for (size_t i = 0; i < n; ++i) {
      uint32_t c = 0;
      if (state & 1) c = pixel::Over(dirtTile_[i], c);
      if (state & 2) c = pixel::Over(foamTile_[i], c);
      if (state & 4) c = pixel::Over(waterTile_[i], c);
      // The single tiles stay premultiplied for further blending, while these finished ones are
      // stored with straight alpha.
      full[i] = pixel::Unpremultiply(c);
    }
  }
}

// Gathers bare pointers and the current stroke state. Take it afresh after changing the looks,
// hasPaint_, strokeRect_ or the stroke colour, as an older copy would not show the change.
LayerPlanes CarLayerCanvas::Planes() {
  WashTiles looks{dirtTile_.data(), foamTile_.data(), waterTile_.data(), {}, tileWidth_, tileHeight_,
                  tileColumn_.data(), tileRowStart_.data()};
  const size_t n = static_cast<size_t>(tileWidth_ + kTileOverrun) * tileHeight_;
  if (!fullTiles_.empty()) {
    for (int state = 1; state < 8; ++state) looks.full[state] = &fullTiles_[static_cast<size_t>(state - 1) * n];
  }
  LayerPlanes planes{hasPaint_ ? paint_.data() : nullptr, art_.data(), artGroups_.data(), looks, silhouette_.data(), dirt_.data(), foam_.data(),
                     wet_.data(), out_.data(), width_, rowWashed_.data()};
  if (!strokeRect_.Empty()) {
    planes.stroke = strokeCover_.data();
    planes.strokeColour = strokeColour_;
  }
  return planes;
}

// Does not clip: callers pass a rectangle that already lies on the canvas.
void CarLayerCanvas::ComposeRect(const PixelRect& rect) {
  if (rect.Empty()) return;
  const LayerPlanes planes = Planes();
  for (int y = rect.y0; y < rect.y1; ++y) ComposeSpan(planes, rect.x0, y, rect.Width());
  MarkDirty(rect);
}

void CarLayerCanvas::ComposeChanged(int y, int x0, int x1) {
  if (x0 >= x1) return;
  ComposeSpan(Planes(), x0, y, x1 - x0);
  MarkDirty({x0, y, x1, y + 1});
}

void CarLayerCanvas::MarkDirty(const PixelRect& rect) { dirty_.Unite(rect); }

// The rectangle is handed over once; a second call without changes in between returns an empty
// one.
PixelRect CarLayerCanvas::TakeDirty() {
  const PixelRect r = dirty_;
  dirty_ = {};
  return r;
}

// Forgetting the last segment keeps the new stroke from being taken as its continuation, even if
// it starts at the same point.
void CarLayerCanvas::BeginStroke() {
  BakeStroke();
  last_ = {};
}

void CarLayerCanvas::BakeStroke() {
  const PixelRect r = strokeRect_;
  for (int y = r.y0; y < r.y1; ++y) {
    // The namespace has to be spelled out, because the plain name would find this member function.
    drawing::BakeStroke(paint_.data() + Index(r.x0, y), strokeCover_.data() + Index(r.x0, y), strokeColour_, r.Width());
  }
  strokeRect_ = {};  // the texture already shows the baked paint: nothing to recompose
}

void CarLayerCanvas::ApplySegment(StrokeAction action, float ax, float ay, float bx, float by, float radius,
                                  uint32_t colour) {
  // Written as a negated comparison so that a NaN radius is turned away along with zero and
  // negative ones.
  if (Empty() || !(radius > 0.0f)) return;
  // The comparison is exact on purpose: only a segment that starts at the very end point of the
  // last one, with the same action and radius, may leave out the ground behind its start.
  const bool followsLast = last_.valid && last_.action == action && last_.x == ax && last_.y == ay && last_.radius == radius;
  // Recorded before the off-canvas return below, so a stroke that leaves the canvas still joins up
  // when it comes back.
  last_ = {true, action, bx, by, radius};
  // Corners are rounded outwards and the right and bottom ones are exclusive: x from 10 to 20 with
  // radius 3.5 gives 6 to 25, that is columns 6 to 24.
  const PixelRect bounds{static_cast<int>(std::floor(std::min(ax, bx) - radius)),
                         static_cast<int>(std::floor(std::min(ay, by) - radius)),
                         static_cast<int>(std::ceil(std::max(ax, bx) + radius)) + 1,
                         static_cast<int>(std::ceil(std::max(ay, by) + radius)) + 1};
  const PixelRect rect = bounds.Intersect({0, 0, width_, height_});
  if (rect.Empty()) return;

  const SegmentBrush brush = SegmentBrush::Between(ax, ay, bx, by, radius,
                                                   std::max(radius * BrushProfile::kSoftEdge, 1e-3f));
  const int span = rect.Width();
  const int rowStride = span + kSpanPadding;
  const size_t coverBytes = static_cast<size_t>(rowStride) * static_cast<size_t>(rect.Height());
  if (rowCover_.size() < coverBytes) rowCover_.resize(coverBytes);  // a row of coverage for each row of the segment
  uint8_t* cover = rowCover_.data();
  // Whatever is neither Foam nor Scrub gets Spray, Paint included; for Paint, work.paint is set
  // further down.
  const WashEffect effect = action == StrokeAction::Foam    ? WashEffect::Foam
                            : action == StrokeAction::Scrub ? WashEffect::Scrub
                                                            : WashEffect::Spray;
  if (action == StrokeAction::Paint) {
    hasPaint_ = true;  // before composing: the planes skip paint until there is some
    // A stroke has one colour; a new colour lays what the stroke has done so far and goes on from there.
    if (colour != strokeColour_) BakeStroke();
    strokeColour_ = colour;
    strokeRect_.Unite(rect);  // before composing too: the planes show the stroke while it has ground
  }
  rowSpans_.resize(static_cast<size_t>(rect.Height()));
  const CoveredGround covered = CoveredGround::Behind(brush);
  SweptRowSpans(brush, rect.x0, rect.y0, rect.Height(), span, rowSpans_.data(), followsLast ? &covered : nullptr);

  if (action != StrokeAction::Paint) {
    // Before composing: the rows must already say what their masks may now hold.
    const uint8_t raised = action == StrokeAction::Foam ? kRowDirtOrFoam : kRowWet;
    // Flags are only added here, because a segment may cover just part of a row and the rest can
    // still hold what it held.
    for (int y = rect.y0; y < rect.y1; ++y) rowWashed_[static_cast<size_t>(y)] |= raised;
  }
  SegmentWork work;
  work.effect = effect;
  if (action == StrokeAction::Paint) {
    work.paint = true;
    work.paintable = paintable_.data();
    work.strokeCover = strokeCover_.data();
  }
  const PixelRect changed =
      ApplySegmentRows(brush, rowSpans_.data(), rect.x0, rect.y0, rect.Height(), rowStride, work, Planes(), cover);
  MarkDirty(changed);
}

// left and top may be negative: with left = -5, canvas column 0 reads image column 5.
void CarLayerCanvas::StampImage(const RgbaImage& image, int left, int top) {
  if (Empty() || !image.Valid()) return;
  BakeStroke();  // the sticker goes over the paint laid so far
  last_ = {};
  const PixelRect rect = PixelRect{left, top, left + image.width, top + image.height}.Intersect({0, 0, width_, height_});
  if (rect.Empty()) return;
  for (int y = rect.y0; y < rect.y1; ++y) {
    for (int x = rect.x0; x < rect.x1; ++x) {
      const size_t i = Index(x, y);
      // Scaling by paintable_ cuts the sticker to the paintable shape; where that is 0 the paint
      // stays as it was.
      const uint32_t s = pixel::Scale(pixel::Premultiply(image.At(x - left, y - top)), paintable_[i]);
      if (s) paint_[i] = pixel::Over(s, paint_[i]);
    }
  }
  hasPaint_ = true;
  ComposeRect(rect);
}

void CarLayerCanvas::ApplyBaseCoat(uint32_t colour) {
  if (Empty()) return;
  BakeStroke();  // then covered by the coat
  last_ = {};
  // Replaces the paint instead of blending over it. The colour is scaled as given, without the
  // premultiplying that StampImage does.
  for (size_t i = 0; i < paint_.size(); ++i) paint_[i] = pixel::Scale(colour, paintable_[i]);
  hasPaint_ = true;
  ComposeRect({0, 0, width_, height_});
}

// Heights count upwards from the bottom edge and are taken at row centres. On a canvas 100 high
// with a band from 20 to 40, row 70 is at 29.5 and gets rinsed, row 50 at 49.5 is dried, and row
// 90 at 9.5 is left alone.
void CarLayerCanvas::ApplyWaterBand(float bandBottom, float bandTop) {
  if (Empty()) return;
  last_ = {};
  // The sheet covers whole rows: a rinse or a drying at full strength across the row.
  std::fill_n(rowCover_.begin(), width_, uint8_t{255});
  // The buffer is shared with ApplySegment, so old coverage may still lie behind the row.
  std::fill_n(rowCover_.begin() + width_, kSpanPadding, uint8_t{0});
  for (int y = 0; y < height_; ++y) {
    const float h = static_cast<float>(height_ - y) - 0.5f;
    const bool inBand = h >= bandBottom && h <= bandTop;
    if (!inBand && !(h > bandTop)) continue;
    const size_t row = Index(0, y);
    // Across the whole row the rinse empties dirt and foam and wets it all; the drying empties the wet.
    uint8_t& washed = rowWashed_[static_cast<size_t>(y)];
    // Set before ComposeChanged, which passes the row flags on to the composing.
    washed = inBand ? kRowWet : static_cast<uint8_t>(washed & ~kRowWet);
    const ChangedRange changed = WashRow(inBand ? WashEffect::Spray : WashEffect::Dry, rowCover_.data(),
                                         &silhouette_[row], &dirt_[row], &foam_[row], &wet_[row], width_);
    ComposeChanged(y, changed.first, changed.last);
  }
}

// Weighs each wash mask by the silhouette, so pixels off the car do not count. Two pixels with
// silhouette 255 and 0 and dirt 128 and 255 give 128 / 255, about 0.5. Paint is measured against
// the paintable area instead, and a total area of zero gives 0.
double CarLayerCanvas::Fraction(Coat coat) const {
  uint64_t covered = 0, area = 0;
  for (size_t i = 0; i < static_cast<size_t>(width_) * height_; ++i) {
    const uint32_t s = silhouette_[i];
    switch (coat) {
      case Coat::Dirt: covered += s * dirt_[i]; area += s * 255u; break;
      case Coat::Foam: covered += s * foam_[i]; area += s * 255u; break;
      case Coat::Wet: covered += s * wet_[i]; area += s * 255u; break;
      case Coat::Paint: covered += pixel::Alpha(ShownPaint(i)); area += paintable_[i]; break;
    }
  }
  return area ? static_cast<double>(covered) / static_cast<double>(area) : 0.0;
}

}  // namespace plugins::drawing
