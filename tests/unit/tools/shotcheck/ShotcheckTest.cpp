/*
 * Runs textual claims about pictures through parsing and measuring, and compares the verdicts with
 * figures worked out by hand. A line is cut into words, ParsePredicates turns the words into
 * predicates, and Evaluate measures each one over a region given in fractions of the image. The
 * outcome keeps two answers apart: whether the claim holds, and whether it could be measured at
 * all. Small pictures are built in memory; tests that need a reference on disk first write a PNG
 * with SDL into the temporary folder and name it in the predicate.
 */
#include "tools/shotcheck/Shotcheck.h"

#include <SDL.h>
#include <SDL_image.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using shotcheck::Image;

// A 10x10 picture: the left half red (200,30,30), the right half a checkerboard of black and white.
Image SplitPicture() {
  Image image;
  image.width = 10;
  image.height = 10;
  image.rgb.resize(10 * 10 * 3);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) {
      std::uint8_t* p = &image.rgb[(y * 10 + x) * 3];
      if (x < 5) {
        p[0] = 200, p[1] = 30, p[2] = 30;
      } else {
        // Each column of ten has five white and five black pixels, so the board's mean is exactly
        // 127.5 and its white share exactly one half.
        const std::uint8_t v = ((x + y) % 2) ? 255 : 0;
        p[0] = p[1] = p[2] = v;
      }
    }
  return image;
}

Image Flat(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  Image image;
  image.width = w;
  image.height = h;
  for (int i = 0; i < w * h; ++i) image.rgb.insert(image.rgb.end(), {r, g, b});
  return image;
}

// Runs of spaces give no empty words, and a blank line gives an empty list. A path with a space in
// it would come apart, so the reference files need a temporary folder without one.
std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::string word;
  for (char c : line) {
    if (c == ' ') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

// Expected figures worked out by hand from SplitPicture.
struct Case {
  const char* name;
  const char* predicate;
  bool ok;
};
// For mean, near and far the values are the region's corners, the colour, a tolerance per channel
// and, for the last two, the share of pixels asked for. Over the whole picture red is (200 +
// 127.5) / 2 = 163.75 and the other channels (30 + 127.5) / 2 = 78.75. White covers 25 of 100
// pixels, hence 0.25. The region of the last case is a tenth of a pixel wide and still measures
// the red corner pixel.
const Case kCases[] = {
    {"mean of the red half", "mean 0 0 0.5 1 200 30 30 0", true},
    {"mean of the board is mid grey", "mean 0.5 0 1 1 127.5 127.5 127.5 1", true},
    {"mean of the whole is off red", "mean 0 0 1 1 200 30 30 20", false},
    {"mean tolerance is per channel", "mean 0 0 1 1 163.75 78.75 78.75 1", true},
    {"near: half the board is white", "near 0.5 0 1 1 255 255 255 0 0.5", true},
    {"near: not more than half", "near 0.5 0 1 1 255 255 255 0 0.51", false},
    {"near: a quarter of the whole is white", "near 0 0 1 1 250 250 250 10 0.25", true},
    {"far: no red on the board", "far 0.5 0 1 1 200 30 30 40 0", true},
    {"far: the red half is all red", "far 0 0 0.5 1 200 30 30 40 0.99", false},
    {"varied: the flat half is flat", "varied 0 0 0.5 1 0.5", false},
    {"varied: the board is not", "varied 0.5 0 1 1 100", true},
    {"one pixel region still measured", "mean 0.01 0.01 0.02 0.02 200 30 30 0", true},
};

TEST(ShotcheckPredicates, MeasureTheRegionsOfAHandMadePicture) {
  const Image image = SplitPicture();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::string error;
    const auto predicates = shotcheck::ParsePredicates(Words(c.predicate), &error);
    ASSERT_TRUE(predicates) << error;
    ASSERT_EQ(predicates->size(), 1u);
    const shotcheck::Outcome outcome = shotcheck::Evaluate(predicates->front(), image);
    EXPECT_TRUE(outcome.usable) << outcome.line;
    EXPECT_EQ(outcome.ok, c.ok) << outcome.line;
  }
}

