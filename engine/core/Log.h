// Logging for the whole game: levelled lines to a sink (stderr by default; tests capture it).
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view line)>;

  static void Debug(std::string_view message);
  static void Info(std::string_view message);
  static void Warning(std::string_view message);
  static void Error(std::string_view message);
  // The service layer's form: "Class:Method:detail".
  static void Error(std::string_view className, std::string_view method, std::string_view detail);

  static void Write(LogLevel level, std::string_view message);
  // Replaces the sink; an empty sink restores stderr. Returns the previous one.
  static Sink SetSink(Sink sink);
  static void SetMinimumLevel(LogLevel level);
  static const char* LevelName(LogLevel level);
};

// Collects log lines while it lives; for tests that check what was reported.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::string& text() const { return text_; }
  bool Contains(std::string_view needle) const { return text_.find(needle) != std::string::npos; }
  int errorCount() const { return errors_; }
  void Clear() { text_.clear(); errors_ = 0; }

 private:
  std::string text_;
  int errors_ = 0;
  Log::Sink previous_;
};

}  // namespace engine
