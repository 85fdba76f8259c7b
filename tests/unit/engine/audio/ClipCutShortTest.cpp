// Sound files that end early: the decoders play what there is of them without a word, so the clip names the file
// and what is missing, keeps what decodes, and is silent (one error) when nothing does.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "tests/common/TempFolder.h"
#include "tests/common/WavBytes.h"

using namespace engine;

namespace {

using testing_support::Bytes;

// One second of 16-bit stereo PCM at 44100 Hz, with a LIST chunk before the data as many editors write.
Bytes Wav() { return testing_support::WavBytes(44100, 44100, /*listChunk=*/true); }

Bytes Shipped(const char* path) {
  std::ifstream in(std::string(LAVIMO_STAGED_ASSETS) + "/" + path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

Bytes Head(Bytes b, double share) {
  b.resize(static_cast<size_t>(static_cast<double>(b.size()) * share));
  return b;
}

struct Case {
  const char* name;
  Bytes bytes;
  double playsAtLeast, playsAtMost;  // seconds; 0, 0: silent
  const char* logged;                // in the one error; null: no error
};

std::vector<Case> Cases() {
  const Bytes wav = Wav();
  const Bytes ogg = Shipped("Sounds/Music/1.ogg");
  const float oggSeconds = detail::OggVorbisLength(ogg.data(), ogg.size());
  return {
      {"whole.wav", wav, 0.99, 1.01, nullptr},
      {"half.wav", Head(wav, 0.5), 0.45, 0.55, "holds 88171 of the 176400 bytes"},
      {"header_only.wav", Head(wav, 58.0 / static_cast<double>(wav.size())), 0, 0, "holds 0 of the 176400 bytes"},
      {"before_data.wav", Head(wav, 40.0 / static_cast<double>(wav.size())), 0, 0, "ends before its sound data"},
      {"whole.ogg", ogg, oggSeconds * 0.99, oggSeconds * 1.01, nullptr},
      {"two_thirds.ogg", Head(ogg, 2.0 / 3), 0.01, oggSeconds * 0.9, "cut short"},
      {"first_page.ogg", Head(ogg, 40.0 / static_cast<double>(ogg.size())), 0, 0, nullptr},
  };
}

class ClipCutShortTest : public ::testing::TestWithParam<AudioMode> {
 protected:
  void SetUp() override {
    AudioDevice::Close();
    AudioDevice::Open(GetParam());
  }
  void TearDown() override { AudioDevice::Close(); }
  test_support::TempFolder folder{"cut-audio"};
};

TEST_P(ClipCutShortTest, AFileCutShortIsNamedOnceAndKeepsWhatDecodes) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    ASSERT_GT(c.bytes.size(), 20u);
    const std::string path = (folder / c.name).string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(c.bytes.data()),
                                                static_cast<std::streamsize>(c.bytes.size()));
    LogCapture log;
    const auto clip = AudioClip::LoadFromFile(path);
    ASSERT_TRUE(clip);
    if (c.playsAtMost == 0) {
      EXPECT_TRUE(clip->empty()) << clip->length();
    } else {
      EXPECT_GE(clip->length(), c.playsAtLeast);
      EXPECT_LE(clip->length(), c.playsAtMost);
    }
    const bool whole = c.playsAtMost > 0 && !c.logged;
    EXPECT_EQ(log.errorCount(), whole ? 0 : 1) << log.text();
    if (!whole) {
      EXPECT_TRUE(log.Contains(path)) << log.text();
    }
    if (c.logged) {
      EXPECT_TRUE(log.Contains(c.logged)) << log.text();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, ClipCutShortTest, ::testing::Values(AudioMode::Silent, AudioMode::Off),
                         [](const ::testing::TestParamInfo<AudioMode>& info) {
                           return std::string(info.param == AudioMode::Silent ? "decoded" : "measured");
                         });

TEST(ClipCutShort, WholeAndForeignFilesAreNotReported) {
  const Bytes wav = Wav();
  EXPECT_EQ(detail::CutShort(wav.data(), wav.size()), "");
  const Bytes ogg = Shipped("Sounds/Music/0.ogg");
  ASSERT_FALSE(ogg.empty());
  EXPECT_EQ(detail::CutShort(ogg.data(), ogg.size()), "");
  const Bytes text = {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!'};
  EXPECT_EQ(detail::CutShort(text.data(), text.size()), "") << "not a sound file: the decoder says why";
  // A page boundary is not the end of a stream: without its end-of-stream page the music stops early.
  const Bytes cut = Head(ogg, 0.5);
  size_t lastPage = 0;
  for (size_t at = 0; at + 4 <= cut.size(); ++at)
    if (cut[at] == 'O' && cut[at + 1] == 'g' && cut[at + 2] == 'g' && cut[at + 3] == 'S') lastPage = at;
  const Bytes atBoundary(cut.begin(), cut.begin() + static_cast<long>(lastPage));
  EXPECT_NE(detail::CutShort(atBoundary.data(), atBoundary.size()).find("without the page that ends the stream"),
            std::string::npos);
}

}  // namespace
