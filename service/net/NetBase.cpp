/*
 * Carries each request from Send to the server and acts on the outcome by kind. IESend starts a
 * transfer at once or after the retry delay, Transfer builds the HTTP request, OnTransferDone
 * decodes the answer and SendFinish decides what follows. Queued kinds go out one at a time from
 * the front of ml_netOthers_; queueBusy_ marks that the front is being worked on, and session_
 * holds back the start of an idle queue. Analytics are batched by a routine that StartEvents must
 * start, after it has chosen their address.
 */
#include "service/net/NetBase.h"

#include <zlib.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <thread>

#include "engine/core/Component.h"
#include "engine/core/Dispatcher.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "platform/http/HttpRequest.h"
#include "service/core/CrashReport.h"
#include "service/core/DevInfo.h"
#include "service/core/dbLocal.h"
#include "service/net/NetRecords.h"

namespace service {
namespace {

constexpr const char* kRetryRoutine = "NetBase_Retry";
constexpr const char* kEventsRoutine = "NetBase_Events";

bool StartsWith(const std::string& text, std::string_view prefix) { return text.rfind(prefix, 0) == 0; }

// Named on the command line; empty: none.
std::string gServer, gCaFile;
int gProbeReports = 0;

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

}  // namespace

// Only stores the values for FromEnvironment, so it has to run before the settings are built.
void NetSettings::SetServer(std::string server, std::string caFile, int probeReports) {
  gServer = std::move(server);
  gCaFile = std::move(caFile);
  gProbeReports = probeReports;
}

NetSettings NetSettings::FromEnvironment() {
  NetSettings settings;
  // A server from the command line brings its own certificate file and probe count.
  // LAVIMO_SERVICE_CA is then not read, even if the given file name is empty.
  const bool named = !gServer.empty();
  const std::string server = named ? gServer : Environment("LAVIMO_SERVICE_SERVER");
  if (!server.empty()) {
    settings._URL_VARNEX = settings._URL_VARNEX_RESERVE = settings._URL_SESSION = settings._URL_EVENT =
        settings._URL_CRASH_REPORT = settings._URL_EVENTS = server;
    settings.enabled = true;
    settings.caFile = named ? gCaFile : Environment("LAVIMO_SERVICE_CA");
    settings.probeReports = named ? gProbeReports : 0;
  }
  return settings;
}


void NetInfo::Add(const char* key, std::string value) {
  if (value.empty()) return;
  ml_postParams.emplace_back(key, std::move(value));
}

bool GunzipText(const std::vector<uint8_t>& bytes, size_t maxBytes, std::string& out, std::string& error) {
  out.clear();
  if (bytes.size() < 2 || bytes[0] != 0x1f || bytes[1] != 0x8b) {
    error = "the answer is not gzip";
    return false;
  }
  z_stream zs{};
  // Adding 16 to MAX_WBITS makes zlib accept a gzip wrapper only, not a zlib or raw deflate
  // stream.
  if (inflateInit2(&zs, 16 + MAX_WBITS) != Z_OK) {
    error = "zlib would not start";
    return false;
  }
  zs.next_in = const_cast<Bytef*>(bytes.data());
  zs.avail_in = static_cast<uInt>(bytes.size());
  char buffer[16384];
  int rc = Z_OK;
  while (rc != Z_STREAM_END) {
    zs.next_out = reinterpret_cast<Bytef*>(buffer);
    zs.avail_out = sizeof(buffer);
    rc = inflate(&zs, Z_NO_FLUSH);
    if (rc != Z_OK && rc != Z_STREAM_END) break;
    out.append(buffer, sizeof(buffer) - zs.avail_out);
    // Checked after each block, so out can pass the cap by at most 16384 bytes before decoding
    // stops. This bounds memory however far a small input expands; exactly maxBytes is still
    // accepted.
    if (out.size() > maxBytes) {
      rc = Z_MEM_ERROR;
      break;
    }
    // All input is used and the block was not filled, so nothing more can come. After an exactly
    // filled block the loop goes round again, as zlib may still hold output.
    if (rc == Z_OK && zs.avail_in == 0 && zs.avail_out != 0) {
      rc = Z_BUF_ERROR;  // the stream ended before its end mark
      break;
    }
  }
  inflateEnd(&zs);
  if (rc == Z_STREAM_END) return true;
  // Built before out is cleared, because its size tells the cap apart from zlib's own failures.
  error = out.size() > maxBytes ? "decoded answer larger than " + std::to_string(maxBytes) + " bytes"
          : rc == Z_BUF_ERROR   ? std::string("the gzip stream is cut short")
                                : "broken gzip stream (" + std::string(zs.msg ? zs.msg : "zlib error") + ")";
  out.clear();
  return false;
}

// authSuffix_ reads the member accountId_, since the parameter has been moved from by then;
// accountId_ must therefore stay declared before authSuffix_ in the class. A missing host or
// client is logged but does not stop construction, and the methods that need one check again.
NetBase::NetBase(engine::Component* host, std::string accountId, std::string token, NetSettings settings,
                 std::shared_ptr<platform::IHttpClient> client)
    : accountId_(std::move(accountId)),
      host_(host),
      authSuffix_(platform::AppendQuery("", {{"id", accountId_}, {"token", std::move(token)}})),
      settings_(std::move(settings)),
      client_(std::move(client)) {
  if (!host) engine::Log::Error("NetBase", "NetBase", "no host component; retries and analytics will not run");
  if (!settings_.enabled) {
    engine::Log::Info("NetBase: network reporting is off; nothing is sent");
    return;
  }
  if (!client_) engine::Log::Error("NetBase", "NetBase", "no HTTP client; nothing is sent");
  const std::pair<const char*, const std::string*> endpoints[] = {
      {"_URL_VARNEX", &settings_._URL_VARNEX},       {"_URL_VARNEX_RESERVE", &settings_._URL_VARNEX_RESERVE},
      {"_URL_SESSION", &settings_._URL_SESSION},     {"_URL_EVENT", &settings_._URL_EVENT},
      {"_URL_CRASH_REPORT", &settings_._URL_CRASH_REPORT}, {"_URL_EVENTS", &settings_._URL_EVENTS}};
  for (const auto& [name, url] : endpoints)
    if (!Allowed(*url))
      engine::Log::Error("NetBase", "NetBase",
                         std::string(name) + " '" + platform::MaskSecrets(*url) +
                             "' is not an https address; nothing is sent there");
}

NetBase::~NetBase() {
  *alive_ = false;
  // Both routines use this object, so they must not resume once it is gone. They are stopped under
  // the names they were started with.
  if (engine::Component* host = host_.get()) {
    host->StopRoutine(kRetryRoutine);
    host->StopRoutine(kEventsRoutine);
  }
  // Dropping the requests cancels their transfers; their callbacks never run.
  inFlight_.clear();
}

bool NetBase::Allowed(const std::string& url) const {
  if (StartsWith(url, "https://")) return true;
  if (!settings_.allowLocalHttp) return false;
  // The character after the address is checked too: a bare prefix test would also accept a host
  // such as 127.0.0.1.example.com.
  return url == "http://127.0.0.1" || StartsWith(url, "http://127.0.0.1:") || StartsWith(url, "http://127.0.0.1/");
}

std::string NetBase::RequestUrl(Commands::E kind) const {
  const std::string* base = nullptr;
  switch (kind) {
    case Commands::E::_VARNEX_INIT:
    case Commands::E::_VARNEX_SCENARIO_GET: base = &settings_._URL_VARNEX; break;
    case Commands::E::_VARNEX_RESERVE: return ReserveUrl();
    case Commands::E::_SESSION_TIME: base = &settings_._URL_SESSION; break;
    case Commands::E::_CRASH_REPORT: base = &settings_._URL_CRASH_REPORT; break;
    // Empty until StartEvents has chosen the server; unlike the addresses built below, it gets no
    // id and token.
    case Commands::E::_EVENTS: return eventsUrl_;
    default: base = &settings_._URL_EVENT; break;
  }
  return *base + (Commands::IsApi(kind) ? "/api" : "") + Commands::GetValue(kind) + authSuffix_;
}

std::string NetBase::ReserveUrl() const {
  const IDevInfo* device = DevInfo::_this();
  return settings_._URL_VARNEX_RESERVE + "/stat/init/" + (device ? device->_STORE_TYPE() : std::string("0")) + "/" +
         accountId_;
}

std::shared_ptr<NetInfo> NetBase::NewInfo(Commands::E kind, DL_OnReceive onReceive, std::any extra) const {
  auto info = std::make_shared<NetInfo>();
  info->me_netCommand = kind;
  info->m_urlRequest = RequestUrl(kind);
  info->mDL_onReceive = std::move(onReceive);
  info->m_objectExtra = std::move(extra);
  const IDevInfo* device = DevInfo::_this();
  // Supplies the default fields while DevInfo has no instance; Add leaves out those that are
  // empty.
  const DevInfoBase start;
  info->Add(Keys::_PACKAGE_NAME, device ? device->_PACKAGE_NAME() : start.m_packageName);
  info->Add(Keys::_CLIENT_ID, device ? device->_CLIENT_ID() : start.m_clientId);
  info->Add(Keys::_CLIENT_TYPE, device ? device->_CLIENT_TYPE() : start.m_clientType);
  info->Add(Keys::_STORE_TYPE, device ? device->_STORE_TYPE() : start.m_storeType);
  return info;
}

long long NetBase::TimeMicros() { return static_cast<long long>(engine::Time::time() * 1000000.0f); }

// Session and queued reports that cannot be sent are dropped here without a callback. Other kinds
// still go on to IESend, so that they end in SendFinish and a waiting caller hears an empty
// answer.
void NetBase::Send(std::shared_ptr<NetInfo> info) {
  if (!info) return;
  const Commands::E kind = info->me_netCommand;
  const bool sendable = settings_.enabled && client_ && Allowed(info->m_urlRequest);
  if (kind == Commands::E::_SESSION_TIME) {
    if (!sendable) return;  // a session report that cannot go is not repeated
    session_ = info;
    IESend(std::move(info), false);
  } else if (Commands::IsQueued(kind)) {
    if (!sendable) return;
    // The head in transfer counts too. With 232 reports held one more is taken, making 233; the
    // next is dropped.
    if (ml_netOthers_.size() > kQueueLimit) return;  // full: dropped without notice
    ml_netOthers_.push_back(std::move(info));
    // During a session transfer the queue only fills. If that transfer fails, the next queued
    // report to arrive here starts the queue.
    if (!queueBusy_ && !session_) StartQueueHead(false);
  } else {
    IESend(std::move(info), false);  // immediate kinds; one that cannot go fails on a later turn
  }
}

bool NetBase::WaitForSessionReport(std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  for (;;) {
    // Answers are handled by posted work, so session_ can only clear if this loop runs it.
    // Draining comes before the deadline check, so even a limit of zero gets one pass and an
    // answer that came during the last sleep still counts.
    engine::MainThreadDispatcher::Drain();
    if (!session_) return true;
    if (std::chrono::steady_clock::now() >= end) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  engine::Log::Warning("NetBase:WaitForSessionReport:the session report had no answer within " +
                       std::to_string(limit.count()) + " ms; it is given up");
  return false;
}

// The head stays in the queue during its transfer and leaves only through FinishQueueHead, so a
// failed report keeps its place and the order holds.
void NetBase::StartQueueHead(bool delayed) {
  if (ml_netOthers_.empty()) {
    queueBusy_ = false;
    return;
  }
  queueBusy_ = true;
  IESend(ml_netOthers_.front(), delayed);
}

engine::Routine NetBase::RetryAfterDelay(std::shared_ptr<NetInfo> info) {
  co_await engine::SecondsRealtime{kRetryDelay};
  Transfer(std::move(info), false);
}

void NetBase::IESend(std::shared_ptr<NetInfo> info, bool delayed) {
  if (!delayed) {
    const bool get = info->me_netCommand == Commands::E::_VARNEX_RESERVE;
    Transfer(std::move(info), get);
    return;
  }
  engine::Component* host = host_.get();
  if (!host) {
    engine::Log::Error("NetBase", "IESend", "the host component is gone; the retry of " +
                                                platform::MaskSecrets(info->m_urlRequest) + " is not run");
    // The report is still at the front, so clearing the flag lets a later Send of a queued kind
    // start it again instead of leaving the queue stuck.
    queueBusy_ = false;
    return;
  }
  host->StartRoutine(kRetryRoutine, RetryAfterDelay(std::move(info)));
}

void NetBase::FailLater(std::shared_ptr<NetInfo> info) {
  std::weak_ptr<bool> alive = alive_;
  // Posting keeps the caller's callback from running inside its own Send. The weak pointer expires
  // with this object, so work posted before its destruction does nothing afterwards.
  engine::MainThreadDispatcher::Post([this, alive, info = std::move(info)] {
    if (!alive.expired()) SendFinish(info, false, {});
  });
}

void NetBase::Transfer(std::shared_ptr<NetInfo> info, bool get) {
  if (!settings_.enabled || !client_ || !Allowed(info->m_urlRequest)) {
    FailLater(std::move(info));
    return;
  }
  std::shared_ptr<platform::HttpRequest> request;
  if (get) {
    request = platform::HttpRequest::Get(info->m_urlRequest);
  } else {
    platform::HttpForm form;
    for (const auto& [key, value] : info->ml_postParams) form.AddField(key, value);
    request = platform::HttpRequest::Post(info->m_urlRequest, std::move(form));
  }
  // Asking for gzip ourselves: the client hands the bytes over as sent, and they are decoded here.
  request->SetRequestHeader("Accept-Encoding", Commands::IsGzip(info->me_netCommand) ? "gzip" : "");
  request->options.maxResponseBytes = settings_.maxResponseBytes;
  request->options.caFile = settings_.caFile;
  request->SetOnComplete([this, info](platform::HttpRequest& done) { OnTransferDone(info, done); });
  // Entered before the hand-over, so that OnTransferDone finds the entry and can keep the request
  // alive while it works.
  inFlight_[request.get()] = request;
  client_->Send(request);
}

void NetBase::OnTransferDone(const std::shared_ptr<NetInfo>& info, platform::HttpRequest& request) {
  // Keeps the request alive until this returns, though it leaves the list of transfers now.
  std::shared_ptr<platform::HttpRequest> keep;
  if (auto it = inFlight_.find(&request); it != inFlight_.end()) {
    keep = std::move(it->second);
    inFlight_.erase(it);
  }
  bool success = !request.isNetworkError() && !request.isHttpError();
  if (Commands::IsQueued(info->me_netCommand) && request.isHttpError() && IsRefusal(request.responseCode())) {
    // The server has read the report and will not take it: sending it again cannot help, and keeping it would
    // hold every later report back for the rest of the session. Logged only: a crash report of its own would
    // queue another report to the same server.
    engine::Log::Warning("NetBase:IESend:" + platform::MaskSecrets(info->m_urlRequest) + " refused the report with " +
                         std::to_string(request.responseCode()) + "; it is dropped");
    FinishQueueHead(info);
    return;
  }
  std::string answer;
  // An empty body skips decoding, so it is not reported as broken gzip. For _VARNEX_INIT an empty
  // answer then leads to the reserve copy.
  if (success && Commands::IsGzip(info->me_netCommand) && !request.bytes().empty()) {
    std::string error;
    if (!GunzipText(request.bytes(), settings_.maxResponseBytes, answer, error)) {
      engine::Log::Error("NetBase", "IESend", platform::MaskSecrets(info->m_urlRequest) + ": " + error);
      success = false;
    }
  } else if (success) {
    answer = request.text();
  }
  SendFinish(info, success, answer);
}

void NetBase::SendFinish(const std::shared_ptr<NetInfo>& info, bool success, const std::string& answer) {
  switch (info->me_netCommand) {
    case Commands::E::_VARNEX_INIT:
      if (!success || answer.empty()) {
        // The same NetInfo is reused, so the callback and extra value carry over. With its kind
        // changed, a failure of the reserve copy reaches the callback below instead of starting
        // another fallback.
        info->me_netCommand = Commands::E::_VARNEX_RESERVE;
        info->m_urlRequest = ReserveUrl();
        if (CanSend(info->m_urlRequest)) {
          Transfer(info, true);
          return;
        }
        // The reserve copy cannot go either (reporting off): the caller hears its empty answer now, on this
        // later turn already, instead of one frame further on.
      }
      [[fallthrough]];
    case Commands::E::_VARNEX_SCENARIO_GET:
    case Commands::E::_VARNEX_RESERVE:
    case Commands::E::_EVENT_RATE_APP:
    case Commands::E::_EVENT_REWARD:
      if (info->mDL_onReceive) info->mDL_onReceive(success ? answer : std::string(), info->m_objectExtra);
      return;
    case Commands::E::_SESSION_TIME:
      // Only the latest session report is remembered: an earlier one ending leaves it waited for.
      if (session_ == info) session_.reset();
      // Reports that arrived during the session transfer were only queued, so they are started
      // here.
      if (success && !queueBusy_) StartQueueHead(false);
      return;
    case Commands::E::_EVENT_INSTALL:
      // After a failure the first-start flag stays as it was.
      if (success)
        if (IdbLocal* store = dbLocal::_this()) store->_firstStart(false);
      return;
    case Commands::E::_EVENTS: {
      // any_cast needs the exact type EventsRoutine stored, size_t. The count only serves the
      // error text in OnReceiveSendEvents.
      const size_t* sent = std::any_cast<size_t>(&info->m_objectExtra);
      OnReceiveSendEvents(success, answer, sent ? *sent : 0);
      return;
    }
    default:
      break;
  }
  // A queued report: the head. Removed when it went through; else it goes again after the delay.
  if (success) {
    FinishQueueHead(info);
  } else if (!ml_netOthers_.empty() && ml_netOthers_.front() == info) {
    // With A and B queued, a 503 for A sends A again after 8.9 seconds while B waits; a 404 would
    // have dropped A and started B at once.
    StartQueueHead(true);
  } else {
    queueBusy_ = false;
  }
}

bool NetBase::IsRefusal(long status) {
  return status >= 400 && status < 500 && status != 408 && status != 429;
}

void NetBase::FinishQueueHead(const std::shared_ptr<NetInfo>& info) {
  if (!ml_netOthers_.empty() && ml_netOthers_.front() == info) {
    ml_netOthers_.pop_front();
    StartQueueHead(false);
  } else {
    queueBusy_ = false;
  }
}

void NetBase::StartEvents(Dl_OnEvents onEvents, std::string uid) {
  // A repeated call changes nothing, and its onEvents is not called.
  if (eventsRunning_) return;
  m_uID_ = uid.empty() ? "0" : std::move(uid);
  std::random_device seed;
  const int server = std::uniform_int_distribution<int>(1, 2)(seed);
  std::string url = settings_._URL_EVENTS;
  if (const size_t at = url.find("NN"); at != std::string::npos) url.replace(at, 2, server == 1 ? "01" : "02");
  eventsUrl_ = url + "/api" + Commands::GetValue(Commands::E::_EVENTS);
  engine::Component* host = host_.get();
  if (!host) {
    engine::Log::Error("NetBase", "SetEventsUID", "no host component; analytics are not uploaded");
    return;
  }
  eventsRunning_ = true;
  host->StartRoutine(kEventsRoutine, EventsRoutine());
  if (onEvents) onEvents(true);
}

engine::Routine NetBase::EventsRoutine() {
  co_await engine::NextFrame{};
  for (;;) {
    co_await engine::SecondsRealtime{kEventsPeriod};
    // One batch at a time: the count in an answer refers to the front of ml_events_, so a second
    // batch in transfer would repeat the same events. Events pushed meanwhile wait for a later
    // round.
    if (ml_events_.empty() || m_isSendAndWait_) continue;
    std::string data = "[";
    for (size_t i = 0; i < ml_events_.size(); ++i) data += (i ? "," : "") + ml_events_[i];
    data += "]";
    auto info = NewInfo(Commands::E::_EVENTS, {}, ml_events_.size());
    info->Add(Keys::_BUNDLE_CODE, DevInfo::_this() ? DevInfo::_this()->_BUNDLE_CODE() : std::string());
    info->Add(Keys::_UID, m_uID_);
    info->Add(Keys::_DATA, std::move(data));
    m_isSendAndWait_ = true;
    Send(std::move(info));
  }
}

void NetBase::OnReceiveSendEvents(bool success, const std::string& answer, size_t sentCount) {
  m_isSendAndWait_ = false;
  // After a failure or an unreadable answer the events stay, and go out again with the next batch.
  if (!success) return;
  TEvents events;
  if (!events.Parse(answer)) return;
  // Result becomes the length of the erased range, so a negative count or one beyond the list must
  // not reach the erase.
  if (events.Result < 0 || static_cast<size_t>(events.Result) > ml_events_.size()) {
    CrashReport::CrashError("NetBase", "OnReceiveSendEvents", "402",
                            "the server accepted " + std::to_string(events.Result) + " events of " +
                                std::to_string(sentCount) + " sent, " + std::to_string(ml_events_.size()) +
                                " pending");
    return;
  }
  // New events are appended at the back, so the accepted ones are in front: with 5 sent, 2 pushed
  // meanwhile and a Result of 5, those 2 remain.
  ml_events_.erase(ml_events_.begin(), ml_events_.begin() + events.Result);
}

}  // namespace service
