// Every file the inventory lists must be staged and decode as what it claims to be.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Reads a tab-separated inventory of staged assets and tests the files behind it: pictures, sounds
// and data files are opened and decoded, and names held in code or JSON are looked up. Most tests
// loop over the cached rows and filter by kind or path prefix, while the sidecar test walks the
// folder itself. Pictures go through one loader that yields RGBA bytes, which the pixel checks
// rely on. Sounds need the mixer device, which a global environment opens before the first test.
struct Row {
  std::string path, kind, group;
  int width = 0, height = 0;
};

const fs::path kRoot = LAVIMO_STAGED_ASSETS;

// Columns are path, kind, width, height and group, in that order. std::stoi throws on an empty or
// non-numeric field, so a row without a meaningful size still needs numbers there.
std::vector<Row> ReadInventory() {
  std::vector<Row> rows;
  std::ifstream in(kRoot / "inventory.tsv");
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::stringstream ss(line);
    Row r;
    std::string w, h;
    std::getline(ss, r.path, '\t');
    std::getline(ss, r.kind, '\t');
    std::getline(ss, w, '\t');
    std::getline(ss, h, '\t');
    std::getline(ss, r.group, '\t');
    r.width = std::stoi(w);
    r.height = std::stoi(h);
    rows.push_back(r);
  }
  return rows;
}

const std::vector<Row>& Inventory() {
  // The file is read once, on the first call, and the tests then share the same rows.
  static const std::vector<Row> rows = ReadInventory();
  return rows;
}

// A kind left out here is skipped by the decoding and size test.
bool IsPicture(const std::string& kind) { return kind == "image" || kind == "bytes" || kind == "tile"; }

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

SurfacePtr LoadRgba(const fs::path& p) {
  SDL_Surface* raw = IMG_Load(p.c_str());
  if (!raw) return {nullptr, SDL_FreeSurface};
  // RGBA32 fixes the byte order in memory as R, G, B, A on any machine, which lets Pixel index
  // bytes directly. The result is null if either loading or conversion fails, so callers test it
  // before use.
  SDL_Surface* conv = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  return {conv, SDL_FreeSurface};
}

std::array<uint8_t, 4> Pixel(const SDL_Surface* s, int x, int y) {
  // Rows are pitch bytes apart, which can be more than width * 4. There is no range check: x and y
  // must lie inside the surface.
  const auto* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
  return {p[0], p[1], p[2], p[3]};
}

class AudioDevice : public ::testing::Environment {
 public:
  void SetUp() override {
    // Must come before SDL_Init, which picks the audio driver. The dummy driver needs no sound
    // hardware, and the final 1 overrides a value already set in the environment.
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    // Mix_LoadWAV converts clips to the format opened here, so the byte count in EverySoundDecodes
    // depends on these numbers.
    ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
    Mix_Init(MIX_INIT_OGG);
  }
  void TearDown() override {
    Mix_CloseAudio();
    SDL_Quit();
  }
};
// The initializer registers the environment before main runs the tests; googletest takes ownership
// and deletes it.
const auto* const kAudio = ::testing::AddGlobalTestEnvironment(new AudioDevice);

TEST(AssetInventory, ListsSomethingOfEveryKind) {
  std::set<std::string> kinds;
  for (const auto& r : Inventory()) kinds.insert(r.kind);
  for (const char* k : {"image", "bytes", "tile", "json", "sound", "music"}) EXPECT_TRUE(kinds.count(k)) << k;
}

TEST(AssetInventory, EveryPictureDecodesAtItsListedSize) {
  for (const auto& r : Inventory()) {
    if (!IsPicture(r.kind)) continue;
    SCOPED_TRACE(r.path);
    auto s = LoadRgba(kRoot / r.path);
    // Stops the test, since the lines below dereference s. The size and visibility checks merely
    // record a failure and let the loop go on to the next picture.
    ASSERT_TRUE(s) << IMG_GetError();
    EXPECT_EQ(s->w, r.width);
    EXPECT_EQ(s->h, r.height);
    bool visible = false;
    // Samples every second row and column and stops at the first pixel with any alpha.
    for (int y = 0; y < s->h && !visible; y += 2)
      for (int x = 0; x < s->w && !visible; x += 2) visible = Pixel(s.get(), x, y)[3] > 0;
    EXPECT_TRUE(visible) << "fully transparent picture";
  }
}

