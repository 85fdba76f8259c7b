// Picture downloads: PNG and JPEG decode to RGBA of the right size; anything else is a clear error, never a crash.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "tools/refserver/ReferenceServer.h"
#include "TestSupport.h"
#include "engine/render/Texture.h"
#include "platform/http/HttpClient.h"
#include "platform/http/HttpImage.h"

namespace {

using platform::HttpClient;
using platform::HttpRequest;
using platform::HttpResult;

// A PNG signature and header chunk claiming w x h, followed by no picture data.
std::string PngHeaderClaiming(uint32_t w, uint32_t h) {
  // The length is given because the text holds zero bytes: 8 for the signature, 4 for the chunk
  // length 13 and 4 for IHDR make 16.
  std::string b("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
  // Width and height go in with the highest byte first, as PNG wants them: 100000 is 0x000186A0
  // and becomes 00 01 86 A0.
  for (uint32_t v : {w, h})
    for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<char>((v >> shift) & 0xff));
  // Eight bits per channel, RGBA, three zero fields and a checksum of four zero bytes. With them
  // the header chunk has its full length, so a reader gets as far as the claimed size.
  b += std::string("\x08\x06\0\0\0\0\0\0\0", 9);
  return b;
}

TEST(HttpImage, DownloadsDecodePngAndJpegAndReportBrokenPictures) {
  refserver::ReferenceServer server;
  ASSERT_TRUE(server.running());
  HttpClient client;
  const std::string png = http_test::EncodePicture(7, 5, false);
  const std::string jpeg = http_test::EncodePicture(16, 8, true);
  ASSERT_FALSE(png.empty());
  ASSERT_FALSE(jpeg.empty());

  struct Case {
    const char* name;
    std::string bytes;  // served as /files/<name>; none: not served (404)
    bool served;
    HttpResult result;
    int width, height;
    const char* errorMentions;
  };
  const Case kCases[] = {
      {"png", png, true, HttpResult::Success, 7, 5, ""},
      {"jpeg", jpeg, true, HttpResult::Success, 16, 8, ""},
      {"truncated png", png.substr(0, png.size() / 2), true, HttpResult::DataError, 0, 0, "broken"},
      {"text", "<html>not found</html>", true, HttpResult::DataError, 0, 0, "not a PNG or JPEG"},
      {"empty", "", true, HttpResult::DataError, 0, 0, "empty"},
      {"header claiming 100000 x 100000", PngHeaderClaiming(100000, 100000), true, HttpResult::DataError, 0, 0,
       "too large"},
      {"missing", "", false, HttpResult::HttpError, 0, 0, "404"},
  };
  std::vector<std::shared_ptr<HttpRequest>> requests;
  for (const auto& c : kCases) {
    // Every served case is declared as image/png, the JPEG and the text included, so the result
    // has to follow from the bytes and not from the declared type.
    if (c.served) server.Serve(c.name, c.bytes, "image/png");
    requests.push_back(HttpRequest::GetImage(server.Url("/files/" + platform::EscapeURL(c.name))));
    client.Send(requests.back());
  }
  ASSERT_TRUE(http_test::RunFramesUntilDone(requests));
  for (size_t i = 0; i < std::size(kCases); ++i) {
    const auto& c = kCases[i];
    const auto& r = *requests[i];
    SCOPED_TRACE(c.name);
    EXPECT_EQ(r.result(), c.result) << platform::HttpResultName(r.result()) << ": " << r.error();
    EXPECT_NE(r.error().find(c.errorMentions), std::string::npos) << r.error();
    if (c.result != HttpResult::Success) {
      EXPECT_EQ(r.image(), nullptr);
      EXPECT_EQ(r.CreateTexture(), nullptr);
      continue;
    }
    ASSERT_NE(r.image(), nullptr);
    EXPECT_EQ(r.image()->width, c.width);
    EXPECT_EQ(r.image()->height, c.height);
    // Four bytes per pixel, 7 x 5 x 4 = 140 for the PNG. The cast makes the product size_t from
    // the start instead of int.
    EXPECT_EQ(r.image()->rgba.size(), static_cast<size_t>(c.width) * c.height * 4);
    EXPECT_EQ(r.bytes().size(), c.bytes.size());  // the encoded bytes stay available
  }

  // PNG is lossless: the pixels come back exactly, in R, G, B, A order, straight alpha.
  const auto& picture = *requests[0]->image();
  // Rows follow each other without padding: pixel (3, 2) of the 7 wide picture starts at byte (2 *
  // 7 + 3) * 4 = 68.
  auto pixel = [&](int x, int y) {
    const uint8_t* p = &picture.rgba[(static_cast<size_t>(y) * picture.width + x) * 4];
    return std::vector<int>{p[0], p[1], p[2], p[3]};
  };
  EXPECT_EQ(pixel(0, 0), std::vector<int>({255, 0, 0, 255}));
  EXPECT_EQ(pixel(3, 2), std::vector<int>({0, 255, 0, 255}));
  // Half transparent blue keeps its full 255; multiplied by alpha it would read 128.
  EXPECT_EQ(pixel(6, 4), std::vector<int>({0, 0, 255, 128}));

  auto texture = requests[0]->CreateTexture("car_icon");
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->width(), 7);
  EXPECT_EQ(texture->height(), 5);
  EXPECT_EQ(texture->name(), "car_icon");
  EXPECT_EQ(texture->PixelAt(0, 0), 0xFF0000FFu);  // 0xAABBGGRR
}

