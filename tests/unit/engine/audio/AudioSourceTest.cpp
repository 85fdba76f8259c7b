/*
 * Tests sound sources against a clock the tests move themselves, one sixtieth of a second per
 * tick. Clips are small sound files written to a temporary folder and loaded back, so their
 * lengths are known exactly. The fixture opens the device in Silent mode, in which playing,
 * pausing and ending can be followed from the ticks alone. Two tests reopen it: one in Off mode,
 * where lengths are taken from the files, and one in Sound mode, where real mixer channels are
 * counted.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "tests/common/TempFolder.h"
#include "tests/common/WavBytes.h"

using namespace engine;

namespace {
// Six of these make 0.1 s, the unit most expectations below are built on.
constexpr double kFrame = 1.0 / 60.0;

using testing_support::PutLittleEndian;
using testing_support::PutTag;

// A WAV at the mixer's own rate, so its length survives decoding exactly.
std::vector<unsigned char> Wav(int frames, int rate = 44100) {
  return testing_support::WavBytes(static_cast<uint32_t>(frames), static_cast<uint32_t>(rate));
}

std::string WriteFile(const std::string& name, const std::vector<unsigned char>& bytes) {
  // One folder per process: the cases run side by side in separate processes and write clips of other lengths.
  static const test_support::TempFolder folder("audio");
  const std::string path = (folder / name.c_str()).string();
  // Binary mode, so that no platform translates bytes that look like line ends. If the file cannot
  // be opened the path is still returned, and the test fails when it loads the clip.
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f) {
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  return path;
}

// The device is per process; each test chooses its own mode.
class AudioTest : public testing::Test {
 protected:
  // Closes first, since SetUp has already opened the device when a test asks for another mode.
  // Pause and volume belong to the listener as a whole, not to a source, so they are reset here to
  // keep one test from affecting the next.
  void Open(AudioMode mode) {
    AudioDevice::Close();
    AudioDevice::Open(mode);
    AudioListener::SetPause(false);
    AudioListener::SetVolume(1);
  }
  void SetUp() override { Open(AudioMode::Silent); }
  // gtest calls this before the fixture's members are destroyed, so the device closes while the
  // world and its sources still exist.
  void TearDown() override { AudioDevice::Close(); }

  AudioSource* MakeSource(float seconds, bool loop = false) {
    auto* source = GameObject::Create("sound")->AddComponent<AudioSource>();
    // The clip is set after the component has joined an active object, so nothing starts by itself
    // and the tests call Play. Each call writes clip.wav again.
    source->clip = AudioClip::LoadFromFile(WriteFile("clip.wav", Wav(static_cast<int>(seconds * 44100))));
    source->loop = loop;
    return source;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world_.Tick(kFrame);
  }
  World world_;
};
}  // namespace

TEST_F(AudioTest, ClipLengthComesFromItsSamples) {
  const auto clip = AudioClip::LoadFromFile(WriteFile("half.wav", Wav(22050)));
  EXPECT_FALSE(clip->empty());
  // 22050 samples at 44100 per second.
  EXPECT_NEAR(clip->length(), 0.5f, 1e-4);
}

TEST_F(AudioTest, PlayPauseResumeStop) {
  AudioSource* s = MakeSource(1.0f);
  EXPECT_FALSE(s->isPlaying());
  s->Play();
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(s->time(), 0);
  Frames(6);
  EXPECT_NEAR(s->time(), 0.1f, 1e-4);

  s->Pause();
  EXPECT_FALSE(s->isPlaying());
  Frames(6);
  EXPECT_NEAR(s->time(), 0.1f, 1e-4);  // time stands still while paused

  s->UnPause();
  EXPECT_TRUE(s->isPlaying());
  Frames(6);
  EXPECT_NEAR(s->time(), 0.2f, 1e-4);

  s->Pause();
  s->Play();  // on a paused source: continues
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 0.2f, 1e-4);

  s->Play();  // on a playing source: from the start
  EXPECT_EQ(s->time(), 0);

  // Moves off zero first, so that the time of 0 after Stop shows a real rewind, unlike Pause,
  // which keeps the position.
  Frames(3);
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->time(), 0);
  s->UnPause();  // nothing to continue
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, OneShotEndsAfterItsLength) {
  AudioSource* s = MakeSource(0.1f);  // 6 frames of 1/60 s
  s->Play();
  // Checks at 0.083 s and then at 0.117 s. The exact end at six frames is left out, as rounding
  // could decide it either way.
  Frames(5);
  EXPECT_TRUE(s->isPlaying());
  Frames(2);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->time(), 0);
}

TEST_F(AudioTest, LoopKeepsPlayingAndWrapsItsTime) {
  AudioSource* s = MakeSource(0.1f, true);
  s->Play();
  Frames(33);  // 0.55 s: five and a half rounds
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 0.05f, 1e-3);
}

TEST_F(AudioTest, ListenerPauseFreezesTimeButSourcesKeepPlaying) {
  AudioSource* s = MakeSource(1.0f);
  s->Play();
  Frames(6);
  AudioListener::SetPause(true);
  // As long as the whole clip: if time went on during the pause, the sound would have ended by
  // now.
  Frames(60);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 0.1f, 1e-4);
  AudioListener::SetPause(false);
  Frames(6);
  EXPECT_NEAR(s->time(), 0.2f, 1e-4);
}

TEST_F(AudioTest, PlayOnAwakeAndDisabling) {
  GameObject* go = GameObject::Create("music");
  // Inactive before the component is added, so clip and loop are set by the time activation plays
  // them.
  go->SetActive(false);
  auto* s = go->AddComponent<AudioSource>();
  s->clip = AudioClip::LoadFromFile(WriteFile("loop.wav", Wav(4410)));
  s->loop = true;
  {
    LogCapture log;
    // An inactive source refuses to play and says so in the log; it does not remember the request
    // for later.
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(log.Contains("disabled source")) << log.text();
  }
  go->SetActive(true);  // plays on becoming active
  EXPECT_TRUE(s->isPlaying());
  s->SetEnabled(false);
  EXPECT_FALSE(s->isPlaying());

  auto* quiet = GameObject::Create("quiet")->AddComponent<AudioSource>();
  // Cleared after the component was added, so the object is switched off and on again below to
  // give it an activation with both the flag and the clip in place.
  quiet->playOnAwake = false;
  quiet->clip = s->clip;
  quiet->gameObject()->SetActive(false);
  quiet->gameObject()->SetActive(true);
  EXPECT_FALSE(quiet->isPlaying());
}

TEST_F(AudioTest, DestroyedSourceLeavesNothingBehind) {
  AudioSource* s = MakeSource(1.0f, true);
  s->Play();
  Destroy(s->gameObject());
  Frames(3);  // the frame after destruction must not touch the source
  // There is nothing to compare; the test passes if the frames above run without a crash.
  SUCCEED();
}

TEST_F(AudioTest, BadFilesGiveSilentClipsAndALogLine) {
  std::vector<unsigned char> truncated = Wav(4410);
  // Cuts into the 44 bytes of a plain WAV header, so the file starts correctly but has no sound
  // data.
  truncated.resize(30);
  struct Case {
    const char* name;
    std::string path;
    const char* logged;
  };
  const Case cases[] = {
      {"missing", testing::TempDir() + "lavimo_audio_no_such_file.ogg", "cannot open"},
      {"garbage", WriteFile("garbage.wav", std::vector<unsigned char>(500, 0x5A)), "not a playable"},
      {"truncated header", WriteFile("truncated.wav", truncated), "not a playable"},
      {"empty file", WriteFile("empty.ogg", {}), "empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    const auto clip = AudioClip::LoadFromFile(c.path);
    // A failed load still gives a clip object, an empty one, so callers get no null pointer.
    ASSERT_TRUE(clip);
    EXPECT_TRUE(clip->empty());
    EXPECT_TRUE(log.Contains(c.path)) << log.text();
    EXPECT_TRUE(log.Contains(c.logged)) << log.text();
    // Exactly one line per bad file. Counted before Play, so only the load is measured.
    EXPECT_EQ(log.errorCount(), 1);

    auto* s = GameObject::Create("sound")->AddComponent<AudioSource>();
    s->clip = clip;
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    // A source that refused to play must also get through a frame.
    Frames(1);
  }
  auto* none = GameObject::Create("no clip")->AddComponent<AudioSource>();
  none->Play();
  EXPECT_FALSE(none->isPlaying());
}

TEST_F(AudioTest, WithoutAnyDeviceClipsAreMeasuredFromTheirFiles) {
  Open(AudioMode::Off);
  EXPECT_EQ(AudioDevice::mode(), AudioMode::Off);
  const auto wav = AudioClip::LoadFromFile(WriteFile("off.wav", Wav(11025)));
  EXPECT_NEAR(wav->length(), 0.25f, 1e-4);
  // Nothing is decoded in this mode; the length, 11025 / 44100 = 0.25 s, is all that is kept.
  EXPECT_EQ(wav->chunk(), nullptr);

  // Two Ogg pages: the Vorbis identification header (rate 22050) and a last page at sample 33075 (1.5 s).
  std::vector<unsigned char> ogg;
  // Writes a page with a single segment. Its size goes into one byte and a value below 255 ends
  // the packet, so a body must stay under 255 bytes; the two here have 30 and 20.
  auto page = [&](uint64_t granule, const std::vector<unsigned char>& body, unsigned char flags) {
    PutTag(ogg, "OggS");
    ogg.push_back(0);  // version
    ogg.push_back(flags);
    // The 64-bit sample position goes out as two halves, low one first, which gives the
    // little-endian order of the format.
    PutLittleEndian(ogg, static_cast<uint32_t>(granule), 4);
    PutLittleEndian(ogg, static_cast<uint32_t>(granule >> 32), 4);
    PutLittleEndian(ogg, 1, 4);  // serial
    PutLittleEndian(ogg, 0, 4);  // sequence
    PutLittleEndian(ogg, 0, 4);  // checksum (not checked)
    ogg.push_back(1);
    ogg.push_back(static_cast<unsigned char>(body.size()));
    ogg.insert(ogg.end(), body.begin(), body.end());
  };
  // Packet type 1, the word "vorbis", four bytes of version and then two channels. The rate
  // follows, and zeros fill the header up to its 30 bytes.
  std::vector<unsigned char> ident = {1, 'v', 'o', 'r', 'b', 'i', 's', 0, 0, 0, 0, 2};
  PutLittleEndian(ident, 22050, 4);
  ident.resize(30, 0);
  page(0, ident, 0x02);                                 // beginning of the stream
  // The length is the last page's position divided by the rate: 33075 / 22050 = 1.5 s. The body is
  // only filler, as no audio is decoded.
  page(33075, std::vector<unsigned char>(20, 0), 0x04);  // its end
  LogCapture log;
  const auto music = AudioClip::LoadFromFile(WriteFile("off.ogg", ogg));
  EXPECT_NEAR(music->length(), 1.5f, 1e-4);
  EXPECT_EQ(log.errorCount(), 0) << log.text();

  auto* s = GameObject::Create("sound")->AddComponent<AudioSource>();
  s->clip = wav;
  // Even without a device a source plays for its clip's length: the 0.25 s end falls between the
  // two checks below.
  s->Play();
  Frames(14);  // 0.233 s
  EXPECT_TRUE(s->isPlaying());
  Frames(2);  // 0.267 s
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, ManyShortSoundsGetChannelsOfTheirOwn) {
  Open(AudioMode::Sound);
  // The mode is read back because opening can end in another one; without a driver there are no
  // channels to count.
  if (AudioDevice::mode() != AudioMode::Sound) GTEST_SKIP() << "no audio driver, not even SDL's dummy one";
  const int before = AudioDevice::channelCount();
  std::vector<AudioSource*> sources;
  // Eight more than the mixer has at the start, so it must add channels. The sounds loop, so none
  // ends early and frees its channel for another.
  for (int i = 0; i < before + 8; ++i) {
    sources.push_back(MakeSource(0.5f, true));
    sources.back()->Play();
  }
  EXPECT_EQ(AudioDevice::busyChannelCount(), before + 8);
  EXPECT_GE(AudioDevice::channelCount(), before + 8);
  for (AudioSource* s : sources) EXPECT_TRUE(s->isPlaying());
  for (AudioSource* s : sources) s->Stop();
  // Stop gives the channel back at once, without waiting for a frame.
  EXPECT_EQ(AudioDevice::busyChannelCount(), 0);
}
