/*
 * Checks loading of sprites and text from a resource folder: sidecar settings, caching, folder
 * order, failures and asynchronous loads. Each test writes its own files below a temporary root
 * that the fixture creates and hands to Resources, then loads them by path without an extension
 * for sprites. Failures are judged by both the empty result and the captured log, and asynchronous
 * results arrive when the world ticks.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"

using namespace engine;

namespace {

struct ResourceFixture : ::testing::Test {
  World world;
  // Named after the running test, so tests running side by side do not write into or delete each
  // other's files.
  std::filesystem::path root = std::filesystem::temp_directory_path() /
                               ("lavimo-res-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
  ResourceFixture() {
    std::filesystem::create_directories(root / "Sprites/Tools");
    Resources::SetRoot(root.string());
    RegisterRenderComponents();
  }
  ~ResourceFixture() override {
    // The cache is static and outlives the fixture, so it is emptied here along with the files its
    // entries came from.
    Resources::ClearCache();
    std::filesystem::remove_all(root);
  }
  void WritePng(const std::string& path, int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 10, 200, 30, 255));
    IMG_SavePNG(s, (root / (path + ".png")).c_str());
    SDL_FreeSurface(s);
  }
  void WriteText(const std::string& file, const std::string& text) { std::ofstream(root / file) << text; }
};

}  // namespace

TEST_F(ResourceFixture, SpritesLoadWithTheirSidecarAndAreCached) {
  WritePng("Sprites/Tools/brush", 80, 40);
  WriteText("Sprites/Tools/brush.sprite.json", R"({"ppu": 40, "pivot": [0, 1]})");
  auto s = Resources::Load<Sprite>("Sprites/Tools/brush");
  ASSERT_TRUE(s);
  EXPECT_FLOAT_EQ(s->pixelsPerUnit(), 40);
  // 80 x 40 pixels at 40 pixels a unit.
  EXPECT_EQ(s->worldSize(), Vector2(2, 1));
  EXPECT_EQ(s->pivot(), Vector2(0, 40));  // top-left, in pixels
  // The fill colour 10, 200, 30 is 0x0A, 0xC8, 0x1E, read here as 0xAABBGGRR.
  EXPECT_EQ(s->texture()->PixelAt(3, 3), 0xFF1EC80Au);
  // The same pointer, not just an equal sprite, shows that the second load came from the cache.
  EXPECT_EQ(Resources::Load<Sprite>("Sprites/Tools/brush"), s);
}

TEST_F(ResourceFixture, FolderLoadsInNameOrder) {
  // Written out of order, so the sorted result cannot come from creation order.
  for (const char* n : {"c", "a", "b"}) WritePng(std::string("Sprites/Tools/") + n, 4, 4);
  WriteText("Sprites/Tools/notes.txt", "not a picture");
  auto all = Resources::LoadAll<Sprite>("Sprites/Tools");
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0]->name(), "a");
  EXPECT_EQ(all[2]->name(), "c");
}

TEST_F(ResourceFixture, MissingBrokenAndEscapingPathsReturnNothingAndSayWhy) {
  WriteText("Sprites/Tools/broken.png", "this is not a png");
  struct Case {
    const char* path;
    const char* expected;
  };
  const Case cases[] = {{"Sprites/Tools/none", "no picture for 'Sprites/Tools/none'"},
                        {"Sprites/Tools/broken", "not a PNG or JPEG picture"},
                        {"../../etc/passwd", "refused path"},
                        {"/etc/passwd", "refused path"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // A fresh capture for each case, so a message from an earlier path cannot satisfy a later one.
    LogCapture log;
    EXPECT_EQ(Resources::Load<Sprite>(c.path), nullptr);
    EXPECT_TRUE(log.Contains(c.expected)) << log.text();
  }
  LogCapture log;
  EXPECT_TRUE(Resources::LoadText("Data/none").empty());
  EXPECT_TRUE(log.Contains("Data/none"));
}

TEST_F(ResourceFixture, AsyncLoadCompletesOnALaterFrame) {
  WritePng("Sprites/Tools/wisp", 8, 8);
  SpritePtr got;
  bool called = false;
  Resources::LoadAsync<Sprite>("Sprites/Tools/wisp", [&](SpritePtr s) {
    called = true;
    got = s;
  });
  // The callback must not run inside LoadAsync itself, even for a small file; one tick later it
  // has run.
  EXPECT_FALSE(called);
  world.Tick(0.016);
  EXPECT_TRUE(called);
  EXPECT_TRUE(got);
  bool missingCalled = false;
  // A missing file still calls back, with null, so a caller waiting for the result is not left
  // hanging.
  Resources::LoadAsync<Sprite>("Sprites/Tools/missing", [&](SpritePtr s) {
    missingCalled = true;
    EXPECT_EQ(s, nullptr);
  });
  world.Tick(0.016);
  EXPECT_TRUE(missingCalled);
}