TEST(HttpImage, EveryTruncationOfAPictureFailsCleanlyOrDecodesWhole) {
  for (bool jpeg : {false, true}) {
    SCOPED_TRACE(jpeg ? "jpeg" : "png");
    const std::string encoded = http_test::EncodePicture(9, 6, jpeg);
    ASSERT_FALSE(encoded.empty());
    // Runs up to and including the full length. A cut may still decode, but then it must give the
    // whole size; a refusal must explain itself and leave no pixels behind.
    for (size_t length = 0; length <= encoded.size(); ++length) {
      const std::vector<uint8_t> bytes(encoded.begin(), encoded.begin() + length);
      platform::HttpImage image;
      std::string error;
      if (platform::DecodeImage(bytes, platform::kDefaultMaxImagePixels, image, error)) {
        EXPECT_EQ(image.width, 9);
        EXPECT_EQ(image.height, 6);
        EXPECT_EQ(image.rgba.size(), 9u * 6u * 4u);
      } else {
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(image.rgba.empty());
      }
    }
    platform::HttpImage image;
    std::string error;
    // The pixel limit is inclusive: 54 passes and 53 does not. This also makes sure the complete
    // picture decodes, which the loop above leaves open.
    EXPECT_TRUE(platform::DecodeImage({encoded.begin(), encoded.end()}, 54, image, error)) << error;
    EXPECT_FALSE(platform::DecodeImage({encoded.begin(), encoded.end()}, 53, image, error));  // 9 x 6 = 54 pixels
    EXPECT_NE(error.find("too large"), std::string::npos) << error;
  }
}

// A PNG whose chunk after the header claims `length` bytes of which only a few follow.
std::string PngWithOversizedChunk(const std::string& png, const char* type, uint32_t length) {
  // Builds a big-endian length, the name and 8 zero bytes, with no regard to whether the claimed
  // length fits. The name is added as a C string, so it can hold control bytes but no zero.
  std::string chunk;
  for (int shift = 24; shift >= 0; shift -= 8) chunk.push_back(static_cast<char>((length >> shift) & 0xff));
  chunk += type;
  chunk += std::string("\0\0\0\0\0\0\0\0", 8);
  return png.substr(0, 33) + chunk + png.substr(33);  // after the signature (8) and the header chunk (25)
}

