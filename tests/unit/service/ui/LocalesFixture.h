// A throw-away asset folder with a locale file and flag pictures, and in-memory stored preferences.
#pragma once

#include <SDL.h>
#include <unistd.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "platform/prefs/MemoryPrefs.h"
#include "platform/prefs/PlayerPrefs.h"
#include "service/ui/Locales.h"

namespace locales_test {

class LocalesFixture : public ::testing::Test {
 protected:
  // The process id and the running test's name keep apart the folders of test processes that run
  // side by side.
  std::filesystem::path root = std::filesystem::temp_directory_path() /
                               ("lavimo-locales-" + std::to_string(::getpid()) + "-" +
                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
  platform::MemoryPrefs prefs;

  LocalesFixture() {
    // Creating the flag folder also creates Setting above it, where the locale file goes. The root
    // is set here, before a test builds its Locales, because the files are looked up under it.
    std::filesystem::create_directories(root / "Brumo/Setting/iconFlag");
    engine::Resources::SetRoot(root.string());
    engine::RegisterSpriteLoaders();
    platform::PlayerPrefs::Install(&prefs);
  }
  ~LocalesFixture() override {
    // The instance goes first, while the preferences are still installed; the pointer to prefs is
    // then taken out before that member itself is destroyed.
    service::Locales::Destroy();
    platform::PlayerPrefs::Install(nullptr);
    engine::Resources::ClearCache();
    std::filesystem::remove_all(root);
  }

  // Rows joined with "\r\n", as the file is written.
  void WriteLocaleFile(std::initializer_list<std::string> rows) {
    std::string text;
    for (const std::string& r : rows) text += r + "\r\n";
    WriteRaw(text);
  }
  void WriteRaw(const std::string& bytes) {
    // Binary mode keeps the line ends as given, and the temporary stream closes at the end of the
    // statement, so the bytes are written out before a Locales reads them.
    std::ofstream(root / "Brumo/Setting/Localelanguage.txt", std::ios::binary) << bytes;
  }
  void WriteFlag(const std::string& name) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 6, 4, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 30, 30, 255));
    IMG_SavePNG(s, (root / "Brumo/Setting/iconFlag" / (name + ".png")).c_str());
    SDL_FreeSurface(s);
  }
  void WriteFlags(std::initializer_list<const char*> names) {
    for (const char* n : names) WriteFlag(n);
  }
  // The default of -1 shows that nothing has been stored.
  int Stored() const { return prefs.GetInt(service::Locales::mk_language, -1); }
};

}  // namespace locales_test
