/*
 * Turns words into pixel checks and measures them on a picture. ParsePredicates checks the words
 * against the kVerbs table and yields predicates with valid regions; Evaluate then picks a
 * measurement by verb, compares it with the limits and writes a line for the log. The measurements
 * walk their region through ForEachPixel, which relies on ToPixels for a rectangle of at least one
 * pixel, so their averages have something to divide by. Pictures, checked and reference alike,
 * come in through LoadImage as tightly packed RGB.
 */
#include "tools/shotcheck/Shotcheck.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdarg>

#include "engine/core/TextNumbers.h"

namespace shotcheck {

std::optional<Image> LoadImage(const std::string& path, std::string* error) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) {
    if (error) *error = "cannot read image '" + path + "': " + IMG_GetError();
    return std::nullopt;
  }
  // The conversion makes a new surface, so the loaded one can be freed at once, before the result
  // is tested. From here each way out has only rgb to free.
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
  SDL_FreeSurface(loaded);
  if (!rgb || rgb->w <= 0 || rgb->h <= 0) {
    if (error) *error = "cannot convert image '" + path + "' to RGB: " + SDL_GetError();
    if (rgb) SDL_FreeSurface(rgb);
    return std::nullopt;
  }
  Image image;
  image.width = rgb->w;
  image.height = rgb->h;
  image.rgb.resize(static_cast<std::size_t>(rgb->w) * rgb->h * 3);
  SDL_LockSurface(rgb);
  for (int y = 0; y < rgb->h; ++y) {
    // SDL may pad its rows, so the source advances by pitch while the copy advances by width * 3:
    // a picture 3 pixels wide has 9 useful bytes a row even if the pitch is 12. Image::At counts
    // on rows without padding.
    const auto* row = static_cast<const std::uint8_t*>(rgb->pixels) + static_cast<std::size_t>(y) * rgb->pitch;
    std::copy(row, row + rgb->w * 3, image.rgb.begin() + static_cast<std::ptrdiff_t>(y) * rgb->w * 3);
  }
  SDL_UnlockSurface(rgb);
  SDL_FreeSurface(rgb);
  return image;
}

PixelRect ToPixels(const Region& region, int width, int height) {
  // Rounds both edges, then forces 0 <= p0 < p1 <= size, which needs a size of at least 1. With
  // size 10, 0.25 to 0.5 becomes [3, 5), as lround takes 2.5 up to 3; 0.5 to 0.51 rounds to 5 and
  // 5, and the second clamp widens it to [5, 6).
  auto span = [](double f0, double f1, int size, int* p0, int* p1) {
    *p0 = std::clamp(static_cast<int>(std::lround(f0 * size)), 0, size - 1);
    *p1 = std::clamp(static_cast<int>(std::lround(f1 * size)), *p0 + 1, size);
  };
  PixelRect rect{};
  span(region.x0, region.x1, width, &rect.px0, &rect.px1);
  span(region.y0, region.y1, height, &rect.py0, &rect.py1);
  return rect;
}

namespace {

// Calls fn row by row with the pixel's position in the whole image, not in the region, so
// MeanDifference can look up the same place in its reference.
template <typename Fn>
void ForEachPixel(const Image& image, const Region& region, Fn&& fn) {
  const PixelRect r = ToPixels(region, image.width, image.height);
  for (int y = r.py0; y < r.py1; ++y)
    for (int x = r.px0; x < r.px1; ++x) fn(x, y, image.At(x, y));
}

std::string Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// The buffer holds 511 characters and the closing zero; vsnprintf cuts longer text there.
std::string Format(const char* fmt, ...) {
  char buffer[512];
  va_list args;
  va_start(args, fmt);
  std::vsnprintf(buffer, sizeof buffer, fmt, args);
  va_end(args);
  return buffer;
}

}  // namespace

Colour MeanColour(const Image& image, const Region& region) {
  double sum[3] = {0, 0, 0};
  long count = 0;
  ForEachPixel(image, region, [&](int, int, const std::uint8_t* p) {
    for (int c = 0; c < 3; ++c) sum[c] += p[c];
    ++count;
  });
  return {sum[0] / count, sum[1] / count, sum[2] / count};
}

// A pixel counts only when all three channels are within tol, limits included: with tol 10 a
// wanted red of 200 accepts 190 to 210, but one channel outside rules the pixel out.
double ShareNear(const Image& image, const Region& region, const Colour& colour, double tol) {
  long near = 0, count = 0;
  ForEachPixel(image, region, [&](int, int, const std::uint8_t* p) {
    if (std::abs(p[0] - colour.r) <= tol && std::abs(p[1] - colour.g) <= tol && std::abs(p[2] - colour.b) <= tol) ++near;
    ++count;
  });
  return static_cast<double>(near) / count;
}

