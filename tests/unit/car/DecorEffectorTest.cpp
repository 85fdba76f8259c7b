// The toys' effectors on small objects of the test's own: what attaching does (sound, wobble, the toy's own
// start) and what the driving updates do, repeated as the car sends them every frame. Sounds are the shipped
// clips on a silent audio device; the flag's and key's frames are the shipped pictures.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "car/NC_DecorItemEffector.h"
#include "car/NC_DecorItemEffector_Ball.h"
#include "car/NC_DecorItemEffector_BubbleStick.h"
#include "car/NC_DecorItemEffector_Flag.h"
#include "car/NC_DecorItemEffector_Key.h"
#include "car/NC_DecorItemEffector_Konfetti.h"
#include "car/NC_DecorItemEffector_MagicStick.h"
#include "car/NC_DecorItemEffector_MusicSpeaker.h"
#include "car/NC_DecorItemEffector_Rocket.h"
#include "car/NC_DecorItemEffector_Siren.h"
#include "car/NC_DecorItemEffector_Stick.h"
#include "car/NC_DecorItemEffector_Toy.h"
#include "car/NC_DecorItemJelly.h"
#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Tween.h"
#include "platform/prefs/MemoryPrefs.h"
#include "platform/prefs/PlayerPrefs.h"
#include "service/center/BrumoCenter.h"
#include "toolkit/AudioController.h"
#include "toolkit/SpriteAnimator.h"

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using toolkit::SOUND_TYPE;
using toolkit::SpriteAnimator;

namespace {

// Fifty frames a second, the default step. Tests whose times are quarter seconds switch to the
// binary step below, since 0.25 / 0.02 is not a whole number of frames.
constexpr double kDt = 0.02;
constexpr double kDtBinary = 1.0 / 64;  // exact in binary: quarter seconds are whole frames

// A test builds a bare toy with MakeToy, hangs the parts it needs under it with Child, Particles
// or Animator, and then steps time by Frames, Seconds or Drive. Seconds lets time pass without
// driving updates, while Drive sends one before each frame; much of what is tested lies in that
// difference.
struct DecorEffector : ::testing::Test {
  engine::World world;
  engine::LogCapture log;
  platform::MemoryPrefs prefs;
  toolkit::AudioController* audio = nullptr;

  static void SetUpTestSuite() {
    engine::Resources::SetRoot(LAVIMO_STAGED_ASSETS);
    engine::AudioDevice::Open(engine::AudioMode::Silent);
    engine::RegisterAudioComponents();
    engine::RegisterRenderComponents();
    engine::RegisterParticleComponents();
    toolkit::RegisterAudioControllerComponents();
  }
  void SetUp() override {
    // A fixed seed makes the toys' random choices the same in each run.
    engine::Random::InitState(7);
    // Installed before the two components below are made, so any preference they read comes from
    // memory and not from the machine.
    platform::PlayerPrefs::Install(&prefs);
    GameObject::Create("BrumoCenter")->AddComponent<service::BrumoCenter>();
    audio = GameObject::Create("Controllers")->AddComponent<toolkit::AudioController>();
    audio->Init();
  }
  void TearDown() override {
    // Checked here, each test also fails on an error logged along the way, even if its own
    // expectations hold.
    EXPECT_EQ(log.errorCount(), 0) << log.text();
    audio->WaitForRemovals();
    world.DestroyAll();
    // These static pointers outlive the test. The controller has just been destroyed and prefs is
    // a member of the fixture, so both are cleared before the next test can meet them.
    toolkit::AudioController::instance = nullptr;
    platform::PlayerPrefs::Install(nullptr);
  }

  // Every time a test names is a whole number of its frames.
  double dt = kDt;

  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Tick(dt);
  }
  // Rounded, not cut off: 0.3 - 0.2 comes out slightly below 0.1 in binary, so dividing by 0.02
  // gives just under 5, and cutting would lose a frame.
  int FramesIn(double s) const { return static_cast<int>(std::lround(s / dt)); }
  void Seconds(double s) { Frames(FramesIn(s)); }
  // Seconds of frames with a driving update of factor val before each, as the car sends them.
  template <class T>
  void Drive(T* toy, float val, double s) {
    for (int i = 0; i < FramesIn(s); ++i) {
      toy->SetAcceleration(val);
      world.Tick(dt);
    }
  }