TEST(HttpImage, ChunkListsThatDoNotHoldTogetherAreRefusedBeforeDecoding) {
  const std::string png = http_test::EncodePicture(7, 5, false);
  ASSERT_FALSE(png.empty());
  struct Case {
    const char* name;
    std::string bytes;
    const char* errorMentions;
  };
  // Each row spoils one thing in a good PNG. 0x7ffffff0 still fits a signed 32-bit number and
  // 0xffffffff does not; adding the 12 bytes around a chunk's data to the latter in 32 bits would
  // wrap to 11. The end chunk is the last 12 bytes; claiming one data byte leaves too few for it
  // and the checksum.
  const Case kCases[] = {
      {"background chunk claiming 2 GB", PngWithOversizedChunk(png, "bKGD", 0x7ffffff0u), "bKGD claims"},
      {"background chunk claiming 4 GB", PngWithOversizedChunk(png, "bKGD", 0xffffffffu), "bKGD claims"},
      {"end chunk claiming a byte past the end", png.substr(0, png.size() - 12) + std::string("\0\0\0\x01IEND\0\0\0\0", 12),
       "IEND claims"},
      {"chunk without a name", PngWithOversizedChunk(png, "b\x01GD", 0), "without a name"},
      {"no end chunk", png.substr(0, png.size() - 12), "end chunk"},
      {"header chunk not first", png.substr(0, 8) + png.substr(33), "broken"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    platform::HttpImage image;
    std::string error;
    EXPECT_FALSE(platform::CheckImage({c.bytes.begin(), c.bytes.end()}, platform::kDefaultMaxImagePixels, error));
    EXPECT_NE(error.find(c.errorMentions), std::string::npos) << error;
    EXPECT_FALSE(platform::DecodeImage({c.bytes.begin(), c.bytes.end()}, platform::kDefaultMaxImagePixels, image, error));
  }
  std::string error;
  // The untouched picture passes, so the refusals above come from the changes made to it.
  EXPECT_TRUE(platform::CheckImage({png.begin(), png.end()}, platform::kDefaultMaxImagePixels, error)) << error;
}

TEST(HttpImage, OnlyTheDecoderOfTheSignaturesKindReadsThePicture) {
  // A JPEG signature and frame header claiming 272 x 272 (no zero byte, which would end the text for an SVG
  // parser), then an SVG picture of that size. Asked for a JPEG, SDL_image still hands it to whichever format
  // it looks like, and the SVG parser drew it; only the JPEG decoder may look at it, and it finds no JPEG.
  std::string bytes("\xff\xd8\xff\xc0\x01\x01\x08\x01\x10\x01\x10\x01\x01\x11\x01", 15);
  bytes += R"(<svg xmlns="http://www.w3.org/2000/svg" width="272" height="272">)"
           R"(<rect width="272" height="272" fill="red"/></svg>)";
  platform::HttpImage image;
  std::string error;
  EXPECT_FALSE(platform::DecodeImage({bytes.begin(), bytes.end()}, platform::kDefaultMaxImagePixels, image, error));
  // The message is "broken" and not "not a PNG or JPEG": the first bytes are accepted as a JPEG
  // signature, and the picture fails after that.
  EXPECT_NE(error.find("broken"), std::string::npos) << error;
  EXPECT_TRUE(image.rgba.empty());
}

// A decoder that waits until the test lets it go, to see what the client does meanwhile.
struct HeldDecoder {
  std::mutex mutex;
  std::condition_variable changed;
  bool released = false;
  // Goes up on entry and never down, so it shows how many decodes have begun, not how many are
  // running. Guarded by mutex, as released is.
  int started = 0;

  // Pass the shared pointer to this same object. The returned function keeps a copy, so mutex and
  // condition outlive a test that ends while a decode is still running on another thread.
  platform::ImageDecoder Decoder(const std::shared_ptr<HeldDecoder>& self) {
    return [self](const std::vector<uint8_t>& bytes, long long maxPixels, platform::HttpImage& image,
                  std::string& error) {
      std::unique_lock lock(self->mutex);
      ++self->started;
      self->changed.notify_all();
      // Gives up the mutex while waiting, so further decodes can enter and be counted. The
      // condition is tested again on each wake-up, because a new start notifies too.
      self->changed.wait(lock, [&] { return self->released; });
      // Runs with the mutex still held, so released pictures decode one after another.
      return platform::DecodeImage(bytes, maxPixels, image, error);
    };
  }
  void Release() {
    std::lock_guard lock(mutex);
    released = true;
    changed.notify_all();
  }
  bool WaitStarted(int count) {
    std::unique_lock lock(mutex);
    // Gives false after 10 seconds, so a decode that never starts fails the test instead of
    // hanging it.
    return changed.wait_for(lock, std::chrono::seconds(10), [&] { return started >= count; });
  }
};

TEST(HttpImage, ASlowDecodeIsGivenUpWhileOtherTransfersGoOn) {
  refserver::ReferenceServer server;
  ASSERT_TRUE(server.running());
  server.Serve("car.png", http_test::EncodePicture(7, 5, false), "image/png");
  server.Serve("plain.txt", "hello", "text/plain");
  auto held = std::make_shared<HeldDecoder>();
  HttpClient client(held->Decoder(held));

  auto picture = HttpRequest::GetImage(server.Url("/files/car.png"));
  picture->options.imageDecodeTimeout = std::chrono::milliseconds(200);
  client.Send(picture);
  // From here the picture is downloaded and stuck in the decoder; the plain request has to get
  // through meanwhile.
  ASSERT_TRUE(held->WaitStarted(1));
  auto plain = HttpRequest::Get(server.Url("/files/plain.txt"));
  client.Send(plain);
  ASSERT_TRUE(http_test::RunFramesUntilDone(plain));
  EXPECT_EQ(plain->text(), "hello") << "the network worker is not held by the decoding picture";

  ASSERT_TRUE(http_test::RunFramesUntilDone(picture));
  EXPECT_TRUE(picture->isDataError());
  EXPECT_NE(picture->error().find("too long"), std::string::npos) << picture->error();
  EXPECT_EQ(picture->image(), nullptr);
  EXPECT_FALSE(picture->bytes().empty()) << "the encoded bytes stay available";

  held->Release();  // the late picture decodes now; its result is dropped
  http_test::RunFramesFor(std::chrono::milliseconds(100));
  EXPECT_TRUE(picture->isDataError());
  EXPECT_EQ(picture->image(), nullptr);
}

TEST(HttpImage, PicturesBeyondFourDecodingWaitTheirTurn) {
  refserver::ReferenceServer server;
  ASSERT_TRUE(server.running());
  server.Serve("car.png", http_test::EncodePicture(7, 5, false), "image/png");
  auto held = std::make_shared<HeldDecoder>();
  HttpClient client(held->Decoder(held));
  std::vector<std::shared_ptr<HttpRequest>> pictures;
  for (int i = 0; i < 6; ++i) {
    pictures.push_back(HttpRequest::GetImage(server.Url("/files/car.png")));
    client.Send(pictures.back());
  }
  ASSERT_TRUE(held->WaitStarted(4));
  http_test::RunFramesFor(std::chrono::milliseconds(100));
  {
    // Decoder threads write started, so it is read under the lock. The block ends before Release,
    // which takes the same mutex and would otherwise deadlock.
    std::lock_guard lock(held->mutex);
    EXPECT_EQ(held->started, 4) << "four decode at once";
  }
  for (const auto& p : pictures) EXPECT_FALSE(p->isDone());
  // One release is enough for all six: the two still waiting their turn find released already set.
  held->Release();
  ASSERT_TRUE(http_test::RunFramesUntilDone(pictures));
  for (const auto& p : pictures) {
    EXPECT_TRUE(p->succeeded()) << p->error();
    ASSERT_NE(p->image(), nullptr);
    EXPECT_EQ(p->image()->width, 7);
  }
}

TEST(HttpImage, ClosingTheClientDoesNotWaitForADecodingPicture) {
  refserver::ReferenceServer server;
  ASSERT_TRUE(server.running());
  server.Serve("car.png", http_test::EncodePicture(7, 5, false), "image/png");
  auto held = std::make_shared<HeldDecoder>();
  auto picture = HttpRequest::GetImage(server.Url("/files/car.png"));
  {
    HttpClient client(held->Decoder(held));
    client.Send(picture);
    ASSERT_TRUE(held->WaitStarted(1));
  }  // returns with the decoder still held: waiting for it here would never end
  EXPECT_TRUE(picture->isNetworkError());
  EXPECT_NE(picture->error().find("closed"), std::string::npos) << picture->error();
  // Lets the waiting decoder finish after its client is gone; the frames that follow would show
  // its result if it still got through.
  held->Release();
  http_test::RunFramesFor(std::chrono::milliseconds(100));
  EXPECT_TRUE(picture->isNetworkError()) << "the late picture is dropped";
}

}  // namespace
