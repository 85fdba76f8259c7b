// HTTPS: certificates are verified by default; a test (or a deployment) may trust its own CA file explicitly.
#include <gtest/gtest.h>

#include "tools/refserver/ReferenceServer.h"
#include "TestSupport.h"
#include "platform/http/HttpClient.h"

namespace {

using platform::HttpClient;
using platform::HttpRequest;

// googletest builds a new fixture for each test, so every test has its own certificate, server and
// client. Members are destroyed in reverse order: the client goes first, then the server, and the
// folder with the certificate files last.
class HttpsTest : public testing::Test {
 protected:
  void SetUp() override {
    // The certificate files must be written before the server is built from their paths. A failed
    // assertion here keeps the test body from running.
    ASSERT_TRUE(refserver::MakeSelfSignedCertificate(folder.path(), certificate));
    server = std::make_unique<refserver::ReferenceServer>(certificate.certificateFile, certificate.keyFile);
    ASSERT_TRUE(server->running());
  }

  http_test::TempFolder folder;
  refserver::TestCertificate certificate;
  std::unique_ptr<refserver::ReferenceServer> server;
  HttpClient client;
};

TEST_F(HttpsTest, ASelfSignedCertificateIsRefusedByDefault) {
  auto request = HttpRequest::Get(server->Url("/echo"));
  client.Send(request);
  ASSERT_TRUE(http_test::RunFramesUntilDone(request));
  EXPECT_TRUE(request->isNetworkError());
  // The text must name the certificate, so that a refused connection or a timeout can't pass for a
  // failed verification.
  EXPECT_NE(request->error().find("certificate"), std::string::npos) << request->error();
  EXPECT_TRUE(request->bytes().empty());
  EXPECT_TRUE(server->seen().empty());  // nothing was sent over the untrusted connection
}

TEST_F(HttpsTest, TheCertificateIsTrustedWhenItsCaFileIsGiven) {
  auto request = HttpRequest::Get(server->Url("/echo"), {{"id", "7"}});
  // The CA file belongs to the single request and is set before it is sent.
  request->options.caFile = certificate.certificateFile;
  client.Send(request);
  ASSERT_TRUE(http_test::RunFramesUntilDone(request));
  EXPECT_TRUE(request->succeeded()) << request->error();
  EXPECT_EQ(request->text(), "hello");
  EXPECT_EQ(server->Last("/echo").params.count("id"), 1u);
}

TEST_F(HttpsTest, ATrustedCertificateMustStillNameTheHost) {
  // The certificate names 127.0.0.1 only; "localhost" reaches the same server under another name.
  auto request = HttpRequest::Get("https://localhost:" + std::to_string(server->port()) + "/echo");
  // With this CA file the issuer is accepted, which leaves the host name as the reason for the
  // failure.
  request->options.caFile = certificate.certificateFile;
  client.Send(request);
  ASSERT_TRUE(http_test::RunFramesUntilDone(request));
  EXPECT_TRUE(request->isNetworkError());
  EXPECT_TRUE(server->seen().empty());
}

TEST_F(HttpsTest, AnotherCaFileDoesNotMakeTheServerTrusted) {
  http_test::TempFolder other;
  // A second certificate made by the same function differs in its key, so the failure comes from
  // the issuer and not from the host name.
  refserver::TestCertificate stranger;
  ASSERT_TRUE(refserver::MakeSelfSignedCertificate(other.path(), stranger));
  auto request = HttpRequest::Get(server->Url("/echo"));
  request->options.caFile = stranger.certificateFile;
  client.Send(request);
  ASSERT_TRUE(http_test::RunFramesUntilDone(request));
  EXPECT_TRUE(request->isNetworkError());
  EXPECT_TRUE(server->seen().empty());
}

}  // namespace
