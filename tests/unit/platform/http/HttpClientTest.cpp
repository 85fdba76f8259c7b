// GET requests against the local server: answers, query parameters, error flags, headers, compression, size
// limits, redirects, several transfers at once, local files, and when the answer becomes visible.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "tools/refserver/ReferenceServer.h"
#include "TestSupport.h"
#include "engine/core/Log.h"
#include "platform/http/HttpClient.h"

namespace {

using namespace std::chrono_literals;
using platform::HttpClient;
using platform::HttpRequest;
using platform::HttpResult;
using RequestPtr = std::shared_ptr<HttpRequest>;

// Sends GET requests through a real client to a local server that the fixture owns, then compares
// what the request reports with what the server recorded under the same path. A test sets the
// options first, calls Send, and runs frames until the request is done, because an answer becomes
// visible only while frames run. Tests with a kCases table send all their requests before waiting,
// and pair kCases[i] with requests[i] afterwards. Server and client are new for each test, so
// counts of requests and transfers start from nothing.
class HttpClientTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server.running()); }
  // A timeout is recorded with EXPECT, not ASSERT: ASSERT returns without a value, which a
  // function returning a request cannot do. The caller therefore gets the request even when it did
  // not finish.
  RequestPtr GetDone(const std::string& pathAndQuery) {
    auto request = HttpRequest::Get(server.Url(pathAndQuery));
    client.Send(request);
    EXPECT_TRUE(http_test::RunFramesUntilDone(request));
    return request;
  }

  refserver::ReferenceServer server;
  HttpClient client;  // declared after the server: it goes first
};

TEST_F(HttpClientTest, GetDeliversStatusBodyAndHeaders) {
  auto request = GetDone("/echo");
  EXPECT_TRUE(request->succeeded()) << request->error();
  EXPECT_FALSE(request->isNetworkError());
  EXPECT_FALSE(request->isHttpError());
  EXPECT_EQ(request->responseCode(), 200);
  EXPECT_EQ(request->text(), "hello");
  EXPECT_EQ(request->bytes(), std::vector<uint8_t>({'h', 'e', 'l', 'l', 'o'}));
  EXPECT_EQ(request->GetResponseHeader("X-REPLY"), "yes");  // any case
  EXPECT_EQ(request->GetResponseHeader("X-Missing"), "");
  EXPECT_EQ(server.Last("/echo").method, "GET");
}

TEST_F(HttpClientTest, QueryParametersAreEscapedAndArriveWithTheirExactValues) {
  const platform::HttpQuery query = {
      {"name", "a b&c=d"}, {"word", "\xC3\xBC\xE2\x82\xAC"}, {"sum", "1+1"}, {"path", "a/b?c#d"}, {"empty", ""}};
  auto request = HttpRequest::Get(server.Url("/echo"), query);
  client.Send(request);
  ASSERT_TRUE(http_test::RunFramesUntilDone(request));
  ASSERT_TRUE(request->succeeded()) << request->error();

  const auto seen = server.Last("/echo");
  // The raw target is checked as well as the parsed values: a space must travel as %20 and a plus
  // as %2B, since a server that decodes a bare plus as a space would read 1+1 as "1 1".
  EXPECT_NE(seen.target.find("name=a%20b%26c%3Dd"), std::string::npos) << seen.target;
  EXPECT_NE(seen.target.find("sum=1%2B1"), std::string::npos) << seen.target;
  // The count catches a value that leaks into the structure: an unescaped ampersand in "a b&c=d"
  // would add a sixth parameter named c.
  ASSERT_EQ(seen.params.size(), query.size());
  for (const auto& [name, value] : query) {
    SCOPED_TRACE(name);
    auto it = seen.params.find(name);
    ASSERT_NE(it, seen.params.end());
    EXPECT_EQ(it->second, value);
  }
}

