// The staged pictures the car painter composes: each car body split into a paintable back and a line-art front
// (drawn back then front, the car looks whole; painted, the paint shows between the lines), and the washing
// textures the painter repeats over a car from its top-left corner.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kRoot = LAVIMO_STAGED_ASSETS;
const fs::path kFootprints = LAVIMO_CONTENT_FOOTPRINTS;

using Rgba = std::array<uint8_t, 4>;

struct Picture {
  int w = 0, h = 0;
  std::vector<Rgba> px;
  const Rgba& At(int x, int y) const { return px[size_t(y) * w + x]; }
  uint8_t Alpha(int x, int y) const { return At(x, y)[3]; }
};

Picture Load(const fs::path& p) {
  Picture pic;
  SDL_Surface* raw = IMG_Load(p.c_str());
  if (!raw) return pic;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  if (!s) return pic;
  pic.w = s->w;
  pic.h = s->h;
  pic.px.resize(size_t(s->w) * s->h);
  for (int y = 0; y < s->h; ++y) {
    const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < s->w; ++x) pic.px[size_t(y) * s->w + x] = {row[4 * x], row[4 * x + 1], row[4 * x + 2], row[4 * x + 3]};
  }
  SDL_FreeSurface(s);
  return pic;
}

double Luma(const Rgba& p) { return 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]; }

// ------------------------------------------------------------------ car bodies

struct BodyLayers {
  Picture back, front, dirt;
};

BodyLayers LoadBody(int car) {
  std::ifstream in(kRoot / ("Data/Cars/car_" + std::to_string(car) + ".json"));
  const auto data = nlohmann::json::parse(in, nullptr, false);
  if (data.is_discarded()) return {};
  const auto& body = data["body"];
  return {Load(kRoot / (body["back"].get<std::string>() + ".bytes")), Load(kRoot / (body["front"].get<std::string>() + ".bytes")),
          Load(kRoot / (body["dirt"].get<std::string>() + ".bytes"))};
}

bool InFootprint(const BodyLayers& b, int x, int y) { return std::max(b.back.Alpha(x, y), b.front.Alpha(x, y)) >= 128; }

class CarBody : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    layers_ = LoadBody(GetParam());
    ASSERT_GT(layers_.back.w, 0) << "body back missing or broken";
    ASSERT_GT(layers_.front.w, 0) << "body front missing or broken";
    ASSERT_EQ(layers_.back.w, layers_.front.w);
    ASSERT_EQ(layers_.back.h, layers_.front.h);
  }
  BodyLayers layers_;
};

// The painter lays paint under the front picture: where the front is opaque, paint cannot be seen. So over most
// of the body the front must be clear, while the outline all round the car stays in the front, drawn over paint.
TEST_P(CarBody, FrontIsLineArtOverThePaintableBack) {
  const Picture& back = layers_.back;
  const Picture& front = layers_.front;
  long backOpaque = 0, clearOverBack = 0, footprint = 0, darkOpaqueFront = 0, rim = 0, rimInFront = 0;
  constexpr int kRimDepth = 3;  // px inside the car's outer edge: well within the 9 px outline
  for (int y = 0; y < back.h; ++y)
    for (int x = 0; x < back.w; ++x) {
      if (back.Alpha(x, y) >= 250) {
        ++backOpaque;
        clearOverBack += front.Alpha(x, y) < 26;
      }
      if (!InFootprint(layers_, x, y)) continue;
      ++footprint;
      darkOpaqueFront += front.Alpha(x, y) >= 250 && Luma(front.At(x, y)) < 80;
      bool nearEdge = false;
      for (int k = 1; k <= kRimDepth && !nearEdge; ++k)
        for (auto [dx, dy] : {std::array{k, 0}, std::array{-k, 0}, std::array{0, k}, std::array{0, -k}}) {
          const int nx = x + dx, ny = y + dy;
          nearEdge |= nx < 0 || ny < 0 || nx >= back.w || ny >= back.h || !InFootprint(layers_, nx, ny);
        }
      if (nearEdge) {
        ++rim;
        rimInFront += front.Alpha(x, y) >= 128;
      }
    }
  ASSERT_GT(backOpaque, 0);
  EXPECT_GE(double(clearOverBack) / backOpaque, 0.5) << "the front hides the paint on most of the body";
  EXPECT_GE(double(darkOpaqueFront) / footprint, 0.05) << "the front has no outlines";
  EXPECT_GE(double(rimInFront) / rim, 0.95) << "the car's outline is not in the front, so paint would cover it";
}

