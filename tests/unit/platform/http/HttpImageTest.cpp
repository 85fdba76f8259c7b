// Picture downloads: PNG and JPEG decode to RGBA of the right size; anything else is a clear error, never a crash.
#include <gtest/gtest.h>

#include "TestServer.h"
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
  std::string b("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
  for (uint32_t v : {w, h})
    for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<char>((v >> shift) & 0xff));
  b += std::string("\x08\x06\0\0\0\0\0\0\0", 9);
  return b;
}

TEST(HttpImage, DownloadsDecodePngAndJpegAndReportBrokenPictures) {
  http_test::TestServer server;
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
    EXPECT_EQ(r.image()->rgba.size(), static_cast<size_t>(c.width) * c.height * 4);
    EXPECT_EQ(r.bytes().size(), c.bytes.size());  // the encoded bytes stay available
  }

  // PNG is lossless: the pixels come back exactly, in R, G, B, A order, straight alpha.
  const auto& picture = *requests[0]->image();
  auto pixel = [&](int x, int y) {
    const uint8_t* p = &picture.rgba[(static_cast<size_t>(y) * picture.width + x) * 4];
    return std::vector<int>{p[0], p[1], p[2], p[3]};
  };
  EXPECT_EQ(pixel(0, 0), std::vector<int>({255, 0, 0, 255}));
  EXPECT_EQ(pixel(3, 2), std::vector<int>({0, 255, 0, 255}));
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
    EXPECT_TRUE(platform::DecodeImage({encoded.begin(), encoded.end()}, 54, image, error)) << error;
    EXPECT_FALSE(platform::DecodeImage({encoded.begin(), encoded.end()}, 53, image, error));  // 9 x 6 = 54 pixels
    EXPECT_NE(error.find("too large"), std::string::npos) << error;
  }
}

}  // namespace