TEST(AssetInventory, BytesImagesArePngFiles) {
  const std::array<uint8_t, 8> magic = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  for (const auto& r : Inventory()) {
    if (r.kind != "bytes") continue;
    SCOPED_TRACE(r.path);
    std::ifstream in(kRoot / r.path, std::ios::binary);
    // Zero-filled, so a file that is missing or shorter than 8 bytes cannot match the signature.
    std::array<uint8_t, 8> head{};
    in.read(reinterpret_cast<char*>(head.data()), head.size());
    EXPECT_EQ(head, magic);
    EXPECT_EQ(fs::path(r.path).extension(), ".bytes");
  }
}

// Scenery tiles repeat endlessly: across the seam (last column to first) the picture must change
// no more than it does between neighbouring columns beside the seam.
double MeanColumnStep(const SDL_Surface* s, int a, int b) {
  double sum = 0;
  for (int y = 0; y < s->h; ++y) {
    auto p = Pixel(s, a, y), q = Pixel(s, b, y);
    for (int c = 0; c < 4; ++c) sum += std::abs(int(p[c]) - int(q[c]));
  }
  // Channel differences are summed, not averaged, so the result per row runs from 0 to 1020 (4 *
  // 255).
  return sum / s->h;
}

TEST(AssetInventory, TilesWrapWithoutASeam) {
  for (const auto& r : Inventory()) {
    if (r.kind != "tile") continue;
    SCOPED_TRACE(r.path);
    auto s = LoadRgba(kRoot / r.path);
    ASSERT_TRUE(s);
    const int w = s->w;
    const double seam = MeanColumnStep(s.get(), w - 1, 0);
    const double beside = std::max(MeanColumnStep(s.get(), 0, 1), MeanColumnStep(s.get(), w - 2, w - 1));
    // The added 2 keeps a tile that is flat beside the seam, where beside is 0, from failing on a
    // tiny colour difference.
    EXPECT_LE(seam, 2 * beside + 2) << "the right edge does not continue into the left edge";
  }
}

// The seam check itself: a tile cut at an arbitrary place must fail it.
TEST(AssetInventory, SeamCheckCatchesAShiftedHill) {
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface);
  ASSERT_TRUE(s);
  auto* px = static_cast<uint8_t*>(s->pixels);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const bool ground = y > 20 + x / 4;  // a slope: the right edge is 16 rows lower than the left
      uint8_t* p = px + y * s->pitch + x * 4;
      p[0] = ground ? 60 : 200; p[1] = ground ? 180 : 220; p[2] = ground ? 60 : 255; p[3] = 255;
    }
  // Ground starts at row 21 in column 0 and row 36 in column 63, so 15 rows differ by 140 + 40 +
  // 195 = 375 each: 15 * 375 / 64 is about 87.9. Both neighbouring pairs are identical, since x /
  // 4 is equal within them, so the limit is just 2.
  const double seam = MeanColumnStep(s.get(), 63, 0);
  const double beside = std::max(MeanColumnStep(s.get(), 0, 1), MeanColumnStep(s.get(), 62, 63));
  EXPECT_GT(seam, 2 * beside + 2);
}

TEST(AssetInventory, EverySoundDecodes) {
  for (const auto& r : Inventory()) {
    if (r.kind != "sound" && r.kind != "music") continue;
    SCOPED_TRACE(r.path);
    Mix_Chunk* chunk = Mix_LoadWAV((kRoot / r.path).c_str());
    ASSERT_NE(chunk, nullptr) << Mix_GetError();
    // alen counts bytes: 44100 frames of 4 bytes (two 16-bit channels) make one second, and a
    // twentieth of that is 8820 bytes.
    EXPECT_GT(chunk->alen, 44100u * 4u / 20u) << "shorter than 50 ms";
    Mix_FreeChunk(chunk);
  }
}

