// What a texture keeps in memory: pictures decoded when first needed, DrawOnly pixels let go after the upload,
// Readable and Streaming ones kept, and what a read, a write or a new renderer gets afterwards. Drawn with SDL's
// software renderer one texture pixel to one target pixel.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

constexpr int kW = 8, kH = 4;

// Straight RGBA: red on the left half, blue on the right, the pixel (1, 1) green.
uint32_t Expected(int x, int y) {  // 0xAABBGGRR
  // A picture flipped top to bottom would move this pixel to (1, 2), so the comparison also
  // catches a wrong row order.
  if (x == 1 && y == 1) return 0xFF00FF00u;
  return x < kW / 2 ? 0xFF0000FFu : 0xFFFF0000u;
}

// Builds the test picture as PNG bytes in memory. The result is empty when saving fails, which
// callers can check before using it.
std::vector<unsigned char> EncodePng() {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const uint32_t v = Expected(x, y);
      // Rows are stepped by pitch because a surface may pad them beyond width * 4.
      auto* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
      // RGBA32 means the byte order R, G, B, A in memory, so the lowest byte of the value goes
      // first.
      p[0] = v & 0xFF, p[1] = (v >> 8) & 0xFF, p[2] = (v >> 16) & 0xFF, p[3] = v >> 24;
    }
  // Written into memory: the tests of this file run side by side in their own processes.
  std::vector<unsigned char> bytes(1 << 16);
  SDL_RWops* rw = SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size()));
  // The 0 keeps the stream open after saving, because its position is still needed to learn how
  // many bytes were written.
  const bool saved = IMG_SavePNG_RW(s, rw, 0) == 0;
  bytes.resize(saved ? static_cast<size_t>(SDL_RWtell(rw)) : 0);
  SDL_RWclose(rw);
  SDL_FreeSurface(s);
  return bytes;
}

// A software renderer drawing into its own picture of the texture's size.
struct Target {
  // Declared before the renderer because members are initialised in this order and the renderer
  // draws into this surface. The destructor goes the other way round, so the renderer never
  // outlives its surface.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  ~Target() {
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  // Draws the texture over black; true when the device took it.
  bool Draw(Texture& t) {
    // Opaque black makes a fully transparent picture come out as 0xFF000000, a value that several
    // tests look for.
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_Texture* native = t.Native(renderer);
    if (!native) return false;
    SDL_RenderCopy(renderer, native, nullptr, nullptr);
    // SDL may queue draw commands; presenting flushes them, so the surface holds the result before
    // At reads it.
    SDL_RenderPresent(renderer);
    return true;
  }
  uint32_t At(int x, int y) const {
    uint32_t v;
    std::memcpy(&v, static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch + x * 4, 4);
    return v;
  }
  // Every target pixel is the picture's own.
  bool ShowsThePicture() const {
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        if (At(x, y) != Expected(x, y)) return false;
    return true;
  }
};

// Supplies the suffix of each parameterised test's name, which GoogleTest requires to be made of
// letters, digits and underscores.
const char* AccessName(TextureAccess a) {
  switch (a) {
    case TextureAccess::DrawOnly: return "DrawOnly";
    case TextureAccess::Readable: return "Readable";
    case TextureAccess::Streaming: return "Streaming";
  }
  return "?";
}

}  // namespace

class TextureAccessTest : public ::testing::TestWithParam<TextureAccess> {};

// Follows one encoded picture through its life for each access mode: created without pixels,
// decoded by the first draw, read back, drawn again and destroyed. Only DrawOnly lets its pixels
// go after the upload, so its later reads answer 0 and log an error.
TEST_P(TextureAccessTest, PictureIsDecodedWhenFirstDrawnAndKeptOnlyWhenItIsReadBack) {
  const TextureAccess access = GetParam();
  const bool keeps = access != TextureAccess::DrawOnly;
  const std::vector<unsigned char> png = EncodePng();
  ASSERT_FALSE(png.empty());
  // Memory totals are compared as differences from this point, so textures that exist outside the
  // test do not affect the result.
  const TextureMemory before = Texture::Memory();
  LogCapture log;
  {
    auto t = Texture::FromEncoded(png, "flag.png", access);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->width(), kW);
    EXPECT_EQ(t->height(), kH);
    // Width and height are already known here although no pixels are held, so asking for the size
    // must not cause a decode.
    EXPECT_FALSE(t->holdsPixels()) << "decoded before anything needed it";
    EXPECT_EQ(Texture::Memory().pixelBytes, before.pixelBytes);

    Target target;
    ASSERT_TRUE(target.Draw(*t));
    EXPECT_TRUE(target.ShowsThePicture());
    EXPECT_EQ(t->holdsPixels(), keeps);
    // The picture takes 8 * 4 * 4 = 128 bytes. A kept copy counts once here and once more on the
    // device; DrawOnly leaves just the device copy.
    EXPECT_EQ(Texture::Memory().pixelBytes - before.pixelBytes, keeps ? size_t{kW * kH * 4} : 0u);
    EXPECT_EQ(Texture::Memory().deviceBytes - before.deviceBytes, size_t{kW * kH * 4});

    // Reading twice, two pixels each time, makes four failed reads for DrawOnly, yet the log may
    // hold a single error.
    for (int read = 0; read < 2; ++read) {
      EXPECT_EQ(t->PixelAt(1, 1), keeps ? Expected(1, 1) : 0u);
      EXPECT_EQ(t->PixelAt(6, 2), keeps ? Expected(6, 2) : 0u);
    }
    EXPECT_EQ(log.errorCount(), keeps ? 0 : 1) << log.text();
    if (!keeps) {
      EXPECT_TRUE(log.Contains("'flag.png'")) << log.text();
    }

    ASSERT_TRUE(target.Draw(*t));
    EXPECT_TRUE(target.ShowsThePicture()) << "the device copy must outlive the CPU one";
  }
  // The target was declared after the texture and so is destroyed first. The totals must return to
  // their start even though the renderer went before the texture.
  const TextureMemory after = Texture::Memory();
  EXPECT_EQ(after.pixelBytes, before.pixelBytes);
  EXPECT_EQ(after.deviceBytes, before.deviceBytes);
  EXPECT_EQ(after.encodedBytes, before.encodedBytes);
}

