// Fonts follow the asset folder: a game run from another asset folder (installed, moved) opens that folder's
// Fonts/, falls back to the build's staged fonts only when it has none, and a broken font file is named in the
// log while its characters come from the next font of the chain.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/text/TextSystem.h"

namespace {

namespace fs = std::filesystem;
using engine::text::FontFamily;
using engine::text::TextSettings;
using engine::text::TextSystem;

// Counts the pixels that are not fully transparent. A pixel has four bytes with alpha last, so the
// loop starts at byte 3 and steps by 4; two pixels with alpha 0 and 9 give 1.
int Ink(const engine::text::TextBitmap& b) {
  int ink = 0;
  for (std::size_t i = 3; i < b.pixels.size(); i += 4) ink += b.pixels[i] > 0;
  return ink;
}

// Gives each test an empty asset folder under the temp directory, to be filled with real or broken
// fonts as the test needs.
class FontFolderTest : public ::testing::Test {
 public:
  fs::path root = fs::temp_directory_path() /
                  ("lavimo-fonts-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
  fs::path build = TextSystem::BuildFontFolder();

  void SetUp() override {
    // A run that was stopped early may have left files here, and a leftover font would change
    // which folder is chosen.
    fs::remove_all(root);
    fs::create_directories(root);
  }
  void TearDown() override {
    // The chosen folder is static state that outlives the test. SetAssetFolder takes the folder
    // that contains Fonts, hence the parent of the build's font folder.
    TextSystem::SetAssetFolder(build.parent_path().string());  // back to the build's own fonts
    fs::remove_all(root);
  }
  void CopyFont(const char* name) {
    fs::create_directories(root / "Fonts");
    fs::copy_file(build / name, root / "Fonts" / name, fs::copy_options::overwrite_existing);
  }
  void WriteFile(const std::string& rel, const std::string& bytes) {
    fs::create_directories((root / rel).parent_path());
    // Binary mode keeps the bytes exactly as given, which matters for font data on platforms that
    // translate line ends.
    std::ofstream(root / rel, std::ios::binary) << bytes;
  }
};

TEST_F(FontFolderTest, AnAssetFolderWithFontsUsesThemAndOneWithoutFallsBackToTheBuildsWithALogLine) {
  struct Case {
    const char* name;
    // A plain function pointer: the lambdas in the table capture nothing and get the fixture as an
    // argument instead.
    void (*Prepare)(FontFolderTest&);
    bool own;  // the asset folder's Fonts/ is used
  };
  const Case cases[] = {
      {"one font of the chain", [](FontFolderTest& t) { t.CopyFont("NotoSans-Regular.ttf"); }, true},
      {"no Fonts folder", [](FontFolderTest&) {}, false},
      {"a Fonts folder without fonts", [](FontFolderTest& t) { t.WriteFile("Fonts/LICENSE-Noto.txt", "licence"); },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without a fresh folder the font copied by the first case would still be there, and the next
    // cases would not fall back.
    fs::remove_all(root);
    fs::create_directories(root);
    c.Prepare(*this);
    engine::LogCapture log;
    TextSystem::SetAssetFolder(root.string());
    const fs::path expected = c.own ? root / "Fonts" : build;
    EXPECT_EQ(fs::path(TextSystem::DefaultFontFolder()), expected);
    EXPECT_EQ(fs::path(TextSystem().fontFolder()), expected) << "a text system made now opens the chosen folder";
    // The asset folder's Fonts path must be logged exactly when it was passed over, so this one
    // check covers both outcomes.
    EXPECT_EQ(log.Contains((root / "Fonts").string()), !c.own) << log.text();
    if (!c.own) {
      EXPECT_TRUE(log.Contains(build.string())) << log.text();
    }
  }
}

TEST_F(FontFolderTest, TextDrawsFromAMovedAssetFolderWithoutTheBuildsFonts) {
  CopyFont("NotoSans-Regular.ttf");
  TextSystem::SetAssetFolder(root.string());
  engine::LogCapture log;
  TextSystem system;
  TextSettings settings;
  settings.family = FontFamily::Body;
  // The bound shows that glyphs were drawn without tying the test to their exact shapes.
  EXPECT_GT(Ink(*system.Render("Hello", settings)), 100);
  EXPECT_EQ(log.errorCount(), 0) << log.text();
}

TEST_F(FontFolderTest, ABrokenFontIsNamedOnceAndItsTextComesFromTheNextFont) {
  // Reads a real font so that the truncated case starts with valid data and breaks off halfway.
  const std::string good = [&] {
    std::ifstream in(build / "Andika-Regular.ttf", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  // If the file could not be read, the truncated case would be empty as well and would test
  // nothing new.
  ASSERT_GT(good.size(), 1000u);
  const struct {
    const char* name;
    std::string bytes;
  } broken[] = {{"empty", ""}, {"truncated", good.substr(0, good.size() / 2)}, {"garbage", std::string(5000, 'x')}};
  for (const auto& b : broken) {
    SCOPED_TRACE(b.name);
    fs::remove_all(root);
    // Supplies the next font of the chain, from which the characters must come when Andika fails.
    CopyFont("NotoSans-Regular.ttf");
    WriteFile("Fonts/Andika-Regular.ttf", b.bytes);
    TextSystem::SetAssetFolder(root.string());
    engine::LogCapture log;
    TextSystem system;
    TextSettings settings;
    settings.family = FontFamily::Display;  // Andika first, then Noto Sans
    EXPECT_GT(Ink(*system.Render("Lavimo", settings)), 100);
    EXPECT_GT(Ink(*system.Render("Hello", settings)), 100);
    // Two different texts were drawn, yet the broken file is reported once, not once per text.
    EXPECT_EQ(log.errorCount(), 1) << log.text();
    EXPECT_TRUE(log.Contains((root / "Fonts" / "Andika-Regular.ttf").string())) << log.text();
  }
}

}  // namespace