// Splitting the body must not change the car's shape: together the layers fill the footprint recorded from the
// whole body (tools/art/footprints.py), which is also where the painter lets dirt, foam and water lie.
TEST_P(CarBody, BackAndFrontCoverTheRecordedFootprint) {
  const Picture mask = Load(kFootprints / ("car_" + std::to_string(GetParam()) + ".png"));
  ASSERT_EQ(mask.w, layers_.back.w);
  ASSERT_EQ(mask.h, layers_.back.h);
  long inMask = 0, differ = 0;
  for (int y = 0; y < mask.h; ++y)
    for (int x = 0; x < mask.w; ++x) {
      const bool want = mask.At(x, y)[0] >= 128;
      inMask += want;
      differ += want != InFootprint(layers_, x, y);
    }
  ASSERT_GT(inMask, 0);
  EXPECT_LE(double(differ) / inMask, 0.003) << differ << " pixels off the recorded footprint";
}

// The game draws the back under the painter's texture: it is the car in its own colours, not a grey mask.
TEST_P(CarBody, BackShowsTheCarsColourWhereTheFrontIsClear) {
  double saturation = 0;
  long n = 0;
  for (int y = 0; y < layers_.back.h; ++y)
    for (int x = 0; x < layers_.back.w; ++x) {
      if (layers_.back.Alpha(x, y) < 250 || layers_.front.Alpha(x, y) >= 26) continue;
      const Rgba& p = layers_.back.At(x, y);
      const int hi = std::max({p[0], p[1], p[2]}), lo = std::min({p[0], p[1], p[2]});
      saturation += hi > 0 ? double(hi - lo) / hi : 0;
      ++n;
    }
  ASSERT_GT(n, 0);
  EXPECT_GE(saturation / n, 0.4) << "the paintable body is grey";
}

TEST_P(CarBody, DirtPatternIsBrownMud) {
  const Picture& dirt = layers_.dirt;
  ASSERT_GT(dirt.w, 0);
  double luma = 0, red = 0, blue = 0, weight = 0;
  for (const Rgba& p : dirt.px) {
    const double a = p[3] / 255.0;
    luma += a * Luma(p);
    red += a * p[0];
    blue += a * p[2];
    weight += a;
  }
  ASSERT_GT(weight, 0);
  EXPECT_LT(luma / weight, 120) << "the dirt is too light to read as mud";
  EXPECT_GT(red / weight, blue / weight + 20) << "the dirt is not brown";
}

INSTANTIATE_TEST_SUITE_P(EveryCar, CarBody, ::testing::Range(1, 9),
                         [](const ::testing::TestParamInfo<int>& info) { return "car_" + std::to_string(info.param); });

// ------------------------------------------------------------------ washing textures

// The mean change (all four channels) between line a and line b: columns when byColumn, else rows.
double LineStep(const Picture& p, bool byColumn, int a, int b) {
  const int along = byColumn ? p.h : p.w;
  double sum = 0;
  for (int i = 0; i < along; ++i) {
    const Rgba& u = byColumn ? p.At(a, i) : p.At(i, a);
    const Rgba& v = byColumn ? p.At(b, i) : p.At(i, b);
    for (int c = 0; c < 4; ++c) sum += std::abs(int(u[c]) - int(v[c]));
  }
  return sum / along;
}

