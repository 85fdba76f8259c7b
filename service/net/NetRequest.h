// Network reporting: one operation per kind of server report. The single instance is made by the service centre
// at start-up (`Create`) and lives for the run; it installs itself as the crash reporter and as the session
// timer's report. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "service/api/EAdUnitType.h"
#include "service/net/EAdNetworkType.h"
#include "service/net/NetBase.h"

namespace engine {
class Sprite;
class Texture;
}  // namespace engine

namespace service {

using Dl_OnLoadTexture = std::function<void(std::shared_ptr<engine::Texture> _texture)>;  // null on failure
using Dl_OnLoadSprite = std::function<void(std::shared_ptr<engine::Sprite> _sprite)>;     // null on failure

class INetRequest {
 public:
  virtual ~INetRequest() = default;
  // First rules; on failure or an empty answer the static reserve copy is fetched instead.
  virtual void VarnexInit(DL_OnReceive _onReceive, EAdUnitType::E _eAdUnitType, const std::string& _eAdUnitTypeList,
                          bool _isQueueReset) = 0;
  virtual void VarnexScenarioGet(DL_OnReceive _onReceive, EAdUnitType::E _eAdUnitType, bool _isQueueReset) = 0;
  virtual void OnInstallRefferer(const std::string& _installRefferer) = 0;
  virtual void SendSessionTime(int _sessionTime) = 0;
  virtual void SendEventLoaded(EAdNetworkType::E _network, EAdUnitType::E _type, int _price,
                               const std::string& _brumoAdId) = 0;
  virtual void SendEventLoadFailed(EAdNetworkType::E _network, EAdUnitType::E _type, int _price,
                                   const std::string& _brumoAdId, int _errorCode) = 0;
  virtual void SendEventShowing(EAdNetworkType::E _network, EAdUnitType::E _type, int _price, int _ruleId,
                                const std::string& _brumoAdId) = 0;
  virtual void SendEventShowingError(EAdNetworkType::E _network, int _price, const std::string& _brumoAdId,
                                     EAdUnitType::E _type, const std::string& _messageError) = 0;
  virtual void SendEventClick(EAdNetworkType::E _network, EAdUnitType::E _type, int _price, int _ruleId,
                              const std::string& _brumoAdId) = 0;
  // The answer (a TVarnex_Reward) goes to _onReceive, which may be empty.
  virtual void SendEventRewarded(DL_OnReceive _onReceive, EAdNetworkType::E _network, int _price, int _ruleId,
                                 const std::string& _brumoAdId, bool _isIgnore) = 0;
  // The answer (a TRate) goes to _onReceive.
  virtual void SendRateAppResult(DL_OnReceive _onReceive, int _rateResult) = 0;
  virtual void CrashError(const std::string& _class, const std::string& _method, const std::string& _code,
                          const std::string& _message) = 0;
  virtual void CrashWarn(const std::string& _class, const std::string& _method, const std::string& _code,
                         const std::string& _message) = 0;
  virtual void SendCrashReport(const std::string& _crashDetails, const std::string& _error) = 0;
  // Starts the periodic analytics upload once; later calls do nothing (and do not call back).
  virtual void SetEventsUID(Dl_OnEvents _onEvents, const std::string& _uId) = 0;
  // Names must not hold double quotes or backslashes: they are inserted into the event text as they are.
  virtual void AddEvents(const std::string& _name, const std::string& _subName, const std::string& _extra,
                         float _value) = 0;
  virtual void LoadTexture(const std::string& _url, Dl_OnLoadTexture _onLoadTexture) = 0;
  virtual void LoadSprite(const std::string& _url, float _pixelsPerUnit, engine::Vector2 _pivot,
                          Dl_OnLoadSprite _onLoadSprite) = 0;
};

class NetRequest final : public NetBase, public INetRequest {
 public:
  static INetRequest* _this() { return mi_this.get(); }
  static NetRequest* instance() { return mi_this.get(); }
  // Creates the single instance once (later calls do nothing): routines run on `host`, every report but the
  // analytics batches and the reserve copy carries "?id=<accountId>&token=<token>". Settings from the
  // environment (NetSettings::FromEnvironment) and the desktop HTTP client.
  static void Create(engine::Component* host, const std::string& accountId, const std::string& token);
  // The same with given settings and client (tests, other builds).
  static void Create(engine::Component* host, const std::string& accountId, const std::string& token,
                     NetSettings settings, std::shared_ptr<platform::IHttpClient> client);
  // Forgets the instance, its queue and transfers, and takes its hooks out (the centre going; tests).
  static void Destroy();