TEST(ShotcheckPredicates, RegionsRoundToPixelsAndNeverVanish) {
  struct RectCase {
    const char* name;
    shotcheck::Region region;
    shotcheck::PixelRect expected;
  };
  // The right and bottom bounds are exclusive, so 639 to 640 is a single pixel. The thin line
  // covers only 0.064 by 0.036 of a pixel and still gets one whole pixel to measure.
  const RectCase cases[] = {
      {"whole", {0, 0, 1, 1}, {0, 0, 640, 360}},
      {"left half top quarter", {0, 0, 0.5, 0.25}, {0, 0, 320, 90}},
      {"thin line at the right edge", {0.9999, 0.5, 1, 0.5001}, {639, 180, 640, 181}},
  };
  for (const RectCase& c : cases) {
    SCOPED_TRACE(c.name);
    const shotcheck::PixelRect r = shotcheck::ToPixels(c.region, 640, 360);
    EXPECT_EQ(r.px0, c.expected.px0);
    EXPECT_EQ(r.py0, c.expected.py0);
    EXPECT_EQ(r.px1, c.expected.px1);
    EXPECT_EQ(r.py1, c.expected.py1);
  }
}

TEST(ShotcheckPredicates, DifferenceFromAReferenceCountsOnlyTheRegion) {
  const Image a = Flat(4, 4, 100, 100, 100);
  Image b = a;
  // Brighten the top-left pixel by 60 on every channel: over the top-left quarter (2x2) that is 15 a channel.
  for (int c = 0; c < 3; ++c) b.rgb[c] = 160;
  EXPECT_DOUBLE_EQ(*shotcheck::MeanDifference(a, b, {0, 0, 0.5, 0.5}), 15.0);
  EXPECT_DOUBLE_EQ(*shotcheck::MeanDifference(a, b, {0.5, 0.5, 1, 1}), 0.0);
  // Pictures of different sizes have no matching pixels to compare, so no value comes back.
  EXPECT_FALSE(shotcheck::MeanDifference(a, Flat(4, 5, 100, 100, 100), {0, 0, 1, 1}));
}

TEST(ShotcheckPredicates, ReferencePicturesAreReadFromDisk) {
  const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "shotcheck_ref";
  std::filesystem::create_directories(dir);
  const std::string grey = (dir / "grey.png").string();
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 24, SDL_PIXELFORMAT_RGB24);
  ASSERT_TRUE(surface);
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 100, 100, 100));
  ASSERT_EQ(IMG_SavePNG(surface, grey.c_str()), 0) << IMG_GetError();
  SDL_FreeSurface(surface);

  std::string error;
  const auto loaded = shotcheck::LoadImage(grey, &error);
  ASSERT_TRUE(loaded) << error;
  EXPECT_EQ(loaded->width, 4);
  EXPECT_EQ(loaded->At(3, 3)[1], 100);

  const Image brighter = Flat(4, 4, 110, 100, 90);  // |10| + 0 + |10| over three channels
  // The mean difference is 20 / 3 = 6.67, so 6.6 is reached and 6.7 is not. The missing file
  // passes the parser, because a reference is opened only when the predicate is evaluated; the
  // result is then both not ok and not usable.
  const struct {
    const char* name;
    std::string predicate;
    bool ok;
    bool usable;
  } cases[] = {
      {"differs by the mean", "differs " + grey + " 0 0 1 1 6.6", true, true},
      {"differs asks too much", "differs " + grey + " 0 0 1 1 6.7", false, true},
      {"same within", "same " + grey + " 0 0 1 1 6.7", true, true},
      {"missing reference", "same " + (dir / "missing.png").string() + " 0 0 1 1 1", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto predicates = shotcheck::ParsePredicates(Words(c.predicate), &error);
    ASSERT_TRUE(predicates) << error;
    const shotcheck::Outcome outcome = shotcheck::Evaluate(predicates->front(), brighter);
    EXPECT_EQ(outcome.ok, c.ok) << outcome.line;
    EXPECT_EQ(outcome.usable, c.usable) << outcome.line;
  }
  // Index 3 is the missing-reference case above, so the order of the table matters here.
  EXPECT_NE(shotcheck::Evaluate(shotcheck::ParsePredicates(Words(cases[3].predicate), &error)->front(), brighter)
                .line.find("missing.png"),
            std::string::npos);
}

