// Cars driving in and out: where they start and stop, the order of their callbacks, the wheels, the engine loop
// and the smoke, on the shipped fire engine (car_1) with the shipped sounds and a silent audio device.
#include <gtest/gtest.h>

#include "engine/anim/AnimationAssets.h"
#include "engine/anim/AnimationComponents.h"

#include <cmath>
#include <string>
#include <vector>

#include "car/NCar_Draw.h"
#include "car/NCar_General.h"
#include "car/NCar_Move.h"
#include "car/NCar_Physics.h"
#include "car/NCar_Smoke.h"
#include "car/NCar_Whell.h"
#include "car/NCarsManager.h"
#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/templates/Template.h"
#include "platform/prefs/MemoryPrefs.h"
#include "platform/prefs/PlayerPrefs.h"
#include "service/center/BrumoCenter.h"
#include "view/UsefulFeatures.h"
#include "view/objectSizeGetter.h"
#include "toolkit/AudioController.h"
#include "toolkit/ParticleSystemController.h"
#include "touch/TouchComponents.h"

using car::NCar_General;
using car::NCar_Move;
using engine::GameObject;
using engine::Vector3;
using toolkit::SOUND_TYPE;

namespace {

// Length of one simulated frame in seconds. Seconds() and UntilStill() both work in whole steps of
// it, so a car at 4 units a second moves about 0.067 units between two checks, and position
// tolerances have to allow for that.
constexpr double kFrame = 1.0 / 60;
constexpr float kCamW = 8.0f;  // the visible world width the runs are worked out for

// A fresh world for one test: a level object, an initialised audio controller and car_1 placed
// under the level. The helpers tick the world by hand, so nothing moves between two statements
// unless a test asks for frames. The car, level and audio pointers refer to objects of the world
// and are dead after TearDown destroys it. The callbacks capture the fixture itself.
struct CarMove : ::testing::Test {
  engine::World world;
  engine::LogCapture log;
  platform::MemoryPrefs prefs;
  toolkit::AudioController* audio = nullptr;
  GameObject* level = nullptr;
  NCar_General* car = nullptr;
  NCar_Move* move = nullptr;
  std::vector<std::string> events;

  // Roots and component registrations are shared by the whole process, so they are set once, ahead
  // of the first template load, and no test repeats them. The per-test globals are set in SetUp
  // and cleared in TearDown instead.
  static void SetUpTestSuite() {
    engine::Resources::SetRoot(LAVIMO_STAGED_ASSETS);
    engine::TemplateLibrary::SetRoot(LAVIMO_STAGED_ASSETS);
    engine::AudioDevice::Open(engine::AudioMode::Silent);
    engine::RegisterAudioComponents();
    engine::RegisterRenderComponents();
    engine::RegisterParticleComponents();
    engine::RegisterAnimationComponents();  // the cars carry their mood animator
    engine::AnimationAssets::SetRoot(LAVIMO_STAGED_ASSETS);
    toolkit::RegisterAudioControllerComponents();
    touch::RegisterTouchComponents();
    shell::RegisterObjectSizeGetter();
    car::RegisterCarComponents();
  }

  void SetUp() override {
    // Off() computes the expected off-screen x from kCamW, so the width given to the game code
    // here must stay the same constant.
    shell::UsefulFeatures::cameraSize = {kCamW, 4.5f};
    platform::PlayerPrefs::Install(&prefs);
    GameObject::Create("BrumoCenter")->AddComponent<service::BrumoCenter>();
    audio = GameObject::Create("Controllers")->AddComponent<toolkit::AudioController>();
    audio->Init();
    level = GameObject::Create("Level");
    // The lambda captures the fixture, which dies after the test; TearDown therefore sets this
    // global back to null.
    toolkit::ParticleSystemController::currentLevelTransform = [this] { return level->transform(); };
    car = MakeCar();
    move = car->script_Move;
    ListenToEverything();
  }

