// Stored preferences kept in memory only: the fake for tests and the fallback when no file can be kept.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <variant>

#include "platform/prefs/IPrefs.h"

namespace platform {

class MemoryPrefs : public IPrefs {
 public:
  int GetInt(std::string_view key, int defaultValue = 0) const override;
  void SetInt(std::string_view key, int value) override;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
  void SetFloat(std::string_view key, float value) override;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
  void SetString(std::string_view key, std::string_view value) override;

  bool HasKey(std::string_view key) const override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;

  // Nothing to write: memory is all there is.
  bool Save() override { return true; }

  std::size_t size() const { return values_.size(); }

 protected:
  using Value = std::variant<int, float, std::string>;
  using Table = std::map<std::string, Value, std::less<>>;

  // Called after a key was set or deleted, and after everything was deleted; a persistent store notes what to write.
  virtual void OnChanged(std::string_view /*key*/) {}
  virtual void OnCleared() {}

  // The values themselves, for a store that fills them from storage (no change is noted).
  Table& values() { return values_; }

 private:
  // The value under key when it is of kind T, else null.
  template <typename T>
  const T* Find(std::string_view key) const;
  void Put(std::string_view key, Value value);

  Table values_;
};

}  // namespace platform
