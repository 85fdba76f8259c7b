// Pixel checks on screenshots: a region's mean colour, the share of its pixels near a colour, its difference
// from a reference picture, its mean colour against another region of a reference picture and its spread of
// brightness. Regions are fractions of the picture, y from the top.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace shotcheck {

// An RGB picture, rows from the top, three bytes a pixel.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;
  const std::uint8_t* At(int x, int y) const { return &rgb[(static_cast<std::size_t>(y) * width + x) * 3]; }
};

// Loads a PNG (or any format SDL2_image reads); nullopt with `error` naming the file when it cannot.
std::optional<Image> LoadImage(const std::string& path, std::string* error);

// Corners as fractions 0..1 of the width and height; x1/y1 are exclusive after rounding, and a region
// always covers at least one pixel.
struct Region {
  double x0 = 0, y0 = 0, x1 = 1, y1 = 1;
};

struct Colour {
  double r = 0, g = 0, b = 0;
};

// The pixel rectangle a region covers in an image of this size: [px0, px1) x [py0, py1).
struct PixelRect {
  int px0, py0, px1, py1;
};
PixelRect ToPixels(const Region& region, int width, int height);

Colour MeanColour(const Image& image, const Region& region);
// Share (0..1) of the region's pixels whose every channel is within `tol` of `colour`.
double ShareNear(const Image& image, const Region& region, const Colour& colour, double tol);
// Mean absolute channel difference (0..255) between the two images over the region; the images must have
// the same size (nullopt otherwise).
std::optional<double> MeanDifference(const Image& image, const Image& reference, const Region& region);
// Standard deviation of luminance (0.299 R + 0.587 G + 0.114 B) over the region.
double LuminanceStdDev(const Image& image, const Region& region);

// One predicate of the command line, read from its words.
struct Predicate {
  std::string verb;             // mean, near, far, differs, same, like, varied
  std::string reference;        // differs, same, like
  Region region;
  Region referenceRegion;       // like: where the reference picture is measured
  Colour colour;                // mean, near, far
  double tolerance = 0;         // mean, near, far
  double threshold = 0;         // near/far: share; differs/same: difference; like: per channel; varied: std-dev
};

// Reads predicates from argv-style words; nullopt with `error` saying which word was wrong.
std::optional<std::vector<Predicate>> ParsePredicates(const std::vector<std::string>& words, std::string* error);

struct Outcome {
  bool ok = false;
  bool usable = true;  // false when the predicate could not be measured (unreadable reference, size mismatch)
  std::string line;    // what was measured, for the log
};

// Measures one predicate on `image`; references are loaded from disk.
Outcome Evaluate(const Predicate& predicate, const Image& image);

}  // namespace shotcheck