TEST(AssetInventory, EveryDataFileParses) {
  for (const auto& r : Inventory()) {
    if (r.kind != "json") continue;
    SCOPED_TRACE(r.path);
    std::ifstream in(kRoot / r.path);
    ASSERT_TRUE(in.good());
    // accept reports bad syntax as false instead of throwing, so one broken file does not end the
    // loop.
    EXPECT_TRUE(nlohmann::json::accept(in));
  }
}

// The audio controller loads "Sounds/{Effects|Music}/<name>"; these are its resource names, every variant of a
// name that draws one at random included.
TEST(AssetInventory, EverySoundNameOfTheGameHasAClip) {
  std::vector<std::string> names;
  // With variants 0 the bare name is wanted; with 3 the names end in 0, 1 and 2, and the bare name
  // is not asked for.
  auto add = [&](const std::string& name, int variants) {
    if (variants == 0) names.push_back(name);
    for (int v = 0; v < variants; ++v) names.push_back(name + std::to_string(v));
  };
// The included list expands each entry through these macros into a call of add, so new entries are
// covered without touching this test.
#define LAVIMO_SOUND(identifier, value, name, variants) add(std::string("Effects/") + name, variants);
#define LAVIMO_MUSIC(identifier, value, name, where) add(std::string("Music/") + name, 0);
#include "toolkit/SoundList.def"
  ASSERT_FALSE(names.empty());
  std::set<std::string> listed;
  // Extensions are dropped because the game's names carry none. This looks at the listing, not the
  // disk; EverySoundDecodes opens the files.
  for (const auto& r : Inventory()) listed.insert(fs::path(r.path).replace_extension().string());
  for (const std::string& n : names) EXPECT_TRUE(listed.count("Sounds/" + n)) << n;
}

// The texture cache names 12 stickers and the five common washing images.
TEST(AssetInventory, StickersAndWashingImagesAreAllThere) {
  std::vector<std::string> want;
  for (int n = 0; n < 12; ++n) want.push_back("Images/Stickers/painting_sticker_" + std::to_string(n) + ".bytes");
  for (const char* t : {"washing_dirt_brush", "washing_dirt_sprayer", "washing_dirt_wisp", "washing_foam", "washing_water"})
    want.push_back(std::string("Images/Common/") + t + ".bytes");
  for (const auto& p : want) EXPECT_TRUE(fs::exists(kRoot / p)) << p;
}

// A car's data names its layer images and places; each must exist and sit on the body.
TEST(AssetInventory, CarDataPointsAtStagedLayers) {
  int cars = 0;
  for (const auto& r : Inventory()) {
    // rfind with position 0 can match only at the start, so this is a prefix test.
    if (r.path.rfind("Data/Cars/", 0) != 0) continue;
    SCOPED_TRACE(r.path);
    ++cars;
    std::ifstream in(kRoot / r.path);
    const auto car = nlohmann::json::parse(in);
    std::vector<std::string> images = {car["body"]["back"], car["body"]["front"], car["body"]["dirt"],
                                       car["eyes"]["back"], car["eyes"]["front"]};
    for (const auto& w : car["wheels"]) {
      images.push_back(w["image"]);
      images.push_back(w["wing"]);
    }
    for (const auto& i : images) EXPECT_TRUE(fs::exists(kRoot / (i + ".bytes"))) << i;
    for (const auto& [mode, frame] : car["eyes"]["frames"].items())
      EXPECT_TRUE(fs::exists(kRoot / (frame.get<std::string>() + ".png"))) << mode;
    EXPECT_TRUE(fs::exists(kRoot / (car["animation"]["Wonder"].get<std::string>() + ".json")));
    // Positions are compared by absolute value with half the size, that is, as offsets from the
    // car's centre. A size of 4 by 2 allows x up to 2.05 and y up to 1.1 either way.
    const double halfW = car["size"][0].get<double>() / 2, halfH = car["size"][1].get<double>() / 2;
    std::set<int> ids;
    for (const auto& p : car["decor"]["places"]) {
      ids.insert(p["pointID"].get<int>());
      EXPECT_LE(std::abs(p["position"][0].get<double>()), halfW + 0.05);
      EXPECT_LE(std::abs(p["position"][1].get<double>()), halfH + 0.1);
    }
    // Containers refer to places by pointID, so ids must be filled from all places first.
    for (const auto& [type, places] : car["decor"]["containers"].items())
      for (const auto& id : places) EXPECT_TRUE(ids.count(id.get<int>())) << type << " place " << id;
    EXPECT_EQ(car["decor"]["containers"].size(), 12u) << "one container per decor type";
  }
  // Without a minimum, the test would pass when no row matched the prefix.
  EXPECT_GE(cars, 8);
}

