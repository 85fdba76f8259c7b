/*
 * Opens a web or store address by handing it to an external program. Open runs the address through
 * Check, logs and refuses whatever does not pass, and then either notes it in the active Recording
 * or starts the program through Spawn. The program name and the active recording are process-wide
 * state held in function-local statics, so SetProgram or a Recording must come before the Open
 * call it is meant to affect. A true result means the address was recorded or the program was
 * started, not that a page was shown.
 */
#include "platform/device/WebOpener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "engine/core/Log.h"

// POSIX leaves it to the program to declare environ; Spawn passes it on so the child gets this
// process's environment.
extern char** environ;

namespace platform {
namespace {

// Returns a reference so that one function serves both reading and setting. The static is built on
// first use, which makes it usable from other static initialisers.
std::string& ProgramName() {
  static std::string program = "xdg-open";
  return program;
}

WebOpener::Recording*& ActiveRecording() {
  static WebOpener::Recording* recording = nullptr;
  return recording;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = s[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

bool IsHostCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// "host" or "host:port" up to the first '/', '?' or '#'. A user name ("https://site@elsewhere") would show one
// site and open another, so '@' and anything else outside a plain host name is refused.
bool IsPlainAuthority(std::string_view authority) {
  // For "host:8080" the colon is at 4, giving host "host" and port "8080". Without a colon, find
  // returns npos and substr takes the whole text as host.
  const std::size_t colon = authority.find(':');
  const std::string_view host = authority.substr(0, colon);
  if (host.empty() || host.front() == '.' || host.front() == '-') return false;
  for (char c : host)
    if (!IsHostCharacter(c)) return false;
  if (colon == std::string_view::npos) return true;
  const std::string_view port = authority.substr(colon + 1);
  // A colon with nothing after it is refused. A second colon ends up in the port, as in "a:1:2"
  // with port "1:2", and fails the digit test.
  if (port.empty() || port.size() > 5) return false;
  for (char c : port)
    if (c < '0' || c > '9') return false;
  return true;
}

// Prints an address for the log without letting its bytes break the line.
std::string Printable(std::string_view url) {
  std::string out;
  const std::size_t shown = url.size() < 200 ? url.size() : 200;
  for (std::size_t i = 0; i < shown; ++i) {
    // Unsigned, because a negative char would give a negative index into kHex. A newline, 0x0a, is
    // written as \x0a: 0 from the high four bits, a from the low four.
    const unsigned char c = static_cast<unsigned char>(url[i]);
    if (c < 0x20 || c >= 0x7f) {
      static const char kHex[] = "0123456789abcdef";
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  if (shown < url.size()) out += "... (" + std::to_string(url.size()) + " bytes)";
  return out;
}

// The address travels as a single argument with no shell in between, so '&' or '?' in it keeps its
// plain meaning.
bool Spawn(const std::string& program, const std::string& url) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The opener reads nothing; it must not take the game's terminal input.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  // argv wants writable char pointers, hence the local copies, which outlive the spawn call.
  std::string argv0 = program;
  std::string argv1 = url;
  char* argv[] = {argv0.data(), argv1.data(), nullptr};
  pid_t pid = 0;
  // Looks the program up in PATH and returns the error number itself, which is why strerror gets
  // error and not errno.
  const int error = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) {
    engine::Log::Error("WebOpener", "Open", "cannot start " + program + ": " + std::strerror(error));
    return false;
  }
  // Reaped on a thread of its own so no zombie is left and the frame does not wait for the browser.
  std::thread([pid] {
    // The pid is captured by value since Spawn returns before the wait ends. Only an interrupted
    // wait is repeated; any other failure ends the loop.
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

}  // namespace

WebOpener::Verdict WebOpener::Check(std::string_view url) {
  if (url.empty()) return Verdict::Empty;
  if (url.size() > kMaxLength) return Verdict::TooLong;
  for (char c : url) {
    const unsigned char u = static_cast<unsigned char>(c);
    // Leaves 0x21 to 0x7e, so the space and DEL are refused too.
    if (u <= 0x20 || u >= 0x7f) return Verdict::BadCharacter;
  }
  if (StartsWithNoCase(url, "https://")) {
    std::string_view rest = url.substr(8);
    return IsPlainAuthority(rest.substr(0, rest.find_first_of("/?#"))) ? Verdict::Accepted : Verdict::BadHost;
  }
  // A store app's own link ("market://details?id=...", "market://search?q=...").
  if (StartsWithNoCase(url, "market://") && url.size() > 9) return Verdict::Accepted;
  return Verdict::BadScheme;
}

const char* WebOpener::VerdictName(Verdict verdict) {
  switch (verdict) {
    case Verdict::Accepted: return "accepted";
    case Verdict::Empty: return "empty address";
    case Verdict::TooLong: return "address too long";
    case Verdict::BadCharacter: return "space, control or non-ASCII byte in the address";
    case Verdict::BadScheme: return "only https: and market: addresses are opened";
    case Verdict::BadHost: return "no plain host name after https://";
  }
  // Reached only by a value outside the enumerators.
  return "?";
}

bool WebOpener::Open(std::string_view url) {
  const Verdict verdict = Check(url);
  if (verdict != Verdict::Accepted) {
    engine::Log::Error("WebOpener", "Open", std::string("refused \"") + Printable(url) + "\": " + VerdictName(verdict));
    return false;
  }
  // Comes after the check, so a recording holds accepted addresses only, and no program is
  // started.
  if (Recording* recording = ActiveRecording()) {
    recording->urls_.emplace_back(url);
    return true;
  }
  // Can be logged as it is, since Check has let through printable ASCII only.
  engine::Log::Info("WebOpener: opening " + std::string(url));
  return Spawn(ProgramName(), std::string(url));
}

void WebOpener::SetProgram(std::string program) { ProgramName() = std::move(program); }
const std::string& WebOpener::Program() { return ProgramName(); }

// The newest recording takes over from any earlier one.
WebOpener::Recording::Recording() { ActiveRecording() = this; }
WebOpener::Recording::~Recording() {
  // An older recording that ends must not switch off the newer one that replaced it.
  if (ActiveRecording() == this) ActiveRecording() = nullptr;
}

}  // namespace platform
