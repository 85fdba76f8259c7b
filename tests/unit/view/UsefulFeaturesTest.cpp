// The shared helpers: visible world size, angles, random signs, pictures from bytes, shipped file locations,
// and preference writes that are saved at once.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "platform/prefs/MemoryPrefs.h"
#include "platform/prefs/PlayerPrefs.h"
#include "view/ConfigMain.h"
#include "view/UsefulFeatures.h"

using namespace engine;
using shell::UsefulFeatures;

namespace {

struct AngleCase {
  const char* name;
  Vector3 from, to;
  float degrees;  // the turn from straight up, counter-clockwise
};

// Counter-clockwise from up puts left at 90 and right at 270. The lengths 2 and 3 show that
// distance does not matter. The offset row is the step (-1, 1), hence 45, whatever the depths 5
// and -7 are. Two equal points have no direction and give 0.
const AngleCase kAngles[] = {
    {"up", {0, 0, 0}, {0, 1, 0}, 0},
    {"left", {0, 0, 0}, {-1, 0, 0}, 90},
    {"down", {0, 0, 0}, {0, -2, 0}, 180},
    {"right", {0, 0, 0}, {3, 0, 0}, 270},
    {"up_left", {0, 0, 0}, {-1, 1, 0}, 45},
    {"up_right", {0, 0, 0}, {1, 1, 0}, 315},
    {"down_right", {0, 0, 0}, {1, -1, 0}, 225},
    {"offset_start_and_depth_ignored", {2, 3, 5}, {1, 4, -7}, 45},
    {"same_point", {1, 1, 0}, {1, 1, 0}, 0},
};

TEST(UsefulFeatures, AngleIsTheTurnFromUpInDegrees) {
  for (const AngleCase& c : kAngles) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(UsefulFeatures::GetAngle(c.from, c.to), c.degrees, 1e-3f);
  }
}

TEST(UsefulFeatures, AngleJustRightOfUpStaysBelow360) {
  // The turn is about -0.0000057 degrees. Adding 360 to that in float rounds to exactly 360,
  // because neighbouring floats there are about 0.00003 apart, so a plain wrap would leave the
  // range 0 up to but not including 360.
  const float a = UsefulFeatures::GetAngle({0, 0, 0}, {1e-7f, 1, 0});
  EXPECT_GE(a, 0.0f);
  EXPECT_LT(a, 360.0f);
}

TEST(UsefulFeatures, SignIsPlusInFiftyOneCasesOfAHundred) {
  // The fixed seed makes the run repeatable. With 200000 draws the share strays by about 0.0011,
  // so a tolerance of 0.005 is wide enough for 0.51 and still rejects an even 0.50.
  Random::InitState(12345);
  const int n = 200000;
  int plus = 0;
  for (int i = 0; i < n; ++i) {
    const int s = UsefulFeatures::GetSign();
    ASSERT_TRUE(s == 1 || s == -1);
    plus += s == 1;
  }
  EXPECT_NEAR(static_cast<double>(plus) / n, 0.51, 0.005);
}

// cameraSize is static and would carry over between tests, so it is emptied before and after each
// one. The screen size is shared in the same way.
struct CameraSizeTest : ::testing::Test {
  World world;
  void SetUp() override { UsefulFeatures::cameraSize = {}; }
  void TearDown() override {
    UsefulFeatures::cameraSize = {};
    Screen::NotifySize(1280, 720);
  }
};

TEST_F(CameraSizeTest, VisibleWorldOfTheMainCameraIsWorkedOutOnceAndKept) {
  Screen::NotifySize(1280, 720);
  GameObject* go = GameObject::Create("Main Camera");
  // orthographicSize is half the visible height: 1 gives a height of 2, and the width follows from
  // the screen as 2 * 1280 / 720, about 3.56.
  go->AddComponent<Camera>()->orthographicSize = 1.0f;
  const Vector2 s = UsefulFeatures::CameraSize();
  EXPECT_NEAR(s.x, 2.0f * 1280 / 720, 1e-5f);
  EXPECT_NEAR(s.y, 2.0f, 1e-6f);
  Screen::NotifySize(1080, 2400);
  // Worked out afresh, this would be 6 high and 2.7 wide; the first answer must come back instead.
  go->GetComponent<Camera>()->orthographicSize = 3;
  EXPECT_EQ(UsefulFeatures::CameraSize(), s) << "kept for the rest of the run";
}

