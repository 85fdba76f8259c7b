// The texture cache: a caching run loads every car picture once, in the background over frames, registers the
// stickers and washing pictures, and says it is done once per run; broken or missing pictures leave the
// layers with their template sprites.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "TextureTestSupport.h"
#include "car/NCar_General.h"
#include "car/NCar_Texture.h"
#include "car/NCar_TextureController.h"
#include "car/NCarsManager.h"
#include "car/NTextureManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/templates/Template.h"
#include "platform/http/HttpClient.h"
#include "tests/common/TempFolder.h"
#include "view/UsefulFeatures.h"
#include "view/objectSizeGetter.h"
#include "touch/TouchComponents.h"

using car::NCar_General;
using car::NTextureInfo;
using car::NTextureManager;
using car::TEXTURE_TYPE;
using engine::GameObject;

namespace {
using TextureCache = texture_test::CacheFixture;
}  // namespace

// Two cars with five pictured layers use only three files, so the test can tell loading per file
// from loading per layer. Address counts, cache entries and the sprites on the layers are checked
// in turn, each relying on the run having ended first.
TEST_F(TextureCache, ARunLoadsEveryPictureOnceAndTheCarsShowTheCachedSprites) {
  Picture("Images/Cars/car_1/body");
  Picture("Images/Cars/car_2/body");
  Picture("Images/Shared/tyre", 6, 6);
  // Car 0 names the shared picture twice, car 1 once more: one load in all.
  cars->list_CarsPrefab = {
      texture_test::CarWithLayers(0, {{"Body", "Images/Cars/car_1/body", "Images/Cars/car_{CAR_ID}"},
                        {"TyreA", "Images/Shared/tyre", "Images/Shared"},
                        {"TyreB", "Images/Shared/tyre", "Images/Shared"}}),
      texture_test::CarWithLayers(1, {{"Body", "Images/Cars/car_2/body", "Images/Cars/car_{CAR_ID}"},
                        {"Tyre", "Images/Shared/tyre", "Images/Shared"}})};
  // Car 0 is listed twice as well, so a repeated id must neither read its pictures again nor add a
  // second completion.
  cache->Init(std::vector<int>{0, 1, 0});
  EXPECT_EQ(completions, 0) << "the end of a run is heard on a later frame, never inside Init";
  ASSERT_TRUE(RunUntilComplete(1)) << log.text();
  // One frame beyond the end, to catch a completion that is reported again on the next frame.
  world.Tick(1.0 / 60);
  EXPECT_EQ(completions, 1);

  const std::map<std::string, int> expected = {{Url("Images/Cars/car_1/body.bytes"), 1},
                                               {Url("Images/Cars/car_2/body.bytes"), 1},
                                               {Url("Images/Shared/tyre.bytes"), 1}};
  EXPECT_EQ(http->asked, expected) << "car pictures only, each once; stickers and washing pictures are not read";

  // Entries are looked up by the path that GetPath builds from folder, name and extension, while
  // TexturePluginPath gives the path relative to the asset folder.
  NTextureInfo* body = cache->GetCacheTexture(shell::UsefulFeatures::GetPath("Images/Cars/car_1", "body", ".bytes"));
  ASSERT_NE(body, nullptr);
  EXPECT_TRUE(body->IsLoad());
  EXPECT_FALSE(body->IsError());
  EXPECT_EQ(body->TexturePluginPath(), "Images/Cars/car_1/body.bytes");
  ASSERT_NE(body->TextureSprite(), nullptr);
  EXPECT_EQ(body->TextureSprite(), body->TextureSprite()) << "one sprite, made on the first request";
  // Picture writes 8 x 4 pixels unless told otherwise, so the pivot of 4 is half the width, in
  // pixels.
  EXPECT_EQ(body->TextureSprite()->pivot().x, 4.0f);
  EXPECT_EQ(body->TextureSprite()->pivot().y, 0.0f);
  EXPECT_EQ(body->TextureSprite()->pixelsPerUnit(), 400.0f);
  EXPECT_EQ(body->TextureSprite()->name(), "body");

  NCar_General* first = Car(0);
  // The layers take their sprites from the cache in Init, so it has to come after the run has
  // filled the entries.
  first->Init();
  EXPECT_EQ(Layer(first, "Body")->sprite, body->TextureSprite());
  EXPECT_EQ(Layer(first, "TyreA")->sprite, Layer(first, "TyreB")->sprite) << "layers of one file share its sprite";
  EXPECT_EQ(Layer(first, "Dirt")->sprite, nullptr) << "a dirt layer has no file";
  EXPECT_EQ(log.errorCount(), 0) << log.text();
}