  template <class T>
  T* MakeToy(const char* name = "Toy") {
    return GameObject::Create(name)->AddComponent<T>();
  }
  static GameObject* Child(engine::Component* of, const char* name) {
    return GameObject::Create(name, of->transform());
  }
  // Does not start by itself, so a system found playing was started by the toy. A round lasts 0.5
  // s, which is why the tests wait 0.6 s to see it over.
  engine::ParticleSystem* Particles(engine::Component* of) {
    auto* p = Child(of, "Particles")->AddComponent<engine::ParticleSystem>();
    p->playOnAwake = false;
    p->duration = 0.5f;
    return p;
  }
  // An animator of one looping animation over the shipped flag frames.
  SpriteAnimator* Animator(engine::Component* of, float fps = 10) {
    GameObject* go = Child(of, "Animated");
    auto* sr = go->AddComponent<engine::SpriteRenderer>();
    auto* a = go->AddComponent<SpriteAnimator>();
    // The animator shows its frames through this renderer, and Shown reads the current picture
    // back from it.
    a->selfSprite = sr;
    toolkit::SpriteAnimatorStruct anim;
    anim.name = "Wave";
    anim.loopType = toolkit::SpriteAnimatorStruct::LOOP_TYPE::loop;
    anim.fps = fps;
    for (int k = 0; k < 4; ++k)
      anim.list_Img.push_back(engine::Resources::Load<engine::Sprite>("Sprites/Decor/flag/flag_" + std::to_string(k)));
    a->list_SpriteAnimatorStruct.push_back(anim);
    return a;
  }
  static bool Playing(const SpriteAnimator* a) { return a->AnimationState() == SpriteAnimator::ANIMATION_STATE::play; }
  // Compared by address, so two results are equal only when the same loaded picture is on show.
  static engine::Sprite* Shown(const SpriteAnimator* a) { return a->selfSprite->sprite.get(); }
};

// ------------------------------------------------------------------------------------------------ the base

struct SoundCase {
  const char* name;
  SOUND_TYPE connectSound;
  // How many copies of decor_ball should play between attaching and detaching; 0 for a toy without
  // a sound.
  int copiesWhileAttached;
};

// A loop of another sound under the toy's own identifier stands for everything the toy must not touch: a
// NONE request would match it, since 0 is the lookups' wildcard.
TEST_F(DecorEffector, ConnectSoundPlaysOnceTaggedWithTheToyAndStopsOnDisconnect) {
  const SoundCase cases[] = {{"a sound", SOUND_TYPE::decor_ball, 1}, {"none", SOUND_TYPE::NONE, 0}};
  for (const SoundCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto* toy = MakeToy<car::NC_DecorItemEffector>();
    toy->connectSound = c.connectSound;
    audio->PlaySoundLoop(SOUND_TYPE::decor_siren, 0.0f, toy->InstanceID());
    // Counted after the other loop has started, so the check further down sees anything the toy
    // adds, of whatever type.
    const size_t before = audio->GetPlaySoundClass(toolkit::PlaySoundClass::AUDIO_TYPE::sound).size();

    toy->Connect();
    Frames(1);
    EXPECT_EQ(audio->GetPlaySoundClass(SOUND_TYPE::decor_ball, toy->InstanceID()).size(),
              static_cast<size_t>(c.copiesWhileAttached));
    EXPECT_EQ(audio->GetPlaySoundClass(toolkit::PlaySoundClass::AUDIO_TYPE::sound).size(),
              before + c.copiesWhileAttached);
    // The lookup has no identifier here, so it covers copies that were tagged with something else
    // too.
    for (toolkit::PlaySoundClass* s : audio->GetPlaySoundClass(SOUND_TYPE::decor_ball)) EXPECT_FALSE(s->isLoop);

    toy->Disconnect();
    EXPECT_FALSE(audio->IsSoundPlay(SOUND_TYPE::decor_ball, toy->InstanceID()));
    // The other loop carries the same identifier and must go on, so detaching has to stop by sound
    // and identifier together.
    EXPECT_TRUE(audio->IsSoundPlay(SOUND_TYPE::decor_siren, toy->InstanceID()));
    // Clears the bystander loop, so the second case starts with nothing left from the first.
    audio->StopAll();
    Frames(1);
  }
}