// A sidecar describes the picture beside it: the picture exists, the pivot lies on it and the
// 9-slice border leaves a middle.
TEST(AssetInventory, SpriteSidecarsFitTheirPictures) {
  int seen = 0;
  for (const auto& e : fs::recursive_directory_iterator(kRoot)) {
    const std::string name = e.path().filename().string();
    const std::string suffix = ".sprite.json";
    // The length test comes first: it keeps the subtraction from wrapping below zero and skips a
    // file named just by the suffix, which has no stem.
    if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) continue;
    SCOPED_TRACE(e.path().string());
    ++seen;
    const fs::path stem = e.path().parent_path() / name.substr(0, name.size() - suffix.size());
    fs::path picture = stem;
    // += appends to the file name itself, so a stem that contains a dot stays whole, where
    // replace_extension would cut it.
    picture += ".png";
    if (!fs::exists(picture)) {
      picture = stem;
      picture += ".bytes";
    }
    auto s = LoadRgba(picture);
    ASSERT_TRUE(s) << "no picture beside the sidecar";
    std::ifstream in(e.path());
    const auto j = nlohmann::json::parse(in);
    // A sidecar without ppu counts as 400; one that states it must say the same.
    EXPECT_EQ(j.value("ppu", 400.0), 400.0);
    if (j.contains("pivot"))
      for (int i = 0; i < 2; ++i) {
        EXPECT_GE(j["pivot"][i].get<double>(), 0.0);
        EXPECT_LE(j["pivot"][i].get<double>(), 1.0);
      }
    if (j.contains("border")) {
      const auto& b = j["border"];
      // Entries 0 and 2 share the width, 1 and 3 the height. The comparison is strict: at width
      // 64, borders of 30 and 30 leave 4 pixels, while 32 and 32 leave none and fail.
      EXPECT_LT(b[0].get<int>() + b[2].get<int>(), s->w);
      EXPECT_LT(b[1].get<int>() + b[3].get<int>(), s->h);
    }
    if (j.contains("size")) {  // the stand-in's size when the picture cannot be read: the picture's own
      EXPECT_EQ(j["size"][0].get<int>(), s->w);
      EXPECT_EQ(j["size"][1].get<int>(), s->h);
    }
  }
  EXPECT_GT(seen, 0);
}

// Clips swap face frames by resource path; every frame they name must be staged.
TEST(AssetInventory, ClipFramesAreStaged) {
  for (const auto& r : Inventory()) {
    if (r.path.rfind("Animation/", 0) != 0) continue;
    SCOPED_TRACE(r.path);
    std::ifstream in(kRoot / r.path);
    const auto clip = nlohmann::json::parse(in);
    EXPECT_GT(clip["length"].get<double>(), 0.0);
    for (const auto& curve : clip["curves"]) {
      // Starts below zero so that a first key at time 0 counts as rising; it is reset for each
      // curve. Two keys at the same time fail.
      double last = -1;
      for (const auto& key : curve["keys"]) {
        EXPECT_GT(key[0].get<double>(), last) << "key times must rise";
        EXPECT_LE(key[0].get<double>(), clip["length"].get<double>());
        last = key[0].get<double>();
        // In sprite curves the key's second element is a resource path without extension; for
        // other properties it is not read here.
        if (curve["property"] == "sprite") {
          const std::string frame = key[1].get<std::string>();
          EXPECT_TRUE(fs::exists(kRoot / (frame + ".png"))) << frame;
        }
      }
    }
  }
}

}  // namespace