TEST_F(HttpClientTest, StatusFromFourHundredSetsTheHttpErrorFlagWithTheCode) {
  struct Case {
    int status;
    bool error;
  };
  // A 302 is no error here: with a redirect limit of 0 it is handed over as the answer, whereas a
  // limit of 3 that runs out is a network error in the failure test below.
  const Case kCases[] = {{200, false}, {204, false}, {302, false}, {400, true}, {404, true}, {500, true}, {503, true}};
  std::vector<RequestPtr> requests;
  for (const auto& c : kCases) {
    auto request = HttpRequest::Get(server.Url("/status/" + std::to_string(c.status)));
    request->options.maxRedirects = 0;  // see the 302 itself
    client.Send(request);
    requests.push_back(request);
  }
  ASSERT_TRUE(http_test::RunFramesUntilDone(requests));
  for (size_t i = 0; i < std::size(kCases); ++i) {
    const auto& c = kCases[i];
    const auto& r = *requests[i];
    SCOPED_TRACE(std::to_string(c.status) + ": " + r.error());
    EXPECT_EQ(r.responseCode(), c.status);
    EXPECT_EQ(r.isHttpError(), c.error);
    EXPECT_FALSE(r.isNetworkError());
    if (c.error) {
      EXPECT_NE(r.error().find(std::to_string(c.status)), std::string::npos) << r.error();
      EXPECT_EQ(r.text(), "status " + std::to_string(c.status));  // the server's explanation is kept
    } else {
      EXPECT_EQ(r.result(), HttpResult::Success);
    }
  }
}

TEST_F(HttpClientTest, FailuresWithoutAnAnswerSetTheNetworkErrorFlag) {
  struct Case {
    const char* name;
    std::string url;
    std::chrono::milliseconds timeout;
    bool acceptCompressed;
    int maxRedirects;
    const char* errorMentions;
  };
  // Each row has its own way to fail before a usable answer exists. The broken gzip row needs
  // acceptCompressed, because a body is decoded only when that is set; the redirect row asks for
  // n=10 with a limit of 3.
  const Case kCases[] = {
      {"connection refused", "http://127.0.0.1:" + std::to_string(refserver::ClosedPort()) + "/echo", 10s, false, 5,
       "connect"},
      {"timeout", server.Url("/hold"), 300ms, false, 5, "timed out"},
      {"broken gzip", server.Url("/gzip?kind=bad"), 10s, true, 5, ""},
      {"too many redirects", server.Url("/redirect?n=10"), 10s, false, 3, "redirect"},
      {"file address not allowed", "file:///etc/hostname", 10s, false, 5, "disabled"},
      {"scheme not allowed", "ftp://127.0.0.1/file", 10s, false, 5, ""},
      {"no address", "", 10s, false, 5, "no address"},
  };
  std::vector<RequestPtr> requests;
  for (const auto& c : kCases) {
    auto request = HttpRequest::Get(c.url);
    request->options.timeout = c.timeout;
    request->options.acceptCompressed = c.acceptCompressed;
    request->options.maxRedirects = c.maxRedirects;
    client.Send(request);
    requests.push_back(request);
  }
  ASSERT_TRUE(http_test::RunFramesUntilDone(requests));
  for (size_t i = 0; i < std::size(kCases); ++i) {
    SCOPED_TRACE(kCases[i].name);
    const auto& r = *requests[i];
    EXPECT_TRUE(r.isNetworkError()) << platform::HttpResultName(r.result());
    EXPECT_FALSE(r.isHttpError());
    EXPECT_FALSE(r.error().empty());
    // An empty errorMentions is found at position 0 of any text, so for those rows only the
    // non-empty check above says something about the message.
    EXPECT_NE(r.error().find(kCases[i].errorMentions), std::string::npos) << r.error();
  }
}

TEST_F(HttpClientTest, RedirectsWithinTheLimitAreFollowed) {
  auto request = GetDone("/redirect?n=3");
  EXPECT_TRUE(request->succeeded()) << request->error();
  EXPECT_EQ(request->text(), "hello");
  EXPECT_EQ(request->GetResponseHeader("location"), "");  // headers of the final answer only
  EXPECT_EQ(request->GetResponseHeader("x-reply"), "yes");
}