TEST_F(DecorEffector, EveryToyHasItsOwnSoundIdentifier) {
  auto* a = MakeToy<car::NC_DecorItemEffector_Siren>();
  auto* b = MakeToy<car::NC_DecorItemEffector_Siren>();
  EXPECT_NE(a->InstanceID(), b->InstanceID());
  // A toy with identifier 0 would match the sounds of others, as the lookups take 0 for any.
  EXPECT_NE(a->InstanceID(), 0);
}

// The jelly squashes to 5 % in 0.2 s (ease-in-out sine), then springs back in 1.2 s (ease-out elastic,
// 2^(-10 u) sin((10 u - 0.75) 2 pi / 3) + 1 of the leg's progress u); x grows by v, y shrinks by v.
TEST_F(DecorEffector, JellySquashesAndSpringsBack) {
  auto* toy = MakeToy<car::NC_DecorItemEffector>();
  GameObject* body = Child(toy, "Body");
  // The z scale differs from 1, so a wobble that wrote to all three axes would show.
  body->transform()->SetLocalScale({1, 1, 2});
  auto* jelly = toy->gameObject()->AddComponent<car::NC_DecorItemJelly>();
  jelly->_transform = body->transform();
  toy->script_Jelly = jelly;
  struct Point {
    double at;
    float v;
  };
  // On the way back v is 0.05 x (1 - elastic), so an elastic value of 1.25 gives 0.05 x -0.25 =
  // -0.0125: for a moment the body is narrower and taller than at rest.
  const Point curve[] = {
      {0.1, 0.025f},       // half way in: 0.05 x 0.5
      {0.2, 0.05f},        // fully squashed
      {0.32, -0.0125f},    // u = 0.1: elastic 1.25, overshooting rest by a quarter
      {0.5, 0.0044194f},   // u = 0.25: elastic 1 - 2^-2.5 / 2
      {1.4, 0.0f},         // at rest
      {2.0, 0.0f},
  };
  toy->Connect();
  double now = 0;
  for (const Point& p : curve) {
    // The table holds times since attaching and only the difference is run, so the rows must stay
    // in rising order. The later tables work the same way.
    Seconds(p.at - now);
    now = p.at;
    SCOPED_TRACE(p.at);
    EXPECT_NEAR(jelly->CurScale(), p.v, 1e-4);
    const Vector3 s = body->transform()->localScale();
    EXPECT_NEAR(s.x, 1 + p.v, 1e-4);
    EXPECT_NEAR(s.y, 1 - p.v, 1e-4);
    EXPECT_FLOAT_EQ(s.z, 2);
  }
  // The wobble must end by itself and leave no animation running.
  EXPECT_EQ(engine::Tween::activeCount(), 0);
}

// -------------------------------------------------------------------------------------- balloon and snake

struct Balloon {
  // The world owns these objects; the struct only carries pointers to the parts the tests look at.
  car::NC_DecorItemEffector_Ball* toy;
  engine::Transform* anchor;
  engine::Transform* ball;
  engine::LineRenderer* line;
};

struct DecorBalloon : DecorEffector {
  Balloon Make() {
    auto* toy = MakeToy<car::NC_DecorItemEffector_Ball>("Balloon");
    GameObject* anchor = Child(toy, "Anchor");
    // The ball is a child of the anchor, so the swinging anchor carries it and it has to turn back
    // against the swing to stay upright.
    GameObject* ball = Child(anchor->transform(), "Ball");
    ball->transform()->SetLocalPosition({0, 0.02f, -0.01f});
    auto* line = anchor->AddComponent<engine::LineRenderer>();
    // With local points the line uses the anchor's frame, the same as the ball's local position,
    // so the two can be compared directly.
    line->useWorldSpace = false;
    // The first point is the end at the ball, the second stays at the knot.
    line->positions = {{0, 0.02f, 0}, {0, 0, 0}};
    toy->connectTransform = anchor->transform();
    toy->ballTransform = ball->transform();
    toy->lineRenderer = line;
    return {toy, anchor->transform(), ball->transform(), line};
  }
};

