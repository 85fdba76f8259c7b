/*
 * Keeps typed values in an ordered map and tells a derived store about changes through OnChanged
 * and OnCleared. Setters go through Put and typed getters through Find, so the rules on kinds and
 * notification sit in those two.
 */
#include "platform/prefs/MemoryPrefs.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace platform {

template <typename T>
const T* MemoryPrefs::Find(std::string_view key) const {
  auto found = values_.find(key);
  // get_if gives null when the key holds another kind, so an int read as a float falls back to the
  // default, without conversion.
  return found == values_.end() ? nullptr : std::get_if<T>(&found->second);
}

void MemoryPrefs::Put(std::string_view key, Value value) {
  auto found = values_.find(key);
  if (found == values_.end()) {
    values_.emplace(std::string(key), std::move(value));
  } else {
    found->second = std::move(value);
  }
  // Runs after the value is in place, so an override can read it back, and also when the new value
  // equals the old.
  OnChanged(key);
}

int MemoryPrefs::GetInt(std::string_view key, int defaultValue) const {
  const int* value = Find<int>(key);
  return value ? *value : defaultValue;
}

float MemoryPrefs::GetFloat(std::string_view key, float defaultValue) const {
  const float* value = Find<float>(key);
  return value ? *value : defaultValue;
}

std::string MemoryPrefs::GetString(std::string_view key, std::string_view defaultValue) const {
  const std::string* value = Find<std::string>(key);
  return value ? *value : std::string(defaultValue);
}

void MemoryPrefs::SetInt(std::string_view key, int value) { Put(key, value); }

void MemoryPrefs::SetFloat(std::string_view key, float value) {
  // Infinities pass this test and are stored.
  if (std::isnan(value)) {
    engine::Log::Error("Prefs", "SetFloat",
                       "NaN cannot be stored under \"" + std::string(key) + "\"; kept the old value");
    return;
  }
  Put(key, value);
}

void MemoryPrefs::SetString(std::string_view key, std::string_view value) { Put(key, std::string(value)); }

bool MemoryPrefs::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void MemoryPrefs::DeleteKey(std::string_view key) {
  auto found = values_.find(key);
  // Deleting a missing key is not a change, so no hook runs.
  if (found == values_.end()) return;
  values_.erase(found);
  OnChanged(key);
}

void MemoryPrefs::DeleteAll() {
  values_.clear();
  // One call stands for all keys, and it comes even if the table was already empty.
  OnCleared();
}

}  // namespace platform