TEST_F(HttpClientTest, RequestHeadersArriveAndLineBreaksAreRefused) {
  engine::LogCapture log;
  auto request = HttpRequest::Get(server.Url("/echo"));
  request->SetRequestHeader("X-Game", "Lavimo");
  request->SetRequestHeader("Authorization", "Bearer abc");
  request->SetRequestHeader("x-game", "Lavimo 2");  // same name in another case: replaces
  request->SetRequestHeader("X-Evil", "a\r\nX-Injected: 1");
  request->SetRequestHeader("X-Bad:Name", "b");
  client.Send(request);
  ASSERT_TRUE(http_test::RunFramesUntilDone(request));
  ASSERT_TRUE(request->succeeded()) << request->error();

  const auto headers = server.Last("/echo").headers;
  // The server's headers are looked up by lower-case name. Testing count first matters because
  // at() throws for a missing name; this way an absent header fails as an ordinary mismatch with
  // empty text.
  EXPECT_EQ(headers.count("x-game") ? headers.at("x-game") : "", "Lavimo 2");
  EXPECT_EQ(headers.count("authorization") ? headers.at("authorization") : "", "Bearer abc");
  EXPECT_FALSE(headers.count("x-evil"));
  EXPECT_FALSE(headers.count("x-injected"));
  EXPECT_FALSE(headers.count("accept-encoding"));  // compression was not asked for
  // One error for the value with the line break and one for the name with the colon; replacing
  // X-Game logs none.
  EXPECT_EQ(log.errorCount(), 2);
  EXPECT_TRUE(log.Contains("Http:SetRequestHeader:"));
}

TEST_F(HttpClientTest, CompressedAnswersAreDecodedOnlyWhenAsked) {
  std::string expected;
  for (int i = 0; i < 100; ++i) expected += "compressed hello ";
  struct Case {
    const char* name;
    bool accept;
  };
  // The two requests run one after the other, because server.Last gives only the latest request
  // for /gzip and its headers have to be read before the next one is sent.
  for (const Case& c : {Case{"asked", true}, Case{"not asked", false}}) {
    SCOPED_TRACE(c.name);
    auto request = HttpRequest::Get(server.Url("/gzip?kind=good"));
    request->options.acceptCompressed = c.accept;
    client.Send(request);
    ASSERT_TRUE(http_test::RunFramesUntilDone(request));
    ASSERT_TRUE(request->succeeded()) << request->error();
    const auto headers = server.Last("/gzip").headers;
    if (c.accept) {
      EXPECT_EQ(request->text(), expected);
      EXPECT_NE(headers.count("accept-encoding") ? headers.at("accept-encoding").find("gzip") : std::string::npos,
                std::string::npos);
    } else {
      EXPECT_EQ(request->text(), refserver::Gzip(expected));  // the bytes as the server sent them
      EXPECT_FALSE(headers.count("accept-encoding"));
    }
  }
}

TEST_F(HttpClientTest, AnswersOverTheSizeLimitAreCutOffWithAnError) {
  struct Case {
    const char* name;
    std::string path;
    size_t limit;
    bool accept;
    bool fits;
  };
  // The limit is inclusive: 65536 bytes against 64 * 1024 fit, 300000 do not. Without a declared
  // length the size must be counted as data arrives, and in the gzip row a small body can grow
  // past 1048576 bytes while it is decoded.
  const Case kCases[] = {
      {"declared length", "/big?bytes=300000", 64 * 1024, false, false},
      {"no declared length", "/big-chunked?bytes=300000", 64 * 1024, false, false},
      {"gzip bomb, counted after decoding", "/gzip?kind=bomb", 1 << 20, true, false},
      {"exactly at the limit", "/big-chunked?bytes=65536", 64 * 1024, false, true},
  };
  std::vector<RequestPtr> requests;
  for (const auto& c : kCases) {
    auto request = HttpRequest::Get(server.Url(c.path));
    request->options.maxResponseBytes = c.limit;
    request->options.acceptCompressed = c.accept;
    client.Send(request);
    requests.push_back(request);
  }
  ASSERT_TRUE(http_test::RunFramesUntilDone(requests));
  for (size_t i = 0; i < std::size(kCases); ++i) {
    const auto& c = kCases[i];
    const auto& r = *requests[i];
    SCOPED_TRACE(c.name);
    EXPECT_LE(r.bytes().size(), c.limit);
    if (c.fits) {
      EXPECT_TRUE(r.succeeded()) << r.error();
      EXPECT_EQ(r.bytes().size(), c.limit);
    } else {
      EXPECT_TRUE(r.isNetworkError());
      EXPECT_NE(r.error().find("larger than"), std::string::npos) << r.error();
    }
  }
}