  // An error logged anywhere in a test fails it here, so a test that provokes one on purpose has
  // to call log.Clear() before it ends. The globals are reset last because they would otherwise
  // point into this test's destroyed world, audio controller or prefs.
  void TearDown() override {
    EXPECT_EQ(log.errorCount(), 0) << log.text();
    audio->WaitForRemovals();
    world.DestroyAll();
    toolkit::ParticleSystemController::currentLevelTransform = nullptr;
    toolkit::AudioController::instance = nullptr;
    shell::UsefulFeatures::cameraSize = {};
    engine::TemplateLibrary::ClearCache();
    platform::PlayerPrefs::Install(nullptr);
  }

  // Puts the car under the level, which makes it the level's one child; the smoke test counts the
  // children to see that a leftover puff has gone.
  NCar_General* MakeCar() {
    GameObject* go = engine::Instantiate(engine::TemplateLibrary::Load("Templates/Cars/car_1"), level->transform());
    NCar_General* c = go ? go->GetComponent<NCar_General>() : nullptr;
    if (c) c->Init();
    return c;
  }

  void ListenToEverything() {
    move->OnCarMove_ShowStart = [this](NCar_General* c) { Note("ShowStart", c); };
    move->OnCarMove_ShowComplete = [this](NCar_General* c) { Note("ShowComplete", c); };
    move->OnCarMove_HideStart = [this](NCar_General* c) { Note("HideStart", c); };
    move->OnCarMove_HideComplete = [this](NCar_General* c) { Note("HideComplete", c); };
    // Consecutive updates collapse into one entry, which keeps the expected lists independent of
    // the number of frames. Another callback in between opens a new entry, so a drive-in that is
    // turned back records "Update" twice.
    move->OnCarMove_MoveUpdate = [this](NCar_General* c) {
      if (events.empty() || events.back() != "Update") Note("Update", c);
    };
  }
  // Also checks that the callback passes the car it belongs to, not merely that it fired.
  void Note(const char* what, NCar_General* c) {
    EXPECT_EQ(c, car) << what;
    events.push_back(what);
  }

  void Frames(int n, double dt = kFrame) {
    for (int i = 0; i < n; ++i) world.Tick(dt);
  }
  // Adding 0.5 rounds to the nearest frame: 0.4 s is 24 frames even if the division comes out a
  // hair under 24, where plain truncation would give 23.
  void Seconds(double s) { Frames(static_cast<int>(s / kFrame + 0.5)); }
  // Runs frames until the car's run has completed (at most `limit` seconds).
  void UntilStill(double limit = 10) {
    // The limit keeps a run that never ends from hanging the suite. On reaching it the helper
    // returns with the car still moving, and it is the caller's next expectation that fails.
    for (double t = 0; move->IsMove() && t < limit; t += kFrame) world.Tick(kFrame);
  }

  float X() const { return move->_transform->localPosition().x; }
  // The resting place and the off-screen x on side d, from the measured box and the visible width.
  float Rest() const { return car->script_SizeGetter->GetLocalDistance(0, 0).x; }
  // Half the visible width plus half the car's width past the resting x, so the whole body is out
  // of view. The sign is applied to the whole sum: with a rest of 0.1 and a car 2 wide, the sides
  // are 5.1 and -5.1, not mirrored around the resting place.
  float Off(int d) const { return (Rest() + kCamW * 0.5f + car->script_SizeGetter->Size().x * 0.5f) * d; }

