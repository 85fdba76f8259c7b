// The fields of a multipart form POST, in the order they were added.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace platform {

struct HttpFormField {
  std::string name;
  std::vector<uint8_t> data;
  bool isFile = false;     // a file part: sent with a file name and a content type
  std::string fileName;    // file parts only
  std::string contentType; // file parts only
};

class HttpForm {
 public:
  // A text part. Names may repeat; every field is sent, in order.
  void AddField(std::string name, std::string value);
  void AddField(std::string name, long long value) { AddField(std::move(name), std::to_string(value)); }
  // A file part made from bytes in memory.
  void AddBinaryData(std::string name, std::vector<uint8_t> bytes, std::string fileName = "file.dat",
                     std::string contentType = "application/octet-stream");

  const std::vector<HttpFormField>& fields() const { return fields_; }
  bool empty() const { return fields_.empty(); }

 private:
  std::vector<HttpFormField> fields_;
};

}  // namespace platform
