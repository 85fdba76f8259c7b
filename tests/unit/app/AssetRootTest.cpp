// Which asset folder the game runs from: the one asked for, the build's while it is there, else one an installed or
// moved game carries beside its binary; an error says where it looked when none holds the game.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/RuntimeSetup.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "tests/common/TempFolder.h"

namespace {

namespace fs = std::filesystem;

void MakeGame(const fs::path& assets) {
  fs::create_directories(assets / "Scenes");
  std::ofstream(assets / "Scenes" / "Game.json") << R"({"name": "Game"})";
}

TEST(AssetRoot, TheGivenTheBuildsOrTheInstalledFolderInThatOrder) {
  struct Case {
    const char* name;
    bool given, givenHasGame, build, beside, shared;
    const char* expected;  // "given", "build", "beside", "shared"
    const char* logged;    // in an error line; null: no error
  };
  const Case cases[] = {
      {"given", true, true, true, true, true, "given", nullptr},
      {"given without the game", true, false, true, true, true, "given", "has no Scenes/Game.json"},
      {"the build's", false, false, true, true, true, "build", nullptr},
      {"beside the binary", false, false, false, true, true, "beside", nullptr},
      {"installed under share", false, false, false, false, true, "shared", nullptr},
      {"nowhere", false, false, false, false, false, "build", "pass --assets DIR"},
  };
  const std::string previousRoot = engine::Resources::root();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test_support::TempFolder top("asset-root");
    const fs::path given = top / "mine", build = top / "build" / "assets", bin = top / "prefix" / "bin";
    const fs::path beside = bin / "assets", shared = top / "prefix" / "share" / "lavimo" / "assets";
    fs::create_directories(bin);
    fs::create_directories(given);
    if (c.givenHasGame) MakeGame(given);
    if (c.build) MakeGame(build);
    if (c.beside) MakeGame(beside);
    if (c.shared) MakeGame(shared);
    engine::Resources::SetRoot(build.string());

    engine::LogCapture log;
    const fs::path chosen = app::ChooseAssetRoot(c.given ? given.string() : "", bin.string());
    const std::string expected = c.expected;
    const fs::path want = expected == "given" ? given : expected == "build" ? build : expected == "beside" ? beside : shared;
    EXPECT_EQ(chosen.lexically_normal(), want.lexically_normal());
    EXPECT_EQ(log.errorCount(), c.logged ? 1 : 0) << log.text();
    if (c.logged) {
      EXPECT_TRUE(log.Contains(c.logged)) << log.text();
    }
  }
  engine::Resources::SetRoot(previousRoot);
}

}  // namespace