  // Loops are looked up by sound type and this mover's instance id, so another car's engine is not
  // counted.
  std::vector<toolkit::PlaySoundClass*> Engine() const {
    return audio->GetPlaySoundClass(SOUND_TYPE::car_move, move->InstanceID());
  }
  // Returns -1 when no loop exists, so an expected 0 means a loop that is present but silent. It
  // reads just the coefficient stored under the movement's key, not the resulting volume.
  float EngineVolume() const {
    auto loops = Engine();
    return loops.empty() ? -1.0f : loops[0]->GetVolumeKoeff(NCar_Move::kVolumeKey);
  }
  std::vector<car::NCar_Whell*> Wheels() const {
    std::vector<car::NCar_Whell*> out;
    for (const auto& w : move->list_Whell) out.push_back(w.get());
    return out;
  }
};

// ---------------------------------------------------------------- drive-in

struct SideCase {
  const char* name;
  int dirrection;
  int side;
};
// The values 7 and -3 show that the sign alone picks the side: they must start at the same x as 1
// and -1.
const SideCase kSides[] = {{"left", -1, -1}, {"right", 1, 1}, {"far right", 7, 1}, {"far left", -3, -1}};

TEST_F(CarMove, ShowDrivesFromEitherSideToItsPlaceWithCallbacksInOrder) {
  for (const SideCase& c : kSides) {
    SCOPED_TRACE(c.name);
    events.clear();
    // Displaced on all three axes, so the checks below prove that Show sets x to the off-screen
    // start and clears y and z.
    move->_transform->SetLocalPosition({0.3f, 1.5f, 0.2f});
    move->Show(c.dirrection, 4.0f, 0, engine::Ease::Linear, false);
    EXPECT_TRUE(move->IsMove());
    EXPECT_NEAR(X(), Off(c.side), 1e-4f);
    EXPECT_EQ(move->_transform->localPosition().y, 0.0f);
    EXPECT_EQ(move->_transform->localPosition().z, 0.0f);
    // Show places the car at once, but ShowStart waits for a tick.
    EXPECT_TRUE(events.empty());

    // Linear at 4 units a second: half way after half the time, always between start and place.
    const float distance = std::fabs(Off(c.side) - Rest());
    Seconds(distance / 4.0f * 0.5f);
    // The tolerance covers rounding to whole frames, as one frame at this speed is about 0.067
    // units.
    EXPECT_NEAR(X(), (Off(c.side) + Rest()) * 0.5f, 0.1f);
    EXPECT_TRUE(move->IsMove());

    UntilStill();
    EXPECT_FALSE(move->IsMove());
    EXPECT_NEAR(X(), Rest(), 1e-4f);
    EXPECT_EQ(events, (std::vector<std::string>{"ShowStart", "Update", "ShowComplete"}));
    for (auto* w : Wheels()) EXPECT_EQ(w->WhellSpeed(), 0.0f);
  }
}

TEST_F(CarMove, WheelsTurnWithTheDistanceOfEachStep) {
  move->Show(-1, 3.0f, 0, engine::Ease::Linear, false);
  // Gets the run under way first, so that the step measured next is a full one.
  Frames(2);
  const float before = X();
  Frames(1);
  const float step = X() - before;  // moving right: positive
  ASSERT_GT(step, 0.0f);
  // Wheel speed is in degrees a frame, 200 for each unit travelled. At 3 units a second a frame
  // covers 0.05 units, which gives 10 degrees.
  for (auto* w : Wheels()) EXPECT_NEAR(w->WhellSpeed(), 200.0f * step, 1e-3f);
}

TEST_F(CarMove, DelayedShowWaitsOffScreenWithTheEngineAlreadyOnButSilent) {
  move->Show(1, 4.0f, 0.5f, engine::Ease::OutQuad, false);
  ASSERT_EQ(Engine().size(), 1u);
  EXPECT_EQ(EngineVolume(), 0.0f);

  // Checks 0.1 s before the 0.5 s delay ends; the next wait lands 0.1 s after it. During the delay
  // IsMove() is already true, while the callbacks and the smoke have not begun.
  Seconds(0.4);
  EXPECT_NEAR(X(), Off(1), 1e-4f);
  EXPECT_EQ(EngineVolume(), 0.0f);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(move->scritp_Smoke->CurSmoke(), nullptr);
  EXPECT_TRUE(move->IsMove());

  Seconds(0.2);
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.front(), "ShowStart");
  EXPECT_LT(X(), Off(1));
}

// ---------------------------------------------------------------- the engine loop

