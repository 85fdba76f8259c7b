#include "service/core/dbLocal.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <string>

#include "engine/core/Log.h"
#include "platform/prefs/PlayerPrefs.h"
#include "service/core/UnixClock.h"

namespace service {
namespace {

using platform::PlayerPrefs;

constexpr int kSessionPeriodMin = 10;

int ClampToInt(long long value) {
  return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// a - b without overflow: a stored time may be anything (an old file, a server's garbage).
long long SaturatingDifference(long long a, long long b) {
  long long difference = 0;
  if (__builtin_sub_overflow(a, b, &difference)) return a < b ? LLONG_MIN : LLONG_MAX;
  return difference;
}

// Writes of the keys marked "flushed at once" reach persistent storage before the call returns.
void Flush() { PlayerPrefs::Save(); }

}  // namespace

IdbLocal* dbLocal::_this() { return mi_this.get(); }

void dbLocal::Create() {
  if (mi_this) return;
  mi_this.reset(new dbLocal());
  if (!PlayerPrefs::HasKey(mk_dbLocalVersion)) WriteFirstStart();
}

void dbLocal::Destroy() { mi_this.reset(); }

void dbLocal::WriteFirstStart() {
  // All first-start values go out in one Save: the preferences write one transaction, so a kill part way
  // cannot leave the marker stored without the values it stands for (they would never be written again).
  PlayerPrefs::SetInt(mk_dbLocalVersion, 0);
  PlayerPrefs::SetInt(mk_sessionPeriod, 13);
  PlayerPrefs::SetInt(mk_videoVolume, 21);
  PlayerPrefs::SetString(ScenarioRulesKey(EAdUnitType::E::_BANNER), kDefaultRulesBanner);
  PlayerPrefs::SetString(ScenarioRulesKey(EAdUnitType::E::_INTERSTITIAL), kDefaultRulesInterstitial);
  PlayerPrefs::SetString(ScenarioRulesKey(EAdUnitType::E::_REWARD), kDefaultRulesReward);
  PlayerPrefs::SetInt(mk_rewardCountPerDayMax, -1);
  PlayerPrefs::SetInt(mk_rewardCountShowing24, 55);
  PlayerPrefs::SetInt(mk_rewardNextShowAvailable, 0);
  Flush();
}

std::string dbLocal::ScenarioRulesKey(EAdUnitType::E _eAdUnitType) {
  return std::string(mk_scenarioRules) + EAdUnitType::GetString(_eAdUnitType);
}

void dbLocal::SetScenarioRules(EAdUnitType::E _eAdUnitType, std::string_view _text) {
  if (_text.empty()) return;
  if (EAdUnitType::GetName(static_cast<int>(_eAdUnitType)) == EAdUnitType::E::_ERROR) {
    // Every unknown type would share one "…_Error" key and overwrite each other's queues.
    engine::Log::Error("dbLocal", "SetScenarioRules", "unknown advertisement type " +
                                                          std::to_string(static_cast<int>(_eAdUnitType)) +
                                                          "; rules not stored");
    return;
  }
  PlayerPrefs::SetString(ScenarioRulesKey(_eAdUnitType), _text);
  Flush();
}

bool dbLocal::_firstStart() const { return !PlayerPrefs::HasKey(mk_isFirstStart); }

void dbLocal::_firstStart(bool _value) {
  // Only ever cleared; setting it back means "first start" again, which a missing key says.
  if (_value)
    PlayerPrefs::DeleteKey(mk_isFirstStart);
  else
    PlayerPrefs::SetInt(mk_isFirstStart, 0);
}

std::string dbLocal::_clientID() const { return PlayerPrefs::GetString(mk_clientID, ""); }

void dbLocal::_clientID(std::string_view _value) {
  if (PlayerPrefs::HasKey(mk_clientID) && PlayerPrefs::GetString(mk_clientID, "") == _value) return;
  PlayerPrefs::SetString(mk_clientID, _value);
  // Flushed although the key is not among the "at once" ones: on this desktop build the identifier is made
  // here, and losing it to a kill would give the next start a new identity.
  Flush();
}

int dbLocal::_sessionPeriod() const { return PlayerPrefs::GetInt(mk_sessionPeriod, kSessionPeriodMin); }

void dbLocal::_sessionPeriod(int _value) {
  PlayerPrefs::SetInt(mk_sessionPeriod, std::max(_value, kSessionPeriodMin));
  Flush();
}

int dbLocal::_videoVolume() const { return PlayerPrefs::GetInt(mk_videoVolume, 21); }

void dbLocal::_videoVolume(int _value) {
  PlayerPrefs::SetInt(mk_videoVolume, _value);
  Flush();
}

std::string dbLocal::_domenUrlClick() const { return PlayerPrefs::GetString(mk_domenUrlClick, ""); }
void dbLocal::_domenUrlClick(std::string_view _value) {
  PlayerPrefs::SetString(mk_domenUrlClick, _value);
  Flush();
}
std::string dbLocal::_domenUrlImage() const { return PlayerPrefs::GetString(mk_domenUrlImage, ""); }
void dbLocal::_domenUrlImage(std::string_view _value) {
  PlayerPrefs::SetString(mk_domenUrlImage, _value);
  Flush();
}
std::string dbLocal::_domenUrlVideo() const { return PlayerPrefs::GetString(mk_domenUrlVideo, ""); }
void dbLocal::_domenUrlVideo(std::string_view _value) {
  PlayerPrefs::SetString(mk_domenUrlVideo, _value);
  Flush();
}

std::string dbLocal::GetScenarioRules(EAdUnitType::E _eAdUnitType) const {
  if (EAdUnitType::GetName(static_cast<int>(_eAdUnitType)) == EAdUnitType::E::_ERROR) return "";
  return PlayerPrefs::GetString(ScenarioRulesKey(_eAdUnitType), "");
}

void dbLocal::SetRewardData(int _countPerDayMax, int _rewardCountShowing24, long long _rewardNextShowAvailable) {
  PlayerPrefs::SetInt(mk_rewardCountPerDayMax, _countPerDayMax);
  PlayerPrefs::SetInt(mk_rewardCountShowing24, _rewardCountShowing24);
  // Stored as an int row, as it always was; a time beyond 32 bits (after January 2038) would wrap there, so it
  // goes in as decimal text under the same key instead, which RewardNextShowAvailable reads back.
  if (_rewardNextShowAvailable >= INT_MIN && _rewardNextShowAvailable <= INT_MAX)
    PlayerPrefs::SetInt(mk_rewardNextShowAvailable, static_cast<int>(_rewardNextShowAvailable));
  else
    PlayerPrefs::SetString(mk_rewardNextShowAvailable, std::to_string(_rewardNextShowAvailable));
  Flush();  // the three together, in one write
}

long long dbLocal::RewardNextShowAvailable() {
  const std::string text = PlayerPrefs::GetString(mk_rewardNextShowAvailable, "");
  if (text.empty()) return PlayerPrefs::GetInt(mk_rewardNextShowAvailable, 0);
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) {
    engine::Log::Error("dbLocal", "RewardNextShowAvailable", "stored value '" + text + "' is not a number; 0 used");
    return 0;
  }
  return value;
}

int dbLocal::_isRewardTimeOk() const { return ClampToInt(SaturatingDifference(RewardNextShowAvailable(), UnixClock::Now())); }

bool dbLocal::_isRewardAvailable() const {
  const int countPerDayMax = PlayerPrefs::GetInt(mk_rewardCountPerDayMax, -1);
  if (countPerDayMax < 0) return true;
  return PlayerPrefs::GetInt(mk_rewardCountShowing24, 0) < countPerDayMax &&
         SaturatingDifference(RewardNextShowAvailable(), UnixClock::Now()) >= 0;
}

}  // namespace service
