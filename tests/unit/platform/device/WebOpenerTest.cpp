/*
 * Tests which addresses WebOpener accepts and how an accepted one reaches the program that opens
 * it. The table-driven part compares Check with the expected verdict, then calls Open under a
 * Recording to see what was passed on and what was logged. The second part makes a small shell
 * script the opener and reads back the arguments it received. The opener program is a static
 * setting of WebOpener, so that part saves it and restores it after each test.
 */
#include "platform/device/WebOpener.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/core/Log.h"

namespace {

using platform::WebOpener;
using Verdict = WebOpener::Verdict;

// The url is a std::string because one case holds a nul byte, which would end a C string early,
// and two are built to an exact length.
struct Case {
  const char* name;
  std::string url;
  Verdict verdict;
};

const Case kCases[] = {
    {"site", "https://example.com", Verdict::Accepted},
    {"policy_page", "https://example.com/privacy", Verdict::Accepted},
    {"upper_case_scheme", "HTTPS://Example.COM/terms", Verdict::Accepted},
    {"port_query_fragment", "https://shop.example.com:8443/gp/product/org.lavimo?x=1&y=2#top", Verdict::Accepted},
    {"store_details", "market://details?id=org.lavimo.cars", Verdict::Accepted},
    {"store_search", "market://search?q=pub:Lavimo%20Games", Verdict::Accepted},
    {"empty", "", Verdict::Empty},
    {"plain_http", "http://example.com", Verdict::BadScheme},
    {"file", "file:///etc/passwd", Verdict::BadScheme},
    {"javascript", "javascript:alert(1)", Verdict::BadScheme},
    {"no_scheme", "example.com/privacy", Verdict::BadScheme},
    {"option_for_the_opener", "--help", Verdict::BadScheme},
    {"https_without_slashes", "https:example.com", Verdict::BadScheme},
    {"store_without_target", "market://", Verdict::BadScheme},
    {"no_host", "https:///privacy", Verdict::BadHost},
    {"user_name_before_host", "https://example.com@elsewhere.net/", Verdict::BadHost},
    {"host_starting_with_dot", "https://.example.com", Verdict::BadHost},
    {"empty_port", "https://example.com:/x", Verdict::BadHost},
    {"port_not_a_number", "https://example.com:80a/x", Verdict::BadHost},
    {"newline", "https://example.com/\nrm -rf /", Verdict::BadCharacter},
    {"nul_byte", std::string("https://example.com/\0x", 21), Verdict::BadCharacter},
    {"escape", "https://example.com/\x1b[2J", Verdict::BadCharacter},
    {"delete_byte", "https://example.com/\x7f", Verdict::BadCharacter},
    {"space", "https://example.com/a b", Verdict::BadCharacter},
    {"non_ascii", "https://ex\xc3\xa4mple.com/", Verdict::BadCharacter},
    {"longest_accepted", "https://example.com/" + std::string(WebOpener::kMaxLength - 20, 'a'), Verdict::Accepted},
    {"one_byte_too_long", "https://example.com/" + std::string(WebOpener::kMaxLength - 19, 'a'), Verdict::TooLong},
};

class WebOpenerCheck : public testing::TestWithParam<Case> {};

// Check and Open have to agree: an accepted address is passed on once without an error, and a
// refused one leaves exactly one error and no recorded address.
TEST_P(WebOpenerCheck, OpensOnlyAcceptedAddressesAndLogsRefusals) {
  const Case& c = GetParam();
  EXPECT_EQ(WebOpener::Check(c.url), c.verdict) << WebOpener::VerdictName(WebOpener::Check(c.url));

  // The capture and the recording have to be in place before Open runs, as they are what the
  // assertions below read.
  engine::LogCapture log;
  WebOpener::Recording recording;
  const bool opened = WebOpener::Open(c.url);
  if (c.verdict == Verdict::Accepted) {
    EXPECT_TRUE(opened);
    ASSERT_EQ(recording.urls().size(), 1u);
    // The address goes on byte for byte: the upper-case scheme and host, for example, are not
    // rewritten in lower case.
    EXPECT_EQ(recording.urls()[0], c.url);
    EXPECT_EQ(log.errorCount(), 0) << log.text();
  } else {
    EXPECT_FALSE(opened);
    EXPECT_TRUE(recording.urls().empty());
    EXPECT_EQ(log.errorCount(), 1);
    EXPECT_TRUE(log.Contains("WebOpener:Open:refused")) << log.text();
    EXPECT_TRUE(log.Contains(WebOpener::VerdictName(c.verdict))) << log.text();
    // The refused bytes are shown escaped: one log line, whatever the address held.
    EXPECT_EQ(log.text().find('\n'), log.text().size() - 1) << log.text();
  }
}

INSTANTIATE_TEST_SUITE_P(Addresses, WebOpenerCheck, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// A stand-in opener that writes how many arguments it got and each one on its own line.
class WebOpenerProgram : public testing::Test {
 protected:
  void SetUp() override {
    // The process id in the name keeps test processes that run side by side out of each other's
    // directory.
    dir_ = std::filesystem::temp_directory_path() / ("webopener_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
    out_ = dir_ / "args.txt";
    script_ = dir_ / "fake-open";
    // The script writes to args.tmp and then renames it, so args.txt appears only once it is
    // complete and a reader that waits for it cannot see half of it. The stream is a temporary,
    // closed at the end of this statement, before the script can be run.
    std::ofstream(script_) << "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > \""
                           << (dir_ / "args.tmp").string() << "\"\nmv \"" << (dir_ / "args.tmp").string() << "\" \""
                           << out_.string() << "\"\n";
    // A newly written file has no execute permission, and without it the script could not be
    // started directly.
    chmod(script_.c_str(), 0755);
    previous_ = WebOpener::Program();
    WebOpener::SetProgram(script_.string());
  }
  void TearDown() override {
    WebOpener::SetProgram(previous_);
    std::filesystem::remove_all(dir_);
  }
  // Waits (bounded) for the stand-in to have written its file.
  std::string Arguments() {
    // At most 500 waits of 10 ms, about 5 seconds. If the file never comes, the read below fails
    // and the result is an empty string, which the comparison in the test then reports.
    for (int i = 0; i < 500 && !std::filesystem::exists(out_); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(out_);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::filesystem::path dir_, out_, script_;
  std::string previous_;
};

TEST_F(WebOpenerProgram, HandsTheAddressAsOneArgumentWithoutAShell) {
  // Shell words, quotes and substitutions stay inside the one argument: nothing in them is run.
  const std::string marker = (dir_ / "ran").string();
  // A plain space would be refused by Check, so the words are parted by %20 and by ${IFS}, which a
  // shell would turn into white space. A shell reading this text could therefore create the marker
  // file.
  const std::string url = "https://example.com/a?b=1&c=$(touch%20" + marker + ")';touch${IFS}" + marker + ";'`id`|x";
  // A refusal here ends the test at once; otherwise Arguments would wait its full time for a
  // script that was not started.
  ASSERT_EQ(WebOpener::Check(url), Verdict::Accepted);
  EXPECT_TRUE(WebOpener::Open(url));
  // The leading 1 is the script's argument count: an address split at a quote or semicolon would
  // give a different count or different lines.
  EXPECT_EQ(Arguments(), "1\n" + url + "\n");
  EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST_F(WebOpenerProgram, MissingProgramIsLoggedNotThrown) {
  // The path lies in this test's own directory, where no such file was made. The address itself is
  // acceptable, so the false result comes from the start and not from the check.
  WebOpener::SetProgram((dir_ / "no-such-opener").string());
  engine::LogCapture log;
  EXPECT_FALSE(WebOpener::Open("https://example.com/privacy"));
  EXPECT_TRUE(log.Contains("WebOpener:Open:cannot start")) << log.text();
}

TEST_F(WebOpenerProgram, RefusedAddressStartsNothing) {
  engine::LogCapture log;
  EXPECT_FALSE(WebOpener::Open("file:///etc/passwd"));
  // Something that must not happen cannot be waited for, so this pause gives a wrongly started
  // script time to write its file. The working script is set as the opener, so a missing file is
  // not due to a program that cannot run.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(std::filesystem::exists(out_));
}

}  // namespace