TEST_F(DecorBalloon, RisesUpAndLeftOfTheKnotThenFloats) {
  for (int seed : {1, 2, 3, 4}) {
    SCOPED_TRACE(seed);
    // Four seeds give four different places to fly to, so the limits are tried on more than one
    // draw.
    engine::Random::InitState(seed);
    Balloon b = Make();
    b.toy->Connect();
    const Vector3 fly = b.toy->flyPos;
    const float radius = std::hypot(fly.x, fly.y);
    const float angle = std::atan2(fly.y, fly.x) * engine::Mathf::Rad2Deg;
    EXPECT_GE(radius, 0.1f - 1e-5f);
    EXPECT_LE(radius, 0.2f + 1e-5f);
    // Measured from the x axis, 90 degrees is straight up, so 100 to 125 leans to the left.
    EXPECT_GE(angle, 100 - 1e-3f);
    EXPECT_LE(angle, 125 + 1e-3f);
    EXPECT_FLOAT_EQ(fly.z, -0.01f);

    // The slowest rise (0.22 units at 0.075 a second) takes under 3 s.
    Seconds(3.0);
    const Vector3 p = b.ball->localPosition();
    EXPECT_NEAR(p.x, fly.x, 1e-4);
    EXPECT_GE(p.y, fly.y - 1e-4f);
    // The height has a band of 0.05 and not one value, because the balloon already bobs above its
    // place by now.
    EXPECT_LE(p.y, fly.y + 0.05f + 1e-4f);
    Seconds(1.0);
    // The angle may be reported as 359 for a swing of -1; remainder brings it into -180 to 180
    // before its size is taken.
    EXPECT_GT(std::fabs(std::remainder(b.anchor->localEulerAngles().z, 360.0f)), 0.5f) << "the knot swings";
    engine::Destroy(b.toy->gameObject());
    Frames(1);
  }
}

// The first update cuts the rise short. The number of running animations is then compared after
// half a second of further updates, which would have grown had each update started its own swing
// or bob.
TEST_F(DecorBalloon, DrivenBeforeTheRiseEndsJumpsToItsPlaceAndFloatsOnce) {
  Balloon b = Make();
  b.toy->Connect();
  Seconds(0.2);
  ASSERT_GT(Vector3::Distance(b.ball->localPosition(), b.toy->flyPos), 0.02f) << "still rising";

  b.toy->SetAcceleration(1);
  const Vector3 at = b.ball->localPosition();
  EXPECT_FLOAT_EQ(at.x, b.toy->flyPos.x);
  EXPECT_FLOAT_EQ(at.y, b.toy->flyPos.y);
  const int loops = engine::Tween::activeCount();
  EXPECT_EQ(loops, 2) << "the swing and the bob, the rise gone";
  Drive(b.toy, 1, 0.5);
  EXPECT_EQ(engine::Tween::activeCount(), loops);
  EXPECT_TRUE(b.toy->isStart);
  EXPECT_GT(std::fabs(b.anchor->localEulerAngles().z), 0.1f);
}

TEST_F(DecorBalloon, StaysUprightWithItsStringWhileTheKnotSwings) {
  Balloon b = Make();
  b.toy->Connect();
  b.toy->SetAcceleration(1);
  // Eight looks half a second apart catch the swing at different points, not only where it passes
  // through the middle.
  for (int i = 0; i < 8; ++i) {
    Seconds(0.5);
    SCOPED_TRACE(i);
    // The ball's angle is taken in the world while the knot's is local. The last check shows that
    // the knot really was tilted; otherwise an upright ball would prove nothing.
    EXPECT_NEAR(std::remainder(b.ball->eulerAngles().z, 360.0f), 0, 1e-2);
    const Vector3 knotEnd = b.line->positions[0], ball = b.ball->localPosition();
    EXPECT_FLOAT_EQ(knotEnd.x, ball.x);
    EXPECT_FLOAT_EQ(knotEnd.y, ball.y);
  }
  EXPECT_GT(std::fabs(std::remainder(b.anchor->localEulerAngles().z, 360.0f)), 0.5f);
}

// ------------------------------------------------------------------------------------------------- siren