  NetRequest(engine::Component* host, std::string accountId, std::string token, NetSettings settings,
             std::shared_ptr<platform::IHttpClient> client);

  void VarnexInit(DL_OnReceive _onReceive, EAdUnitType::E _eAdUnitType, const std::string& _eAdUnitTypeList,
                  bool _isQueueReset) override;
  void VarnexScenarioGet(DL_OnReceive _onReceive, EAdUnitType::E _eAdUnitType, bool _isQueueReset) override;
  void OnInstallRefferer(const std::string& _installRefferer) override;
  void SendSessionTime(int _sessionTime) override;
  void SendEventLoaded(EAdNetworkType::E _network, EAdUnitType::E _type, int _price,
                       const std::string& _brumoAdId) override;
  void SendEventLoadFailed(EAdNetworkType::E _network, EAdUnitType::E _type, int _price,
                           const std::string& _brumoAdId, int _errorCode) override;
  void SendEventShowing(EAdNetworkType::E _network, EAdUnitType::E _type, int _price, int _ruleId,
                        const std::string& _brumoAdId) override;
  void SendEventShowingError(EAdNetworkType::E _network, int _price, const std::string& _brumoAdId,
                             EAdUnitType::E _type, const std::string& _messageError) override;
  void SendEventClick(EAdNetworkType::E _network, EAdUnitType::E _type, int _price, int _ruleId,
                      const std::string& _brumoAdId) override;
  void SendEventRewarded(DL_OnReceive _onReceive, EAdNetworkType::E _network, int _price, int _ruleId,
                         const std::string& _brumoAdId, bool _isIgnore) override;
  void SendRateAppResult(DL_OnReceive _onReceive, int _rateResult) override;
  void CrashError(const std::string& _class, const std::string& _method, const std::string& _code,
                  const std::string& _message) override;
  void CrashWarn(const std::string& _class, const std::string& _method, const std::string& _code,
                 const std::string& _message) override;
  void SendCrashReport(const std::string& _crashDetails, const std::string& _error) override;
  void SetEventsUID(Dl_OnEvents _onEvents, const std::string& _uId) override;
  void AddEvents(const std::string& _name, const std::string& _subName, const std::string& _extra,
                 float _value) override;
  void LoadTexture(const std::string& _url, Dl_OnLoadTexture _onLoadTexture) override;
  void LoadSprite(const std::string& _url, float _pixelsPerUnit, engine::Vector2 _pivot,
                  Dl_OnLoadSprite _onLoadSprite) override;
  void LoadSprite(const std::string& _url, float _pixelsPerUnit, Dl_OnLoadSprite _onLoadSprite) {
    LoadSprite(_url, _pixelsPerUnit, {0.5f, 0.5f}, std::move(_onLoadSprite));
  }

 private:
  // The rule request fields after the default ones (GetPostInitOrGs).
  std::shared_ptr<NetInfo> GetPostInitOrGs(Commands::E kind, DL_OnReceive onReceive, EAdUnitType::E type,
                                           bool isQueueReset) const;
  // The advertisement event fields after the default ones.
  std::shared_ptr<NetInfo> SendEventDefault(Commands::E kind, EAdNetworkType::E network, int price,
                                            const std::string& brumoAdId, EAdUnitType::E type,
                                            DL_OnReceive onReceive = {}) const;
  void CrashSend(const std::string& _class, const std::string& _method, const std::string& _code,
                 const std::string& _message, const char* status);

  std::map<platform::HttpRequest*, std::shared_ptr<platform::HttpRequest>> images_;

  inline static std::unique_ptr<NetRequest> mi_this;
};

}  // namespace service