std::optional<double> MeanDifference(const Image& image, const Image& reference, const Region& region) {
  // The region is turned into pixels from image's size alone and the same x and y index the
  // reference, so a smaller reference would be read out of bounds without this test.
  if (image.width != reference.width || image.height != reference.height) return std::nullopt;
  double sum = 0;
  long count = 0;
  ForEachPixel(image, region, [&](int x, int y, const std::uint8_t* p) {
    const std::uint8_t* q = reference.At(x, y);
    for (int c = 0; c < 3; ++c) sum += std::abs(static_cast<int>(p[c]) - static_cast<int>(q[c]));
    // Counts channels, not pixels: a pixel that differs by 30 in red alone adds an average of 10.
    count += 3;
  });
  return sum / count;
}

double LuminanceStdDev(const Image& image, const Region& region) {
  double sum = 0, sumSq = 0;
  long count = 0;
  ForEachPixel(image, region, [&](int, int, const std::uint8_t* p) {
    const double l = 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
    sum += l;
    sumSq += l * l;
    ++count;
  });
  const double mean = sum / count;
  // Variance as the mean of squares minus the squared mean: half the pixels at 0 and half at 100
  // give 5000 - 2500 = 2500, so 50. On a flat region rounding can leave a tiny negative number,
  // which max stops from becoming NaN.
  return std::sqrt(std::max(0.0, sumSq / count - mean * mean));
}

namespace {

// Which values follow a verb. Their order is fixed: reference file, region, reference region,
// colour with tolerance, threshold. A new verb needs a row in kVerbs and a branch in Evaluate.
struct VerbShape {
  const char* verb;
  bool reference;
  bool referenceRegion;  // a second region, measured on the reference picture
  bool colour;           // colour and tolerance
  bool threshold;
};
constexpr VerbShape kVerbs[] = {
    {"mean", false, false, true, false},   {"near", false, false, true, true},   {"far", false, false, true, true},
    {"differs", true, false, false, true}, {"same", true, false, false, true},   {"like", true, true, false, true},
    {"varied", false, false, false, true},
};

// The strict comparisons refuse empty and reversed regions, and a NaN corner fails them too.
bool IsRegion(const Region& r) { return 0 <= r.x0 && r.x0 < r.x1 && r.x1 <= 1 && 0 <= r.y0 && r.y0 < r.y1 && r.y1 <= 1; }

}  // namespace

// All or nothing: the first bad word discards the predicates already read. Word numbers in the
// messages start at 1 and count from the first predicate word.
std::optional<std::vector<Predicate>> ParsePredicates(const std::vector<std::string>& words, std::string* error) {
  std::vector<Predicate> predicates;
  std::size_t i = 0;
  auto fail = [&](const std::string& message) {
    if (error) *error = message;
    return std::nullopt;
  };
  while (i < words.size()) {
    const std::string& verb = words[i];
    const VerbShape* shape = nullptr;
    for (const VerbShape& s : kVerbs)
      if (verb == s.verb) shape = &s;
    if (!shape) return fail("unknown predicate '" + verb + "' (word " + std::to_string(i + 1) + ")");
    // The four is the region that every verb takes. near needs 4 + 4 + 1 = 9 values, like needs 1
    // + 4 + 4 + 1 = 10. Checking the total first keeps the reads below inside words and numbers.
    const std::size_t needed = (shape->reference ? 1 : 0) + 4 + (shape->referenceRegion ? 4 : 0) +
                               (shape->colour ? 4 : 0) + (shape->threshold ? 1 : 0);
    if (i + 1 + needed > words.size())
      return fail("predicate '" + verb + "' needs " + std::to_string(needed) + " values, got " +
                  std::to_string(words.size() - i - 1));
    Predicate p;
    p.verb = verb;
    std::size_t at = i + 1;
    if (shape->reference) p.reference = words[at++];
    std::vector<double> numbers;
    for (; at < i + 1 + needed; ++at) {
      double value = 0;
      if (!engine::ParseReal(words[at], value))
        return fail("predicate '" + verb + "': '" + words[at] + "' is not a number (word " + std::to_string(at + 1) + ")");
      numbers.push_back(value);
    }
    p.region = {numbers[0], numbers[1], numbers[2], numbers[3]};
    // n is the index of the next unread number. For near the colour is at 4 to 6, the tolerance at
    // 7 and the threshold at 8; for like the reference region takes 4 to 7 and the threshold is
    // again at 8.
    std::size_t n = 4;
    if (shape->referenceRegion) {
      p.referenceRegion = {numbers[4], numbers[5], numbers[6], numbers[7]};
      n += 4;
    }
    if (!IsRegion(p.region) || (shape->referenceRegion && !IsRegion(p.referenceRegion)))
      return fail("predicate '" + verb + "': region corners must satisfy 0 <= X0 < X1 <= 1 and 0 <= Y0 < Y1 <= 1");
    if (shape->colour) {
      p.colour = {numbers[n], numbers[n + 1], numbers[n + 2]};
      p.tolerance = numbers[n + 3];
      n += 4;
    }
    if (shape->threshold) p.threshold = numbers[n];
    predicates.push_back(p);
    i += 1 + needed;
  }
  if (predicates.empty()) return fail("no predicate given");
  return predicates;
}

