// What every server report shares: building the request, the ordered retry queue, the transfer (with gzip
// answers decoded here), the fallback to the static reserve copy of the first rules, and the periodic upload of
// analytics batches. Main thread only; transfers complete in the background and are read once a frame.
#pragma once

#include <any>
#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "service/net/BuildConfig.h"
#include "service/net/NetCommands.h"

namespace engine {
class Component;
}
namespace platform {
class HttpRequest;
class IHttpClient;
}  // namespace platform

namespace service {

// An answer for the caller: the text (empty after any failure) and the caller's own extra value.
using DL_OnReceive = std::function<void(const std::string& _json, const std::any& _extra)>;
// Whether analytics events are now forwarded.
using Dl_OnEvents = std::function<void(bool _isActive)>;

// One request.
struct NetInfo {
  DL_OnReceive mDL_onReceive;
  std::any m_objectExtra;
  std::string m_urlRequest;
  std::vector<std::pair<std::string, std::string>> ml_postParams;  // form fields, in order
  Commands::E me_netCommand = Commands::E::_CRASH_REPORT;

  // Appends a field; a field with an empty value is not sent at all.
  void Add(const char* key, std::string value);
  void Add(const char* key, long long value) { Add(key, std::to_string(value)); }
};

class NetBase {
 public:
  static constexpr size_t kQueueLimit = 232;  // a queue holding more than this drops new queued reports
  static constexpr float kRetryDelay = 8.9f;  // seconds of frame time before a failed queued report goes again
  static constexpr float kEventsPeriod = 5.5f;

  NetBase(engine::Component* host, std::string accountId, std::string token, NetSettings settings,
          std::shared_ptr<platform::IHttpClient> client);
  virtual ~NetBase();
  NetBase(const NetBase&) = delete;
  NetBase& operator=(const NetBase&) = delete;

  // Whether a queued report answered with this status is dropped instead of retried: a 4xx other than 408
  // (the server timed out) and 429 (too many requests), which ask to come again later.
  static bool IsRefusal(long status);

  // Sends at once or queues, by the request's kind.
  void Send(std::shared_ptr<NetInfo> info);

  // Whether the latest session report is in transfer.
  bool sessionInFlight() const { return session_ != nullptr; }
  // For the quit path, after the last frame: runs the main thread's posted work until the session report in
  // transfer has its answer, for at most `limit`. True when none is in transfer any more.
  bool WaitForSessionReport(std::chrono::milliseconds limit);

  // The request address of a kind on its server: base + "/api" (API kinds) + path + "?id=…&token=…".
  std::string RequestUrl(Commands::E kind) const;
  // The static copy of the first rules: reserve server + "/stat/init/" + store type + "/" + account id.
  std::string ReserveUrl() const;

  const std::deque<std::shared_ptr<NetInfo>>& ml_netOthers() const { return ml_netOthers_; }
  const std::vector<std::string>& ml_events() const { return ml_events_; }
  const std::string& m_uID() const { return m_uID_; }
  const std::string& eventsUrl() const { return eventsUrl_; }
  bool m_isSendAndWait() const { return m_isSendAndWait_; }
  const NetSettings& settings() const { return settings_; }

 protected:
  // A request of that kind with its address and the default fields ("Bundle", "GAID", "GaidType", "OSint").
  std::shared_ptr<NetInfo> NewInfo(Commands::E kind, DL_OnReceive onReceive = {}, std::any extra = {}) const;
  // The engine's time since start in microseconds, as reports carry it ("T").
  static long long TimeMicros();

  // Analytics.
  void StartEvents(Dl_OnEvents onEvents, std::string uid);
  void PushEvent(std::string eventJson) { ml_events_.push_back(std::move(eventJson)); }
  bool eventsRunning() const { return eventsRunning_; }

  const std::shared_ptr<platform::IHttpClient>& client() const { return client_; }
  // Whether requests to that address may go out now (reporting on, a client, https or the test exception).
  bool CanSend(const std::string& url) const { return settings_.enabled && client_ && Allowed(url); }

  std::string accountId_;

 private:
  bool Allowed(const std::string& url) const;
  // Starts the transfer of a request, after the retry delay when `delayed`.
  void IESend(std::shared_ptr<NetInfo> info, bool delayed);
  void Transfer(std::shared_ptr<NetInfo> info, bool get);
  void OnTransferDone(const std::shared_ptr<NetInfo>& info, platform::HttpRequest& request);
  // Completion by kind (success and answer of the transfer).
  void SendFinish(const std::shared_ptr<NetInfo>& info, bool success, const std::string& answer);
  void StartQueueHead(bool delayed);
  // The head is done with (sent, or refused): out of the queue, and the next one starts.
  void FinishQueueHead(const std::shared_ptr<NetInfo>& info);
  // Completes a request that is not sent (reporting off, or an address that is not allowed) on a later turn.
  void FailLater(std::shared_ptr<NetInfo> info);
  void OnReceiveSendEvents(bool success, const std::string& answer, size_t sentCount);
  engine::Routine RetryAfterDelay(std::shared_ptr<NetInfo> info);
  engine::Routine EventsRoutine();

  engine::Ref<engine::Component> host_;
  std::string authSuffix_;
  NetSettings settings_;
  std::shared_ptr<platform::IHttpClient> client_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // posted work checks it

  std::deque<std::shared_ptr<NetInfo>> ml_netOthers_;
  bool queueBusy_ = false;    // the head is in transfer or waits for its retry
  std::shared_ptr<NetInfo> session_;  // the latest session report, while it is in transfer
  std::map<platform::HttpRequest*, std::shared_ptr<platform::HttpRequest>> inFlight_;

  std::string m_uID_ = "0";
  std::string eventsUrl_;
  std::vector<std::string> ml_events_;
  bool eventsRunning_ = false;
  bool m_isSendAndWait_ = false;
};

// Decodes a gzip stream into text of at most maxBytes; false with the reason in `error` for anything else.
bool GunzipText(const std::vector<uint8_t>& bytes, size_t maxBytes, std::string& out, std::string& error);

}  // namespace service