// A zero result counts as not yet known, so asking too early does no lasting harm. Once a camera
// of size 2 exists on a 1080 x 1920 screen the answer is 2.25 x 4.
TEST_F(CameraSizeTest, WithoutACameraItIsZeroAndWorkedOutOnceOneExists) {
  EXPECT_EQ(UsefulFeatures::CameraSize(), Vector2(0, 0));
  Screen::NotifySize(1080, 1920);
  GameObject::Create("Main Camera")->AddComponent<Camera>()->orthographicSize = 2.0f;
  const Vector2 s = UsefulFeatures::CameraSize();
  EXPECT_NEAR(s.x, 4.0f * 1080 / 1920, 1e-5f);
  EXPECT_NEAR(s.y, 4.0f, 1e-6f);
}

// Encodes a 3 x 2 picture with a red top-left pixel and the rest blue.
std::vector<unsigned char> Encode(bool jpeg) {
  // JPEG is lossy and works in blocks of 8 x 8, so that variant is 16 x 16 with a red corner of 8
  // x 8; a single red pixel would blur into the blue.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, jpeg ? 16 : 3, jpeg ? 16 : 2, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 255, 255));
  SDL_Rect corner{0, 0, jpeg ? 8 : 1, jpeg ? 8 : 1};
  SDL_FillRect(s, &corner, SDL_MapRGBA(s->format, 255, 0, 0, 255));
  // A memory stream cannot grow, so the buffer starts far larger than needed and is cut to the
  // written length afterwards.
  std::vector<unsigned char> out(64 * 1024);
  SDL_RWops* rw = SDL_RWFromMem(out.data(), static_cast<int>(out.size()));
  // The 0 after the stream tells the encoder not to close it; its position is still needed on the
  // next line.
  const int rc = jpeg ? IMG_SaveJPG_RW(s, rw, 0, 95) : IMG_SavePNG_RW(s, rw, 0);
  // A failed save gives an empty vector, which callers catch with an assertion.
  out.resize(rc == 0 ? static_cast<size_t>(SDL_RWtell(rw)) : 0);
  SDL_RWclose(rw);
  SDL_FreeSurface(s);
  return out;
}

struct TextureCase {
  const char* name;
  bool jpeg;
  int width, height;
};

TEST(UsefulFeatures, PngAndJpegBytesDecodeIntoANamedBilinearTexture) {
  for (const TextureCase& c : {TextureCase{"png", false, 3, 2}, TextureCase{"jpeg", true, 16, 16}}) {
    SCOPED_TRACE(c.name);
    const std::vector<unsigned char> bytes = Encode(c.jpeg);
    ASSERT_FALSE(bytes.empty()) << IMG_GetError();
    TexturePtr t = UsefulFeatures::CreateTexture2D(bytes, "car_1_body");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->width(), c.width);
    EXPECT_EQ(t->height(), c.height);
    EXPECT_EQ(t->name(), "car_1_body");
    EXPECT_EQ(t->filterMode(), FilterMode::Bilinear);
    // Red is in the lowest byte and blue in the third. The checks use limits instead of exact
    // values because JPEG shifts colours slightly.
    const uint32_t corner = t->PixelAt(0, 0), rest = t->PixelAt(c.width - 1, c.height - 1);
    EXPECT_GT(corner & 0xFF, 200u) << "top-left is red";
    EXPECT_LT((corner >> 16) & 0xFF, 60u);
    EXPECT_GT((rest >> 16) & 0xFF, 200u) << "the rest is blue";
    EXPECT_LT(rest & 0xFF, 60u);
  }
  EXPECT_EQ(UsefulFeatures::CreateTexture2D(Encode(false))->name(), "");
}