TEST_F(TextureCache, StickersAndWashingPicturesAreRegisteredByTheirPathsWithoutLoading) {
  // An empty list is still a run and must report its end, otherwise a caller waiting for it would
  // never continue.
  cache->Init(std::vector<int>{});
  ASSERT_TRUE(RunUntilComplete(1));
  EXPECT_TRUE(http->asked.empty());
  for (int n = 0; n < 12; ++n) {
    SCOPED_TRACE(n);
    NTextureInfo* sticker = cache->GetCacheSticker(n);
    ASSERT_NE(sticker, nullptr);
    EXPECT_EQ(sticker->TexturePluginPath(), "Images/Stickers/painting_sticker_" + std::to_string(n) + ".bytes");
    // Being registered means only that the entry knows its path; no picture has been read for it.
    EXPECT_FALSE(sticker->IsLoad());
  }
  // The valid numbers are 0 to 11. The values just outside both ends give null, not a neighbouring
  // entry.
  EXPECT_EQ(cache->GetCacheSticker(12), nullptr);
  EXPECT_EQ(cache->GetCacheSticker(-1), nullptr);
  const std::pair<TEXTURE_TYPE, const char*> kCommon[] = {
      {TEXTURE_TYPE::washing_dirt_brush, "Images/Common/washing_dirt_brush.bytes"},
      {TEXTURE_TYPE::washing_dirt_sprayer, "Images/Common/washing_dirt_sprayer.bytes"},
      {TEXTURE_TYPE::washing_dirt_wisp, "Images/Common/washing_dirt_wisp.bytes"},
      {TEXTURE_TYPE::washing_foam, "Images/Common/washing_foam.bytes"},
      {TEXTURE_TYPE::washing_water, "Images/Common/washing_water.bytes"}};
  for (const auto& [type, path] : kCommon) {
    SCOPED_TRACE(path);
    NTextureInfo* info = cache->GetCacheByType(type);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->TexturePluginPath(), path);
    // The full path can be rebuilt from the entry's own name, so TextureName must be the bare name
    // without folder or extension, such as washing_foam.
    EXPECT_EQ(info->TexturePath(), shell::UsefulFeatures::GetPath("Images/Common", info->TextureName(), ".bytes"));
  }
}

TEST_F(TextureCache, EveryRunEndsOnceAndARunForACachedCarReadsNothing) {
  Picture("Images/Cars/car_1/body");
  cars->list_CarsPrefab = {texture_test::CarWithLayers(0, {{"Body", "Images/Cars/car_1/body", "Images/Cars/car_{CAR_ID}"}})};
  // A run started while another is under way waits for it, so both end and the picture is read once.
  cache->Init(0);
  // No frame passes between the two calls, so the first run is certainly unfinished when the
  // second one begins.
  cache->Init(0);
  ASSERT_TRUE(RunUntilComplete(2));
  // An empty run and a run for an already cached car, again back to back. Both must add a
  // completion, taking the total from 2 to 4, although neither has anything to read.
  cache->Init(std::vector<int>{});
  cache->Init(0);
  ASSERT_TRUE(RunUntilComplete(4));
  // RunUntilComplete stops as soon as the count is reached, so thirty more frames are needed to
  // expose a late extra completion.
  for (int i = 0; i < 30; ++i) world.Tick(1.0 / 60);
  EXPECT_EQ(completions, 4) << "once per run, and not again";
  EXPECT_EQ(http->asked.size(), 1u);
  EXPECT_EQ(http->asked.begin()->second, 1);
  // Cached entries are not appended twice either.
  EXPECT_EQ(cache->GetCacheSticker(3), cache->GetCacheSticker(3));
}

namespace {

// The template's picture exists, but the layer's folder points elsewhere: there the file is missing or broken.
struct FailedPicture {
  // Becomes the suffix of the test's name, where GoogleTest accepts only letters, digits and
  // underscores.
  const char* name;
  const char* folder;  // the layer's folder; for car 0 its file is <folder with 1>/body.bytes
  bool isError;        // a read failure, not a picture that does not decode
};
// The first folder is never written, so the client answers with a network error. The second holds
// a text file: the read succeeds and only decoding fails, which is why isError is false there.
const FailedPicture kFailedPictures[] = {{"missing", "Images/Missing_{CAR_ID}", true},
                                         {"not_a_picture", "Images/Broken_{CAR_ID}", false}};

// The cache fixture already derives from ::testing::Test, so only the parameter interface is added
// to it.
struct FailedPictureCache : TextureCache, ::testing::WithParamInterface<FailedPicture> {};

}  // namespace

