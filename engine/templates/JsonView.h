// A read-only view of one node of a parsed JSON document, so that headers need not include the JSON library.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class JsonView {
 public:
  JsonView() = default;
  explicit JsonView(const void* node) : node_(node) {}

  bool exists() const { return node_ != nullptr; }
  bool isNull() const;
  bool isBool() const;
  bool isNumber() const;
  bool isInteger() const;  // also a whole double that a long long holds
  bool isString() const;
  bool isArray() const;
  bool isObject() const;
  // "null", "boolean", "number", "string", "array", "object", or "missing".
  std::string typeName() const;

  bool asBool() const;
  double asNumber() const;
  // Whole numbers outside the range of long long saturate at its ends.
  long long asInteger() const;
  std::string asString() const;

  size_t size() const;  // elements of an array or members of an object
  JsonView operator[](size_t index) const;
  JsonView get(std::string_view key) const;  // a missing key gives a view that does not exist
  bool has(std::string_view key) const { return get(key).exists(); }
  std::vector<std::string> keys() const;
  std::string dump() const;

  const void* raw() const { return node_; }

 private:
  const void* node_ = nullptr;
};

}  // namespace engine