TEST_F(CarMove, EngineSwellsOnTheWayInAndStopsWithAChimeOnArrival) {
  move->Show(-1, 4.0f, 0, engine::Ease::Linear, false);
  float last = EngineVolume();
  for (int i = 0; i < 30 && move->IsMove(); ++i) {
    Frames(1);
    if (!move->IsMove()) break;
    EXPECT_GE(EngineVolume(), last);
    last = EngineVolume();
  }
  // Ease-out sine of the share covered: half the way sounds at sin(pi/4).
  Seconds(std::fabs(Off(-1) - Rest()) / 4.0f * 0.5f - 30 * kFrame);
  // Taken from the real position rather than the elapsed time, so frame rounding cannot upset the
  // comparison: 0 is the off-screen start, 1 the resting place, and a share of 0.5 gives a volume
  // of about 0.707.
  const float share = (X() - Off(-1)) / (Rest() - Off(-1));
  EXPECT_NEAR(EngineVolume(), std::sin(share * 3.14159265f / 2), 1e-3f);

  UntilStill();
  EXPECT_TRUE(audio->IsSoundPlay(SOUND_TYPE::car_show_complete));
  EXPECT_EQ(Engine().size(), 1u) << "fading out";
  // Longer than the half-second fade, after which the loop must be gone from the controller and
  // not just silent.
  Seconds(0.6);
  EXPECT_TRUE(Engine().empty());
}

TEST_F(CarMove, HideStartsLoudAndEndsTheEngineAtOnce) {
  move->Show(1, 6.0f, 0, engine::Ease::Linear, false);
  UntilStill();
  // Lets the arrival's fade finish, so that the loop found after Hide is a new one and not the old
  // one taken back.
  Seconds(1.0);
  ASSERT_TRUE(Engine().empty());

  bool silentAtEnd = false;
  // Replaces the recording callback and looks at the sound from inside it, which proves that the
  // engine has stopped by the time the level hears of the completed drive-out.
  move->OnCarMove_HideComplete = [&](NCar_General*) { silentAtEnd = !audio->IsSoundPlay(SOUND_TYPE::car_move, move->InstanceID()); };
  move->Hide(1, 4.0f, 0);
  ASSERT_EQ(Engine().size(), 1u);
  EXPECT_EQ(EngineVolume(), 1.0f);
  Frames(10);
  EXPECT_LT(EngineVolume(), 1.0f);
  UntilStill();
  EXPECT_TRUE(silentAtEnd);
  EXPECT_NEAR(X(), Off(1), 1e-4f);
}

TEST_F(CarMove, HideRightAfterArrivalKeepsTheEngineHeard) {
  // The arrival fades the loop out over half a second; a drive-out inside that time takes it back instead of
  // leaving with an engine that dies a moment later.
  move->Show(-1, 6.0f, 0, engine::Ease::Linear, false);
  UntilStill();
  // Slow enough that the car is still on its way after 0.7 s, when the old fade would have run
  // out.
  move->Hide(-1, 2.0f, 0);
  Seconds(0.7);
  ASSERT_TRUE(move->IsMove());
  ASSERT_EQ(Engine().size(), 1u);
  // Reads the resulting volume, since EngineVolume() covers the movement's coefficient alone and
  // would not show a fade applied elsewhere.
  EXPECT_GT(Engine()[0]->GetVolume(), 0.0f);
}

TEST_F(CarMove, EachCarHearsOnlyItsOwnEngine) {
  move->Show(-1, 4.0f, 0, engine::Ease::Linear, false);
  GameObject* other = engine::Instantiate(engine::TemplateLibrary::Load("Templates/Cars/car_2"), level->transform());
  NCar_Move* otherMove = other->GetComponent<NCar_General>()->script_Move;
  otherMove->Show(1, 1.0f, 0, engine::Ease::Linear, false);  // still on its way when the first arrives
  Frames(5);
  ASSERT_NE(otherMove->InstanceID(), move->InstanceID());
  // Without an id the lookup returns the engines of both cars.
  EXPECT_EQ(audio->GetPlaySoundClass(SOUND_TYPE::car_move).size(), 2u);
  UntilStill();
  Seconds(0.6);
  ASSERT_TRUE(otherMove->IsMove());
  EXPECT_TRUE(Engine().empty());
  EXPECT_EQ(audio->GetPlaySoundClass(SOUND_TYPE::car_move, otherMove->InstanceID()).size(), 1u);
}