TEST_P(FailedPictureCache, LogsOneErrorNamingTheFileAndTheLayerKeepsItsTemplateSprite) {
  const FailedPicture& c = GetParam();
  // The template's own picture has to exist, or there would be no template sprite to keep and the
  // later comparison would prove nothing.
  Picture("Images/Cars/car_1/body");
  texture_test::WriteText(assets.path() / "Images/Broken_1/body.bytes", "this is not a picture");
  std::string folder = c.folder;
  // The placeholder is 8 characters long, and car 0 uses folder number 1:
  // "Images/Missing_{CAR_ID}" becomes "Images/Missing_1".
  folder.replace(folder.find("{CAR_ID}"), 8, "1");

  cars->list_CarsPrefab = {texture_test::CarWithLayers(0, {{"Body", "Images/Cars/car_1/body", c.folder}})};
  NCar_General* car = Car(0);
  // Remembered before the run, so that a layer cleared or changed by the failure shows up.
  const engine::SpritePtr templateSprite = Layer(car, "Body")->sprite;
  ASSERT_NE(templateSprite, nullptr);
  cache->Init(0);
  ASSERT_TRUE(RunUntilComplete(1)) << "a failed picture does not stop the run";
  Car(0)->Init();
  EXPECT_EQ(Layer(car, "Body")->sprite, templateSprite);

  NTextureInfo* info = cache->GetCacheTexture(shell::UsefulFeatures::GetPath(folder, "body", ".bytes"));
  ASSERT_NE(info, nullptr) << "a failed picture is cached too";
  EXPECT_EQ(info->IsError(), c.isError);
  // IsLoad is false for both kinds of failure; IsError is what tells an unreadable file from an
  // undecodable one.
  EXPECT_FALSE(info->IsLoad());
  EXPECT_EQ(info->Texture2D(), nullptr);
  EXPECT_EQ(info->TextureSprite(), nullptr);
  EXPECT_EQ(log.errorCount(), 1) << log.text();
  EXPECT_TRUE(log.Contains(folder + "/body.bytes")) << "the error names the file: " << log.text();

  // The failed entry stays in the cache, so a second run for the same car still ends but adds no
  // error to the one already counted.
  cache->Init(0);
  ASSERT_TRUE(RunUntilComplete(2));
  EXPECT_EQ(http->asked.size(), 1u) << "not tried again";
  EXPECT_EQ(log.errorCount(), 1) << log.text();
}

INSTANTIATE_TEST_SUITE_P(Pictures, FailedPictureCache, ::testing::ValuesIn(kFailedPictures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextureCache, TheDesktopHttpClientReadsThePackagedFiles) {
  // The size differs from the helper's default of 8 x 4, so the width and height below must come
  // from this file.
  Picture("Images/Cars/car_1/body", 12, 6);
  cars->list_CarsPrefab = {texture_test::CarWithLayers(0, {{"Body", "Images/Cars/car_1/body", "Images/Cars/car_{CAR_ID}"}})};
  // Replaces the fixture's counting client, and has to happen before Init sends the first request.
  cache->SetHttpClient(std::make_shared<platform::HttpClient>());
  cache->Init(0);
  // Real time is switched on: each frame also sleeps 2 ms, giving the client at least 600 x 2 ms =
  // 1.2 s to answer instead of a burst of instant frames.
  ASSERT_TRUE(RunUntilComplete(1, true)) << log.text();
  NTextureInfo* body = cache->GetCacheTexture(shell::UsefulFeatures::GetPath("Images/Cars/car_1", "body", ".bytes"));
  ASSERT_NE(body, nullptr);
  ASSERT_TRUE(body->IsLoad()) << log.text();
  EXPECT_EQ(body->Texture2D()->width(), 12);
  EXPECT_EQ(body->Texture2D()->height(), 6);
  // The file's raw bytes remain available from the entry after the picture has been decoded.
  EXPECT_FALSE(body->TextureBytes().empty());
  EXPECT_EQ(log.errorCount(), 0) << log.text();
}
