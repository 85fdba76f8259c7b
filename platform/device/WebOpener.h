// Opens a web address in the device's browser, or a store link in its store app: the store page, the maker's
// site, the maker's other apps and the legal pages all go through WebOpener::Open.
//
// Only "https://host..." addresses and "market://..." store links are opened. Anything else (http:, file:,
// javascript:, an empty or over-long address, spaces, control or non-ASCII bytes, a user name before the host)
// is refused with a log line naming the address, and nothing is started. On the desktop an accepted address is
// handed to the opener program (xdg-open) as its one argument, with no shell in between; the program is started
// and left to run, so the frame never waits for the browser. Called on the main thread.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class WebOpener {
 public:
  enum class Verdict {
    Accepted,
    Empty,
    TooLong,
    BadCharacter,  // a control byte, a space, a byte outside ASCII
    BadScheme,     // neither https: nor market:
    BadHost,       // https: without a host, or with a user name or a stray character in it
  };

  static constexpr std::size_t kMaxLength = 2048;

  // Checks the address and, when it is accepted, starts the opener. True when the opener was started (or, while
  // a Recording lives, recorded); a browser that then fails to show the page is not seen here.
  static bool Open(std::string_view url);

  // What Open would decide, without opening anything.
  static Verdict Check(std::string_view url);
  static const char* VerdictName(Verdict verdict);

  // The program that receives the address (default "xdg-open", looked up on PATH). Tests and ports set another.
  static void SetProgram(std::string program);
  static const std::string& Program();

  // While one lives, accepted addresses are kept here instead of starting the program: tests see what would be
  // opened without a browser. Not nestable.
  class Recording {
   public:
    Recording();
    ~Recording();
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;
    const std::vector<std::string>& urls() const { return urls_; }

   private:
    friend class WebOpener;
    std::vector<std::string> urls_;
  };
};

}  // namespace platform