TEST_F(CarMove, ARunThatDoesNotMoveKeepsTheEngineSilent) {
  // Start and target coincide, so there is no distance to take a share of. The engine must stay at
  // 0 instead of starting at 1 like a real drive-out, and the callbacks still come in full.
  move->_transform->SetLocalPosition({Off(1), 0, 0});
  move->Hide(1, 4.0f, 0);
  ASSERT_EQ(Engine().size(), 1u);
  EXPECT_EQ(EngineVolume(), 0.0f);
  UntilStill(1);
  EXPECT_EQ(events, (std::vector<std::string>{"HideStart", "Update", "HideComplete"}));
}

// ---------------------------------------------------------------- manual wheels and turning back

TEST_F(CarMove, ManualWheelsLeaveWheelsEngineAndSmokeToTheCaller) {
  move->Show(-1, 6.0f, 0, engine::Ease::Linear, true);
  // 0.02 units times 200 is 4 degrees a frame. The run itself would set about 20 at 6 units a
  // second, so a 4 later on shows that it left the wheels alone.
  car->SetWhellSpeed(0.02f, 1);
  Frames(3);
  for (auto* w : Wheels()) EXPECT_EQ(w->WhellSpeed(), 4.0f) << "the run does not set them";
  UntilStill();
  for (auto* w : Wheels()) EXPECT_EQ(w->WhellSpeed(), 4.0f);
  EXPECT_FALSE(audio->IsSoundPlay(SOUND_TYPE::car_show_complete));
  EXPECT_NE(move->scritp_Smoke->CurSmoke(), nullptr);
  // Well past the half-second fade of an ordinary arrival, so a loop still present was never told
  // to stop.
  Seconds(1.0);
  ASSERT_EQ(Engine().size(), 1u);

  // The drive-out takes over the running loop rather than starting a second one, and ends it.
  move->Hide(1, 6.0f, 0);
  EXPECT_EQ(Engine().size(), 1u);
  EXPECT_EQ(EngineVolume(), 1.0f);
  UntilStill();
  EXPECT_TRUE(Engine().empty());
  EXPECT_EQ(move->scritp_Smoke->CurSmoke(), nullptr);
  for (auto* w : Wheels()) EXPECT_EQ(w->WhellSpeed(), 0.0f);
}

TEST_F(CarMove, HideWhileShowingTurnsTheCarBackWithoutFinishingTheShow) {
  move->Show(-1, 3.0f, 0, engine::Ease::Linear, false);
  Seconds(0.5);
  const float turnedAt = X();
  ASSERT_LT(turnedAt, Rest());
  move->Hide(-1, 3.0f, 0);
  EXPECT_TRUE(move->IsMove());
  EXPECT_EQ(Engine().size(), 1u);
  Frames(3);
  EXPECT_LT(X(), turnedAt) << "only the drive-out moves the car now";
  UntilStill();
  EXPECT_NEAR(X(), Off(-1), 1e-4f);
  // No ShowComplete appears: turning back drops the rest of the drive-in, and a level waiting for
  // that callback will not get it.
  EXPECT_EQ(events, (std::vector<std::string>{"ShowStart", "Update", "HideStart", "Update", "HideComplete"}));
  EXPECT_TRUE(Engine().empty());
}

TEST_F(CarMove, ADisabledCarForgetsTheLevelsCallbacks) {
  // Switching the car off clears the callbacks, and switching it on does not restore them, so they
  // must be assigned again afterwards. The run itself still works to its end.
  car->gameObject()->SetActive(false);
  car->gameObject()->SetActive(true);
  move->Show(1, 8.0f, 0, engine::Ease::Linear, false);
  UntilStill();
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(move->IsMove());
}

