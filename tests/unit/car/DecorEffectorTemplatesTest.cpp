// The shipped toy templates, one per toy of the decor catalogue, from the staged asset folder: each makes a
// whole toy without errors, with the catalogue's item and kind, the effector of its kind with every part it
// moves, a measured box and its own hidden highlight; attached and driven it runs without an error; and no
// animated picture of a toy flickers more than three times a second at the pedal's highest factor.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <typeindex>
#include <vector>

#include "car/NC_DecorItem.h"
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
#include "car/NC_DecorItemEffector_Snake.h"
#include "car/NC_DecorItemEffector_Stick.h"
#include "car/NC_DecorItemEffector_Toy.h"
#include "car/NC_DecorItemJelly.h"
#include "car/NC_DecorPoint.h"
#include "car/NCarsManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/RenderComponents.h"
#include "engine/resources/Resources.h"
#include "engine/templates/Template.h"
#include "toolkit/SpriteAnimationComponents.h"
#include "toolkit/SpriteAnimator.h"
#include "view/objectSizeGetter.h"

using car::NC_DecorItem;
using car::NC_DecorItemEffector;
using engine::GameObject;

namespace {

// The introduction's pedal tops out at this driving factor.
constexpr float kTopDrivingFactor = 1.75f;
// The limit itself is still allowed, since the check is "at most".
constexpr float kMostFlickersASecond = 3.0f;

struct Toy {
  int itemId;
  std::string decorType;
  std::string connectSound;
};

// The tests walk this list, so a toy added to the data file is tested without a change here. Each
// of the three keys must be present, as at() throws on a missing one.
std::vector<Toy> Catalogue() {
  std::vector<Toy> toys;
  const auto data = nlohmann::json::parse(engine::Resources::LoadText("Data/decor_items"));
  for (const auto& item : data.at("items"))
    toys.push_back({item.at("itemId").get<int>(), item.at("decorType").get<std::string>(),
                    item.at("connectSound").get<std::string>()});
  return toys;
}

// The identifier is part of the file name, so a catalogue item with itemId 12 needs a template
// called decor_item_12.
std::string PathOf(int itemId) { return "Templates/Decor/decor_item_" + std::to_string(itemId); }

// What each kind's effector must be, and that every part it moves is there.
struct Kind {
  // Compared with the effector's exact runtime type, so a class derived from the right one does
  // not pass for it.
  std::type_index type;
  // Takes the base pointer so that one table can hold checks for unrelated effectors; each
  // function casts to its own class.
  std::function<bool(NC_DecorItemEffector*)> partsSet;
};
// A static_cast checks nothing at run time, so a parts check may only be given an effector of the
// class its row in Kinds names, or one derived from it.
template <class T>
T* As(NC_DecorItemEffector* e) {
  return static_cast<T*>(e);
}
// Serves the balloon and the snake, which works because the snake's effector is a kind of ball
// effector. The ball must hang below its knot in the hierarchy, or swinging the knot would not
// carry it along.
bool BallParts(NC_DecorItemEffector* e) {
  auto* b = As<car::NC_DecorItemEffector_Ball>(e);
  return b->connectTransform && b->ballTransform && b->lineRenderer &&
         b->ballTransform->IsChildOf(b->connectTransform.get());
}
bool StickParticles(NC_DecorItemEffector* e) { return As<car::NC_DecorItemEffector_BubbleStick>(e)->pSystem != nullptr; }
// The tests of order matter: the animator, then its list, then the first entry's pictures, each
// looked at only when the one before is there. The key shares this check with the flag.
bool Waves(NC_DecorItemEffector* e) {
  auto* a = As<car::NC_DecorItemEffector_Flag>(e)->sAnimator.get();
  return a && !a->list_SpriteAnimatorStruct.empty() && !a->list_SpriteAnimatorStruct[0].list_Img.empty();
}
// Built on the first call and kept until the program ends, so the returned reference stays valid.
// A kind in the catalogue without a row here makes at() throw in the test, so a new kind needs a
// new row.
const std::map<std::string, Kind>& Kinds() {
  static const std::map<std::string, Kind> kinds = {
      {"air_ball", {typeid(car::NC_DecorItemEffector_Ball), BallParts}},
      {"air_snake", {typeid(car::NC_DecorItemEffector_Snake), BallParts}},
      {"bubble_stick", {typeid(car::NC_DecorItemEffector_BubbleStick), StickParticles}},
      {"magic_stick", {typeid(car::NC_DecorItemEffector_MagicStick), StickParticles}},
      {"flag", {typeid(car::NC_DecorItemEffector_Flag), Waves}},
      {"key", {typeid(car::NC_DecorItemEffector_Key), Waves}},
      {"konfetti",
       {typeid(car::NC_DecorItemEffector_Konfetti),
        [](NC_DecorItemEffector* e) { return As<car::NC_DecorItemEffector_Konfetti>(e)->pSystem != nullptr; }}},
      {"music_speaker",
       {typeid(car::NC_DecorItemEffector_MusicSpeaker),
        [](NC_DecorItemEffector* e) {
          auto* s = As<car::NC_DecorItemEffector_MusicSpeaker>(e);
          return s->pSystem && s->scaleTransform;
        }}},
      {"rocket",
       {typeid(car::NC_DecorItemEffector_Rocket),
        [](NC_DecorItemEffector* e) {
          auto* r = As<car::NC_DecorItemEffector_Rocket>(e);
          // The flame must be shipped at scale 0, as it is meant to be out until the toy is
          // attached.
          return r->sAnimator && r->fireTransform && r->pSystem && r->fireTransform->localScale().x == 0;
        }}},
      {"siren",
       {typeid(car::NC_DecorItemEffector_Siren),
        [](NC_DecorItemEffector* e) {
          auto* s = As<car::NC_DecorItemEffector_Siren>(e);
          // Likewise the shine must be shipped fully transparent, dark until the car drives.
          return s->shineRenderer && s->shineRenderer->color.a == 0;
        }}},
      {"stick",
       {typeid(car::NC_DecorItemEffector_Stick),
        [](NC_DecorItemEffector* e) { return As<car::NC_DecorItemEffector_Stick>(e)->rotorTransform != nullptr; }}},
      {"toy",
       {typeid(car::NC_DecorItemEffector_Toy),
        [](NC_DecorItemEffector* e) {
          auto* t = As<car::NC_DecorItemEffector_Toy>(e);
          return t->springTransform && t->springRender && t->headTransform && t->headRender;
        }}},
  };
  return kinds;
}

// Each test makes the toys one after another in the same world with the same log. The error count
// is never reset between toys, so an error from one also fails the checks of those after it.
struct ToyTemplates : ::testing::Test {
  engine::World world;
  engine::LogCapture log;

