/*
 * Checks how JSON templates are loaded, turned into objects and rejected. The fixture registers
 * the component types once, gives each test its own folder and points the template library at it;
 * a test then writes JSON files there and loads them by path without the extension. Successful
 * loads are instantiated and their fields, references and nested templates compared with the JSON.
 * Failed loads must return null and log where and why. The library remembers results, failures
 * included, so a test that rewrites a file under the same path has to clear the cache first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/templates/Template.h"
#include "engine/templates/TemplateRegistry.h"

using namespace engine;

namespace {

// The values have a gap on purpose: 20 in a template must be read as the value of Workshop, not as
// a position in the list of names.
enum class Level { Exit = 0, Menu = 1, Workshop = 20 };

// One field for each kind of value a template can set, from numbers and enums to references and
// lists.
struct Panel : Component {
  float speed = 0;
  int count = 0;
  bool loud = false;
  std::string title;
  Vector3 offset;
  Color tint;
  Ease ease = Ease::Linear;
  Level level = Level::Exit;
  std::vector<Level> route;
  Transform* target = nullptr;
  std::vector<GameObject*> items;
  // Fields are set before the first lifecycle call of the instance.
  std::string seenInAwake;
  // With the menu template below this becomes "Cars:Icon", which shows that both the title and the
  // reference were set before the call.
  void Awake() override { seenInAwake = title + (target ? ":" + target->gameObject()->name() : ""); }
};

struct Button : Component {
  Panel* owner = nullptr;
  Ref<Panel> weakOwner;
  TemplateRef next;
};

struct SpecialPanel : Panel {
  int extra = 0;
};

}  // namespace

// Gives the names that templates may use for the enum. The specialisation has to stand before the
// registration code that uses Level as a field type, or the general template would already have
// been instantiated.
template <>
struct engine::EnumNames<Level> {
  static constexpr std::pair<const char*, Level> kNames[] = {
      {"Exit", Level::Exit}, {"Menu", Level::Menu}, {"Workshop", Level::Workshop}};
};

namespace {

// The fixture's constructor calls this for every test, while the registry lasts for the whole
// process; the static flag lets only the first call register.
void RegisterOnce() {
  static bool done = false;
  if (done) return;
  done = true;
  TemplateRegistry::Register<Panel>("Panel")
      .Field("speed", &Panel::speed)
      .Field("count", &Panel::count)
      .Field("loud", &Panel::loud)
      .Field("title", &Panel::title)
      .Field("offset", &Panel::offset)
      .Field("tint", &Panel::tint)
      .Field("ease", &Panel::ease)
      .Field("level", &Panel::level)
      .Field("route", &Panel::route)
      .Field("target", &Panel::target)
      .Field("items", &Panel::items);
  TemplateRegistry::Register<Button>("Button")
      .Field("owner", &Button::owner)
      .Field("weakOwner", &Button::weakOwner)
      .Field("next", &Button::next);
  TemplateRegistry::Register<SpecialPanel>("SpecialPanel").Inherits("Panel").Field("extra", &SpecialPanel::extra);
}

struct TemplateFixture : ::testing::Test {
  World world;
  // The running test's name is part of the folder name, so tests running side by side in separate
  // processes do not write into each other's files.
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("lavimo-templates-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                               "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  TemplateFixture() {
    RegisterOnce();
    std::filesystem::create_directories(dir);
    TemplateLibrary::SetRoot(dir.string());
  }
  ~TemplateFixture() override { std::filesystem::remove_all(dir); }
  // Takes the same path that Load takes and adds ".json" itself: "Parts/Button" creates the folder
  // Parts and writes Parts/Button.json.
  void Write(const std::string& path, const std::string& text) {
    std::filesystem::create_directories((dir / path).parent_path());
    // The stream is a temporary, so the file is flushed and closed at the end of this statement
    // and can be loaded right after.
    std::ofstream(dir / (path + ".json")) << text;
  }
};

// Its position is there to be overridden by the outer template, and its child Icon is what the
// menu's target path leads to.
const char* kButton = R"({
  "name": "Button", "position": [0.5, 0, 0],
  "components": [{"type": "Button", "next": null}],
  "children": [{"name": "Icon"}]
})";

// The target path runs through the nested template: Play is the instance's own name for Button,
// and Icon comes from Button's file. An empty ref means the root of the template that contains it,
// and null in a list keeps its place as a null entry. The offset gives two numbers, so z stays 0.
const char* kMenu = R"({
  "name": "Menu",
  "components": [{"type": "Panel", "speed": 1.5, "count": 3, "loud": true, "title": "Cars",
                  "offset": [1, 2], "tint": "#FF800080", "ease": "easeOutBack", "level": "Menu",
                  "route": ["Menu", 20, "Exit"], "target": {"ref": "Board/Play/Icon"},
                  "items": [{"ref": "Board"}, {"ref": ""}, null]}],
  "children": [
    {"name": "Board", "active": false, "scale": [2, 2, 1],
     "children": [{"template": "Parts/Button", "name": "Play", "position": [0, 1, 0],
                   "components": [{"type": "Button", "owner": {"ref": ""}, "weakOwner": {"ref": ""}}]}]}
  ]
})";

}  // namespace

TEST_F(TemplateFixture, InstanceHasFieldsReferencesAndNestedTemplates) {
  Write("Parts/Button", kButton);
  Write("Levels/Menu", kMenu);
  TemplateRef menu = TemplateLibrary::Load("Levels/Menu");
  ASSERT_TRUE(menu);
  // Menu, Board, Play and Icon. The nested template's root and the entry that places it are one
  // object, not two.
  EXPECT_EQ(menu->objectCount(), 4);
  EXPECT_EQ(menu->RootField("level").asString(), "Menu");

  GameObject* holder = GameObject::Create("holder");
  GameObject* root = Instantiate(menu, holder->transform());
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->transform()->parent(), holder->transform());
  auto* panel = root->GetComponent<Panel>();
  ASSERT_NE(panel, nullptr);
  EXPECT_FLOAT_EQ(panel->speed, 1.5f);
  EXPECT_EQ(panel->count, 3);
  EXPECT_TRUE(panel->loud);
  EXPECT_EQ(panel->offset, Vector3(1, 2, 0));
  // The colour is written as red, green, blue, alpha, so "#FF800080" has hex 80, which is 128, in
  // both green and alpha.
  EXPECT_NEAR(panel->tint.g, 128 / 255.0f, 1e-6f);
  EXPECT_NEAR(panel->tint.a, 128 / 255.0f, 1e-6f);
  EXPECT_EQ(panel->ease, Ease::OutBack);
  EXPECT_EQ(panel->level, Level::Menu);
  EXPECT_EQ(panel->route, (std::vector<Level>{Level::Menu, Level::Workshop, Level::Exit}));
  EXPECT_EQ(panel->seenInAwake, "Cars:Icon");

  Transform* play = root->transform()->Find("Board/Play");
  ASSERT_NE(play, nullptr);
  EXPECT_EQ(panel->target, play->Find("Icon"));
  EXPECT_EQ(panel->items, (std::vector<GameObject*>{root->transform()->Find("Board")->gameObject(), root, nullptr}));
  EXPECT_EQ(play->localPosition(), Vector3(0, 1, 0));  // the instance's position overrides the template's
  EXPECT_FALSE(play->gameObject()->activeInHierarchy());  // under the inactive board

  // The nested instance has its own component plus the one added by the outer template.
  auto buttons = play->gameObject()->GetComponents<Button>();
  // The order matters for the next lines: first the component from Button's own file, which has no
  // owner, then the one the menu adds.
  ASSERT_EQ(buttons.size(), 2u);
  EXPECT_EQ(buttons[0]->owner, nullptr);
  EXPECT_EQ(buttons[1]->owner, panel);  // "" resolves against the outer template's root
  EXPECT_EQ(buttons[1]->weakOwner.get(), panel);

  // Every instance is independent.
  GameObject* second = Instantiate(menu);
  // If references were resolved once for the template instead of for each instance, both panels
  // would share a target.
  EXPECT_NE(second->GetComponent<Panel>()->target, panel->target);
}

TEST_F(TemplateFixture, InheritedFieldsAndTemplateValuedFields) {
  Write("Parts/Button", kButton);
  Write("Special", R"({"components": [{"type": "SpecialPanel", "speed": 2, "extra": 7}],
                       "children": [{"name": "B", "components": [{"type": "Button", "next": "Parts/Button"}]}]})");
  TemplateRef t = TemplateLibrary::Load("Special");
  ASSERT_TRUE(t);
  GameObject* go = Instantiate(t);
  auto* sp = go->GetComponent<SpecialPanel>();
  // speed is registered for Panel only; SpecialPanel gets it through Inherits.
  EXPECT_FLOAT_EQ(sp->speed, 2.0f);
  EXPECT_EQ(sp->extra, 7);
  auto* b = go->transform()->Find("B")->gameObject()->GetComponent<Button>();
  // The field was given as a plain string, and loading the outer template loaded the template it
  // names as well.
  ASSERT_TRUE(b->next);
  EXPECT_EQ(b->next->path(), "Parts/Button");
}

// Objects nested `depth` deep through their children.
std::string NestedObjects(int depth) {
  // Starts with the innermost object and wraps it depth - 1 times: a depth of 1 gives a single
  // object without children, a depth of 3 gives two wrappings around it.
  std::string json = R"({"name": "A"})";
  for (int i = 1; i < depth; ++i) json = R"({"name": "A", "children": [)" + json + "]}";
  return json;
}

// Each case is one broken file and the pieces its log text must contain, so the wording around
// those pieces can change freely.
TEST_F(TemplateFixture, BrokenTemplatesLoadNothingAndSayWhereAndWhy) {
  struct Case {
    const char* name;
    std::string json;
    std::vector<const char*> expected;  // pieces of the error line
  };
  // The number cases step through different limits. 1e400 does not fit a double, so the JSON
  // parser itself refuses it. 1e300 fits a double but not a float, which ends near 3.4e38, so the
  // field refuses it. 3000000000 is a whole number above 2147483647, the largest 32-bit int.
  const Case cases[] = {
      {"bad json", R"({"name": "A", )", {"Template 'Broken'", "Broken.json", "bad JSON"}},
      {"unknown component", R"({"name": "A", "children": [{"name": "B", "components": [{"type": "Nope"}]}]})",
       {"object 'A/B'", "component 'Nope'", "unknown component type"}},
      {"wrong field type", R"({"name": "A", "components": [{"type": "Panel", "speed": "fast"}]})",
       {"object 'A'", "component 'Panel'", "field 'speed'", "expected a number, got string"}},
      {"integer field gets a fraction", R"({"name": "A", "components": [{"type": "Panel", "count": 1.5}]})",
       {"field 'count'", "expected an integer"}},
      {"dangling reference",
       R"({"name": "A", "children": [{"name": "B"}], "components": [{"type": "Panel", "target": {"ref": "B/C"}}]})",
       {"field 'target'", "dangling reference", "'B/C'"}},
      {"unknown field", R"({"name": "A", "components": [{"type": "Panel", "sped": 1}]})",
       {"field 'sped'", "unknown field"}},
      {"unknown enum name", R"({"name": "A", "components": [{"type": "Panel", "level": "Garage"}]})",
       {"field 'level'", "unknown name"}},
      {"missing nested template", R"({"name": "A", "children": [{"template": "Nowhere"}]})",
       {"Template 'Nowhere'", "file not found"}},
      {"bad element in a list", R"({"name": "A", "components": [{"type": "Panel", "route": ["Menu", true]}]})",
       {"field 'route'", "expected an integer or a name"}},
      {"bad transform", R"({"name": "A", "position": [1]})", {"object 'A'", "field 'position'"}},
      // Numbers a field cannot hold: the parser's own range, then the field's.
      {"number beyond a double", R"({"name": "A", "components": [{"type": "Panel", "speed": 1e400}]})",
       {"Template 'Broken'", "Broken.json", "bad JSON", "1e400"}},
      {"integer beyond an int", R"({"name": "A", "components": [{"type": "Panel", "count": 3000000000}]})",
       {"field 'count'", "integer out of range"}},
      {"whole float beyond a long long", R"({"name": "A", "components": [{"type": "Panel", "count": 1e300}]})",
       {"field 'count'", "expected an integer"}},
      {"number beyond a float", R"({"name": "A", "components": [{"type": "Panel", "speed": 1e300}]})",
       {"field 'speed'", "number out of range"}},
      {"position beyond a float", R"({"name": "A", "position": [1e300, 0]})", {"field 'position'", "a float holds"}},
      {"enum number beyond its type", R"({"name": "A", "components": [{"type": "Panel", "level": 1e15}]})",
       {"field 'level'", "expected an integer or a name"}},
      // Deep nesting: a limit for objects, and one for any JSON before it is parsed.
      {"objects nested 65 deep", NestedObjects(65), {"Broken.json", "nested deeper than 64 levels"}},
      {"arrays nested 30000 deep", R"({"name": "A", "children": )" + std::string(30000, '[') + std::string(30000, ']') + "}",
       {"Broken.json", "bad JSON", "nested deeper than 256 levels"}},
      {"nested template outside the asset folder", R"({"name": "A", "children": [{"template": "../../etc/passwd"}]})",
       {"Template '../../etc/passwd'", "refused path"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case reuses the path "Broken", and a failed load is remembered. Without this call the
    // later cases would get the first failure back, with nothing logged.
    TemplateLibrary::ClearCache();
    Write("Broken", c.json);
    // Created anew for each case, so a piece found in the log cannot come from an earlier one.
    LogCapture log;
    EXPECT_EQ(TemplateLibrary::Load("Broken"), nullptr);
    for (const char* piece : c.expected) EXPECT_TRUE(log.Contains(piece)) << "missing '" << piece << "' in\n" << log.text();
    // Loading, even when it fails halfway through the children, must leave no objects behind in
    // the world.
    EXPECT_EQ(world.objectCount(), 0u);
  }
}

TEST_F(TemplateFixture, TemplatesLoadThroughResourcesToo) {
  Write("Parts/Button", kButton);
  // Resources has to learn how to load templates before the first Load<Template> below.
  RegisterTemplateResources();
  Resources::SetRoot(dir.string());
  auto viaResources = Resources::Load<Template>("Parts/Button");
  ASSERT_TRUE(viaResources);
  // The same pointer from both sides shows that Resources hands out the library's template and
  // does not parse a second one.
  EXPECT_EQ(viaResources.get(), TemplateLibrary::Load("Parts/Button").get());
  EXPECT_EQ(Resources::LoadAll<Template>("Parts").size(), 1u);
  // The resource cache is shared by the whole process, while the files behind it vanish with this
  // fixture.
  Resources::ClearCache();
}

TEST_F(TemplateFixture, CyclesAndMissingFilesFailOnceWithoutCrashing) {
  // The two files contain each other, so loading either one comes back to itself; the load has to
  // notice this instead of recursing without end.
  Write("Loop/A", R"({"children": [{"template": "Loop/B"}]})");
  Write("Loop/B", R"({"children": [{"template": "Loop/A"}]})");
  LogCapture log;
  EXPECT_EQ(TemplateLibrary::Load("Loop/A"), nullptr);
  EXPECT_TRUE(log.Contains("cycle"));
  // Drops the lines about the cycle, so the count below covers only the two loads of "Missing".
  log.Clear();
  EXPECT_EQ(TemplateLibrary::Load("Missing"), nullptr);
  EXPECT_EQ(TemplateLibrary::Load("Missing"), nullptr);
  EXPECT_EQ(log.errorCount(), 1);  // a failed load is remembered, not reported every time
  // An empty template reference gives no object and does not crash.
  EXPECT_EQ(Instantiate(TemplateRef{}), nullptr);
}

TEST_F(TemplateFixture, SixtyFourLevelsOfObjectsAndThirtyTwoNestedTemplatesStillLoad) {
  // The deepest nesting that is allowed; the table of broken templates covers 65, the first depth
  // that is refused.
  Write("Deep", NestedObjects(64));
  TemplateRef deep = TemplateLibrary::Load("Deep");
  ASSERT_TRUE(deep);
  EXPECT_EQ(deep->objectCount(), 64);

  // Chain/0 holds Chain/1, which holds Chain/2, ...: 32 files load, a 33rd nested in them does not.
  auto writeChain = [&](int files) {
    // Both runs write the same paths. Without clearing, the second run would get the Chain/0
    // cached by the first, and the load that should fail would succeed.
    TemplateLibrary::ClearCache();
    for (int i = 0; i < files; ++i) {
      // Every file but the last holds the next one. With two files, Chain/0 becomes {"name": "C",
      // "children": [{"template": "Chain/1"}]} and Chain/1 just {"name": "C"}.
      const std::string next = i + 1 < files ? R"(, "children": [{"template": "Chain/)" + std::to_string(i + 1) + "\"}]" : "";
      Write("Chain/" + std::to_string(i), R"({"name": "C")" + next + "}");
    }
  };
  writeChain(32);
  EXPECT_TRUE(TemplateLibrary::Load("Chain/0"));
  // One file more than the limit. The load starts at Chain/0 as before, but now the whole chain
  // fails, not just its last link.
  writeChain(33);
  LogCapture log;
  EXPECT_EQ(TemplateLibrary::Load("Chain/0"), nullptr);
  EXPECT_TRUE(log.Contains("templates nested in each other more than 32 deep")) << log.text();
}