// The shine glows from 0 to 1 in 0.5 s and back, linear, one loop however often the car reports.
TEST_F(DecorEffector, SirenRunsOneGlowLoopHoweverOftenDriven) {
  dt = kDtBinary;
  auto* toy = MakeToy<car::NC_DecorItemEffector_Siren>();
  auto* shine = Child(toy, "Shine")->AddComponent<engine::SpriteRenderer>();
  toy->shineRenderer = shine;
  toy->Connect();
  EXPECT_FLOAT_EQ(shine->color.a, 0);
  Seconds(0.5);
  EXPECT_FLOAT_EQ(shine->color.a, 0) << "dark until the car drives";

  // Ten updates without a frame between them: no time passes, so the glow's clock still stands at
  // 0 when the table starts.
  for (int i = 0; i < 10; ++i) {
    toy->SetAcceleration(1);
    EXPECT_EQ(engine::Tween::activeCount(), 1) << "update " << i;
  }
  // A full glow takes 1 s, so 10.25 is a quarter into the eleventh and must match 0.25. Drift or a
  // restart by the updates would show there.
  const std::pair<double, float> glow[] = {{0.25, 0.5f}, {0.5, 1}, {0.75, 0.5f}, {1.0, 0}, {10.25, 0.5f}};
  double now = 0;
  for (const auto& [at, alpha] : glow) {
    Drive(toy, 1, at - now);
    now = at;
    EXPECT_NEAR(shine->color.a, alpha, 1e-3) << "at " << at;
  }
  EXPECT_EQ(engine::Tween::activeCount(), 1);
}

// ------------------------------------------------------------------------------------- flag and key

struct WaveCase {
  const char* name;
  // Returns the flag's type for both rows, which works because the key's effector derives from the
  // flag's.
  std::function<car::NC_DecorItemEffector_Flag*(DecorEffector&)> make;
  // The frame rate at factor 1. At 1.75 the flag runs at 6 x 1.75 = 10.5 and the key at 21 frames
  // a second.
  float framesPerFactor;
};
const WaveCase kWaves[] = {
    {"flag", [](DecorEffector& f) { return f.MakeToy<car::NC_DecorItemEffector_Flag>(); }, 6},
    {"key", [](DecorEffector& f) { return f.MakeToy<car::NC_DecorItemEffector_Key>(); }, 12},
};

TEST_F(DecorEffector, WaveFrameRateFollowsTheDrivingFactor) {
  for (const WaveCase& c : kWaves) {
    SCOPED_TRACE(c.name);
    auto* toy = c.make(*this);
    // Starts at 10 frames a second, which is none of the rates expected below, so a match can only
    // come from the driving update.
    SpriteAnimator* a = Animator(toy);
    toy->sAnimator = a;
    toy->Connect();
    Seconds(0.3);
    EXPECT_FALSE(Playing(a)) << "still until the car drives";
    for (float val : {1.0f, 0.5f, 1.75f}) {
      toy->SetAcceleration(val);
      EXPECT_FLOAT_EQ(a->list_SpriteAnimatorStruct[0].fps, c.framesPerFactor * val);
      EXPECT_TRUE(Playing(a));
    }
    engine::Destroy(toy->gameObject());
    Frames(1);
  }
}

// Factor 0 holds the picture; when the factor rises again the wave goes on from it.
TEST_F(DecorEffector, WaveFreezesAtFactorZeroAndMovesOnAfterwards) {
  for (const WaveCase& c : kWaves) {
    SCOPED_TRACE(c.name);
    auto* toy = c.make(*this);
    SpriteAnimator* a = Animator(toy);
    toy->sAnimator = a;
    Drive(toy, 1, 0.5);
    const engine::Sprite* held = Shown(a);
    int changes = 0;
    // One second of standing, with the zero sent before each frame as the car would. Counting
    // changes also catches a picture that moves and comes back.
    for (int i = 0; i < 50; ++i) {
      toy->SetAcceleration(0);
      Frames(1);
      if (Shown(a) != held) ++changes;
    }
    EXPECT_EQ(changes, 0);
    Drive(toy, 1, 0.5);
    // Half a second moves the flag about 3 pictures on and the key about 6. Neither is a multiple
    // of the loop's 4, so the wave cannot have come round to the held picture.
    EXPECT_NE(Shown(a), held);
    engine::Destroy(toy->gameObject());
    Frames(1);
  }
}

// ------------------------------------------------------------------------------------------------- stick

