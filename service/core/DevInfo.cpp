/*
 * Holds the one device data object and works out the readings that come from the system. Create
 * records package and store; OnCreate later adds the client identifier, type, system version and
 * bundle code, so it needs the object that Create made. Make, model and language are read anew
 * through the shared sources on each call, the language passing from locale name to platform
 * number to two-letter code. Screen values come from the engine.
 */
#include "service/core/DevInfo.h"

#include <sys/utsname.h>

#include <array>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <string_view>
#include <utility>

#include "engine/core/Application.h"
#include "service/core/CrashReport.h"
#include "service/core/dbLocal.h"

namespace service {
namespace {

// Built on first use and kept apart from the DevInfo object, so replaced sources work before
// Create and outlast Destroy.
DeviceSources& Sources() {
  static DeviceSources sources = DeviceSources::System();
  return sources;
}

// One line of a small system file, trimmed and without control characters; "" when it cannot be read.
std::string ReadSystemLine(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return "";
  std::array<char, 256> buffer{};  // DMI strings are short; a longer file is cut, never read whole
  // A file shorter than the buffer sets the fail bit, so the length comes from gcount rather than
  // from the stream's state.
  in.read(buffer.data(), buffer.size());
  std::string_view text(buffer.data(), static_cast<size_t>(in.gcount()));
  text = text.substr(0, text.find('\n'));
  std::string line;
  // The cast keeps bytes from 0x80 up, such as those of UTF-8 letters, which a signed char would
  // make negative and drop.
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) line += c;
  const size_t first = line.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return line.substr(first, line.find_last_not_of(' ') - first + 1);
}

std::optional<std::string> ProcessEnv(const char* name) {
  const char* value = std::getenv(name);
  if (!value) return std::nullopt;
  return std::string(value);
}

std::optional<std::string> UnameVersion() {
  utsname info{};
  if (uname(&info) != 0 || info.sysname[0] == '\0') return std::nullopt;
  std::string version = info.sysname;
  if (info.release[0] != '\0') version += std::string(" ") + info.release;
  return version;
}

// The locale that names the user's language, as POSIX orders them: LC_ALL, then LC_MESSAGES, then LANG.
std::string ProcessLocale(const DeviceSources& sources) {
  if (!sources.getEnv) return "";
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    std::optional<std::string> value = sources.getEnv(name);
    // An empty variable counts as unset, so the next name is tried; LC_ALL=C still wins over
    // LANG=de_DE and ends as EN.
    if (value && !value->empty()) return *value;
  }
  return "";
}

}  // namespace

DeviceSources DeviceSources::System() {
  DeviceSources sources;
  sources.getEnv = ProcessEnv;
  sources.osVersion = UnameVersion;
  return sources;
}

// Splits off a lower-case language and an upper-case region and ignores the rest: de_DE.UTF-8
// gives de and DE, then 15. The region matters for Chinese alone; C matches no entry and gives 43.
int SystemLanguageFromLocale(std::string_view locale) {
  std::string language, region;
  size_t i = 0;
  for (; i < locale.size() && std::isalpha(static_cast<unsigned char>(locale[i])); ++i)
    language += static_cast<char>(std::tolower(static_cast<unsigned char>(locale[i])));
  if (i < locale.size() && (locale[i] == '_' || locale[i] == '-'))
    for (++i; i < locale.size() && std::isalnum(static_cast<unsigned char>(locale[i])); ++i)
      region += static_cast<char>(std::toupper(static_cast<unsigned char>(locale[i])));

  if (language == "zh") {
    // zh_TW and zh-Hant give 41; zh_CN and a bare zh give 40.
    const bool traditional = region == "TW" || region == "HK" || region == "MO" || region == "HANT";
    return traditional ? 41 : 40;
  }
  struct Entry {
    const char* code;
    int value;
  };
  // ISO 639 codes (old ones too: iw, in, no) to the platform's numbers.
  static constexpr Entry kLanguages[] = {
      {"af", 0},  {"ar", 1},  {"eu", 2},  {"be", 3},  {"bg", 4},  {"ca", 5},  {"cs", 7},  {"da", 8},
      {"nl", 9},  {"en", 10}, {"et", 11}, {"fo", 12}, {"fi", 13}, {"fr", 14}, {"de", 15}, {"el", 16},
      {"he", 17}, {"iw", 17}, {"hu", 18}, {"is", 19}, {"id", 20}, {"in", 20}, {"it", 21}, {"ja", 22},
      {"ko", 23}, {"lv", 24}, {"lt", 25}, {"nb", 26}, {"nn", 26}, {"no", 26}, {"pl", 27}, {"pt", 28},
      {"ro", 29}, {"ru", 30}, {"sh", 31}, {"hr", 31}, {"sr", 31}, {"bs", 31}, {"sk", 32}, {"sl", 33},
      {"es", 34}, {"sv", 35}, {"th", 36}, {"tr", 37}, {"uk", 38}, {"vi", 39}, {"hi", 42},
  };
  for (const Entry& e : kLanguages)
    if (language == e.code) return e.value;
  return kSystemLanguageUnknown;
}