// ---------------------------------------------------------------- wheels

struct FrameCase {
  const char* name;
  double dt;
};
const FrameCase kFrameTimes[] = {{"120 fps", 1.0 / 120}, {"60 fps", 1.0 / 60}, {"20 fps", 1.0 / 20}, {"hitch", 0.25}};

float Angle(car::NCar_Whell* w) { return w->tireTransform->localEulerAngles().z; }
// How far a wheel turned clockwise, in degrees within (-180, 180].
float TurnedClockwise(float from, float to) {
  // fmod keeps the sign of its first argument and stays within 360 either way, so one correction
  // is enough. From 5 to 345 degrees gives -340, then 20 clockwise.
  float d = std::fmod(from - to, 360.0f);
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  return d;
}

TEST_F(CarMove, WheelsTurnAFixedStepEachFrameWhateverTheFrameTime) {
  for (const FrameCase& c : kFrameTimes) {
    SCOPED_TRACE(c.name);
    move->SetWhellSpeed(0.01f);  // 2 degrees a frame
    car::NCar_Whell* w = Wheels().at(0);
    const float before = Angle(w);
    Frames(10, c.dt);
    // Ten frames of 2 degrees make 20 for every frame time, the 0.25 s hitch included. Turns must
    // stay under 180 degrees here, or TurnedClockwise() would report them the other way round.
    EXPECT_NEAR(TurnedClockwise(before, Angle(w)), 20.0f, 1e-2f);
    move->SetWhellSpeed(-0.01f);  // backwards: anticlockwise
    const float back = Angle(w);
    Frames(5, c.dt);
    EXPECT_NEAR(TurnedClockwise(back, Angle(w)), -10.0f, 1e-2f);
  }
}

TEST_F(CarMove, StoppedWheelsKeepTheirAngle) {
  // 14 degrees a frame, so four frames carry the wheel 56 degrees from where it was and a reset to
  // the old angle on stopping would show.
  move->SetWhellSpeed(0.07f);
  Frames(4);
  move->SetWhellSpeed(0);
  for (auto* w : Wheels()) {
    const float at = Angle(w);
    Frames(5);
    EXPECT_EQ(Angle(w), at);
    EXPECT_EQ(w->WhellSpeed(), 0.0f);
  }
}

TEST_F(CarMove, EveryWheelTakesTheTyreAndAMissingTyreIsAnError) {
  auto tyre0 = engine::Resources::Load<engine::Sprite>("Images/Cars/car_1/wheel_0");
  auto tyre1 = engine::Resources::Load<engine::Sprite>("Images/Cars/car_1/wheel_1");
  // Two known pictures make 1 the last valid index and 2 the first one past the end.
  car->script_Draw->list_Tires = {tyre0, tyre1};
  car->SetWhellTire(1);
  for (auto* w : Wheels()) EXPECT_EQ(w->tireSR->sprite, tyre1);

  car->SetWhellTire(2);
  // Each wheel reports the missing tyre itself and keeps the one it had.
  EXPECT_EQ(log.errorCount(), static_cast<int>(Wheels().size()));
  EXPECT_TRUE(log.Contains("NCar_Whell:SetTire:"));
  for (auto* w : Wheels()) EXPECT_EQ(w->tireSR->sprite, tyre1);
  // These errors are expected; left in the log they would fail the check in TearDown.
  log.Clear();
}

// ---------------------------------------------------------------- smoke