// The rotor steps rotationKoeff x factor degrees clockwise a frame, however long the frame.
TEST_F(DecorEffector, StickTurnsByAStepAFrameAndStopsAtFactorZero) {
  for (double frame : {1.0 / 30, 1.0 / 60, 1.0 / 120}) {
    SCOPED_TRACE(frame);
    dt = frame;
    auto* toy = MakeToy<car::NC_DecorItemEffector_Stick>();
    engine::Transform* rotor = Child(toy, "Rotor")->transform();
    toy->rotorTransform = rotor;
    toy->Connect();
    Frames(3);
    EXPECT_NEAR(rotor->localEulerAngles().z, 0, 1e-3) << "still until the car drives";
    // Sent once and not before each frame: the rotor keeps turning by the last factor until
    // another one arrives.
    toy->SetAcceleration(1);
    Frames(6);
    // Six frames of 5 degrees make 30, clockwise and so negative. Four more at half the factor add
    // 4 x 2.5 = 10, giving -40, the same at each of the three frame lengths.
    EXPECT_NEAR(std::remainder(rotor->localEulerAngles().z, 360.0f), -30, 1e-2);
    toy->SetAcceleration(0.5f);
    Frames(4);
    EXPECT_NEAR(std::remainder(rotor->localEulerAngles().z, 360.0f), -40, 1e-2);
    toy->SetAcceleration(0);
    Frames(10);
    EXPECT_NEAR(std::remainder(rotor->localEulerAngles().z, 360.0f), -40, 1e-2);
    engine::Destroy(toy->gameObject());
    Frames(1);
  }
}

// --------------------------------------------------------------------------------- the particle toys

struct StickCase {
  const char* name;
  // Returns the bubble stick's type for both rows; the magic stick derives from it.
  std::function<car::NC_DecorItemEffector_BubbleStick*(DecorEffector&)> make;
};

TEST_F(DecorEffector, BubbleSticksBlowOneRoundThenAsMuchAsTheCarDrives) {
  const StickCase cases[] = {
      {"bubbles", [](DecorEffector& f) { return f.MakeToy<car::NC_DecorItemEffector_BubbleStick>(); }},
      {"sparkles", [](DecorEffector& f) { return f.MakeToy<car::NC_DecorItemEffector_MagicStick>(); }},
  };
  for (const StickCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto* toy = c.make(*this);
    engine::ParticleSystem* p = Particles(toy);
    toy->pSystem = p;
    toy->Connect();
    EXPECT_TRUE(p->isPlaying());
    // A system that looped now would still be playing after 0.6 s, so this and the wait below
    // check the single round in two ways.
    EXPECT_FALSE(p->loop);
    Seconds(0.6);
    EXPECT_FALSE(p->isPlaying()) << "one round only";

    toy->SetAcceleration(0.5f);
    EXPECT_TRUE(p->isPlaying());
    EXPECT_TRUE(p->loop);
    // The rate is 22 x the factor, and the speed runs from 0.75 to 1.25 times it, so 0.5 gives 11
    // and 0.375 to 0.625.
    EXPECT_FLOAT_EQ(p->rateOverTime, 11);
    EXPECT_FLOAT_EQ(p->startSpeed.min, 0.375f);
    EXPECT_FLOAT_EQ(p->startSpeed.max, 0.625f);
    Drive(toy, 1, 1.0);
    EXPECT_FLOAT_EQ(p->rateOverTime, 22);
    EXPECT_TRUE(p->isPlaying());
    toy->SetAcceleration(0);
    EXPECT_FLOAT_EQ(p->rateOverTime, 0) << "standing: no new bubbles";
    engine::Destroy(toy->gameObject());
    Frames(1);
  }
}

TEST_F(DecorEffector, KonfettiPopsOnceThenForEverFromTheFirstUpdateEvenStanding) {
  auto* toy = MakeToy<car::NC_DecorItemEffector_Konfetti>();
  engine::ParticleSystem* p = Particles(toy);
  toy->pSystem = p;
  toy->Connect();
  EXPECT_TRUE(p->isPlaying());
  // Comes while the attach round is still running, so it must not turn that round into a loop.
  toy->SetAcceleration(1);
  EXPECT_FALSE(p->loop) << "the round in progress is left alone";
  Seconds(0.6);
  ASSERT_FALSE(p->isPlaying());

  // Two seconds are four rounds' length, so a system still playing at the end is really looping.
  // The factor is 0 throughout, which shows that it plays no part here.
  Drive(toy, 0, 2.0);
  EXPECT_TRUE(p->isPlaying());
  EXPECT_TRUE(p->loop);
}

