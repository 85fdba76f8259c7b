#include "service/net/NetRecords.h"

#include <nlohmann/json.hpp>

#include <string>

#include "engine/core/Log.h"
#include "service/core/CrashReport.h"
#include "service/core/dbLocal.h"

namespace service {

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(TGlobalSetting, P, RD, V, SessionPeriod, Banner_IO_Screen_H,
                                                Banner_IO_Screen_W, Banner_Icon_H, Banner_Screen_H, Banner_Screen_W,
                                                Inter_Icon_H, Inter_Screen_H, Inter_Screen_W)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(TVarnex_Reward, I, D, S, N)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(TRate, N, Q, R)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(TVarnex_Init, G, R, A, E)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(TBlock, Y, C, S, I, V, T, D)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(TRules, U, A, L, V, S, P, B, T, I, R, C)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(TQueue, A, R)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(TVarnex_Scenario, Q)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(TEvents, Result)

namespace {

// Reads the whole record or nothing: on any error the record keeps what it had and `error` says why.
template <typename T>
bool ReadRecord(std::string_view json, T& record, std::string& error) {
  try {
    const nlohmann::json j = nlohmann::json::parse(json);
    if (!j.is_object()) {
      error = std::string("expected a JSON object, got ") + j.type_name();
      return false;
    }
    T parsed = j.get<T>();
    record = std::move(parsed);
    return true;
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
}

// The start of an answer for a log line, so a huge or binary answer does not flood the log.
std::string Excerpt(std::string_view json) {
  constexpr size_t kMax = 120;
  std::string out;
  for (char c : json.substr(0, kMax)) out += (static_cast<unsigned char>(c) < 0x20) ? ' ' : c;
  if (json.size() > kMax) out += "…";
  return out;
}

template <typename T>
bool ParseLogged(const char* name, std::string_view json, T& record, bool report) {
  std::string error;
  if (ReadRecord(json, record, error)) return true;
  const std::string detail = "unreadable answer '" + Excerpt(json) + "': " + error;
  if (report)
    CrashReport::CrashError(name, "Parse", "401", detail);  // writes the log line as well
  else
    engine::Log::Error(name, "Parse", detail);
  return false;
}

}  // namespace

void TGlobalSetting::Apply() const {
  IdbLocal* store = dbLocal::_this();
  if (!store) return;
  if (!P.empty()) store->_domenUrlImage(P);
  if (!RD.empty()) store->_domenUrlClick(RD);
  if (!V.empty()) store->_domenUrlVideo(V);
  store->_sessionPeriod(SessionPeriod);
}

bool TVarnex_Reward::Parse(std::string_view _json) { return ParseLogged("TVarnex_Reward", _json, *this, true); }

void TVarnex_Reward::Apply() const {
  if (I) return;
  if (IdbLocal* store = dbLocal::_this()) store->SetRewardData(D, S, N);
}

bool TRate::Parse(std::string_view _json) {
  engine::Log::Error("--->> TRate: Parse: _json = " + std::string(_json));
  return ParseLogged("TRate", _json, *this, true);
}

void TRate::Apply() const {
  _QID = Q;
  _RATE_APP_TIME_SHOW_NEXT = N;
  _MIN_COUNT_STAR_FOR_SHOW = R <= 0 ? 2 : R;
}

bool TVarnex_Init::Parse(std::string_view _json) {
  if (!ParseLogged("TVarnex_Init", _json, *this, false)) return false;
  if (E.empty()) {
    R.Apply();
    G.Apply();
  }
  return true;
}

bool TQueue::Parse(std::string_view _json) { return ParseLogged("TQueue", _json, *this, false); }

bool TVarnex_Scenario::Parse(std::string_view _json) { return ParseLogged("TVarnex_Scenario", _json, *this, false); }

bool TEvents::Parse(std::string_view _json) { return ParseLogged("TEvents", _json, *this, true); }

}  // namespace service