std::string DeviceLanguageCode(int systemLanguage) {
  // Indexed by platform number, so the order must follow kLanguages: 15 is DE. Number 6 has no
  // locale entry above but keeps its slot so that 7 stays CZ.
  static constexpr const char* kCodes[42] = {
      "AF", "AR", "EN", "BE", "BG", "EN", "EN", "CZ", "DK", "NL", "EN", "EE", "EN", "FI",
      "FR", "DE", "GR", "HE", "HU", "EN", "ID", "IT", "JP", "KO", "LV", "EN", "NO", "PL",
      "PT", "RO", "RU", "HR", "SK", "SL", "ES", "SV", "TH", "TR", "UA", "VI", "ZH", "ZH",
  };
  // Guards the 42-entry table; Hindi (42) and unknown (43) lie past its end.
  if (systemLanguage < 0 || systemLanguage > 41) return "EN";
  return kCodes[systemLanguage];
}

IDevInfo* DevInfo::_this() { return mi_this.get(); }
IDevInfoW* DevInfo::_thisW() { return mi_this.get(); }

void DevInfo::Create(const std::string& _packageName, EStoreType _eStoreType) {
  if (mi_this) return;
  mi_this.reset(new DevInfo());
  mi_this->m_packageName = _packageName;
  mi_this->m_storeType = std::to_string(static_cast<int>(_eStoreType));
}

void DevInfo::Destroy() { mi_this.reset(); }

void DevInfo::SetSources(DeviceSources sources) { Sources() = std::move(sources); }
const DeviceSources& DevInfo::sources() { return Sources(); }

// Compares against the same decimal text that Create writes.
EStoreType DevInfo::GetStoreType() const {
  for (EStoreType t : {EStoreType::_GOOGLE_PLAY, EStoreType::_HUAWEI, EStoreType::_APPLE, EStoreType::_AMAZON})
    if (m_storeType == std::to_string(static_cast<int>(t))) return t;
  return EStoreType::_GOOGLE_PLAY;
}

std::string DevInfo::_MAKE() const { return ReadSystemLine(Sources().dmiFolder / "sys_vendor"); }
std::string DevInfo::_MODEL() const { return ReadSystemLine(Sources().dmiFolder / "product_name"); }

std::string DevInfo::_DEVICE_LANGUAGE() const {
  return DeviceLanguageCode(SystemLanguageFromLocale(ProcessLocale(Sources())));
}

int DevInfo::_SCREEN_ORIENTATION() const {
  switch (engine::Screen::orientation()) {
    case engine::ScreenOrientation::Portrait: return 1;
    case engine::ScreenOrientation::PortraitUpsideDown: return 2;
    case engine::ScreenOrientation::LandscapeLeft: return 3;
    case engine::ScreenOrientation::LandscapeRight: return 4;
  }
  // Reached only by a value outside the four cases.
  return 0;
}

int DevInfo::_SCREEN_HEIGHT() const { return engine::Screen::height(); }
int DevInfo::_SCREEN_WIDTH() const { return engine::Screen::width(); }

// A given identifier wins and replaces the stored one; an empty one falls back to the store. With
// neither, the error is reported, m_clientId stays as it was and the other three fields are still
// set.
void DevInfo::OnCreate(int _clientType, const std::string& _clientId, const std::string& _operating_system_version,
                       const std::string& _bundle_code) {
  IdbLocal* store = dbLocal::_this();
  if (!_clientId.empty()) {
    if (store) store->_clientID(_clientId);
    m_clientId = _clientId;
  } else if (store && !store->_clientID().empty()) {
    m_clientId = store->_clientID();
  } else {
    CrashReport::CrashError("DevInfo", "OnCreate", "401", "_clientId.Length = 0");
  }
  m_clientType = _clientType;
  m_operating_system_version = _operating_system_version;
  m_bundle_code = _bundle_code;
}

}  // namespace service