// The speaker throbs out to 1.05 in 0.1 s and back to 1 in 0.2 s, linear, for ever, with the car reporting
// every frame.
TEST_F(DecorEffector, MusicSpeakerPulseKeepsItsBeat) {
  auto* toy = MakeToy<car::NC_DecorItemEffector_MusicSpeaker>();
  engine::ParticleSystem* p = Particles(toy);
  engine::Transform* box = Child(toy, "Box")->transform();
  box->SetLocalScale({1, 1, 3});
  toy->pSystem = p;
  toy->scaleTransform = box;
  toy->Connect();
  Seconds(0.6);
  ASSERT_FALSE(p->isPlaying());
  EXPECT_FLOAT_EQ(box->localScale().x, 1) << "no beat before the car drives";

  // Even a factor of 0 starts the beat and the endless particles; what counts is that an update
  // arrives.
  toy->SetAcceleration(0);
  EXPECT_TRUE(p->isPlaying());
  EXPECT_TRUE(p->loop);
  // One beat lasts 0.3 s, so 3.0 ends the tenth. At 3.24 the box is 0.14 s into the 0.2 s way
  // back: 1.05 - 0.05 x 0.7 = 1.015.
  const std::pair<double, float> beat[] = {{0.06, 1.03f}, {0.1, 1.05f}, {0.2, 1.025f}, {0.3, 1.0f},
                                           {0.4, 1.05f},  {3.0, 1.0f},  {3.1, 1.05f},  {3.24, 1.015f}};
  double now = 0;
  for (const auto& [at, s] : beat) {
    Drive(toy, 0, at - now);
    now = at;
    SCOPED_TRACE(at);
    EXPECT_NEAR(box->localScale().x, s, 1e-4);
    EXPECT_NEAR(box->localScale().y, s, 1e-4);
    EXPECT_FLOAT_EQ(box->localScale().z, 3);
  }
}

TEST_F(DecorEffector, MusicSpeakerFadesItsTuneOutOverASecond) {
  auto* toy = MakeToy<car::NC_DecorItemEffector_MusicSpeaker>();
  toy->connectSound = SOUND_TYPE::decor_music_speaker;
  toy->Connect();
  Seconds(0.5);
  const auto tune = audio->GetPlaySoundClass(SOUND_TYPE::decor_music_speaker, toy->InstanceID());
  ASSERT_EQ(tune.size(), 1u);
  // Halfway through a fade of one second the factor stands at one half. A frame moves it by 0.02,
  // so the tolerance allows about two frames of lag.
  EXPECT_NEAR(tune[0]->GetVolumeKoeff(toolkit::PlaySoundClass::kFadeKoeff), 0.5f, 0.05f);
}

// -------------------------------------------------------------------------------------------------- rocket

struct DecorRocket : DecorEffector {
  car::NC_DecorItemEffector_Rocket* toy = nullptr;
  engine::Transform* fire = nullptr;
  engine::ParticleSystem* sparks = nullptr;
  SpriteAnimator* flicker = nullptr;
  void SetUp() override {
    // The base comes first, as MakeToy needs the world with its audio and preferences ready.
    DecorEffector::SetUp();
    dt = kDtBinary;
    toy = MakeToy<car::NC_DecorItemEffector_Rocket>();
    flicker = Animator(toy, 10);
    fire = flicker->transform();
    // The animated object is also the flame that gets scaled. It starts at 0 in x and y, which
    // means out, while z keeps 1.
    fire->SetLocalScale({0, 0, 1});
    sparks = Particles(toy);
    // Looping sparks would go on past their 0.5 s round, so when they are found stopped, the toy
    // has stopped them.
    sparks->loop = true;
    toy->sAnimator = flicker;
    toy->fireTransform = fire;
    toy->pSystem = sparks;
  }
  float Flame() const { return fire->localScale().x; }
};

// Up in 0.5 s (ease-in sine: 1 - cos(pi u / 2)), 0.5 s full, down in 0.5 s (ease-in-out sine), then out.
TEST_F(DecorRocket, AttachedTheFlameFlaresAndDiesDown) {
  toy->Connect();
  EXPECT_TRUE(Playing(flicker));
  EXPECT_TRUE(sparks->isPlaying());
  // At 0.25 the rise is half done: 1 - cos(45 degrees) = 0.29289. The fall runs from 1.0 to 1.5,
  // so 1.25 is its middle and gives 0.5.
  const std::pair<double, float> flare[] = {{0.25, 0.29289f}, {0.5, 1}, {0.75, 1}, {1.25, 0.5f}, {1.5, 0}};
  double now = 0;
  for (const auto& [at, s] : flare) {
    Seconds(at - now);
    now = at;
    SCOPED_TRACE(at);
    EXPECT_NEAR(Flame(), s, 1e-4);
    EXPECT_NEAR(fire->localScale().y, s, 1e-4);
  }
  EXPECT_FALSE(Playing(flicker));
  EXPECT_FALSE(sparks->isPlaying());
  EXPECT_FLOAT_EQ(fire->localScale().z, 1);
}

