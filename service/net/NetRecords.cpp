#include "service/net/NetRecords.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "engine/core/Log.h"
#include "engine/resources/JsonLimits.h"
#include "service/core/CrashReport.h"
#include "service/core/dbLocal.h"

namespace service {

// Fields are read by name; a missing one keeps its default. A field of the wrong type or a number the field
// cannot hold throws, and the whole record is refused (ReadRecord).
void from_json(const nlohmann::json& j, TGlobalSetting& r);
void from_json(const nlohmann::json& j, TVarnex_Reward& r);
void from_json(const nlohmann::json& j, TRate& r);
void from_json(const nlohmann::json& j, TBlock& r);
void from_json(const nlohmann::json& j, TRules& r);
void from_json(const nlohmann::json& j, TQueue& r);

namespace {

using nlohmann::json;

// Unix seconds within some 30,000 years of 1970: any later time differs from now without overflow.
constexpr long long kMaxUnixSeconds = 1'000'000'000'000LL;

// The one reader of integers from a server: the value must lie in [lo, hi] or the record is refused.
template <typename T>
T ReadIntegerInRange(const nlohmann::json& v, const char* key, long long lo, long long hi) {
  long long value = 0;
  if (v.is_number_unsigned()) {
    const unsigned long long u = v.get<unsigned long long>();
    if (u > static_cast<unsigned long long>(hi)) throw std::out_of_range(std::string(key) + ": integer out of range");
    value = static_cast<long long>(u);
  } else if (v.is_number_integer()) {
    value = v.get<long long>();
  } else if (v.is_number_float()) {
    // A whole number written as a float ("4.0") is read; anything past the range is refused before the cast.
    const double d = v.get<double>();
    if (!std::isfinite(d) || d < static_cast<double>(lo) || d > static_cast<double>(hi) || d >= 0x1p63)
      throw std::out_of_range(std::string(key) + ": integer out of range");
    value = static_cast<long long>(d);
  } else {
    throw std::invalid_argument(std::string(key) + ": expected an integer, got " + v.type_name());
  }
  if (value < lo || value > hi) throw std::out_of_range(std::string(key) + ": integer out of range");
  return static_cast<T>(value);
}

template <typename T>
struct IsList : std::false_type {};
template <typename T>
struct IsList<std::vector<T>> : std::true_type {};

// Numbers from a server are checked before they are cast: a value outside the field's range ({"Result":1e10}
// into an int) refuses the record instead of becoming an undefined cast.
template <typename T>
void ReadField(const json& j, const char* key, T& out) {
  const auto it = j.find(key);
  if (it == j.end()) return;
  const json& v = *it;
  if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::string>) {
    v.get_to(out);
  } else if constexpr (std::is_integral_v<T>) {
    out = ReadIntegerInRange<T>(v, key, std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!v.is_number()) throw std::invalid_argument(std::string(key) + ": expected a number, got " + v.type_name());
    const double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max()))
      throw std::out_of_range(std::string(key) + ": number out of range");
    out = static_cast<T>(d);
  } else {
    // Records and lists of records, by their own from_json; a record must be an object.
    if (!IsList<T>::value && !v.is_object())
      throw std::invalid_argument(std::string(key) + ": expected an object, got " + v.type_name());
    v.get_to(out);
  }
}

}  // namespace

void from_json(const nlohmann::json& j, TGlobalSetting& r) {
  ReadField(j, "P", r.P);
  ReadField(j, "RD", r.RD);
  ReadField(j, "V", r.V);
  ReadField(j, "SessionPeriod", r.SessionPeriod);
  ReadField(j, "Banner_IO_Screen_H", r.Banner_IO_Screen_H);
  ReadField(j, "Banner_IO_Screen_W", r.Banner_IO_Screen_W);
  ReadField(j, "Banner_Icon_H", r.Banner_Icon_H);
  ReadField(j, "Banner_Screen_H", r.Banner_Screen_H);
  ReadField(j, "Banner_Screen_W", r.Banner_Screen_W);
  ReadField(j, "Inter_Icon_H", r.Inter_Icon_H);
  ReadField(j, "Inter_Screen_H", r.Inter_Screen_H);
  ReadField(j, "Inter_Screen_W", r.Inter_Screen_W);
}

void from_json(const nlohmann::json& j, TVarnex_Reward& r) {
  ReadField(j, "I", r.I);
  ReadField(j, "D", r.D);
  ReadField(j, "S", r.S);
  if (const auto it = j.find("N"); it != j.end())
    r.N = ReadIntegerInRange<long long>(*it, "N", -kMaxUnixSeconds, kMaxUnixSeconds);
}

void from_json(const nlohmann::json& j, TRate& r) {
  ReadField(j, "N", r.N);
  ReadField(j, "Q", r.Q);
  ReadField(j, "R", r.R);
}

void from_json(const nlohmann::json& j, TVarnex_Init& r) {
  ReadField(j, "G", r.G);
  ReadField(j, "R", r.R);
  ReadField(j, "A", r.A);
  ReadField(j, "E", r.E);
}

void from_json(const nlohmann::json& j, TBlock& r) {
  ReadField(j, "Y", r.Y);
  ReadField(j, "C", r.C);
  ReadField(j, "S", r.S);
  ReadField(j, "I", r.I);
  ReadField(j, "V", r.V);
  ReadField(j, "T", r.T);
  ReadField(j, "D", r.D);
}

void from_json(const nlohmann::json& j, TRules& r) {
  ReadField(j, "U", r.U);
  ReadField(j, "A", r.A);
  ReadField(j, "L", r.L);
  ReadField(j, "V", r.V);
  ReadField(j, "S", r.S);
  ReadField(j, "P", r.P);
  ReadField(j, "B", r.B);
  ReadField(j, "T", r.T);
  ReadField(j, "I", r.I);
  ReadField(j, "R", r.R);
  ReadField(j, "C", r.C);
}

void from_json(const nlohmann::json& j, TQueue& r) {
  ReadField(j, "A", r.A);
  ReadField(j, "R", r.R);
}

void from_json(const nlohmann::json& j, TVarnex_Scenario& r) { ReadField(j, "Q", r.Q); }

void from_json(const nlohmann::json& j, TEvents& r) { ReadField(j, "Result", r.Result); }

namespace {

// Reads the whole record or nothing: on any error the record keeps what it had and `error` says why.
template <typename T>
bool ReadRecord(std::string_view json, T& record, std::string& error) {
  if (!engine::CheckJsonDepth(json, error)) return false;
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
  if (ReadRecord(json, record, error)) {
    engine::Log::Debug(std::string(name) + ": read an answer of " + std::to_string(json.size()) + " bytes");
    return true;
  }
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