INSTANTIATE_TEST_SUITE_P(Accesses, TextureAccessTest,
                         ::testing::Values(TextureAccess::DrawOnly, TextureAccess::Readable, TextureAccess::Streaming),
                         [](const ::testing::TestParamInfo<TextureAccess>& i) { return AccessName(i.param); });

// A read that comes before any upload still gets real pixels, even with the default access. The
// read at x = 8 lies just outside 0..7 and answers 0.
TEST(TextureMemory, ReadBeforeTheFirstDrawDecodesThePicture) {
  auto t = Texture::FromEncoded(EncodePng(), "flag.png");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->PixelAt(1, 1), Expected(1, 1));
  EXPECT_EQ(t->PixelAt(7, 3), Expected(7, 3));
  EXPECT_EQ(t->PixelAt(kW, 0), 0u);
}

TEST(TextureMemory, DrawOnlyPictureReachesANewRendererAndTakesWritesAfterLettingGo) {
  LogCapture log;
  auto t = Texture::FromEncoded(EncodePng(), "flag.png");
  ASSERT_TRUE(t);
  Target first;
  ASSERT_TRUE(first.Draw(*t));
  ASSERT_FALSE(t->holdsPixels());

  Target second;  // the picture is decoded again from the bytes it kept
  ASSERT_TRUE(second.Draw(*t));
  EXPECT_TRUE(second.ShowsThePicture());

  const std::vector<uint8_t> white(2 * 2 * 4, 255);
  // Covers x 5..6 and y 1..2. Only these 2 * 2 * 4 = 16 bytes may be uploaded, not the whole 128,
  // although the texture no longer holds its pixels.
  t->UpdatePixels({5, 1, 2, 2}, white.data(), 2 * 4);
  ASSERT_TRUE(second.Draw(*t));
  EXPECT_EQ(t->lastUploadBytes(), 2u * 2u * 4u);
  EXPECT_FALSE(t->holdsPixels());
  EXPECT_EQ(second.At(5, 1), 0xFFFFFFFFu);
  EXPECT_EQ(second.At(6, 2), 0xFFFFFFFFu);
  // Neighbours outside the written block keep the picture, so the partial write has not blanked
  // the rest of the device copy.
  EXPECT_EQ(second.At(4, 1), Expected(4, 1));
  EXPECT_EQ(second.At(1, 1), Expected(1, 1));
  EXPECT_EQ(log.errorCount(), 0) << log.text();
}

// Neither texture has encoded bytes to decode again. The blank one can be remade without loss,
// while the given one has lost its content, so a second renderer gets it transparent and one error
// names it.
TEST(TextureMemory, PixelsGivenOnceAndLetGoAreTransparentForANewRendererWithOneError) {
  std::vector<uint8_t> grey(kW * kH * 4, 200);
  auto given = Texture::FromPixels(kW, kH, grey.data(), kW * 4, "given");
  auto blank = Texture::Create(kW, kH, "blank");
  LogCapture log;
  Target first;
  ASSERT_TRUE(first.Draw(*given));
  ASSERT_TRUE(first.Draw(*blank));
  EXPECT_EQ(blank->PixelAt(2, 2), 0u);
  Target second;
  ASSERT_TRUE(second.Draw(*blank));
  EXPECT_EQ(log.errorCount(), 0) << "a blank texture loses nothing: " << log.text();
  ASSERT_TRUE(second.Draw(*given));
  EXPECT_EQ(second.At(3, 2), 0xFF000000u) << "drawn transparent over black";
  EXPECT_EQ(log.errorCount(), 1) << log.text();
  EXPECT_TRUE(log.Contains("'given'")) << log.text();
  // The pointer stays usable after the loss: it leads to zeroed pixels rather than being null, and
  // the read adds no second error.
  ASSERT_NE(given->pixels(), nullptr);
  EXPECT_EQ(given->pixels()[0], 0) << "answers as transparent";
  EXPECT_EQ(log.errorCount(), 1) << "one error a texture: " << log.text();
}