TEST_F(DecorRocket, DrivenWhileOutTheFlameLightsAndStaysEvenStanding) {
  toy->Connect();
  Drive(toy, 1, 0.5);
  EXPECT_NEAR(Flame(), 1, 1e-4) << "the attach flare goes on as it was";
  // Brings the time since attaching to 1.75 s, past the flare's end at 1.5, so the next update
  // finds the flame out.
  Seconds(1.25);
  ASSERT_FALSE(Playing(flicker));

  // The flame is lit again by the update itself, though its factor is 0.
  toy->SetAcceleration(0);
  EXPECT_TRUE(Playing(flicker));
  EXPECT_TRUE(sparks->isPlaying());
  Drive(toy, 0, 0.25);
  EXPECT_NEAR(Flame(), 1, 1e-4);
  Drive(toy, 0, 3.0);
  EXPECT_NEAR(Flame(), 1, 1e-4);
  EXPECT_TRUE(Playing(flicker));
  // The flame now simply stays at full size: no animation is left that could bring it down again.
  EXPECT_EQ(engine::Tween::activeCount(), 0);
}

// ------------------------------------------------------------------------------------------ jack-in-the-box

// The spring (0.3 high, at 0.1) squeezes to 0.2 of its height in 0.75 s and back, ease-in-out sine; the head
// (0.2 high, at 0.35) rides its top: head y = 0.2 + 0.15 x the spring's y scale.
TEST_F(DecorEffector, ToyHeadKeepsItsDistanceFromTheBouncingSpring) {
  dt = kDtBinary;
  auto* toy = MakeToy<car::NC_DecorItemEffector_Toy>();
  auto sliced = [&](const char* name, Vector2 size, float y) {
    auto* r = Child(toy, name)->AddComponent<engine::SpriteRenderer>();
    // A sliced sprite has its height set through size, so the numbers here do not depend on any
    // picture.
    r->drawMode = engine::SpriteDrawMode::Sliced;
    r->size = size;
    r->transform()->SetLocalPosition({0, y, 0});
    return r;
  };
  engine::SpriteRenderer* spring = sliced("Spring", {0.1f, 0.3f}, 0.1f);
  // At rest the spring's top is at 0.1 + 0.15 = 0.25 and the head's lower edge at 0.35 - 0.1 =
  // 0.25, so they touch. Squeezed to 0.2, the top sinks to 0.13 and the head must sink to 0.23.
  engine::SpriteRenderer* head = sliced("Head", {0.2f, 0.2f}, 0.35f);
  toy->springTransform = spring->transform();
  toy->springRender = spring;
  toy->headTransform = head->transform();
  toy->headRender = head;
  toy->Connect();
  Seconds(0.3);
  EXPECT_FLOAT_EQ(spring->transform()->localScale().y, 1) << "still until the car drives";

  // A bounce down and up takes 1.5 s, so 1.875 lies in the middle of the second squeeze and must
  // match 0.375.
  const std::pair<double, float> bounce[] = {{0.375, 0.6f}, {0.75, 0.2f}, {1.125, 0.6f}, {1.5, 1}, {1.875, 0.6f}};
  double now = 0;
  for (const auto& [at, sy] : bounce) {
    Drive(toy, 1, at - now);
    now = at;
    SCOPED_TRACE(at);
    EXPECT_NEAR(spring->transform()->localScale().y, sy, 1e-3);
    EXPECT_NEAR(head->transform()->localPosition().y, 0.2f + 0.15f * sy, 1e-3);
  }
  EXPECT_NEAR(toy->headShiftY, -0.2f, 1e-5);
  // However many updates were sent, one bounce is running.
  EXPECT_EQ(engine::Tween::activeCount(), 1);
  // Between the table's points too, the head follows in the same frame.
  for (int i = 0; i < 20; ++i) {
    // Drives exactly one frame per check, so a head that lagged a frame behind the spring would be
    // caught while the spring moves.
    Drive(toy, 1, dt);
    EXPECT_NEAR(toy->HeadShift(), -0.2f, 1e-4);
  }
}

}  // namespace
