// Stored preferences: integers, floats and strings under string keys, kept across runs of the game.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// A key holds one kind of value at a time; setting another kind replaces the old value. Reading a key as a kind
// it does not hold (an int key as a string, say) returns the default, exactly as for a missing key.
// Get sees every Set at once; Save makes the changes persistent. Main thread only.
class IPrefs {
 public:
  virtual ~IPrefs() = default;

  virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
  virtual void SetInt(std::string_view key, int value) = 0;
  virtual float GetFloat(std::string_view key, float defaultValue = 0.0f) const = 0;
  // NaN cannot be stored: it is refused with an error in the log and the key keeps its old value.
  virtual void SetFloat(std::string_view key, float value) = 0;
  virtual std::string GetString(std::string_view key, std::string_view defaultValue = {}) const = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;

  virtual bool HasKey(std::string_view key) const = 0;
  virtual void DeleteKey(std::string_view key) = 0;
  virtual void DeleteAll() = 0;

  // Writes every change since the last Save. True when they are on persistent storage when it returns.
  virtual bool Save() = 0;
};

}  // namespace platform
