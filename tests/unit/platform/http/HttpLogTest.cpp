// Failures are logged as "Http:<method>:<detail>", and secrets never reach the log.
#include <gtest/gtest.h>

#include "tools/refserver/ReferenceServer.h"
#include "TestSupport.h"
#include "engine/core/Log.h"
#include "platform/http/HttpClient.h"

namespace {

using platform::HttpClient;
using platform::HttpForm;
using platform::HttpRequest;

// Each case fails in its own way and carries the token in its query and a second secret in a
// header, so the masking is tested across status errors, a refused connection, a form post and a
// picture request.
TEST(HttpLog, FailuresAreLoggedWithTokenAndHeaderValuesMasked) {
  refserver::ReferenceServer server;
  ASSERT_TRUE(server.running());
  HttpClient client;
  const platform::HttpQuery secret = {{"id", "7"}, {"token", "TOKEN-S3CR3T"}};

  struct Case {
    const char* name;
    std::shared_ptr<HttpRequest> request;
    const char* line;  // the start of the expected error line
  };
  HttpForm form;
  form.AddField("Bundle", "com.example.lavimo");
  // The first two and the post pass their token as a query list, while the picture has it written
  // straight into its address; both ways must end up as "token=***" in the log.
  const Case kCases[] = {
      {"HTTP error", HttpRequest::Get(server.Url("/status/500"), secret), "[error] Http:Get:"},
      {"network error",
       HttpRequest::Get("http://127.0.0.1:" + std::to_string(refserver::ClosedPort()) + "/api/init", secret),
       "[error] Http:Get:"},
      {"form post", HttpRequest::Post(platform::AppendQuery(server.Url("/status/404"), secret), std::move(form)),
       "[error] Http:Post:"},
      {"picture", HttpRequest::GetImage(server.Url("/echo?token=TOKEN-S3CR3T")), "[error] Http:GetImage:"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // A fresh capture for each case keeps the count of one error below from including lines of the
    // previous case.
    engine::LogCapture log;
    c.request->SetRequestHeader("X-Api-Key", "HEADER-S3CR3T");
    client.Send(c.request);
    ASSERT_TRUE(http_test::RunFramesUntilDone(c.request));
    EXPECT_FALSE(c.request->succeeded());
    EXPECT_TRUE(log.Contains(c.line)) << log.text();
    EXPECT_TRUE(log.Contains("token=***")) << log.text();
    EXPECT_TRUE(log.Contains("X-Api-Key=***")) << log.text();  // the send line names the header, not its value
    EXPECT_FALSE(log.Contains("TOKEN-S3CR3T")) << log.text();
    EXPECT_FALSE(log.Contains("HEADER-S3CR3T")) << log.text();
    EXPECT_EQ(log.errorCount(), 1) << log.text();
  }
}

TEST(HttpLog, SuccessAndAbortLogNoError) {
  refserver::ReferenceServer server;
  ASSERT_TRUE(server.running());
  HttpClient client;
  // The capture has to exist before the sends, because the lines written at sending time are
  // checked for the token too.
  engine::LogCapture log;
  auto ok = HttpRequest::Get(server.Url("/echo?token=TOKEN-S3CR3T"));
  auto aborted = HttpRequest::Get(server.Url("/hold?token=TOKEN-S3CR3T"));
  client.Send(ok);
  client.Send(aborted);
  ASSERT_TRUE(http_test::RunFramesUntilDone(ok));
  // No frames run after this call, so the checks below cover what is logged up to and during the
  // abort.
  aborted->Abort();
  EXPECT_EQ(log.errorCount(), 0) << log.text();
  EXPECT_FALSE(log.Contains("TOKEN-S3CR3T")) << log.text();
}

}  // namespace