TEST_F(HttpClientTest, TransfersRunTogetherSoAStalledOneBlocksNoOther) {
  auto stalled = HttpRequest::Get(server.Url("/hold"));
  client.Send(stalled);
  // Without this wait the quick requests could overtake the stalled one, and the test would prove
  // nothing about a transfer that is already hanging.
  ASSERT_TRUE(server.WaitForRequests("/hold", 1, 5s));
  std::vector<RequestPtr> quick;
  for (int i = 0; i < 16; ++i) {
    quick.push_back(HttpRequest::Get(server.Url("/echo"), {{"i", std::to_string(i)}}));
    client.Send(quick.back());
  }
  // One stalled and sixteen quick transfers. No frame has run since they were sent, so quick ones
  // already answered in the background still count.
  EXPECT_EQ(client.activeCount(), 17u);
  ASSERT_TRUE(http_test::RunFramesUntilDone(quick));
  for (const auto& r : quick) EXPECT_EQ(r->text(), "hello");
  EXPECT_FALSE(stalled->isDone());
  server.Release();
  ASSERT_TRUE(http_test::RunFramesUntilDone(stalled));
  EXPECT_EQ(stalled->text(), "held");
  EXPECT_EQ(client.activeCount(), 0u);
}

TEST_F(HttpClientTest, FileAddressesReadLocalFilesWhenAllowed) {
  http_test::TempFolder folder;
  // The explicit length keeps the zero byte: 8 characters, the zero and 5 more make 14. Built from
  // the literal alone, the string would stop after "packaged".
  const std::string bytes("packaged\0bytes", 14);
  http_test::WriteFile(folder / "car.bytes", bytes);
  auto present = HttpRequest::Get("file://" + (folder / "car.bytes").string());
  auto missing = HttpRequest::Get("file://" + (folder / "missing.bytes").string());
  for (const auto& request : {present, missing}) {
    request->options.allowFiles = true;
    client.Send(request);
  }
  ASSERT_TRUE(http_test::RunFramesUntilDone({present, missing}));
  EXPECT_TRUE(present->succeeded()) << present->error();
  EXPECT_EQ(present->text(), bytes);
  // No HTTP exchange took place, so there is no status code and success cannot be judged by 200.
  EXPECT_EQ(present->responseCode(), 0);
  EXPECT_TRUE(missing->isNetworkError());
}

TEST_F(HttpClientTest, TheAnswerAppearsAndTheCallbackRunsOnceOnTheMainThreadDuringAFrame) {
  int calls = 0;
  // A default thread id belongs to no thread, so the comparison below also fails if the callback
  // never stored one.
  std::thread::id callbackThread;
  auto request = HttpRequest::Get(server.Url("/echo"));
  request->SetOnComplete([&](HttpRequest& done) {
    ++calls;
    callbackThread = std::this_thread::get_id();
    EXPECT_EQ(done.text(), "hello");
  });
  client.Send(request);
  // Waits without running a frame; a helper that runs frames would deliver the answer here and
  // leave nothing to observe.
  ASSERT_TRUE(http_test::WaitForPostedAnswer());
  // The transfer has finished in the background, but the game sees nothing until the next frame.
  EXPECT_FALSE(request->isDone());
  EXPECT_EQ(request->result(), HttpResult::InProgress);
  EXPECT_EQ(calls, 0);
  engine::MainThreadDispatcher::Drain();
  EXPECT_TRUE(request->isDone());
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(callbackThread, std::this_thread::get_id());
  http_test::RunFramesFor(20ms);
  EXPECT_EQ(calls, 1);
}

TEST_F(HttpClientTest, ARequestIsSentOnlyOnce) {
  engine::LogCapture log;
  int calls = 0;
  auto request = HttpRequest::Get(server.Url("/echo"));
  request->SetOnComplete([&](HttpRequest&) { ++calls; });
  client.Send(request);
  // Sent again while the first transfer is still unfinished from the game's view, and once more
  // below after it is done. Both repeats are refused with an error in the log, and neither
  // disturbs the first answer.
  client.Send(request);
  ASSERT_TRUE(http_test::RunFramesUntilDone(request));
  client.Send(request);
  http_test::RunFramesFor(20ms);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(server.seen().size(), 1u);
  EXPECT_TRUE(request->succeeded());
  EXPECT_EQ(log.errorCount(), 2);
  EXPECT_TRUE(log.Contains("Http:Send:"));
}

}  // namespace
