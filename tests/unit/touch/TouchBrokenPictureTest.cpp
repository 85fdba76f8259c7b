// A touchable picture that cannot be read keeps the hit area its sidecar or its template (a sliced renderer's
// drawn size) declares, whether the touch object hits on the picture itself or on the measured box of its object;
// without a declared size there is nothing to hit.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "TouchFixture.h"
#include "engine/core/Log.h"
#include "engine/render/RenderComponents.h"
#include "engine/resources/Resources.h"
#include "engine/templates/Template.h"
#include "touch/TouchComponents.h"
#include "view/objectSizeGetter.h"

namespace touch_test {
namespace {

namespace fs = std::filesystem;

// The length is stored beside the pointer because the bytes may hold zeros or be no string at all.
// Null bytes and a zero length are two cases: "missing" writes no file, "empty" writes a file of 0
// bytes.
struct Picture {
  const char* name;
  const char* bytes;  // what the picture file holds; null: there is no file
  size_t length;
};
// Zero bytes follow the signature, so the length has to come from sizeof, less one for the
// terminating zero; strlen would stop after the first 8 bytes.
const char kPngStart[] = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\xdc\0\0\0\xdc\x08\x06";
const Picture kPictures[] = {{"missing", nullptr, 0},
                             {"empty", "", 0},
                             {"truncated", kPngStart, sizeof kPngStart - 1},
                             {"garbage", "this is not a picture at all", 28}};

struct HitArea {
  const char* name;
  // Pasted into the touch component's JSON right after a comma, so it must neither start nor end
  // with one.
  const char* touchFields;  // how the touch object finds its hit area
};
const HitArea kHitAreas[] = {
    {"sprite", R"("touchRegType": "spriteRenderer", "selfSpriteRenderer": {"ref": "Picture"})"},
    {"measured_box", R"("touchRegType": "objectSize", "selfSizeGetter": {"ref": ""})"}};

struct Case {
  Picture picture;
  HitArea area;
};
// Keeps pointer bytes out of the test names ctest lists.
void PrintTo(const Case& c, std::ostream* os) { *os << c.picture.name << "_" << c.area.name; }
// Crosses 4 pictures with 2 hit areas, giving 8 cases for each test below.
std::vector<Case> Cases() {
  std::vector<Case> out;
  for (const Picture& p : kPictures)
    for (const HitArea& a : kHitAreas) out.push_back({p, a});
  return out;
}

class TouchBrokenPictureTest : public TouchFixture, public ::testing::WithParamInterface<Case> {
 protected:
  // A parameterised test's name includes its case after a slash, so each case works in a directory
  // of its own and cases run side by side do not share files.
  fs::path root = fs::temp_directory_path() /
                  ("lavimo-touch-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
  // Read by the member initialiser, which runs before the constructor body sets the new root.
  std::string previousRoot = engine::Resources::root();

  TouchBrokenPictureTest() {
    // The component types must be registered before Button instantiates a template that names them
    // as text.
    engine::RegisterRenderComponents();
    shell::RegisterObjectSizeGetter();
    touch::RegisterTouchComponents();
    // Clears what an interrupted earlier run may have left, so that "missing" really finds no
    // picture.
    fs::remove_all(root);
    fs::create_directories(root / "Sprites/Menu");
    engine::Resources::SetRoot(root.string());
  }
  ~TouchBrokenPictureTest() override {
    // The objects go before the caches they were loaded through. The caches must be emptied
    // because the next case uses the same template name and picture path with other contents.
    world.DestroyAll();
    engine::Resources::ClearCache();
    engine::TemplateLibrary::ClearCache();
    engine::Resources::SetRoot(previousRoot);
    fs::remove_all(root);
  }

  void Write(const std::string& file, const char* bytes, size_t length) {
    // Binary mode keeps the bytes as given on platforms that translate line ends. The temporary
    // stream closes at the end of the statement, so the file is complete before anything loads it.
    std::ofstream(root / file, std::ios::binary).write(bytes, static_cast<std::streamsize>(length));
  }
  // The play button as the menu writes it, half a unit to the right; its picture 220 px at 200 px a unit.
  TouchObject* Button(const HitArea& area, const std::string& rendererFields = "") {
    // rendererFields lands directly behind the sprite's closing quote, so a non-empty value must
    // begin with a comma.
    const std::string text = std::string(R"({"name": "Button", "position": [0.5, 0, 0], "components": [
        {"type": "objectSizeGetter", "list_spritesRender": [{"ref": "Picture"}]},
        {"type": "TouchObject", "objectEventReceiver": {"ref": ""}, )") +
                             area.touchFields + R"(}],
      "children": [{"name": "Picture", "components": [{"type": "SpriteRenderer", "sprite": "Sprites/Menu/button")" +
                             rendererFields + R"(}]}]})";
    engine::GameObject* go = engine::Instantiate(engine::TemplateLibrary::LoadFromText("Test/Button", text));
    return go ? go->GetComponent<TouchObject>() : nullptr;
  }
  // The point is given in world units and converted with the fixture's camera, since the touch
  // object is asked about a screen position.
  bool Hits(TouchObject* o, Vector2 world) { return o->CheckContainsPos(ScreenOf(world)); }
};

// 220 px / 200 px a unit = 1.1 units, so the area reaches 0.55 from the centre: x -0.05 to 1.05, y
// -0.55 to 0.55. An offset of 0.5 must hit and 0.6 must miss.
TEST_P(TouchBrokenPictureTest, TheSidecarSizeKeepsTheHitAreaAndTheErrorNamesThePicture) {
  const Case& c = GetParam();
  if (c.picture.bytes) Write("Sprites/Menu/button.png", c.picture.bytes, c.picture.length);
  Write("Sprites/Menu/button.sprite.json", R"({"ppu": 200, "size": [220, 220]})", 32);
  // Capturing starts before the button is built, because the error is expected while it loads.
  engine::LogCapture log;
  TouchObject* button = Button(c.area);
  ASSERT_TRUE(button) << log.text();
  EXPECT_TRUE(log.Contains("Sprites/Menu/button")) << log.text();
  // 1.1 units a side around (0.5, 0).
  EXPECT_TRUE(Hits(button, {0.5f, 0}));
  EXPECT_TRUE(Hits(button, {0.5f + 0.5f, 0.5f}));
  EXPECT_TRUE(Hits(button, {0.5f - 0.5f, -0.5f}));
  EXPECT_FALSE(Hits(button, {0.5f + 0.6f, 0}));
  EXPECT_FALSE(Hits(button, {0.5f, -0.6f}));
}

TEST_P(TouchBrokenPictureTest, WithoutADeclaredSizeABrokenPictureHasNoHitArea) {
  const Case& c = GetParam();
  if (c.picture.bytes) Write("Sprites/Menu/button.png", c.picture.bytes, c.picture.length);
  Write("Sprites/Menu/button.sprite.json", R"({"ppu": 200})", 12);
  engine::LogCapture log;
  TouchObject* button = Button(c.area);
  ASSERT_TRUE(button) << log.text();
  EXPECT_TRUE(log.Contains("Sprites/Menu/button")) << log.text();
  // The point is the picture's own centre, which even a tiny area around it would contain.
  EXPECT_FALSE(Hits(button, {0.5f, 0}));
}

TEST_P(TouchBrokenPictureTest, ASlicedRenderersDrawnSizeKeepsTheHitArea) {
  const Case& c = GetParam();
  if (c.picture.bytes) Write("Sprites/Menu/button.png", c.picture.bytes, c.picture.length);
  Write("Sprites/Menu/button.sprite.json", R"({"ppu": 200})", 12);
  engine::LogCapture log;
  // The drawn size is in world units already and is not divided by ppu, so 1.1 gives the same 0.55
  // reach as the sidecar's 220 px.
  TouchObject* button = Button(c.area, R"(, "drawMode": "Sliced", "size": [1.1, 1.1])");
  ASSERT_TRUE(button) << log.text();
  EXPECT_TRUE(log.Contains("Sprites/Menu/button")) << log.text();
  EXPECT_TRUE(Hits(button, {0.5f, 0}));
  EXPECT_TRUE(Hits(button, {0.5f + 0.5f, 0.5f}));
  EXPECT_FALSE(Hits(button, {0.5f + 0.6f, 0}));
  EXPECT_FALSE(Hits(button, {0.5f, -0.6f}));
}

INSTANTIATE_TEST_SUITE_P(Pictures, TouchBrokenPictureTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           // GoogleTest accepts letters, digits and underscores here, and each
                           // name must be unique; new table entries have to keep to that.
                           return std::string(info.param.picture.name) + "_" + info.param.area.name;
                         });

}  // namespace
}  // namespace touch_test