TEST(ShotcheckPredicates, LikeComparesARegionWithAnotherPlaceOfAReferenceOfAnySize) {
  // The reference: 20x10, its right half blue (40,110,220), its left half white. The image: the 10x10 split
  // picture, red on the left. The same blue seen elsewhere in a smaller picture must match.
  const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "shotcheck_like";
  std::filesystem::create_directories(dir);
  const std::string ref = (dir / "blue_right.png").string();
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 20, 10, 24, SDL_PIXELFORMAT_RGB24);
  ASSERT_TRUE(surface);
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 255, 255, 255));
  SDL_Rect right{10, 0, 10, 10};
  SDL_FillRect(surface, &right, SDL_MapRGB(surface->format, 40, 110, 220));
  ASSERT_EQ(IMG_SavePNG(surface, ref.c_str()), 0) << IMG_GetError();
  SDL_FreeSurface(surface);

  Image image = SplitPicture();
  for (int y = 0; y < 10; ++y)  // the bottom-left quarter blue like the reference, 5 off on red
    for (int x = 0; x < 5; ++x)
      if (y >= 5) {
        std::uint8_t* p = &image.rgb[(y * 10 + x) * 3];
        p[0] = 45, p[1] = 110, p[2] = 220;
      }
  // The blue is off by 5 on red alone. It passes at 5 and fails at 4.9, so the largest channel
  // difference decides; an average over the channels, 1.67, would pass both. In the mixed case the
  // image's mean is (122.5, 70, 125) and the reference's (147.5, 182.5, 237.5): the widest gap is
  // 112.5, within 115.
  const struct {
    const char* name;
    std::string predicate;
    bool ok;
    bool usable;
  } cases[] = {
      {"the same blue elsewhere", "like " + ref + " 0 0.5 0.5 1 0.5 0 1 1 5", true, true},
      {"within less than the red's offset", "like " + ref + " 0 0.5 0.5 1 0.5 0 1 1 4.9", false, true},
      {"red is not the reference's blue", "like " + ref + " 0 0 0.5 0.5 0.5 0 1 1 40", false, true},
      // Half red, half blue against half white, half blue: the means are compared, not the pixels.
      {"a mixed region against a mixed one", "like " + ref + " 0 0 0.5 1 0.25 0 0.75 1 115", true, true},
      {"missing reference", "like " + (dir / "missing.png").string() + " 0 0 1 1 0 0 1 1 255", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    const auto predicates = shotcheck::ParsePredicates(Words(c.predicate), &error);
    ASSERT_TRUE(predicates) << error;
    const shotcheck::Outcome outcome = shotcheck::Evaluate(predicates->front(), image);
    EXPECT_EQ(outcome.ok, c.ok) << outcome.line;
    EXPECT_EQ(outcome.usable, c.usable) << outcome.line;
  }
}

TEST(ShotcheckPredicates, UnreadableImageNamesTheFile) {
  const std::filesystem::path path = std::filesystem::path(testing::TempDir()) / "not_a_picture.png";
  { std::FILE* f = std::fopen(path.c_str(), "w"); std::fputs("garbage", f); std::fclose(f); }
  std::string error;
  // The file exists and is named like a picture, so the refusal has to come from its content.
  EXPECT_FALSE(shotcheck::LoadImage(path.string(), &error));
  EXPECT_NE(error.find("not_a_picture.png"), std::string::npos) << error;
}

TEST(ShotcheckParse, RefusesMalformedPredicates) {
  // The values needed are counted after the verb, and a reference name counts as one: mean takes 4
  // corners, 3 colour channels and a tolerance, 8 in all; like takes a name, two regions and a
  // tolerance, 10 in all. One short predicate makes the whole line fail, even when the one before
  // it is complete.
  const struct {
    const char* name;
    const char* words;
    const char* mentions;
  } cases[] = {
      {"unknown verb", "blue 0 0 1 1", "unknown predicate 'blue'"},
      {"too few values", "mean 0 0 1 1 200 30 30", "needs 8 values"},
      {"not a number", "varied 0 0 1 x 3", "'x' is not a number"},
      {"corners reversed", "varied 0.5 0 0.2 1 3", "region corners"},
      {"corners out of range", "varied 0 0 1.5 1 3", "region corners"},
      {"nothing", "", "no predicate"},
      {"second predicate short", "varied 0 0 1 1 3 near 0 0 1 1", "needs 9 values"},
      {"like without its reference region", "like ref.png 0 0 1 1 10", "needs 10 values"},
      {"like's reference region reversed", "like ref.png 0 0 1 1 0.6 0 0.5 1 10", "region corners"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_FALSE(shotcheck::ParsePredicates(Words(c.words), &error));
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
  }
  std::string error;
  // Nothing separates the predicates in a line: varied takes its five values, and the next word
  // starts another predicate.
  const auto two = shotcheck::ParsePredicates(Words("varied 0 0 1 1 3 differs ref.png 0 0 1 1 2"), &error);
  ASSERT_TRUE(two) << error;
  ASSERT_EQ(two->size(), 2u);
  EXPECT_EQ((*two)[1].reference, "ref.png");
  EXPECT_DOUBLE_EQ((*two)[1].threshold, 2);
}

}  // namespace
