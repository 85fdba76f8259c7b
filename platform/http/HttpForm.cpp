/*
 * Collects form parts in call order, taking over the caller's buffers where it can; SetUp in
 * HttpClient.cpp later turns each into one MIME part.
 */
#include "platform/http/HttpForm.h"

namespace platform {

void HttpForm::AddField(std::string name, std::string value) {
  HttpFormField field;
  field.name = std::move(name);
  field.data.assign(value.begin(), value.end());
  fields_.push_back(std::move(field));
}

void HttpForm::AddBinaryData(std::string name, std::vector<uint8_t> bytes, std::string fileName,
                             std::string contentType) {
  HttpFormField field;
  field.name = std::move(name);
  field.data = std::move(bytes);
  field.isFile = true;
  // An empty string passed explicitly bypasses the header's default argument, so the fallback is
  // applied here too.
  field.fileName = fileName.empty() ? "file.dat" : std::move(fileName);
  field.contentType = contentType.empty() ? "application/octet-stream" : std::move(contentType);
  fields_.push_back(std::move(field));
}

}  // namespace platform
