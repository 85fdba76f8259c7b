#include <gtest/gtest.h>

#include "app/Options.h"

using app::ParseOptions;

TEST(Options, GoodCommandLines) {
  std::string error;
  auto o = ParseOptions({"--headless", "--frames", "120", "--fixed-dt", "0.0166", "--size", "720x1280", "--seed", "7"},
                        error);
  ASSERT_TRUE(o) << error;
  EXPECT_TRUE(o->headless);
  EXPECT_EQ(o->frames, 120);
  EXPECT_DOUBLE_EQ(o->fixedDt, 0.0166);
  EXPECT_EQ(o->width, 720);
  EXPECT_EQ(o->height, 1280);
  EXPECT_EQ(o->seed, 7u);
  auto defaults = ParseOptions({}, error);
  ASSERT_TRUE(defaults);
  EXPECT_FALSE(defaults->headless);
  EXPECT_EQ(defaults->frames, -1);
  EXPECT_EQ(defaults->width, 1280);
}

TEST(Options, BadCommandLinesSayWhatIsWrong) {
  struct Case {
    std::vector<std::string> args;
    const char* expected;
  };
  const Case cases[] = {
      {{"--frames"}, "--frames needs"},
      {{"--frames", "ten"}, "not a number of frames"},
      {{"--frames", "-3"}, "not a number of frames"},
      {{"--fixed-dt", "0"}, "not a step"},
      {{"--fixed-dt", "nan"}, "not a step"},
      {{"--size", "1280"}, "not a size"},
      {{"--size", "10x10"}, "not a size"},
      {{"--size", "1280x720x3"}, "not a size"},
      {{"--fly"}, "unknown option '--fly'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front());
    std::string error;
    EXPECT_FALSE(ParseOptions(c.args, error));
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
}