namespace {

// The predicate's reference picture; when it cannot be read the outcome says so and is not usable.
std::optional<Image> LoadReference(const Predicate& p, const std::string& where, Outcome* out) {
  std::string error;
  std::optional<Image> reference = LoadImage(p.reference, &error);
  if (!reference) {
    out->usable = false;
    out->line = where + ": " + error;
  }
  return reference;
}

}  // namespace

// ok starts false and usable true, so the early returns for a reference that cannot be read or has
// another size leave a failed, unusable outcome. A reference is loaded again for each predicate
// that names it.
Outcome Evaluate(const Predicate& p, const Image& image) {
  Outcome out;
  const Region& r = p.region;
  const std::string where = Format("%s %.3g %.3g %.3g %.3g", p.verb.c_str(), r.x0, r.y0, r.x1, r.y1);
  auto verdict = [](bool ok) { return ok ? "ok" : "FAIL"; };
  if (p.verb == "mean") {
    const Colour m = MeanColour(image, r);
    out.ok = std::abs(m.r - p.colour.r) <= p.tolerance && std::abs(m.g - p.colour.g) <= p.tolerance &&
             std::abs(m.b - p.colour.b) <= p.tolerance;
    out.line = Format("%s: mean colour %.1f %.1f %.1f, want %.0f %.0f %.0f +- %.0f: %s", where.c_str(), m.r, m.g, m.b,
                      p.colour.r, p.colour.g, p.colour.b, p.tolerance, verdict(out.ok));
  } else if (p.verb == "near" || p.verb == "far") {
    const double share = ShareNear(image, r, p.colour, p.tolerance);
    const bool near = p.verb == "near";
    // near and far share one measurement and differ only in direction; a share equal to the
    // threshold passes both.
    out.ok = near ? share >= p.threshold : share <= p.threshold;
    out.line = Format("%s: share near %.0f %.0f %.0f +- %.0f is %.4f, want %s %.4f: %s", where.c_str(), p.colour.r,
                      p.colour.g, p.colour.b, p.tolerance, share, near ? ">=" : "<=", p.threshold, verdict(out.ok));
  } else if (p.verb == "differs" || p.verb == "same") {
    const std::optional<Image> reference = LoadReference(p, where, &out);
    if (!reference) return out;
    const std::optional<double> diff = MeanDifference(image, *reference, r);
    if (!diff) {
      out.usable = false;
      out.line = Format("%s: reference '%s' is %dx%d, the image %dx%d", where.c_str(), p.reference.c_str(),
                        reference->width, reference->height, image.width, image.height);
      return out;
    }
    const bool differs = p.verb == "differs";
    out.ok = differs ? *diff >= p.threshold : *diff <= p.threshold;
    out.line = Format("%s: mean difference from '%s' is %.2f, want %s %.2f: %s", where.c_str(), p.reference.c_str(),
                      *diff, differs ? ">=" : "<=", p.threshold, verdict(out.ok));
  } else if (p.verb == "like") {
    const std::optional<Image> reference = LoadReference(p, where, &out);
    if (!reference) return out;
    // The two regions may lie anywhere and the pictures differ in size: the same thing seen elsewhere.
    const Colour m = MeanColour(image, r);
    const Colour want = MeanColour(*reference, p.referenceRegion);
    // The worst channel decides: differences of 2, 5 and 1 are 5 apart.
    const double off = std::max({std::abs(m.r - want.r), std::abs(m.g - want.g), std::abs(m.b - want.b)});
    const Region& q = p.referenceRegion;
    out.ok = off <= p.threshold;
    out.line = Format("%s: mean colour %.1f %.1f %.1f, '%s' %.3g %.3g %.3g %.3g has %.1f %.1f %.1f: %.1f apart, want <= "
                      "%.1f: %s",
                      where.c_str(), m.r, m.g, m.b, p.reference.c_str(), q.x0, q.y0, q.x1, q.y1, want.r, want.g, want.b,
                      off, p.threshold, verdict(out.ok));
  } else if (p.verb == "varied") {
    const double sd = LuminanceStdDev(image, r);
    out.ok = sd >= p.threshold;
    out.line = Format("%s: luminance std-dev %.2f, want >= %.2f: %s", where.c_str(), sd, p.threshold, verdict(out.ok));
  } else {
    // ParsePredicates refuses unknown verbs, so only a predicate built in another way gets here.
    out.usable = false;
    out.line = where + ": unknown predicate";
  }
  return out;
}

}  // namespace shotcheck
