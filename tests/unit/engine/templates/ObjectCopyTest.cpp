/*
 * Checks that copying a live object tree carries over the values its components hold now, not the
 * ones they were made with. SetUp builds a small tree plus one object beside it, fills the fields
 * after the components are added, and collects error log lines in a list. The tests copy the tree
 * with Instantiate, or one component's fields with CopySettings, and compare the result with the
 * originals. References are the main concern: one that points inside the copied tree must lead to
 * the copied counterpart, while one that points outside must stay as it was.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/templates/ObjectCopy.h"
#include "engine/templates/TemplateRegistry.h"

using namespace engine;

namespace {

struct Needle;

// A plain struct of references held in a field, with one of them in its base, the way a screen keeps a
// renderer and its collider together.
struct Joint {
  Transform* pivot = nullptr;
};
struct Arm : Joint {
  std::string label;
  Needle* tip = nullptr;
};

}  // namespace

namespace engine {
template <>
struct FieldCodec<Arm> {  // templates never set it here: the copy is what is tested
  using Parsed = int;
  static bool Parse(const JsonView&, Parsed&, ParseContext&) { return true; }
  static void Apply(Arm&, const Parsed&, const InstanceContext&) {}
};
// Only the reference members are named here; the label still has to arrive with the rest of the
// struct, which the first test checks. pivot is declared in Joint, so &Arm::pivot has the type of
// a member of Joint, and the list has to accept that beside a member of Arm itself.
template <>
struct FieldCopy<Arm> : FieldCopyMembers<Arm, &Arm::pivot, &Arm::tip> {};
}  // namespace engine

namespace {

// Holds one field of each shape the copy must handle: plain values, a list of values, single
// references, a list of references, a struct with references and a list of such structs.
struct Gauge : Component {
  float speed = 0;
  std::string title;
  std::vector<int> marks;
  Transform* target = nullptr;      // inside or outside the copied tree
  std::vector<GameObject*> items;
  Arm arm;
  std::vector<Arm> arms;
  std::string seenInAwake;          // fields must be set before the copy's first lifecycle call
  int routineState = 0;             // not a field: a copy starts without it
  // Leaves a trace of what was set at wake time: "fuel:Face" when the title is "fuel" and the
  // target sits on Face, or just the title when the target is null.
  void Awake() override { seenInAwake = title + (target ? ":" + target->gameObject()->name() : ""); }
};

// Points at a Gauge in two ways, by raw pointer and by Ref handle, because both must be redirected
// to the copy.
struct Needle : Component {
  Gauge* owner = nullptr;
  Ref<Gauge> weakOwner;
};

// Being a Gauge too, it also matches a lookup for Gauge, so on an object that carries both the
// order in which they were added matters.
struct BigGauge : Gauge {
  int extra = 0;
};

// Must stay out of RegisterCopyTypes: the test for unregistered components depends on the registry
// not knowing it.
struct Unlisted : Component {};

// Runs before every test without a guard, so the same names are registered again each time.
// routineState and seenInAwake are left out on purpose: a copy must not receive them.
void RegisterCopyTypes() {
  TemplateRegistry::Register<Gauge>("CopyGauge")
      .Field("speed", &Gauge::speed)
      .Field("title", &Gauge::title)
      .Field("marks", &Gauge::marks)
      .Field("target", &Gauge::target)
      .Field("items", &Gauge::items)
      .Field("arm", &Gauge::arm)
      .Field("arms", &Gauge::arms);
  TemplateRegistry::Register<Needle>("CopyNeedle").Field("owner", &Needle::owner).Field("weakOwner", &Needle::weakOwner);
  TemplateRegistry::Register<BigGauge>("CopyBigGauge").Inherits("CopyGauge").Field("extra", &BigGauge::extra);
}

struct ObjectCopyFixture : ::testing::Test {
  World world;
  std::vector<std::string> errors;
  // The sink that was active before the test. TearDown has to put it back, because the test's own
  // sink captures this fixture and must not be called once the fixture is gone.
  Log::Sink previous;
  // Dial (Gauge, BigGauge) > Face (Needle, disabled) > Glass (inactive); Outside stands beside it.
  GameObject* outside = nullptr;
  GameObject* dial = nullptr;
  GameObject* face = nullptr;
  GameObject* glass = nullptr;
  Gauge* gauge = nullptr;
  BigGauge* big = nullptr;
  Needle* needle = nullptr;
  Needle* outsideNeedle = nullptr;

  void SetUp() override {
    RegisterCopyTypes();
    // Only errors are kept, so a test can compare the list's size with the exact number of errors
    // it expects. The message is a view, so its text is stored as a string of its own.
    previous = Log::SetSink([this](LogLevel level, std::string_view m) {
      if (level == LogLevel::Error) errors.emplace_back(m);
    });
    outside = GameObject::Create("Outside");
    dial = GameObject::Create("Dial");
    dial->SetTag("Gauges");
    dial->SetLayer(5);
    dial->transform()->SetLocalPosition({1, 2, 3});
    dial->transform()->SetLocalEulerAngles({0, 0, 30});
    dial->transform()->SetLocalScale({0.6f, 0.6f, 1});
    face = GameObject::Create("Face", dial->transform());
    face->transform()->SetLocalPosition({0.5f, 0, 0});
    glass = GameObject::Create("Glass", face->transform());
    glass->SetActive(false);
    // The plain Gauge goes first: GetComponent<Gauge> returns the first match, and the tests
    // expect the plain one from it.
    gauge = dial->AddComponent<Gauge>();
    big = dial->AddComponent<BigGauge>();
    needle = face->AddComponent<Needle>();
    needle->SetEnabled(false);
    outsideNeedle = outside->AddComponent<Needle>();

    // Live values, changed after the objects woke: the copy must read them as they are now.
    gauge->speed = 2.5f;
    gauge->title = "fuel";
    gauge->marks = {1, 2, 3};
    gauge->target = face->transform();
    gauge->items = {glass, outside};
    gauge->routineState = 7;
    big->extra = 42;
    big->speed = 9;
    big->target = outside->transform();
    needle->owner = gauge;
    // The handle is typed for Gauge but holds the BigGauge. The copy must follow the actual
    // component, since a search by the handle's type on the copied object would find the plain
    // Gauge instead.
    needle->weakOwner = big;
    gauge->arm.label = "hour";
    gauge->arm.pivot = face->transform();
    gauge->arm.tip = needle;
    // The first element is a copy of gauge->arm, so arm has to be filled before this line. In the
    // second, the inner braces set the pivot in the Joint base, and both of its references lead
    // out of the tree.
    gauge->arms = {gauge->arm, Arm{{outside->transform()}, "spare", outsideNeedle}};
  }
  void TearDown() override { Log::SetSink(previous); }
};

}  // namespace

TEST_F(ObjectCopyFixture, CopyHasTheSameSettingsAndItsOwnIdentity) {
  // The new parent is also an object that the tree refers to, yet it is not part of what is
  // copied.
  GameObject* copy = Instantiate(*dial, outside->transform());
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(copy->transform()->parent(), outside->transform());
  EXPECT_EQ(copy->name(), "Dial");
  EXPECT_EQ(copy->tag(), "Gauges");
  EXPECT_EQ(copy->layer(), 5);
  EXPECT_NEAR(copy->transform()->localPosition().y, 2, 1e-5f);
  EXPECT_NEAR(copy->transform()->localEulerAngles().z, 30, 1e-3f);
  EXPECT_NEAR(copy->transform()->localScale().x, 0.6f, 1e-6f);

  auto* g = copy->GetComponent<Gauge>();  // the first Gauge: the plain one, as on the original
  auto* b = copy->GetComponent<BigGauge>();
  ASSERT_NE(g, nullptr);
  ASSERT_NE(b, nullptr);
  ASSERT_NE(g, gauge);
  EXPECT_EQ(dynamic_cast<BigGauge*>(g), nullptr);
  EXPECT_FLOAT_EQ(g->speed, 2.5f);
  EXPECT_EQ(g->title, "fuel");
  EXPECT_EQ(g->marks, (std::vector<int>{1, 2, 3}));
  // The original holds 7 here; the copy shows the member's initial value because the member is not
  // a registered field.
  EXPECT_EQ(g->routineState, 0);
  EXPECT_EQ(g->arm.label, "hour");  // a struct's values come along with its references
  ASSERT_EQ(g->arms.size(), 2u);
  EXPECT_EQ(g->arms[1].label, "spare");
  EXPECT_EQ(b->extra, 42);       // its own field
  EXPECT_FLOAT_EQ(b->speed, 9);  // and its base type's

  ASSERT_EQ(copy->transform()->childCount(), 1);
  GameObject* copyFace = copy->transform()->GetChild(0)->gameObject();
  ASSERT_EQ(copyFace->transform()->childCount(), 1);
  GameObject* copyGlass = copyFace->transform()->GetChild(0)->gameObject();
  EXPECT_FALSE(copyGlass->activeSelf());
  auto* n = copyFace->GetComponent<Needle>();
  ASSERT_NE(n, nullptr);
  EXPECT_FALSE(n->enabled());

  // The copy is its own: changing it leaves the original alone.
  g->marks.push_back(4);
  g->title = "oil";
  EXPECT_EQ(gauge->marks.size(), 3u);
  EXPECT_EQ(gauge->title, "fuel");
}

TEST_F(ObjectCopyFixture, ReferencesInsideTheTreePointIntoTheCopyAndOutsideOnesAreKept) {
  GameObject* copy = Instantiate(*dial);
  auto* g = copy->GetComponent<Gauge>();
  auto* b = copy->GetComponent<BigGauge>();
  GameObject* copyFace = copy->transform()->GetChild(0)->gameObject();
  GameObject* copyGlass = copyFace->transform()->GetChild(0)->gameObject();
  auto* n = copyFace->GetComponent<Needle>();
  // Stops the test before the table below reads arms[0] and arms[1], which would be out of bounds
  // in a shorter list.
  ASSERT_EQ(g->arms.size(), 2u);

  struct Case {
    const char* name;
    // Untyped pointers let one table hold components, transforms and objects; the comparison is by
    // address alone.
    const void* got;
    const void* expected;
  };
  const Case kCases[] = {
      {"component to a component", n->owner, g},
      {"weak handle to a derived component", n->weakOwner.get(), b},
      {"transform in the tree", g->target, copyFace->transform()},
      {"object in a list", g->items[0], copyGlass},
      {"object outside in a list", g->items[1], outside},
      {"transform outside", b->target, outside->transform()},
      {"struct member in the tree", g->arm.tip, n},
      {"struct member of its base in the tree", g->arm.pivot, copyFace->transform()},
      {"struct in a list, in the tree", g->arms[0].tip, n},
      {"struct in a list, component outside", g->arms[1].tip, outsideNeedle},
      {"struct in a list, transform outside", g->arms[1].pivot, outside->transform()},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.got, c.expected);
  }
  EXPECT_EQ(g->seenInAwake, "fuel:Face");  // woke with its references already pointing into the copy
}

TEST_F(ObjectCopyFixture, UnregisteredComponentsAreLeftOutWithAnErrorAndTheRestIsCopied) {
  // Added only in this test, so the other tests can expect a copy without errors.
  face->AddComponent<Unlisted>();
  GameObject* copy = Instantiate(*dial);
  ASSERT_EQ(errors.size(), 1u);
  // The message must name the object that carries the component, Face, and not the root being
  // copied.
  EXPECT_NE(errors[0].find("'Face'"), std::string::npos) << errors[0];
  GameObject* copyFace = copy->transform()->GetChild(0)->gameObject();
  EXPECT_EQ(copyFace->GetComponent<Unlisted>(), nullptr);
  EXPECT_NE(copyFace->GetComponent<Needle>(), nullptr);
}

TEST_F(ObjectCopyFixture, CopySettingsTakesTheFieldsOfTheSameTypeOnly) {
  GameObject* other = GameObject::Create("Other");
  auto* target = other->AddComponent<BigGauge>();
  EXPECT_TRUE(CopySettings(*big, *target));
  EXPECT_EQ(target->extra, 42);
  EXPECT_FLOAT_EQ(target->speed, 9);
  // No tree is copied here, and the reference to the outside transform arrives unchanged.
  EXPECT_EQ(target->target, outside->transform());

  auto* plain = other->AddComponent<Gauge>();
  // Gauge is the base of BigGauge, but a base does not count as the same type: the call returns
  // false, logs one error and leaves the target's speed at 0.
  EXPECT_FALSE(CopySettings(*big, *plain));
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_FLOAT_EQ(plain->speed, 0);
}
