// Picture downloads for the advertisement screens: a sprite over the whole picture, or nothing on failure.
#include "NetTestSupport.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

using namespace service;
using namespace net_test;

namespace {

// Plays the picture server: the test asks for a picture, then AnswerPicture ends the newest
// request with a white, opaque image of the given size. The pixel buffer takes four bytes a pixel,
// so 8 x 4 needs 128 bytes.
struct NetImages : NetFixture {
  void AnswerPicture(int w, int h) {
    platform::HttpResponse response;
    response.code = 200;
    response.image = platform::HttpImage{w, h, std::vector<uint8_t>(static_cast<size_t>(w * h * 4), 255)};
    client->FinishLast(std::move(response));
  }
};

TEST_F(NetImages, SpriteCoversThePictureWithTheGivenPivotAndScale) {
  std::shared_ptr<engine::Sprite> got;
  // Kept apart from the pointer, because a failed download also calls back, with null; the two
  // checks tell no call from an empty answer.
  bool called = false;
  net().LoadSprite("https://img.test/banner.png", 100, {0, 1}, [&](std::shared_ptr<engine::Sprite> s) {
    called = true;
    got = std::move(s);
  });
  ASSERT_EQ(client->sent.size(), 1u);
  EXPECT_TRUE(client->last().wantsImage());
  EXPECT_EQ(client->last().url(), "https://img.test/banner.png") << "no id or token on picture addresses";
  AnswerPicture(8, 4);
  ASSERT_TRUE(called);
  ASSERT_TRUE(got);
  EXPECT_FLOAT_EQ(got->pixelsPerUnit(), 100.0f);
  EXPECT_FLOAT_EQ(got->pivot().x, 0.0f);
  // The given pivot is a share of the size and the sprite's is in pixels: (0, 1) on 8 x 4 becomes
  // (0, 4).
  EXPECT_FLOAT_EQ(got->pivot().y, 4.0f) << "top-left: the pivot's y is the picture's height in pixels";
}

TEST_F(NetImages, FailedOrRefusedDownloadsAnswerNothing) {
  std::vector<bool> got;
  // Records one entry per callback, false for a null texture, so the final list shows both that
  // each load answered and what it answered.
  auto keep = [&](std::shared_ptr<engine::Texture> t) { got.push_back(t != nullptr); };
  net().LoadTexture("https://img.test/missing.png", keep);
  client->AnswerLast(404, "no");
  engine::LogCapture log;
  net().LoadTexture("http://img.test/plain.png", keep);
  EXPECT_TRUE(log.Contains("NetRequest:LoadSprite:not fetched: http://img.test/plain.png"));
  // The one request is the earlier 404. The refused address still calls back, which gives the
  // second false in the list.
  EXPECT_EQ(client->sent.size(), 1u) << "a plain http address is never fetched";
  EXPECT_EQ(got, (std::vector<bool>{false, false}));
}

}  // namespace
