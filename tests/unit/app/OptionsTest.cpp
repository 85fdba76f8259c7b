/*
 * Checks command line parsing from the caller's side: a good line yields options, a bad one an
 * empty result and a message in the error string. Three of the tests are tables of argument lists,
 * with a trace on each row so that a failure shows which one broke. Table rows match only a
 * fragment of the message, while the missing-argument check builds the whole message from the
 * parser's own option table. The last test holds README.md and the help text to that same table.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Options.h"

using app::ParseOptions;

TEST(Options, GoodCommandLines) {
  std::string error;
  auto o = ParseOptions({"--headless", "--frames", "120", "--fixed-dt", "0.0166", "--size", "720x1280", "--seed", "7"},
                        error);
  // An assertion that stops the test, since the lines below dereference the result.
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
  // -1 means that no frame count was given; a negative count such as -3 is refused on the command
  // line, as the next test shows.
  EXPECT_EQ(defaults->frames, -1);
  EXPECT_EQ(defaults->width, 1280);
}

TEST(Options, BadCommandLinesSayWhatIsWrong) {
  struct Case {
    std::vector<std::string> args;
    const char* expected;
  };
  // The rows mix text that is no number ("ten"), numbers out of range ("-3", a step of "0", "nan",
  // which parses as a float), and sizes with a missing part, too small a value or a part too many.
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
    // front() needs at least one argument, so a row with an empty list cannot be added here.
    SCOPED_TRACE(c.args.front());
    std::string error;
    EXPECT_FALSE(ParseOptions(c.args, error));
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
}

TEST(Options, EachOptionDoesWhatItsHelpSays) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    // A lambda without captures converts to this plain function pointer, so a row's check can look
    // only at the options it is handed.
    bool (*holds)(const app::Options&);
  };
  // Frames count from 0, so 40 frames make 39 the last one, and without --frames the screenshot is
  // taken at frame 0. Asking for every fifth frame leaves the list empty, with no default frame
  // added, and a given list keeps its order: 3,10,0 is not sorted.
  const Case cases[] = {
      {"fullscreen", {"--fullscreen"}, [](const app::Options& o) { return o.fullscreen; }},
      {"assets", {"--assets", "/tmp/a"}, [](const app::Options& o) { return o.assets == "/tmp/a"; }},
      {"touches", {"--touches", "t.touches"}, [](const app::Options& o) { return o.touches == "t.touches"; }},
      {"demo", {"--demo"}, [](const app::Options& o) { return o.scene == "Demo"; }},
      {"scene", {"--scene", "PainterDemo"}, [](const app::Options& o) { return o.scene == "PainterDemo"; }},
      {"help", {"--help"}, [](const app::Options& o) { return o.help; }},
      {"help alias", {"-h"}, [](const app::Options& o) { return o.help; }},
      {"screenshot alone takes the last frame", {"--frames", "40", "--screenshot", "shots"},
       [](const app::Options& o) { return o.screenshotDir == "shots" && o.screenshotAt == std::vector<int>{39}; }},
      {"screenshot without frames takes the first", {"--screenshot", "shots"},
       [](const app::Options& o) { return o.screenshotAt == std::vector<int>{0}; }},
      {"screenshot every", {"--screenshot", "s", "--screenshot-every", "5"},
       [](const app::Options& o) { return o.screenshotEvery == 5 && o.screenshotAt.empty(); }},
      {"screenshot at", {"--screenshot", "s", "--screenshot-at", "3,10,0"},
       [](const app::Options& o) { return o.screenshotAt == std::vector<int>{3, 10, 0}; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    auto o = ParseOptions(c.args, error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(c.holds(*o));
  }
}

TEST(Options, MoreBadCommandLinesSayWhatIsWrong) {
  struct Case {
    std::vector<std::string> args;
    const char* expected;
  };
  // "1,,2" splits into "1", "" and "2", and the empty piece is the one quoted in the message. In
  // the last row the trace shows --headless, though the word refused is the one after it.
  const Case cases[] = {
      {{"--screenshot-at", "1,,2"}, "--screenshot-at: '' is not a frame number"},
      {{"--screenshot-every", "0"}, "not a number of frames"},
      {{"--scene", "../Demo"}, "not a scene name"},
      {{"--seed", "-1"}, "not a non-negative number"},
      {{"--headless", "extra"}, "unknown option 'extra'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front());
    std::string error;
    EXPECT_FALSE(ParseOptions(c.args, error));
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
  // Every option that takes an argument says what it needs when the argument is missing.
  for (const app::OptionRow& row : app::OptionTable()) {
    if (!row.argument) continue;
    SCOPED_TRACE(row.name);
    std::string error;
    // The option comes last so that no following word can be taken as its argument; the valid
    // --headless before it must not hide the error.
    EXPECT_FALSE(ParseOptions({"--headless", row.name}, error));
    EXPECT_EQ(error, std::string(row.name) + " needs " + row.needs);
  }
}

// README.md's option table is the table the parser runs on: an option added, renamed or reworded shows up here
// until the README says the same.
TEST(Options, ReadmeListsExactlyTheOptionsOfTheParser) {
  // Found through the source folder the build passes in, so the test does not depend on the
  // working directory.
  std::ifstream in(std::string(LAVIMO_SOURCE_DIR) + "/README.md");
  ASSERT_TRUE(in.good()) << "cannot read README.md";
  std::stringstream text;
  text << in.rdbuf();
  const std::string readme = text.str();
  const std::string begin = "<!-- options:begin -->\n", end = "<!-- options:end -->";
  const size_t from = readme.find(begin), to = readme.find(end);
  ASSERT_NE(from, std::string::npos) << "README.md has no " << begin;
  ASSERT_NE(to, std::string::npos) << "README.md has no " << end;
  // The begin marker includes its line break, so the compared text starts with the table itself. A
  // line break before the end marker counts as part of the table.
  EXPECT_EQ(readme.substr(from + begin.size(), to - from - begin.size()), app::OptionsMarkdownTable())
      << "put this table between the markers of README.md:\n"
      << app::OptionsMarkdownTable();
  // Only the option's name is looked for in the help text; its wording there is not compared.
  for (const app::OptionRow& row : app::OptionTable())
    EXPECT_NE(std::string(app::UsageText()).find(row.name), std::string::npos) << row.name << " is not in --help";
}
