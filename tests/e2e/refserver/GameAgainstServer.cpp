// Runs the real game against the reference server while the server misbehaves, and checks what arrived.
//   game_against_server <game> <cert.pem> <key.pem> <work folder> delay|faults
// delay:  every answer comes 1 s late. No frame may wait for it (the longest frame stays under 500 ms), and the
//         final session report arrives, answered, when the game quits.
// faults: 300 probe reports are queued at the start (233 fit the retry queue); the rules come cut short, their
//         reserve copy as a gzip bomb, their refreshes as garbage, while the crash-report server fails the head
//         with each fault in turn (503, a 10 MB answer, a dropped connection, a timeout, 429), then recovers. Every kept report arrives exactly once with success, none of the dropped
//         ones does, the game ends normally and its final session report arrives.
// Prints the figures it measured; exits 0 when every check holds.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tools/refserver/ReferenceServer.h"

namespace {

int failures = 0;

void Check(bool ok, const std::string& what) {
  std::printf("%s: %s\n", ok ? "ok" : "FAILED", what.c_str());
  if (!ok) ++failures;
}

std::string Quote(const std::string& s) { return "'" + s + "'"; }

std::string ReadFile(const std::string& file) {
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Probe number of a probe report ("probe 17 of 300"), 0 for any other report.
int ProbeNumber(const refserver::SeenRequest& r) {
  int n = 0, of = 0;
  return std::sscanf(r.Field("Report").c_str(), "probe %d of %d", &n, &of) == 2 ? n : 0;
}

size_t ProbesSeen(const refserver::ReferenceServer& server) {
  size_t n = 0;
  for (const auto& r : server.seen()) n += ProbeNumber(r) > 0;
  return n;
}

bool WaitFor(const std::function<bool()>& done, std::chrono::seconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: game_against_server <game> <cert.pem> <key.pem> <work folder> delay|faults\n");
    return 2;
  }
  const std::string game = argv[1], cert = argv[2], key = argv[3], work = argv[4], scenario = argv[5];
  // Fresh preferences: a first start, which reports its install.
  if (const char* data = std::getenv("XDG_DATA_HOME")) std::filesystem::remove_all(data);
  refserver::ReferenceServer server(cert, key);
  if (!server.running()) {
    std::fprintf(stderr, "the reference server did not start with %s\n", cert.c_str());
    return 1;
  }
  const bool faults = scenario == "faults";
  std::string error;
  if (!faults) server.AddFault("delay=1000", error);

  const std::string log = work + "/game-" + scenario + ".log";
  std::string command = Quote(game) + " --headless --size 320x180 --fixed-dt 0.0166667 --paced --seed 7 --frames " +
                        (faults ? "4200" : "900") + " --service-server " + server.Url() + " --service-ca " +
                        Quote(cert) + (faults ? " --service-probe 300" : "") + " > " + Quote(log) + " 2>&1";
  std::printf("running: %s\n", command.c_str());
  int status = -1;
  const auto begin = std::chrono::steady_clock::now();
  std::thread run([&] { status = std::system(command.c_str()); });

  if (faults) {
    // The rules come cut short, their reserve copy unpacks to 16 MiB and every refresh is garbage, while the
    // crash-report server refuses the probe at the head with each failure in turn until it is tried again.
    auto ruleFaults = [&] {
      server.AddFault("gzip-cut@/api/init", error);
      server.AddFault("gzip-big@/stat/init/", error);
      server.AddFault("garbage@/api/gs", error);
    };
    ruleFaults();
    const char* kFaults[] = {"status=503", "huge", "drop", "timeout=2500", "status=429"};
    for (const char* fault : kFaults) {
      const size_t before = ProbesSeen(server);
      server.ClearFaults();
      ruleFaults();
      server.AddFault(std::string(fault) + "@/report", error);
      const bool tried = WaitFor([&] { return ProbesSeen(server) >= before + 1; }, std::chrono::seconds(40));
      Check(tried, std::string("the head probe was tried again under ") + fault);
    }
    server.ClearFaults();
  }
  run.join();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  const std::string out = ReadFile(log);
  std::printf("the game ran %.1f s and exited with %d\n", seconds, status);
  Check(status == 0, "the game ended normally (log: " + log + ")");

  std::smatch m;
  if (std::regex_search(out, m, std::regex(R"(App: (\d+) frames, median ([\d.]+) ms, 99th percentile ([\d.]+) ms, longest ([\d.]+) ms \(frame (\d+)\))"))) {
    std::printf("figure: %s frames, median %s ms, 99th percentile %s ms, longest %s ms (frame %s)\n", m[1].str().c_str(),
                m[2].str().c_str(), m[3].str().c_str(), m[4].str().c_str(), m[5].str().c_str());
    Check(std::stod(m[4].str()) < 500, "no frame waited for the network (longest under 500 ms)");
  } else {
    Check(false, "the game wrote its frame times");
  }

  // The final session report: the active seconds the game quit with, answered.
  const auto seen = server.seen();
  if (std::regex_search(out, m, std::regex(R"(quitting after (\d+) active seconds)"))) {
    bool arrived = false;
    for (const auto& r : seen)
      arrived = arrived || (r.path == "/api/session" && r.Field("TimerSec") == m[1].str() && r.status == 200);
    Check(arrived, "the final session report of " + m[1].str() + " s arrived and was answered");
  } else {
    Check(false, "the game went through its quit");
  }
  Check(server.count("/api/init") >= 1, "the first rules were asked for");

  if (faults) {
    std::map<int, int> delivered;  // probe -> answers with success
    std::set<int> any;
    for (const auto& r : seen)
      if (const int n = ProbeNumber(r)) {
        any.insert(n);
        if (r.status == 200 && r.fault.empty()) ++delivered[n];  // a 10 MB "success" was no answer for the game
      }
    bool eachOnce = delivered.size() == 233;
    for (int n = 1; n <= 233; ++n) eachOnce = eachOnce && delivered[n] == 1;
    std::printf("figure: %zu probe reports delivered, highest probe seen %d, %zu requests in all\n", delivered.size(),
                any.empty() ? 0 : *any.rbegin(), seen.size());
    Check(eachOnce, "each of the 233 kept probe reports arrived exactly once with success, in a queue of 233");
    Check(any.empty() || *any.rbegin() == 233, "the 67 reports beyond the queue's bound never went out");
  }
  std::printf("%s\n", failures ? "FAILED" : "passed");
  return failures ? 1 : 0;
}
