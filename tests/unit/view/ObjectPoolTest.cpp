// The template pool: objects come back before new ones are made, in the order they were given back, and are
// put away as the pool's hide kind says.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/templates/Template.h"
#include "view/ObjectPoolControllerList.h"
#include "view/SharedUtilities.h"

using namespace engine;
using shell::ObjectPoolControllerList;
using shell::ObjectPoolItemList;

namespace {

// A pool on its own object with two templates, whose ids are their places in the list: 0 for the
// cloud, 1 for the tree. Error lines are collected so a test can count them.
struct ObjectPoolTest : ::testing::Test {
  World world;
  std::vector<std::string> errors;
  Log::Sink previousSink;
  ObjectPoolControllerList* pool = nullptr;
  TemplateRef cloud, tree;

  void SetUp() override {
    // The templates below name their component type as text, so the types are registered before
    // any template is loaded.
    shell::RegisterSharedUtilityComponents();
    // The sink captures this fixture, which is why TearDown puts the previous one back.
    previousSink = Log::SetSink([this](LogLevel level, std::string_view line) {
      if (level == LogLevel::Error) errors.emplace_back(line);
    });
    cloud = TemplateLibrary::LoadFromText("PoolTest/Cloud",
                                          R"({"name": "Cloud", "components": [{"type": "ObjectPoolItemList"}]})");
    tree = TemplateLibrary::LoadFromText("PoolTest/Tree",
                                         R"({"name": "Tree", "components": [{"type": "ObjectPoolItemList"}]})");
    ASSERT_TRUE(cloud && tree);
    GameObject* go = GameObject::Create("Layer");
    // Away from the origin, so world and local positions under the pool differ: an object parked
    // at local x 1000 would show up at world x 1005.
    go->transform()->SetPosition({5, 0, 0});
    pool = go->AddComponent<ObjectPoolControllerList>();
    pool->prefabObjectList = {cloud, tree};
  }
  void TearDown() override {
    Log::SetSink(previousSink);
    // The library outlives each test, so the loaded templates are dropped here.
    TemplateLibrary::ClearCache();
  }
};

TEST_F(ObjectPoolTest, EmptyIdleListMakesANewObjectMarkedAsThePools) {
  ObjectPoolItemList* a = pool->getObject(1);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->gameObject()->name(), "Tree");
  EXPECT_EQ(a->ObjectPool(), pool);
  EXPECT_EQ(a->ObjectPrefabId(), 1);
  EXPECT_EQ(a->_transform, a->transform());
  EXPECT_TRUE(a->gameObject()->activeSelf());
  EXPECT_EQ(a->transform()->parent(), pool->transform()) << "a pooled object dies with the pool's owner";
}

TEST_F(ObjectPoolTest, ReturnedObjectIsHandedOutAgainActive) {
  ObjectPoolItemList* a = pool->getObject(0);
  pool->addObject(a);
  EXPECT_FALSE(a->gameObject()->activeSelf()) << "setactive puts it away inactive";
  EXPECT_EQ(pool->getObject(0), a);
  EXPECT_TRUE(a->gameObject()->activeSelf());
}

// With a, b and c out, c and then a are given back, so the idle list is c, a. Last in, first out
// would hand out a first. The third request finds the list empty and must make d, because b is
// still in use.
TEST_F(ObjectPoolTest, IdleObjectsComeBackInTheOrderTheyWereGivenBackThenThePoolGrows) {
  ObjectPoolItemList* a = pool->getObject(0);
  ObjectPoolItemList* b = pool->getObject(0);
  ObjectPoolItemList* c = pool->getObject(0);
  ASSERT_TRUE(a && b && c);
  EXPECT_NE(a, b);
  pool->addObject(c);
  pool->addObject(a);
  EXPECT_EQ(pool->getObject(0), c);
  EXPECT_EQ(pool->getObject(0), a);
  ObjectPoolItemList* d = pool->getObject(0);
  EXPECT_NE(d, a);
  EXPECT_NE(d, b);
  EXPECT_NE(d, c);
  EXPECT_EQ(pool->List_ObjectArray()[0].size(), 0u);
}

// The idle cloud must not satisfy a request for id 1, and must still be waiting when id 0 is asked
// for.
TEST_F(ObjectPoolTest, EachTemplateKeepsItsOwnIdleList) {
  ObjectPoolItemList* c = pool->getObject(0);
  pool->addObject(c);
  ObjectPoolItemList* t = pool->getObject(1);
  EXPECT_NE(t, c) << "a cloud is never handed out as a tree";
  EXPECT_EQ(t->gameObject()->name(), "Tree");
  EXPECT_EQ(pool->getObject(0), c);
}

TEST_F(ObjectPoolTest, PositionHidingLeavesTheObjectActiveFarAwayUntilPlacedAgain) {
  pool->hideType = ObjectPoolControllerList::HIDE_TYPE::position;
  GameObject* elsewhere = GameObject::Create("Elsewhere");
  ObjectPoolItemList* a = pool->getObject(0);
  // Moved under another parent, so the later parent check proves that addObject brings the object
  // back under the pool.
  a->transform()->SetParent(elsewhere->transform());
  a->transform()->SetPosition({1, 2, 3});
  pool->addObject(a);
  EXPECT_TRUE(a->gameObject()->activeSelf());
  EXPECT_EQ(a->transform()->position(), Vector3(1000, 1000, 1000));
  EXPECT_EQ(a->transform()->parent(), pool->transform());
  ASSERT_EQ(pool->getObject(0), a);
  EXPECT_EQ(a->transform()->position(), Vector3(1000, 1000, 1000)) << "the caller places it";
}

