// Ending transfers early: aborting, dropping a request, and closing the client while transfers run or while
// their answers wait for the next frame. No callback may run once its request or client is gone.
// These tests mean most under ASan/UBSan (ctest label sanitize, scripts/test's sanitizer job): a callback that
// reaches a request or client already gone shows there as a use-after-free, a transfer left behind as a leak.
#include <gtest/gtest.h>

#include "tools/refserver/ReferenceServer.h"
#include "TestSupport.h"
#include "platform/http/HttpClient.h"

namespace {

using namespace std::chrono_literals;
using platform::HttpClient;
using platform::HttpRequest;

// Counts callbacks; outlives the requests it watches.
struct Calls {
  std::shared_ptr<int> count = std::make_shared<int>(0);
  HttpRequest::Callback Counter() const {
    return [count = count](HttpRequest&) { ++*count; };
  }
};

class HttpLifetimeTest : public testing::TestWithParam<const char*> {
 protected:
  void SetUp() override { ASSERT_TRUE(server.running()); }
  // The client still works for new requests.
  void ExpectClientStillWorks(HttpClient& c) {
    auto next = HttpRequest::Get(server.Url("/echo"));
    c.Send(next);
    ASSERT_TRUE(http_test::RunFramesUntilDone(next));
    EXPECT_EQ(next->text(), "hello");
  }

  refserver::ReferenceServer server;
};

// /hold: waiting for the first byte of the answer; /stream: in the middle of a body that keeps coming.
INSTANTIATE_TEST_SUITE_P(Transfers, HttpLifetimeTest, testing::Values("/hold", "/stream"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param + 1); });

TEST_P(HttpLifetimeTest, AbortEndsTheRequestAtOnceWithoutItsCallback) {
  HttpClient client;
  Calls calls;
  auto request = HttpRequest::Get(server.Url(GetParam()));
  request->SetOnComplete(calls.Counter());
  client.Send(request);
  ASSERT_TRUE(server.WaitForRequests(GetParam(), 1, 5s));
  http_test::RunFramesFor(30ms);
  ASSERT_FALSE(request->isDone());

  request->Abort();
  EXPECT_TRUE(request->isDone());
  EXPECT_TRUE(request->isNetworkError());
  EXPECT_EQ(request->error(), "aborted");
  EXPECT_EQ(client.activeCount(), 0u);
  request->Abort();  // twice is harmless

  server.Release();
  http_test::RunFramesFor(50ms);
  EXPECT_EQ(*calls.count, 0);
  EXPECT_EQ(request->error(), "aborted");
  ExpectClientStillWorks(client);
}

TEST_P(HttpLifetimeTest, DroppingTheRequestCancelsItsTransfer) {
  HttpClient client;
  Calls calls;
  auto request = HttpRequest::Get(server.Url(GetParam()));
  request->SetOnComplete(calls.Counter());
  client.Send(request);
  ASSERT_TRUE(server.WaitForRequests(GetParam(), 1, 5s));

  request.reset();
  EXPECT_EQ(client.activeCount(), 0u);
  server.Release();
  http_test::RunFramesFor(50ms);
  EXPECT_EQ(*calls.count, 0);
  ExpectClientStillWorks(client);
}

TEST_P(HttpLifetimeTest, ClosingTheClientEndsItsTransfersWithoutWaitingForTheServer) {
  auto client = std::make_unique<HttpClient>();
  Calls calls;
  auto request = HttpRequest::Get(server.Url(GetParam()));
  request->SetOnComplete(calls.Counter());
  client->Send(request);
  ASSERT_TRUE(server.WaitForRequests(GetParam(), 1, 5s));

  client.reset();
  // The server still holds its answer (for up to 10 s): closing did not wait for it.
  if (std::string(GetParam()) == "/hold") {
    EXPECT_EQ(server.finished("/hold"), 0u);
  }
  EXPECT_TRUE(request->isDone());
  EXPECT_TRUE(request->isNetworkError());
  EXPECT_NE(request->error().find("closed"), std::string::npos) << request->error();
  http_test::RunFramesFor(30ms);
  EXPECT_EQ(*calls.count, 0);
  request->Abort();  // the client is gone: nothing to cancel, nothing happens
  request.reset();
}

TEST(HttpLifetime, AnswersWaitingForTheNextFrameAreDroppedWithTheirClient) {
  refserver::ReferenceServer server;
  ASSERT_TRUE(server.running());
  auto client = std::make_unique<HttpClient>();
  Calls calls;
  auto request = HttpRequest::Get(server.Url("/echo"));
  request->SetOnComplete(calls.Counter());
  client->Send(request);
  ASSERT_TRUE(http_test::WaitForPostedAnswer());

  client.reset();
  engine::MainThreadDispatcher::Drain();
  EXPECT_EQ(*calls.count, 0);
  EXPECT_TRUE(request->isNetworkError());
}

TEST(HttpLifetime, AnswersWaitingForTheNextFrameAreDroppedWithTheirRequest) {
  refserver::ReferenceServer server;
  ASSERT_TRUE(server.running());
  HttpClient client;
  Calls calls;
  auto request = HttpRequest::Get(server.Url("/echo"));
  request->SetOnComplete(calls.Counter());
  client.Send(request);
  ASSERT_TRUE(http_test::WaitForPostedAnswer());

  request.reset();
  engine::MainThreadDispatcher::Drain();
  EXPECT_EQ(*calls.count, 0);
  EXPECT_EQ(client.activeCount(), 0u);
}

TEST(HttpLifetime, ACallbackMayDropItsRequestAndSendTheNextOne) {
  refserver::ReferenceServer server;
  ASSERT_TRUE(server.running());
  HttpClient client;
  std::shared_ptr<HttpRequest> current = HttpRequest::Get(server.Url("/status/500"));
  std::shared_ptr<HttpRequest> retry;
  int attempts = 0;
  current->SetOnComplete([&](HttpRequest& done) {
    ++attempts;
    EXPECT_TRUE(done.isHttpError());
    current.reset();  // the owner lets go of the request inside its own callback
    retry = HttpRequest::Get(server.Url("/echo"));
    client.Send(retry);
  });
  client.Send(current);
  const auto end = std::chrono::steady_clock::now() + 10s;
  while (!(retry && retry->isDone()) && std::chrono::steady_clock::now() < end) http_test::RunFramesFor(1ms);
  EXPECT_EQ(attempts, 1);
  ASSERT_TRUE(retry && retry->isDone());
  EXPECT_EQ(retry->text(), "hello");
}

TEST(HttpLifetime, ClosingAnIdleClientIsImmediate) {
  // Creating and closing clients in a row must not leak threads or handles. Only means something under
  // ASan/UBSan (ctest label sanitize, scripts/test's sanitizer job), whose leak check sees what is left.
  for (int i = 0; i < 20; ++i) {
    HttpClient client;
    EXPECT_EQ(client.activeCount(), 0u);
  }
}

}  // namespace