// Repeated edge to edge, the last line meets the first: that step must look like any step between two
// neighbouring lines inside the picture (a margin over the largest of them, since the seam is one more sample).
bool WrapsWithoutASeam(const Picture& p, bool byColumn, std::string* why) {
  const int n = byColumn ? p.w : p.h;
  double inner = 0;
  for (int i = 0; i + 1 < n; ++i) inner = std::max(inner, LineStep(p, byColumn, i, i + 1));
  const double seam = LineStep(p, byColumn, n - 1, 0);
  *why = std::string(byColumn ? "columns" : "rows") + ": seam step " + std::to_string(seam) +
         ", largest inner step " + std::to_string(inner);
  return seam <= 1.5 * inner + 1;
}

struct WashCase {
  const char* name;
  double minAlpha, maxAlpha;  // mean opacity, 0..1
  double minLuma, maxLuma;    // mean brightness of what is drawn, 0..255
  const char* look;
};

const WashCase kWashCases[] = {
    {"washing_dirt_wisp", 0.75, 1.0, 0, 110, "thick dark mud, mostly opaque"},
    {"washing_dirt_sprayer", 0.35, 0.85, 90, 180, "a lighter grime film, half transparent"},
    {"washing_dirt_brush", 0.6, 1.0, 0, 90, "dark wheel grime"},
    {"washing_foam", 0.8, 1.0, 200, 255, "light, mostly opaque lather"},
    {"washing_water", 0.0, 0.35, 150, 255, "a faint pale sheen the car shows through"},
};

TEST(WashingTextures, CoverTheTileAndWrapWithoutASeam) {
  for (const WashCase& c : kWashCases) {
    SCOPED_TRACE(c.name);
    const Picture p = Load(kRoot / "Images/Common" / (std::string(c.name) + ".bytes"));
    ASSERT_GT(p.w, 1) << IMG_GetError();
    const long covered = std::count_if(p.px.begin(), p.px.end(), [](const Rgba& q) { return q[3] > 0; });
    EXPECT_GE(double(covered) / p.px.size(), 0.99) << "a stamp with empty margins, not a texture";
    std::string why;
    EXPECT_TRUE(WrapsWithoutASeam(p, true, &why)) << why;
    EXPECT_TRUE(WrapsWithoutASeam(p, false, &why)) << why;
  }
}

TEST(WashingTextures, LookLikeMudFoamAndWater) {
  for (const WashCase& c : kWashCases) {
    SCOPED_TRACE(std::string(c.name) + ": " + c.look);
    const Picture p = Load(kRoot / "Images/Common" / (std::string(c.name) + ".bytes"));
    ASSERT_GT(p.w, 0) << IMG_GetError();
    double alpha = 0, luma = 0;
    for (const Rgba& q : p.px) {
      alpha += q[3] / 255.0;
      luma += q[3] / 255.0 * Luma(q);
    }
    ASSERT_GT(alpha, 0);
    const double meanAlpha = alpha / p.px.size(), meanLuma = luma / alpha;
    EXPECT_GE(meanAlpha, c.minAlpha);
    EXPECT_LE(meanAlpha, c.maxAlpha);
    EXPECT_GE(meanLuma, c.minLuma);
    EXPECT_LE(meanLuma, c.maxLuma);
  }
}

// The seam check itself: a disc cut off at the right edge, not continued on the left, must fail it.
TEST(WashingTextures, SeamCheckCatchesADiscCutAtTheEdge) {
  Picture p;
  p.w = p.h = 64;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const bool disc = (x - 58) * (x - 58) + (y - 32) * (y - 32) < 18 * 18;
      p.px.push_back(disc ? Rgba{70, 45, 25, 255} : Rgba{150, 130, 110, 255});
    }
  std::string why;
  EXPECT_FALSE(WrapsWithoutASeam(p, true, &why)) << why;
  EXPECT_TRUE(WrapsWithoutASeam(p, false, &why)) << why;  // top and bottom rows are plain: they do meet
}

}  // namespace
