// Multipart form POSTs: the server must read back every field, in order, with its name, value and file data.
#include <gtest/gtest.h>

#include "tools/refserver/ReferenceServer.h"
#include "TestSupport.h"
#include "platform/http/HttpClient.h"

namespace {

using platform::HttpClient;
using platform::HttpForm;
using platform::HttpRequest;

// Posts one form with awkward contents and compares what the server read back, field by field,
// with the table the form was built from; a second test looks at the stored fields without sending
// anything. The same table drives both the building and the check, so order and repeated names are
// compared by position. Bytes turns text into the byte vector that AddBinaryData takes, zero bytes
// included.
std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

TEST(HttpForm, PostDeliversEveryFieldInOrderWithNamesValuesAndFiles) {
  refserver::ReferenceServer server;
  ASSERT_TRUE(server.running());
  HttpClient client;

  // Field contents that break naive encoders: repeated names, quotes, line breaks, a boundary-like line,
  // zero bytes, non-ASCII text, and an empty value.
  const std::string binary("\x00\x01\xff\r\n--boundary\r\n\x00", 17);
  const std::vector<refserver::FormPart> expected = {
      {"Bundle", "", "", "com.example.lavimo"},
      {"Test", "", "", "1"},
      {"Test", "", "", "0"},
      {"Lang", "", "", "\xC3\xBC \"quoted\" & = ;"},
      {"Lines", "", "", "one\r\ntwo\n"},
      {"Empty", "", "", ""},
      {"T", "", "", "1234567890123"},
      {"Report", "report.bin", "application/octet-stream", binary},
      {"Picture", "car.png", "image/png", "\x89PNG fake"},
  };
  HttpForm form;
  for (const auto& part : expected) {
    // An empty file name in the table marks a plain field; the other rows go in as files.
    if (part.fileName.empty())
      form.AddField(part.name, part.data);
    else
      form.AddBinaryData(part.name, Bytes(part.data), part.fileName, part.contentType);
  }
  auto request = HttpRequest::Post(server.Url("/form"), std::move(form));
  request->SetRequestHeader("Accept-Encoding", "");
  client.Send(request);
  ASSERT_TRUE(http_test::RunFramesUntilDone(request));
  ASSERT_TRUE(request->succeeded()) << request->error();
  EXPECT_EQ(request->text(), "ok");

  const auto seen = server.Last("/form");
  EXPECT_EQ(seen.method, "POST");
  // Asks whether the value starts with the media type, since a boundary parameter follows it; a
  // missing header gives npos and fails.
  EXPECT_EQ(seen.headers.count("content-type") ? seen.headers.at("content-type").rfind("multipart/form-data", 0)
                                               : std::string::npos,
            0u);
  EXPECT_FALSE(seen.headers.count("expect"));  // no 100-continue round trip
  // Stops here on a mismatch, because the loop indexes seen.form up to the expected size.
  ASSERT_EQ(seen.form.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].name + " #" + std::to_string(i));
    EXPECT_EQ(seen.form[i].name, expected[i].name);
    EXPECT_EQ(seen.form[i].data, expected[i].data);
    EXPECT_EQ(seen.form[i].fileName, expected[i].fileName);
    // For plain fields the table names no type, so whatever the server read there is accepted.
    if (!expected[i].contentType.empty()) {
      EXPECT_EQ(seen.form[i].contentType, expected[i].contentType);
    }
  }
}

TEST(HttpForm, NumbersAreSentAsDecimalTextAndFilePartsGetDefaults) {
  HttpForm form;
  form.AddField("H", 1080);
  form.AddField("Negative", -1);
  // Empty names do not turn this into a plain field: it stays a file part, and both texts are
  // filled with defaults.
  form.AddBinaryData("Data", {1, 2}, "", "");
  ASSERT_EQ(form.fields().size(), 3u);
  EXPECT_EQ(std::string(form.fields()[0].data.begin(), form.fields()[0].data.end()), "1080");
  EXPECT_EQ(std::string(form.fields()[1].data.begin(), form.fields()[1].data.end()), "-1");
  EXPECT_TRUE(form.fields()[2].isFile);
  EXPECT_EQ(form.fields()[2].fileName, "file.dat");
  EXPECT_EQ(form.fields()[2].contentType, "application/octet-stream");
}

}  // namespace
