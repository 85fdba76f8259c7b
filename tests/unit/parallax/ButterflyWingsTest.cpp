// The shipped butterflies beat their wings on their animators: slowly on two frames while resting, quickly on
// three in flight, with the state following the butterfly's "sit" and "fly" triggers.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/RuntimeSetup.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/templates/Template.h"
#include "parallax/Common_Butterfly.h"
#include "parallax/Common_ButterflyController.h"

using namespace engine;

namespace {

// Runs a shipped butterfly template, picked by the letter parameter, in a world of its own. Types
// are registered once for the suite, while the asset root, random seed and camera are set again
// before each letter.
struct ButterflyWings : ::testing::TestWithParam<char> {
  World world;
  static void SetUpTestSuite() { app::RegisterRuntime(); }
  void SetUp() override {
    app::SetAssetRoot(LAVIMO_STAGED_ASSETS);
    // A fixed seed makes the random draws repeat from run to run, so the number of flights does
    // not vary by chance.
    Random::InitState(5);
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>()->orthographicSize = 1.0f;
  }
  // The objects go before the caches, so the templates and pictures are dropped after the scene
  // that used them.
  void TearDown() override {
    world.DestroyAll();
    TemplateLibrary::ClearCache();
    Resources::ClearCache();
  }
};

// A missing picture gives an empty name, which then lands in the set of seen frames and fails the
// comparison.
std::string FrameName(const SpriteRenderer* sr) { return sr->sprite ? sr->sprite->name() : ""; }

}  // namespace

TEST_P(ButterflyWings, RestingShowsTwoWingFramesAndFlyingThree) {
  const char v = GetParam();
  // Template names end in a capital: 'b' - 'a' + 'A' is 'B'. The sum is an int, so it is cast back
  // to a char before it is appended.
  GameObject* go = Instantiate(TemplateLibrary::Load(std::string("Templates/Parallax/Meadow/Butterfly_") +
                                                     static_cast<char>(v - 'a' + 'A')));
  ASSERT_NE(go, nullptr);
  auto* bf = go->GetComponent<parallax::Common_Butterfly>();
  auto* animator = go->GetComponent<Animator>();
  auto* sr = go->GetComponent<SpriteRenderer>();
  ASSERT_TRUE(bf && animator && sr);
  EXPECT_EQ(bf->animator.get(), animator);

  auto* controller = GameObject::Create("Butterflies")->AddComponent<parallax::Common_ButterflyController>();
  for (float x : {-0.8f, 0.0f, 0.8f}) {
    GameObject* p = GameObject::Create("Point");
    p->transform()->SetPosition({x, 0.3f, 0});
    controller->list_FlyPoints.emplace_back(p->transform());
  }
  // One butterfly on three points leaves two free, so it can take off again after a rest.
  controller->list_Butterfly.emplace_back(bf);

  const std::string prefix = std::string("butterfly_") + v + "_";
  std::set<std::string> sitting, flying;
  int flights = 0;
  bool wasFlying = false;
  // Runs for 720 frames at most, which is twelve seconds, and stops as soon as the third flight
  // begins. By then two whole flights have been sampled.
  for (int frame = 0; frame < 60 * 12 && flights < 3; ++frame) {
    world.Tick(1.0 / 60);
    const bool fly = bf->IsFly();
    if (fly && !wasFlying) ++flights;
    wasFlying = fly;
    const AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(0);
    // A trigger is taken in the animation phase of the frame it is set in.
    EXPECT_EQ(state.name, fly ? "fly" : "sit") << "frame " << frame;
    (fly ? flying : sitting).insert(FrameName(sr));
  }
  ASSERT_GE(flights, 2) << "the butterfly should take off within twelve seconds";
  // Comparing whole sets catches a frame that is missing as well as one that does not belong, such
  // as picture 2 during a rest.
  EXPECT_EQ(sitting, (std::set<std::string>{prefix + "0", prefix + "1"}));
  EXPECT_EQ(flying, (std::set<std::string>{prefix + "0", prefix + "1", prefix + "2"}));
}

INSTANTIATE_TEST_SUITE_P(Shipped, ButterflyWings, ::testing::Values('a', 'b', 'c'),
                         [](const ::testing::TestParamInfo<char>& i) { return std::string(1, i.param); });