TEST_F(CarMove, SmokePuffsAtTheExhaustAndIsLeftInTheLevelWhenTheCarArrives) {
  car::NCar_Smoke* smoke = move->scritp_Smoke;
  ASSERT_NE(smoke, nullptr);
  EXPECT_FALSE(smoke->smokeParticle->emissionEnabled) << "the template itself never puffs";

  move->Show(-1, 3.0f, 0, engine::Ease::Linear, false);
  Frames(1);
  engine::ParticleSystem* puff = smoke->CurSmoke();
  ASSERT_NE(puff, nullptr);
  EXPECT_EQ(puff->transform()->parent(), smoke->smokeParticle->transform());
  EXPECT_EQ(puff->transform()->localPosition(), Vector3(0, 0, 0));
  EXPECT_TRUE(puff->isEmitting());
  Seconds(0.5);
  EXPECT_GT(puff->particleCount(), 0);

  // The puff destroys itself later. This reference then turns false, whereas the raw pointer would
  // dangle.
  engine::Ref<engine::ParticleSystem> left = puff;
  UntilStill();
  EXPECT_EQ(smoke->CurSmoke(), nullptr);
  ASSERT_TRUE(left);
  EXPECT_EQ(left->transform()->parent(), level->transform());
  EXPECT_FALSE(left->isEmitting());
  // With emission and looping both off the system can run out, which is what lets it remove
  // itself.
  EXPECT_FALSE(left->loop);

  // Its puffs stay where they were made and it removes itself once they have died.
  Seconds(3.0);
  EXPECT_FALSE(left);
  EXPECT_EQ(level->transform()->childCount(), 1) << "only the car is left";
}

TEST_F(CarMove, SmokeShownTwiceKeepsOnePuffAndWithoutALevelStaysOnTheCar) {
  car::NCar_Smoke* smoke = move->scritp_Smoke;
  smoke->Show();
  engine::ParticleSystem* first = smoke->CurSmoke();
  smoke->Show();
  EXPECT_EQ(smoke->CurSmoke(), first);

  // With no level to hand the puff to, Hide leaves it under its template and logs a message. That
  // message must not count as an error, because the log is not cleared before TearDown.
  toolkit::ParticleSystemController::currentLevelTransform = nullptr;
  smoke->Hide();
  smoke->Hide();  // nothing left to hide
  EXPECT_EQ(first->transform()->parent(), smoke->smokeParticle->transform());
  EXPECT_TRUE(log.Contains("no running level"));
}

// ---------------------------------------------------------------- body tilt

TEST_F(CarMove, EnablingTheCarLevelsItsBody) {
  engine::Transform* body = car->script_Physics->rotationBody;
  body->SetLocalEulerAngles({0, 0, 12});
  car->gameObject()->SetActive(false);
  // No frame is run in between, so the tilt is levelled by the switch itself and not by a later
  // update.
  car->gameObject()->SetActive(true);
  EXPECT_NEAR(body->localEulerAngles().z, 0.0f, 1e-4f);
}

// ---------------------------------------------------------------- the shipped cars

TEST_F(CarMove, EveryShippedCarDrivesItsWheelsAndSmoke) {
  for (int n = 1; n <= 8; ++n) {
    SCOPED_TRACE("car_" + std::to_string(n));
    GameObject* go = engine::Instantiate(engine::TemplateLibrary::Load("Templates/Cars/car_" + std::to_string(n)));
    ASSERT_NE(go, nullptr);
    NCar_General* c = go->GetComponent<NCar_General>();
    c->Init();
    NCar_Move* m = c->script_Move;
    engine::Transform* wheels = go->transform()->Find("Wheels");
    // Compares the list with the children actually in the template, so a wheel added there but
    // missing from the list is caught.
    ASSERT_EQ(m->list_Whell.size(), static_cast<size_t>(wheels->childCount()));
    for (const auto& w : m->list_Whell) {
      ASSERT_TRUE(w);
      EXPECT_EQ(w->carGeneral, c);
      EXPECT_NE(w->tireSR, nullptr);
      // The wheel turns its own object, which is why Angle() can read the rotation from
      // tireTransform.
      EXPECT_EQ(w->tireTransform, w->transform());
    }
    ASSERT_NE(m->scritp_Smoke, nullptr);
    ASSERT_NE(m->scritp_Smoke->smokeParticle, nullptr);
    EXPECT_NE(m->scritp_Smoke->smokeParticle->sprite, nullptr);
    engine::Destroy(go);
  }
}

}  // namespace
