// Shared by the network reporting tests: a fake HTTP client that records requests and answers them when told,
// and a fixture with a world, a host object, the local store, the device data and the ads façade.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/Dispatcher.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "platform/http/HttpRequest.h"
#include "platform/prefs/MemoryPrefs.h"
#include "platform/prefs/PlayerPrefs.h"
#include "service/ads/ZerurEru.h"
#include "service/core/CrashReport.h"
#include "service/core/DevInfo.h"
#include "service/core/ThreadTimer.h"
#include "service/core/dbLocal.h"
#include "engine/core/Log.h"
#include "service/net/NetRecords.h"
#include "service/net/NetRequest.h"
#include "tests/common/TempFolder.h"
#include "tools/refserver/ReferenceServer.h"

namespace net_test {

using Fields = std::vector<std::pair<std::string, std::string>>;

// Requests stay in progress until the test answers them.
class FakeHttpClient final : public platform::IHttpClient {
 public:
  struct Sent {
    std::shared_ptr<platform::HttpRequest> request;
    uint64_t id = 0;
  };
  std::vector<Sent> sent;  // every request, in the order sent

  void Send(const std::shared_ptr<platform::HttpRequest>& request) override {
    const uint64_t id = Begin(*request, [](uint64_t) {});
    sent.push_back({request, id});
  }
  platform::HttpRequest& last() { return *sent.back().request; }
  // Requests still waiting for an answer.
  size_t waiting() const {
    size_t n = 0;
    for (const auto& s : sent) n += s.request->isDone() ? 0 : 1;
    return n;
  }
  void Answer(size_t index, long status, std::string body) {
    platform::HttpResponse response;
    response.code = status;
    response.result = status >= 400 ? platform::HttpResult::HttpError : platform::HttpResult::Success;
    if (status >= 400) response.error = "HTTP status " + std::to_string(status);
    response.body.assign(body.begin(), body.end());
    Finish(*sent.at(index).request, sent.at(index).id, std::move(response));
  }
  void AnswerLast(long status, std::string body = "") { Answer(sent.size() - 1, status, std::move(body)); }
  void FinishLast(platform::HttpResponse response) {
    Finish(*sent.back().request, sent.back().id, std::move(response));
  }
  void FailLast(std::string why = "could not connect") {
    platform::HttpResponse response;
    response.result = platform::HttpResult::NetworkError;
    response.error = std::move(why);
    Finish(*sent.back().request, sent.back().id, std::move(response));
  }
};

inline Fields FieldsOf(const platform::HttpRequest& request) {
  Fields out;
  for (const auto& f : request.form().fields()) out.emplace_back(f.name, std::string(f.data.begin(), f.data.end()));
  return out;
}

inline std::string Field(const platform::HttpRequest& request, const std::string& name) {
  for (const auto& [k, v] : FieldsOf(request))
    if (k == name) return v;
  return "<none>";
}

inline std::string Header(const platform::HttpRequest& request, const std::string& name) {
  for (const auto& [k, v] : request.requestHeaders())
    if (k == name) return v;
  return "<none>";
}

using refserver::Gzip;

struct Host : engine::Component {};

// Endpoints of the tests' servers; the fake client never resolves them.
inline service::NetSettings TestSettings() {
  service::NetSettings s;
  s._URL_VARNEX = "https://rules.test";
  s._URL_VARNEX_RESERVE = "https://reserve.test";
  s._URL_SESSION = "https://session.test";
  s._URL_EVENT = "https://event.test";
  s._URL_CRASH_REPORT = "https://crash.test";
  s._URL_EVENTS = "https://eventsNN.test";
  s.enabled = true;
  return s;
}

constexpr const char* kAccount = "acc-1";
constexpr const char* kToken = "s3cret";
constexpr const char* kAuth = "?id=acc-1&token=s3cret";

// A world with a host object (which also carries the ads façade), stored preferences in memory, the local store,
// the session timer, and device data with known values: package "com.example.cars", client "client-7" of type 1,
// Google Play, system "FakeOS 1.2", bundle "100", make "Acme", model "Box 1", language "DE", 1280 x 720.
struct NetFixture : ::testing::Test {
  engine::World world;
  platform::MemoryPrefs prefs;
  test_support::TempFolder folder{"net"};
  engine::GameObject* hostObject = nullptr;
  Host* host = nullptr;
  service::ZerurEru* ads = nullptr;
  std::shared_ptr<FakeHttpClient> client = std::make_shared<FakeHttpClient>();

  void SetUp() override {
    world.clock().maximumDeltaTime = 10;
    platform::PlayerPrefs::Install(&prefs);
    engine::Screen::NotifySize(1280, 720);
    std::ofstream(folder / "sys_vendor") << "Acme\n";
    std::ofstream(folder / "product_name") << "Box 1\n";
    service::DeviceSources sources;
    sources.dmiFolder = folder.path();
    sources.getEnv = [](const char* name) -> std::optional<std::string> {
      if (std::string(name) == "LANG") return "de_DE.UTF-8";
      return std::nullopt;
    };
    sources.osVersion = [] { return std::optional<std::string>("FakeOS 1.2"); };
    service::DevInfo::SetSources(sources);
    hostObject = engine::GameObject::Create("Host");
    host = hostObject->AddComponent<Host>();
    ads = hostObject->AddComponent<service::ZerurEru>();
    ads->googlePlayPackageName = "com.example.cars";
    service::dbLocal::Create();
    service::ThreadTimer::Create();
    service::DevInfo::Create("com.example.cars", service::EStoreType::_GOOGLE_PLAY);
    service::DevInfo::_thisW()->OnCreate(1, "client-7", "FakeOS 1.2", "100");
    Make(TestSettings());
  }
  void TearDown() override {
    service::NetRequest::Destroy();
    service::DevInfo::Destroy();
    service::ThreadTimer::Destroy();
    service::dbLocal::Destroy();
    service::DevInfo::SetSources(service::DeviceSources::System());
    service::TRate::_QID = service::TRate::_RATE_APP_TIME_SHOW_NEXT = service::TRate::_MIN_COUNT_STAR_FOR_SHOW = -1;
    engine::MainThreadDispatcher::Clear();
    platform::PlayerPrefs::Install(nullptr);
  }
  // (Re)creates network reporting with these settings on the fake client.
  void Make(service::NetSettings settings) {
    service::NetRequest::Destroy();
    service::NetRequest::Create(host, kAccount, kToken, std::move(settings), client);
  }
  service::NetRequest& net() { return *service::NetRequest::instance(); }
  // Frames of `seconds` each (real and game time alike).
  void Run(double seconds, int frames = 1) {
    for (int i = 0; i < frames; ++i) world.Tick(seconds);
  }
};

}  // namespace net_test