// Damage that shows when the texture is created gives null. Damage confined to the compressed
// pixels shows only when they are decoded, so that texture exists, has its size and draws
// transparent.
TEST(TextureMemory, BrokenPicturesAreRefusedOrDrawnTransparent) {
  const std::vector<unsigned char> png = EncodePng();
  // Half of more than 60 bytes still contains the PNG signature and the width and height, so the
  // "first half" case is recognised as a PNG that was cut short.
  ASSERT_GT(png.size(), 60u);
  struct Case {
    const char* name;
    std::vector<unsigned char> bytes;
    bool refused;
    const char* errorMentions;
  };
  std::vector<unsigned char> scrambled = png;  // chunks whole, the compressed pixels not
  const std::string data(scrambled.begin(), scrambled.end());
  const size_t idat = data.find("IDAT");
  ASSERT_NE(idat, std::string::npos);
  // Adding 4 skips the chunk's type letters. Ten data bytes are overwritten in place, so lengths
  // and chunk positions stay valid.
  for (size_t i = idat + 4; i < idat + 14 && i < scrambled.size(); ++i) scrambled[i] = 0xA5;
  const Case kCases[] = {
      {"empty", {}, true, "no picture"},
      {"text", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'}, true, "not a PNG or JPEG"},
      {"first half", {png.begin(), png.begin() + static_cast<long>(png.size() / 2)}, true, "broken picture"},
      {"scrambled pixels", scrambled, false, "cannot be decoded"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    auto t = Texture::FromEncoded(c.bytes, "broken.png");
    EXPECT_EQ(t == nullptr, c.refused);
    if (t) {
      EXPECT_EQ(t->width(), kW);
      Target target;
      ASSERT_TRUE(target.Draw(*t));
      EXPECT_EQ(target.At(1, 1), 0xFF000000u);
      // A second draw must not report the failure again; the count below stays at 1.
      ASSERT_TRUE(target.Draw(*t));
    }
    EXPECT_EQ(log.errorCount(), 1) << log.text();
    EXPECT_TRUE(log.Contains("'broken.png'")) << log.text();
    EXPECT_TRUE(log.Contains(c.errorMentions)) << log.text();
  }
}

TEST(TextureMemory, IdleDeviceCopiesAreGivenBackWhereTheTextureCanMakeThemAgain) {
  constexpr uint64_t kIdle = 5;
  std::vector<uint8_t> grey(kW * kH * 4, 200);
  // Opaque alpha keeps the grey unchanged when drawn over black: 200 is 0xC8, hence 0xFFC8C8C8
  // below.
  for (size_t i = 3; i < grey.size(); i += 4) grey[i] = 255;
  auto decoded = Texture::FromEncoded(EncodePng(), "flag.png");
  auto readable = Texture::FromEncoded(EncodePng(), "kept.png", TextureAccess::Readable);
  auto given = Texture::FromPixels(kW, kH, grey.data(), kW * 4, "given");  // nothing to make it again from
  auto recent = Texture::FromEncoded(EncodePng(), "recent.png");
  LogCapture log;
  Target target;
  for (Texture* t : {decoded.get(), readable.get(), given.get(), recent.get()}) ASSERT_TRUE(target.Draw(*t));
  constexpr size_t kOne = kW * kH * 4;
  const size_t drawn = Texture::Memory().deviceBytes;
  // Runs six frame ends, f = 0 to 5, so three textures pass the idle limit of 5. The fourth is
  // drawn after each one and stays in use.
  for (uint64_t f = 0; f <= kIdle; ++f) {
    Texture::EndFrame();
    ASSERT_TRUE(target.Draw(*recent));
  }
  Texture::ReleaseIdleDeviceCopies(target.renderer, kIdle);
  // Four textures of 128 bytes were drawn and 256 bytes come back. The given one is as idle as
  // these two but keeps its copy, since its pixels could not be restored.
  EXPECT_EQ(drawn - Texture::Memory().deviceBytes, 2 * kOne) << "the decoded and the readable one";

  for (Texture* t : {decoded.get(), readable.get()}) {
    SCOPED_TRACE(t->name());
    ASSERT_TRUE(target.Draw(*t));
    EXPECT_TRUE(target.ShowsThePicture());
  }
  ASSERT_TRUE(target.Draw(*given));
  EXPECT_EQ(target.At(0, 0), 0xFFC8C8C8u) << "kept on the device";
  // Redrawing the two released textures brings the device total back to exactly where it was.
  EXPECT_EQ(Texture::Memory().deviceBytes, drawn);
  EXPECT_EQ(log.errorCount(), 0) << log.text();
}