// The third argument is the active state to leave the object in. With true it stays active even
// though the pool hides by setactive, and it still joins the idle list.
TEST_F(ObjectPoolTest, SetActiveHidingFollowsTheRequestedActiveState) {
  ObjectPoolItemList* a = pool->getObject(0);
  pool->addObject(a, 0, true);
  EXPECT_TRUE(a->gameObject()->activeSelf());
  EXPECT_EQ(pool->getObject(0), a);
}

// A template is looked up in prefabObjectList and its place there becomes the id. One that is not
// listed, or an empty reference, gives null without an error line, unlike an unknown number.
TEST_F(ObjectPoolTest, ObjectsAreFoundByTheirTemplate) {
  EXPECT_EQ(pool->getObject(tree)->ObjectPrefabId(), 1);
  const TemplateRef stranger = TemplateLibrary::LoadFromText("PoolTest/Stranger", R"({"name": "Stranger"})");
  EXPECT_EQ(pool->getObject(stranger), nullptr);
  EXPECT_EQ(pool->getObject(TemplateRef{}), nullptr);
  EXPECT_TRUE(errors.empty());
}

// Each object goes straight back, so the 200 draws reuse idle objects instead of piling up new
// ones. An id outside 0..1 would index past the end of seen.
TEST_F(ObjectPoolTest, RandomTemplatesStayWithinTheList) {
  bool seen[2] = {false, false};
  for (int i = 0; i < 200; ++i) {
    ObjectPoolItemList* o = pool->getObject();
    ASSERT_NE(o, nullptr);
    seen[o->ObjectPrefabId()] = true;
    pool->addObject(o);
  }
  EXPECT_TRUE(seen[0] && seen[1]);
}

// 2 is the first id past the end of the two templates and -1 lies below the start. The third error
// comes from the random pick, which has nothing to choose from once the list is cleared.
TEST_F(ObjectPoolTest, UnknownIdsAndEmptyPoolsGiveNullAndAnError) {
  EXPECT_EQ(pool->getObject(2), nullptr);
  EXPECT_EQ(pool->getObject(-1), nullptr);
  pool->prefabObjectList.clear();
  EXPECT_EQ(pool->getObject(), nullptr);
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_NE(errors[0].find("no template 2"), std::string::npos) << errors[0];
}

// If the second return were queued as well, two callers would end up holding the same object.
TEST_F(ObjectPoolTest, ObjectGivenBackTwiceIsHandedOutOnce) {
  ObjectPoolItemList* a = pool->getObject(0);
  pool->addObject(a);
  pool->addObject(a);
  EXPECT_EQ(pool->getObject(0), a);
  EXPECT_NE(pool->getObject(0), a);
}

TEST_F(ObjectPoolTest, IdleObjectDestroyedElsewhereIsReplacedByANewOne) {
  ObjectPoolItemList* a = pool->getObject(0);
  pool->addObject(a);
  Destroy(a->gameObject());
  // The tick lets the destruction run while the pool may still list the object as idle. The checks
  // below look at the state of b rather than compare it with a, since freed memory can be used
  // again for a new object.
  world.Tick(0.016);
  ObjectPoolItemList* b = pool->getObject(0);
  ASSERT_NE(b, nullptr);
  EXPECT_FALSE(b->IsDestroying());
  EXPECT_TRUE(b->gameObject()->activeSelf());
}

// The third template has no components at all. The caller still gets a usable ObjectPoolItemList
// with id 2, and the one error names the template's path so its data can be found.
TEST_F(ObjectPoolTest, TemplateWithoutPooledComponentStillServesAndIsReported) {
  pool->prefabObjectList.push_back(TemplateLibrary::LoadFromText("PoolTest/Bare", R"({"name": "Bare"})"));
  ObjectPoolItemList* o = pool->getObject(2);
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->ObjectPrefabId(), 2);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("PoolTest/Bare"), std::string::npos) << errors[0];
}

// No idle list belongs to id 7. The object is still put away inactive under the pool, but it joins
// no list, so the next request for id 0 makes a new one.
TEST_F(ObjectPoolTest, ObjectGivenBackUnderAnUnknownIdIsKeptOutOfCirculation) {
  ObjectPoolItemList* a = pool->getObject(0);
  pool->addObject(a, 7);
  EXPECT_FALSE(a->gameObject()->activeSelf());
  EXPECT_EQ(a->transform()->parent(), pool->transform());
  EXPECT_NE(pool->getObject(0), a);
  EXPECT_EQ(errors.size(), 1u);
}

TEST(ObjectPoolTemplate, PoolReadsItsHideKindAndTemplatesFromATemplate) {
  World world;
  shell::RegisterSharedUtilityComponents();
  // Loaded first because the layer refers to the piece by this path in its prefabObjectList.
  TemplateLibrary::LoadFromText("PoolTest/Piece",
                                R"({"name": "Piece", "components": [{"type": "ObjectPoolItemList"}]})");
  const TemplateRef layer = TemplateLibrary::LoadFromText("PoolTest/Layer", R"({"name": "Layer", "components": [
      {"type": "ObjectPoolControllerList", "hideType": "position", "prefabObjectList": ["PoolTest/Piece"]}]})");
  ASSERT_TRUE(layer);
  GameObject* go = Instantiate(layer);
  auto* pool = go->GetComponent<ObjectPoolControllerList>();
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(pool->hideType, ObjectPoolControllerList::HIDE_TYPE::position);
  ObjectPoolItemList* piece = pool->getObject(0);
  ASSERT_NE(piece, nullptr);
  EXPECT_EQ(piece->gameObject()->name(), "Piece");
  // There is no fixture here, so the test empties the library itself.
  TemplateLibrary::ClearCache();
}

}  // namespace