TEST(UsefulFeatures, BytesThatAreNoPictureGiveATransparentStandInAndAClearError) {
  const std::vector<unsigned char> png = Encode(false);
  // The broken samples below copy the first 8 and 40 bytes, so the picture must be longer than
  // that.
  ASSERT_GT(png.size(), 40u);
  // Each sample fails at a different depth. A PNG has an 8 byte signature and a 25 byte header
  // chunk, so 40 bytes hold a complete header with a valid size but no full picture data.
  const struct {
    const char* name;
    std::vector<unsigned char> bytes;
  } kBroken[] = {
      {"empty", {}},
      {"text", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'}},
      {"png_signature_only", std::vector<unsigned char>(png.begin(), png.begin() + 8)},
      {"truncated_png", std::vector<unsigned char>(png.begin(), png.begin() + 40)},
  };
  for (const auto& c : kBroken) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> errors;
    Log::Sink previous = Log::SetSink([&](LogLevel level, std::string_view line) {
      if (level == LogLevel::Error) errors.emplace_back(line);
    });
    TexturePtr t = UsefulFeatures::CreateTexture2D(c.bytes, "sticker_7");
    // Restored before the assertions: a failing ASSERT leaves the test at once, and the sink
    // refers to the local errors list.
    Log::SetSink(previous);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->width(), 4);
    EXPECT_EQ(t->height(), 4);
    EXPECT_EQ(t->name(), "sticker_7");
    EXPECT_EQ(t->PixelAt(1, 1), 0u);
    ASSERT_FALSE(errors.empty());
    // The last line is the one checked, so other errors may be logged before it.
    EXPECT_NE(errors.back().find("UsefulFeatures:CreateTexture2D:'sticker_7'"), std::string::npos) << errors.back();
  }
}

TEST(UsefulFeatures, ShippedFilesAreAddressedInsideTheAssetFolderOrThePackage) {
  const std::string previousRoot = Resources::root();
  Resources::SetRoot("/opt/lavimo/assets");
  const struct {
    const char* name;
    const char* package;
    const char* folder;
    const char* file;
    const char* ex;
    const char* expected;
  } kPaths[] = {
      {"desktop", "", "Images/car_1", "body", ".bytes", "file:///opt/lavimo/assets/Images/car_1/body.bytes"},
      {"desktop_folder_with_separator", "", "Images/Common/", "Foam", ".bytes",
       "file:///opt/lavimo/assets/Images/Common/Foam.bytes"},
      {"desktop_no_folder", "", "", "readme", ".txt", "file:///opt/lavimo/assets/readme.txt"},
      {"device", "/data/app/lavimo.apk", "Images/car_2", "wheel", ".bytes",
       "jar:file:///data/app/lavimo.apk!assets/Images/car_2/wheel.bytes"},
  };
  for (const auto& c : kPaths) {
    SCOPED_TRACE(c.name);
    UsefulFeatures::packagePath = c.package;
    EXPECT_EQ(UsefulFeatures::GetPath(c.folder, c.file, c.ex), c.expected);
  }
  // Both the package path and the root are static, so they are reset for later tests.
  UsefulFeatures::packagePath.clear();
  Resources::SetRoot(previousRoot);
}

// Counts saves, so a test can see each write reach storage.
class CountingPrefs final : public platform::MemoryPrefs {
 public:
  int saves = 0;
  // Only counts and reports success.
  bool Save() override {
    ++saves;
    return true;
  }
};

TEST(ConfigMain, WritesAreSavedAtOnceAndReadsFallBackToTheDefault) {
  CountingPrefs prefs;
  // Installs a store that lives on this test's stack, so the previous one must be back in place
  // before the test returns.
  platform::IPrefs* previous = platform::PlayerPrefs::Install(&prefs);
  EXPECT_EQ(shell::ConfigMain::GetInt("mk_level", 7), 7);
  EXPECT_FLOAT_EQ(shell::ConfigMain::GetFloat("mk_volume", 0.5f), 0.5f);
  // Reading a missing key hands back the default without writing it.
  EXPECT_EQ(prefs.saves, 0);
  shell::ConfigMain::SetInt("mk_level", 3);
  EXPECT_EQ(prefs.saves, 1);
  shell::ConfigMain::SetFloat("mk_volume", 0.25f);
  EXPECT_EQ(prefs.saves, 2);
  // The default passed is still 7, so the 3 can only come from the store.
  EXPECT_EQ(shell::ConfigMain::GetInt("mk_level", 7), 3);
  EXPECT_FLOAT_EQ(shell::ConfigMain::GetFloat("mk_volume", 0.5f), 0.25f);
  platform::PlayerPrefs::Install(previous);
}

}  // namespace
