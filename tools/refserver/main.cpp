// refserver: the reference server as a program, for runs of the real game against it.
//   refserver [--port N] [--cert FILE --key FILE] [--log FILE] [--port-file FILE] [--fault RULE]...
// Prints "refserver: listening on <url>" once it answers, and runs until POST /_control/stop or a signal.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tools/refserver/ReferenceServer.h"

namespace {

refserver::ReferenceServer* gServer = nullptr;

void OnSignal(int) {
  if (gServer) gServer->Stop();
}

int Usage(const char* why) {
  std::fprintf(stderr,
               "refserver: %s\nusage: refserver [--port N] [--cert FILE --key FILE] [--log FILE] [--port-file FILE] "
               "[--fault kind[=value][@path][*count]]...\n",
               why);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  refserver::ServerOptions options;
  std::string portFile;
  std::vector<refserver::Fault> faults;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (i + 1 >= argc) return Usage(("'" + a + "' needs a value").c_str());
    const std::string v = argv[++i];
    if (a == "--port") {
      options.port = std::atoi(v.c_str());
    } else if (a == "--cert") {
      options.certificateFile = v;
    } else if (a == "--key") {
      options.keyFile = v;
    } else if (a == "--log") {
      options.logFile = v;
    } else if (a == "--port-file") {
      portFile = v;
    } else if (a == "--fault") {
      refserver::Fault f;
      std::string error;
      if (!refserver::Fault::Parse(v, f, error)) return Usage(error.c_str());
      faults.push_back(f);
    } else {
      return Usage(("unknown option '" + a + "'").c_str());
    }
  }
  refserver::ReferenceServer server(options);
  if (!server.running()) {
    std::fprintf(stderr, "refserver: could not start (port %d, certificate '%s')\n", options.port,
                 options.certificateFile.c_str());
    return 1;
  }
  for (auto& f : faults) server.AddFault(f);
  gServer = &server;
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  if (!portFile.empty()) std::ofstream(portFile) << server.port() << "\n";
  std::printf("refserver: listening on %s\n", server.Url().c_str());
  std::fflush(stdout);
  server.WaitUntilStopped();
  gServer = nullptr;
  return 0;
}
