// The service layer's persistent store: a typed layer over the stored preferences. It keeps the client
// identifier, the server's settings, the fallback advertisement rules and the rewarded-advertisement allowance,
// and knows whether this is the app's first start. It holds no data itself: every read goes to the preferences.
// Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "service/api/EAdUnitType.h"

namespace service {

// Read/write properties appear as a getter and a setter of the same name.
class IdbLocal {
 public:
  virtual ~IdbLocal() = default;

  // True while "mk_isFirstStart" is missing; setting false writes it as 0 (after the first install report).
  virtual bool _firstStart() const = 0;
  virtual void _firstStart(bool _value) = 0;
  virtual std::string _clientID() const = 0;
  virtual void _clientID(std::string_view _value) = 0;
  // Seconds between session reports; a value of 10 or less is stored as 10.
  virtual int _sessionPeriod() const = 0;
  virtual void _sessionPeriod(int _value) = 0;
  virtual int _videoVolume() const = 0;
  virtual void _videoVolume(int _value) = 0;
  // Base addresses of the maker's own advertisements: click-through, images, videos.
  virtual std::string _domenUrlClick() const = 0;
  virtual void _domenUrlClick(std::string_view _value) = 0;
  virtual std::string _domenUrlImage() const = 0;
  virtual void _domenUrlImage(std::string_view _value) = 0;
  virtual std::string _domenUrlVideo() const = 0;
  virtual void _domenUrlVideo(std::string_view _value) = 0;
  // The stored rule queue of that type (JSON text), "" when none.
  virtual std::string GetScenarioRules(EAdUnitType::E _eAdUnitType) const = 0;
  // The allowance from the server's reward record. The next-show time is a Unix time in seconds; it is taken
  // as 64 bits so that times after 2038 are kept whole (see dbLocal).
  virtual void SetRewardData(int _countPerDayMax, int _rewardCountShowing24, long long _rewardNextShowAvailable) = 0;
  // Whether a rewarded show is allowed now.
  virtual bool _isRewardAvailable() const = 0;
  // The stored next-show time minus now, in seconds (clamped to the int range).
  virtual int _isRewardTimeOk() const = 0;
};

class dbLocal final : public IdbLocal {
 public:
  // Its presence marks a store that has had its first start.
  static constexpr const char* mk_dbLocalVersion = "brumo_dbLocal_6.1.1";
  static constexpr const char* mk_isFirstStart = "mk_isFirstStart";
  static constexpr const char* mk_clientID = "mk_clientID";
  static constexpr const char* mk_sessionPeriod = "mk_sessionPeriod";
  static constexpr const char* mk_videoVolume = "mk_videoVolume";
  static constexpr const char* mk_domenUrlClick = "mk_domenUrlClick";
  static constexpr const char* mk_domenUrlImage = "mk_domenUrlImage";
  static constexpr const char* mk_domenUrlVideo = "mk_domenUrlVideo";
  static constexpr const char* mk_scenarioRules = "mk_scenarioRules_";  // + EAdUnitType::GetString(type)
  static constexpr const char* mk_rewardCountPerDayMax = "mk_rewardCountPerDayMax";
  static constexpr const char* mk_rewardCountShowing24 = "mk_rewardCountShowing24";
  static constexpr const char* mk_rewardNextShowAvailable = "mk_rewardNextShowAvailable";

  // The rule queues written at first start: one rule each, AdMob, unlimited, 30 s (3 s interstitial), high price.
  static constexpr const char* kDefaultRulesBanner = R"({"A":0,"R":[{"U":0,"A":3,"L":-1,"V":0,"S":30,"P":2}]})";
  static constexpr const char* kDefaultRulesInterstitial =
      R"({"A":1,"R":[{"U":0,"A":3,"L":-1,"V":0,"S":3,"P":2}]})";
  static constexpr const char* kDefaultRulesReward = R"({"A":2,"R":[{"U":0,"A":3,"L":-1,"V":0,"S":30,"P":2}]})";

  static IdbLocal* _this();
  // Creates the store once (later calls do nothing) and writes the first-start values into a fresh one.
  static void Create();
  // Forgets the store (the service centre does this when it goes; tests between cases). The preferences stay.
  static void Destroy();

  // Stores a non-empty rules text under the type's key; an empty text (or the _ERROR type) is ignored.
  static void SetScenarioRules(EAdUnitType::E _eAdUnitType, std::string_view _text);
  static std::string ScenarioRulesKey(EAdUnitType::E _eAdUnitType);

  bool _firstStart() const override;
  void _firstStart(bool _value) override;
  std::string _clientID() const override;
  void _clientID(std::string_view _value) override;
  int _sessionPeriod() const override;
  void _sessionPeriod(int _value) override;
  int _videoVolume() const override;
  void _videoVolume(int _value) override;
  std::string _domenUrlClick() const override;
  void _domenUrlClick(std::string_view _value) override;
  std::string _domenUrlImage() const override;
  void _domenUrlImage(std::string_view _value) override;
  std::string _domenUrlVideo() const override;
  void _domenUrlVideo(std::string_view _value) override;
  std::string GetScenarioRules(EAdUnitType::E _eAdUnitType) const override;
  void SetRewardData(int _countPerDayMax, int _rewardCountShowing24, long long _rewardNextShowAvailable) override;
  bool _isRewardAvailable() const override;
  int _isRewardTimeOk() const override;

  // "mk_rewardNextShowAvailable" as 64 bits: an int row, or the decimal text that holds a time beyond 32 bits.
  static long long RewardNextShowAvailable();

 private:
  dbLocal() = default;
  static void WriteFirstStart();

  inline static std::unique_ptr<dbLocal> mi_this;
};

}  // namespace service
