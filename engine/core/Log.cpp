/*
 * Passes every log line through Write, which holds one mutex while it hands the line to the
 * installed sink or, with none set, prints it to stderr. The mutex, sink and minimum level are
 * function-local statics built on first use, so static initialisers elsewhere can log too.
 * LogCapture swaps in its own sink and puts the previous one back when it is destroyed.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace engine {
namespace {

std::mutex& SinkMutex() {
  static std::mutex mutex;
  return mutex;
}
Log::Sink& CurrentSink() {
  static Log::Sink sink;
  return sink;
}
LogLevel& MinimumLevel() {
  static LogLevel level = LogLevel::Info;
  return level;
}

}  // namespace

const char* Log::LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

void Log::Write(LogLevel level, std::string_view message) {
  std::lock_guard lock(SinkMutex());
  // The sink runs with the mutex held, so it must not log or call SetSink: std::mutex is not
  // recursive.
  if (CurrentSink()) {
    CurrentSink()(level, message);
    return;
  }
  // The minimum level filters stderr only; a sink receives Debug lines too.
  if (level < MinimumLevel()) return;
  std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
}

void Log::Debug(std::string_view message) { Write(LogLevel::Debug, message); }
void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Log::Error(std::string_view className, std::string_view method, std::string_view detail) {
  std::string line;
  line.reserve(className.size() + method.size() + detail.size() + 2);
  line.append(className).append(":").append(method).append(":").append(detail);
  Write(LogLevel::Error, line);
}

Log::Sink Log::SetSink(Sink sink) {
  std::lock_guard lock(SinkMutex());
  Sink previous = std::move(CurrentSink());
  CurrentSink() = std::move(sink);
  return previous;
}

void Log::SetMinimumLevel(LogLevel level) {
  std::lock_guard lock(SinkMutex());
  MinimumLevel() = level;
}

LogCapture::LogCapture() {
  previous_ = Log::SetSink([this](LogLevel level, std::string_view line) {
    text_.append("[").append(Log::LevelName(level)).append("] ").append(line).append("\n");
    if (level == LogLevel::Error) ++errors_;
  });
}

// Nested captures must end in reverse order, or the inner one would reinstall the sink of an outer
// one already gone.
LogCapture::~LogCapture() { Log::SetSink(std::move(previous_)); }

}  // namespace engine