  static void SetUpTestSuite() {
    engine::Resources::SetRoot(LAVIMO_STAGED_ASSETS);
    engine::TemplateLibrary::SetRoot(LAVIMO_STAGED_ASSETS);
    engine::RegisterRenderComponents();
    engine::RegisterParticleComponents();
    toolkit::RegisterSpriteAnimationComponents();
    shell::RegisterObjectSizeGetter();
    car::RegisterCarComponents();
  }
  void TearDown() override {
    world.DestroyAll();
    engine::TemplateLibrary::ClearCache();
  }
  // Gives null both when the template cannot be made and when its root has no NC_DecorItem, so
  // callers assert on the result before using it.
  NC_DecorItem* Make(int itemId) {
    GameObject* go = engine::Instantiate(engine::TemplateLibrary::Load(PathOf(itemId)));
    return go ? go->GetComponent<NC_DecorItem>() : nullptr;
  }
};

TEST_F(ToyTemplates, EveryToyOfTheCatalogueIsWholeAndOfItsKind) {
  // Gathers the kinds met on the way, so that the end of the test can also look from the other
  // side: each row of Kinds must have at least one toy.
  std::set<std::string> kinds;
  for (const Toy& toy : Catalogue()) {
    SCOPED_TRACE(PathOf(toy.itemId));
    NC_DecorItem* item = Make(toy.itemId);
    ASSERT_NE(item, nullptr) << log.text();
    EXPECT_EQ(log.errorCount(), 0) << log.text();
    EXPECT_EQ(item->itemId, toy.itemId);
    // DecorTypeName gives a C string, so the characters are compared; EXPECT_EQ on two such
    // pointers would compare addresses.
    EXPECT_STREQ(car::DecorTypeName(item->decorType), toy.decorType.c_str());
    kinds.insert(toy.decorType);

    NC_DecorItemEffector* effector = item->script_Effector.get();
    ASSERT_NE(effector, nullptr);
    const Kind& kind = Kinds().at(toy.decorType);
    // Dereferencing makes typeid report the object's real class; typeid of the pointer would only
    // name the base.
    EXPECT_EQ(std::type_index(typeid(*effector)), kind.type);
    EXPECT_TRUE(kind.partsSet(effector)) << "a part the effector moves is missing";
    EXPECT_NE(effector->script_Jelly, nullptr);
    EXPECT_NE(effector->script_Jelly->_transform, nullptr);
    EXPECT_NE(effector->connectSound, toolkit::SOUND_TYPE::NONE);

    ASSERT_NE(item->script_sizeGetter, nullptr);
    const engine::Vector2 size = item->script_sizeGetter->Size();
    // An empty or unmeasured box would come out near 0, and this small lower limit catches it
    // without fixing any toy's size.
    EXPECT_GT(size.x, 0.05f);
    EXPECT_GT(size.y, 0.05f);
    car::NC_DecorPoint* highlight = item->script_DecorPoint.get();
    ASSERT_NE(highlight, nullptr);
    // Checked before the loop, which would pass without testing anything on an empty list.
    ASSERT_FALSE(highlight->list_SpriteRenderer.empty());
    for (const auto& r : highlight->list_SpriteRenderer) {
      ASSERT_NE(r, nullptr);
      EXPECT_NE(r->sprite, nullptr);
      EXPECT_EQ(r->color.a, 0) << "hidden until its place is offered";
    }
    for (auto* p : item->GetComponentsInChildren<engine::ParticleSystem>(true))
      EXPECT_FALSE(p->playOnAwake) << p->gameObject()->name() << ": a toy in the finger throws nothing";
    // The toy is removed and a frame run before the next one is made, so that toys do not pile up
    // in the world.
    engine::Destroy(item->gameObject());
    world.Tick(1.0 / 60);
  }
  for (const auto& [name, kind] : Kinds()) EXPECT_TRUE(kinds.count(name)) << "no toy of kind " << name;
}

// Checks no movement in detail, only that attaching, driving and detaching log no error and leave
// a box with a real size.
TEST_F(ToyTemplates, EveryToyAttachedAndDrivenRunsWithoutAnError) {
  for (const Toy& toy : Catalogue()) {
    SCOPED_TRACE(PathOf(toy.itemId));
    NC_DecorItem* item = Make(toy.itemId);
    ASSERT_NE(item, nullptr) << log.text();
    item->Connect();
    // One second with no driving update, so that the start made by attaching gets time to run by
    // itself.
    for (int i = 0; i < 60; ++i) world.Tick(1.0 / 60);
    // Driving, standing and then top speed, 1.5 s each. The middle step makes the toy stop and
    // start again, not merely change its pace.
    for (float val : {1.0f, 0.0f, kTopDrivingFactor}) {
      for (int i = 0; i < 90; ++i) {
        item->SetAcceleration(val);
        world.Tick(1.0 / 60);
      }
    }
    const engine::Vector2 size = item->script_sizeGetter->Size();
    EXPECT_GT(size.x, 0.05f);
    EXPECT_GT(size.y, 0.05f);
    // Detaching comes before the error count is read, so its own errors are caught too.
    item->Disconnect();
    EXPECT_EQ(log.errorCount(), 0) << log.text();
    engine::Destroy(item->gameObject());
    world.Tick(1.0 / 60);
  }
}

// A flicker is one pass through the animation's pictures and back to where it began: a loop of n pictures,
// or a ping-pong's 2 n steps. The flag and the key run at their factor times the driving factor.
TEST_F(ToyTemplates, NoAnimatedPictureFlickersMoreThanThreeTimesASecond) {
  for (const Toy& toy : Catalogue()) {
    SCOPED_TRACE(PathOf(toy.itemId));
    NC_DecorItem* item = Make(toy.itemId);
    ASSERT_NE(item, nullptr);
    item->SetAcceleration(kTopDrivingFactor);  // the flag and the key set their frame rate from it
    for (auto* a : item->GetComponentsInChildren<toolkit::SpriteAnimator>(true)) {
      for (const auto& anim : a->list_SpriteAnimatorStruct) {
        SCOPED_TRACE(anim.name);
        const int n = static_cast<int>(anim.list_Img.size());
        // One picture alone is no animation. The check also keeps the divisor below above 0.
        ASSERT_GT(n, 1);
        // For example, four pictures at 21 frames a second flicker 21 / 8 = 2.6 times a second as
        // a ping-pong, which passes, but 21 / 4 = 5.25 times as a loop, which does not.
        const int steps = anim.loopType == toolkit::SpriteAnimatorStruct::LOOP_TYPE::pingpong ? 2 * n : n;
        EXPECT_LE(anim.fps / static_cast<float>(steps), kMostFlickersASecond) << anim.fps << " frames a second";
      }
    }
    engine::Destroy(item->gameObject());
    world.Tick(1.0 / 60);
  }
}

}  // namespace
