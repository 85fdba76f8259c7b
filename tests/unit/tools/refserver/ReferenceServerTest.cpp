// The reference server misbehaves exactly as asked, as the game's HTTP client sees it, keeps what arrived with
// the answer each got, and reads its fault texts strictly.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/Dispatcher.h"
#include "platform/http/HttpClient.h"
#include "platform/http/HttpRequest.h"
#include "tools/refserver/ReferenceServer.h"

namespace {

using platform::HttpResult;

// Sends one request and waits on this thread until it is done or 15 seconds have passed. The
// result arrives through the main-thread dispatcher, so the loop has to drain it; sleeping alone
// would never see the request finish. After 15 seconds the request comes back unfinished, which is
// why the first test asserts isDone.
std::shared_ptr<platform::HttpRequest> Fetch(const std::string& url, std::chrono::milliseconds timeout) {
  platform::HttpClient client;
  auto request = platform::HttpRequest::Get(url);
  request->options.timeout = timeout;
  client.Send(request);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  while (!request->isDone() && std::chrono::steady_clock::now() < end) {
    engine::MainThreadDispatcher::Drain();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return request;
}

TEST(ReferenceServer, EachFaultReachesTheClientAsItSays) {
  struct Case {
    const char* fault;
    HttpResult result;
    long status;
    const char* bodyStarts;  // the answer's first bytes, "" when not checked
    // Least time the exchange must take, a little under the nominal delay to allow for timer
    // differences.
    double minSeconds;
  };
  // The two gzip answers are matched on their compressed bytes: the client hands the body over
  // without unpacking it, so a cut stream still counts as a success.
  const Case kCases[] = {
      {"", HttpResult::Success, 200, "ok", 0},
      {"delay=600", HttpResult::Success, 200, "ok", 0.55},
      {"status=503", HttpResult::HttpError, 503, "", 0},
      {"status=404", HttpResult::HttpError, 404, "", 0},
      {"garbage", HttpResult::Success, 200, "\x01\xfe garbage", 0},
      {"gzip-cut", HttpResult::Success, 200, "\x1f\x8b", 0},
      {"gzip-big", HttpResult::Success, 200, "\x1f\x8b", 0},
      {"huge", HttpResult::NetworkError, 0, "", 0},     // beyond the client's 8 MiB cap
      {"drop", HttpResult::NetworkError, 0, "", 0},     // the line closes before the body
      {"timeout=5000", HttpResult::NetworkError, 0, "", 0.45},  // the client gives up after its 500 ms
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.fault);
    // A new server for each case, so no fault or recorded request carries over.
    refserver::ReferenceServer server;
    ASSERT_TRUE(server.running());
    std::string error;
    if (*c.fault) {
      ASSERT_TRUE(server.AddFault(std::string(c.fault) + "@/api/session", error)) << error;
    }
    const auto begin = std::chrono::steady_clock::now();
    // The comparison adds 1000 ms when it is true. The delayed answer, at least 0.55 s, gets 1500
    // ms and arrives in time; the timeout case, at 0.45 s, keeps the 500 ms that are meant to run
    // out.
    auto request = Fetch(server.Url("/game/api/session"), std::chrono::milliseconds(500 + 1000 * (c.minSeconds > 0.5)));
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    ASSERT_TRUE(request->isDone());
    EXPECT_EQ(request->result(), c.result) << request->error();
    if (c.status) {
      EXPECT_EQ(request->responseCode(), c.status);
    }
    EXPECT_EQ(request->text().rfind(c.bodyStarts, 0), 0u);
    EXPECT_GE(took, c.minSeconds);
    const refserver::SeenRequest seen = server.Last("/game/api/session");
    EXPECT_EQ(seen.method, "GET") << "kept, faulted or not";
    // A silent answer is marked when the server gives up on it, after the client has.
    if (std::string(c.fault).rfind("timeout", 0) != 0) {
      EXPECT_EQ(seen.fault, c.fault);
    }
  }
}

TEST(ReferenceServer, AFaultKeepsToItsPathAndItsCount) {
  refserver::ReferenceServer server;
  std::string error;
  // The fault may fire twice on this path. The request to the other path comes first and must not
  // use up one of the two.
  ASSERT_TRUE(server.AddFault("status=500@/report*2", error)) << error;
  EXPECT_EQ(Fetch(server.Url("/x/api/install"), std::chrono::seconds(5))->responseCode(), 200) << "another path";
  for (long expected : {500L, 500L, 200L}) EXPECT_EQ(Fetch(server.Url("/x/report"), std::chrono::seconds(5))->responseCode(), expected);
  std::vector<int> statuses;
  for (const auto& r : server.seen()) statuses.push_back(r.status);
  EXPECT_EQ(statuses, (std::vector<int>{200, 500, 500, 200})) << "each arrival with the answer it got";
}

TEST(ReferenceServer, FaultTextsAreReadStrictly) {
  struct Case {
    const char* text;
    bool ok;
  };
  // The refused texts break one rule each: status codes below 100 or above 599, a count of zero, a
  // negative delay, a value where none is taken, letters after a number, an unknown word.
  const Case kCases[] = {{"delay=250@/api/init*3", true}, {"drop", true},         {"status=429", true},
                         {"status=99", false},            {"status=600", false},  {"delay=-1", false},
                         {"garbage=5", false},            {"slow", false},        {"status=503*0", false},
                         {"delay=12x", false},            {"", false}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    refserver::Fault f;
    std::string error;
    EXPECT_EQ(refserver::Fault::Parse(c.text, f, error), c.ok) << error;
    if (!c.ok) {
      EXPECT_NE(error.find(c.text), std::string::npos) << "the error names the text: " << error;
    }
  }
}

}  // namespace
