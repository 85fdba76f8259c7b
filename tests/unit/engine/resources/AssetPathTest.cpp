// The one path check every asset reader shares, and the nesting limit every JSON reader checks first.
#include <gtest/gtest.h>

#include <string>

#include "engine/resources/AssetPath.h"
#include "engine/resources/JsonLimits.h"

namespace {

// A path is refused as soon as any step climbs above the folder, even if it would come back.
// "Templates/../../x" goes 1, 0, -1 levels deep and fails, while "a/.." ends at 0 and passes. An
// empty part, as in "Templates//../..", adds no level.
TEST(AssetPath, StaysInsideTheAssetFolder) {
  struct Case {
    const char* path;
    bool safe;
  };
  const Case kCases[] = {
      {"Templates/Button", true},
      {"Animation/car_1/../car_2/Wonder", true},  // down and back up, still inside
      {"./Scenes/Boot", true},
      {"a/..", true},
      {"..foo/bar", true},  // a name that starts with dots
      {"", false},
      {"/etc/passwd", false},
      {"../assets-next-door/x", false},
      {"Templates/../../x", false},
      {"Templates//../..", false},
      {"..", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(engine::IsSafeAssetPath(c.path), c.safe);
  }
  // The explicit length of 23 keeps the text after the NUL; a plain literal would end there and
  // only "Templates/A" would be checked.
  EXPECT_FALSE(engine::IsSafeAssetPath(std::string("Templates/A\0/../../../x", 23)));
}

TEST(JsonLimits, NestingIsCountedOutsideStringsOnly) {
  struct Case {
    const char* name;
    std::string text;
    bool ok;
  };
  // Joined by append: g++ 12 warns falsely about "literal" + std::string chains.
  auto join = [](std::initializer_list<std::string> parts) {
    std::string text;
    for (const std::string& part : parts) text.append(part);
    return text;
  };
  // Opens over 2000 brackets but is never more than 3 deep, so a check that counted brackets
  // without closing them would fail.
  std::string siblings = "[";
  for (int i = 0; i < 1000; ++i) siblings.append("[[1]],");
  siblings.append("[1]]");
  const Case kCases[] = {
      {"256 arrays", join({std::string(256, '['), std::string(256, ']')}), true},
      {"257 arrays", join({std::string(257, '['), std::string(257, ']')}), false},
      {"257 mixed, unclosed", join({std::string(128, '['), std::string(129, '{')}), false},
      {"brackets inside a string", join({"[\"", std::string(1000, '['), "\"]"}), true},
      {"escaped quote keeps the string open", join({"[\"\\\"", std::string(1000, '{'), "\"]"}), true},
      {"one branch too deep",
       join({"[", std::string(300, '['), std::string(300, ']'), ",[", std::string(200, '['), std::string(201, ']'), "]"}),
       false},
      {"siblings do not add up", siblings, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_EQ(engine::CheckJsonDepth(c.text, error), c.ok);
    // The error text must be filled exactly when the check fails.
    EXPECT_EQ(error.empty(), c.ok) << error;
  }
  std::string error;
  EXPECT_FALSE(engine::CheckJsonDepth("{\n\"a\":\n[[[", error, 2));
  EXPECT_EQ(error, "nested deeper than 2 levels (line 3)");
}

}  // namespace
