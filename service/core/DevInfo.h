// The device and build data every network report carries: package name, store, client identifier and type,
// operating-system version, bundle code, device make and model, language and screen. Main thread only.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "service/api/BrumoTypes.h"

namespace service {

// Where this desktop build reads what a phone's platform reports. Each source may be missing; the readers then
// fall back (docs/service-store.md lists the fallbacks).
struct DeviceSources {
  // Holds "sys_vendor" (the make) and "product_name" (the model).
  std::filesystem::path dmiFolder = "/sys/class/dmi/id";
  // An environment variable's value; nullopt when it is unset.
  std::function<std::optional<std::string>(const char* name)> getEnv;
  // The operating system's name and release ("Linux 6.1.0-18-amd64"); nullopt when unknown.
  std::function<std::optional<std::string>()> osVersion;

  // The running system's: /sys/class/dmi/id, the process environment and uname.
  static DeviceSources System();
};

// Language numbers of the platform (the engine's system-language table), 0 Afrikaans … 41 Chinese Traditional,
// 42 Hindi, 43 unknown.
constexpr int kSystemLanguageUnknown = 43;
// The platform number of a POSIX locale name ("de_DE.UTF-8", "pt_BR", "zh_TW", "C"); unknown for anything else.
int SystemLanguageFromLocale(std::string_view locale);
// The two-letter code sent with reports; "EN" for a language without its own code and for numbers above 41.
std::string DeviceLanguageCode(int systemLanguage);

// Fields as the device data starts: nothing known until the service centre and the native client fill them in.
class DevInfoBase {
 public:
  std::string m_packageName = "";
  std::string m_storeType = "0";
  std::string m_gender = "O";  // never set: reports send "O"
  int m_yob = 0;               // never set: reports send 0
  int m_clientType = 0;
  std::string m_clientId = "";
  std::string m_operating_system_version = "-987";
  std::string m_bundle_code = "";
};

class IDevInfo {
 public:
  virtual ~IDevInfo() = default;
  virtual std::string _PACKAGE_NAME() const = 0;
  virtual std::string _STORE_TYPE() const = 0;  // the EStoreType value as decimal text
  virtual std::string _GENDER() const = 0;
  virtual int _YOB() const = 0;
  virtual int _CLIENT_TYPE() const = 0;
  virtual std::string _CLIENT_ID() const = 0;
  virtual std::string _OPERATING_SYSTEM_VERSION() const = 0;
  virtual std::string _MAKE() const = 0;   // read from the platform on every access
  virtual std::string _MODEL() const = 0;  // read from the platform on every access
  virtual std::string _BUNDLE_CODE() const = 0;
  virtual std::string _DEVICE_LANGUAGE() const = 0;  // two-letter code, computed on every access
  virtual int _SCREEN_ORIENTATION() const = 0;       // 1 portrait, 2 upside down, 3 landscape left, 4 right
  virtual int _SCREEN_HEIGHT() const = 0;            // pixels
  virtual int _SCREEN_WIDTH() const = 0;
};

class IDevInfoW {
 public:
  virtual ~IDevInfoW() = default;
  // Completes the data with the native client's answer to "GetClientID".
  virtual void OnCreate(int _clientType, const std::string& _clientId, const std::string& _operating_system_version,
                        const std::string& _bundle_code) = 0;
};

class DevInfo final : public DevInfoBase, public IDevInfo, public IDevInfoW {
 public:
  static IDevInfo* _this();
  static IDevInfoW* _thisW();
  // Creates the device data once (later calls do nothing), with the system's sources.
  static void Create(const std::string& _packageName, EStoreType _eStoreType);
  static void Destroy();
  // The sources the platform readings come from (tests replace them).
  static void SetSources(DeviceSources sources);
  static const DeviceSources& sources();

  // The store type text as EStoreType; _GOOGLE_PLAY for text that names none.
  EStoreType GetStoreType() const;

  std::string _PACKAGE_NAME() const override { return m_packageName; }
  std::string _STORE_TYPE() const override { return m_storeType; }
  std::string _GENDER() const override { return m_gender; }
  int _YOB() const override { return m_yob; }
  int _CLIENT_TYPE() const override { return m_clientType; }
  std::string _CLIENT_ID() const override { return m_clientId; }
  std::string _OPERATING_SYSTEM_VERSION() const override { return m_operating_system_version; }
  std::string _MAKE() const override;
  std::string _MODEL() const override;
  std::string _BUNDLE_CODE() const override { return m_bundle_code; }
  std::string _DEVICE_LANGUAGE() const override;
  int _SCREEN_ORIENTATION() const override;
  int _SCREEN_HEIGHT() const override;
  int _SCREEN_WIDTH() const override;

  void OnCreate(int _clientType, const std::string& _clientId, const std::string& _operating_system_version,
                const std::string& _bundle_code) override;

 private:
  DevInfo() = default;

  inline static std::unique_ptr<DevInfo> mi_this;
};

}  // namespace service
