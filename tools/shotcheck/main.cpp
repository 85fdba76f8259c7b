// shotcheck IMAGE PREDICATE [PREDICATE ...]: checks a screenshot's pixels; exit 0 all hold, 1 one fails,
// 2 usage error or unreadable image.
#include "tools/shotcheck/Shotcheck.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Repeats by hand the verbs and value order that ParsePredicates takes from its table, so a change
// to one needs the other.
constexpr const char* kUsage =
    "usage: shotcheck IMAGE PREDICATE [PREDICATE ...]\n"
    "  mean    X0 Y0 X1 Y1 R G B TOL            region's mean colour within TOL (per channel) of R,G,B\n"
    "  near    X0 Y0 X1 Y1 R G B TOL MINSHARE   share of pixels within TOL of R,G,B is >= MINSHARE (0..1)\n"
    "  far     X0 Y0 X1 Y1 R G B TOL MAXSHARE   share of pixels within TOL of R,G,B is <= MAXSHARE\n"
    "  differs REF X0 Y0 X1 Y1 MINDIFF          mean absolute channel difference from REF >= MINDIFF\n"
    "  same    REF X0 Y0 X1 Y1 MAXDIFF          mean absolute channel difference from REF <= MAXDIFF\n"
    "  like    REF X0 Y0 X1 Y1 RX0 RY0 RX1 RY1 TOL\n"
    "                                           region's mean colour within TOL (per channel) of REF's mean\n"
    "                                           colour over RX0 RY0 RX1 RY1 (any place, any picture size)\n"
    "  varied  X0 Y0 X1 Y1 MINSTDDEV            std-dev of luminance >= MINSTDDEV\n"
    "Corners are fractions 0..1 of width and height, y from the top.\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const std::string path = argv[1];
  std::string error;
  // The predicates are parsed before the picture is loaded, so a mistyped word is reported without
  // reading any file. argv + 2 skips the program name and the image path.
  const auto predicates = shotcheck::ParsePredicates(std::vector<std::string>(argv + 2, argv + argc), &error);
  if (!predicates) {
    std::fprintf(stderr, "shotcheck: %s\n%s", error.c_str(), kUsage);
    return 2;
  }
  const auto image = shotcheck::LoadImage(path, &error);
  if (!image) {
    std::fprintf(stderr, "shotcheck: %s\n", error.c_str());
    return 2;
  }
  std::printf("shotcheck %s (%dx%d)\n", path.c_str(), image->width, image->height);
  bool allOk = true;
  bool usable = true;
  // The loop does not stop at the first failure, so the log shows a line for each predicate, with
  // its measured values where it could be measured.
  for (const shotcheck::Predicate& p : *predicates) {
    const shotcheck::Outcome outcome = shotcheck::Evaluate(p, *image);
    std::printf("  %s\n", outcome.line.c_str());
    allOk = allOk && outcome.ok;
    usable = usable && outcome.usable;
  }
  std::fflush(stdout);
  // This test must come before allOk: an unusable outcome also has ok false, so the other order
  // would return 1, a failed check, where 2 is meant.
  if (!usable) return 2;
  return allOk ? 0 : 1;
}
