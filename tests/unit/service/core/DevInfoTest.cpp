// The device data: its values before the client answers, where this build reads the platform's values (and what
// it reports when a source is missing), the client identifier, and what the service centre's GetData delivers.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/templates/Template.h"
#include "platform/prefs/MemoryPrefs.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/SqlitePrefs.h"
#include "service/center/BrumoCenter.h"
#include "service/core/DesktopClient.h"
#include "service/core/DevInfo.h"
#include "service/core/dbLocal.h"
#include "tests/unit/platform/prefs/TestFiles.h"

using namespace service;
namespace fs = std::filesystem;

namespace {

// Builds a set of device sources that does not touch the real machine. Leaving `os` empty as an
// optional means that no version could be read, which is a different case from an empty text.
DeviceSources Sources(std::map<std::string, std::string> env, fs::path dmiFolder,
                      std::optional<std::string> os = "FakeOS 1.2") {
  DeviceSources s;
  s.dmiFolder = std::move(dmiFolder);
  // The map is captured by value, because the reader is called long after this function has
  // returned. An unset variable gives no value, while one set to "" gives an empty text; the
  // locale rules need that difference.
  s.getEnv = [env](const char* name) -> std::optional<std::string> {
    auto it = env.find(name);
    if (it == env.end()) return std::nullopt;
    return it->second;
  };
  s.osVersion = [os] { return os; };
  return s;
}

struct DevInfoTest : ::testing::Test {
  platform::MemoryPrefs prefs;
  prefs_test::TempFolder folder;
  void SetUp() override { platform::PlayerPrefs::Install(&prefs); }
  // The device data, its sources and the screen size are shared by the process, so each is put
  // back here. The objects go before the store is uninstalled.
  void TearDown() override {
    DevInfo::Destroy();
    dbLocal::Destroy();
    DevInfo::SetSources(DeviceSources::System());
    engine::Screen::NotifySize(1280, 720);
    platform::PlayerPrefs::Install(nullptr);
  }
  // `Create` does nothing when the device data already exists, so repeated calls return the same
  // object. A test that needs fresh start values has to call `DevInfo::Destroy` in between.
  DevInfo& Device(EStoreType store = EStoreType::_GOOGLE_PLAY) {
    DevInfo::Create("com.example.cars", store);
    return *static_cast<DevInfo*>(DevInfo::_this());
  }
};

TEST_F(DevInfoTest, HoldsItsStartValuesUntilTheClientAnswers) {
  DevInfo& d = Device(EStoreType::_AMAZON);
  DevInfo::Create("com.other", EStoreType::_HUAWEI);  // a second call does nothing
  struct Case {
    const char* name;
    std::string value, expected;
  };
  // The values are read after the second `Create`. Had that call taken effect, the package name
  // and the store type would show it.
  const Case kCases[] = {
      {"_PACKAGE_NAME", d._PACKAGE_NAME(), "com.example.cars"},
      {"_STORE_TYPE", d._STORE_TYPE(), "3"},
      {"_GENDER", d._GENDER(), "O"},
      {"_YOB", std::to_string(d._YOB()), "0"},
      {"_CLIENT_TYPE", std::to_string(d._CLIENT_TYPE()), "0"},
      {"_CLIENT_ID", d._CLIENT_ID(), ""},
      {"_OPERATING_SYSTEM_VERSION", d._OPERATING_SYSTEM_VERSION(), "-987"},
      {"_BUNDLE_CODE", d._BUNDLE_CODE(), ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.value, c.expected);
  }
  EXPECT_EQ(d.GetStoreType(), EStoreType::_AMAZON);
}

TEST_F(DevInfoTest, ClientAnswerKeepsAStoredIdentifier) {
  struct Case {
    const char* name;
    const char* stored;    // null: none stored
    const char* reported;  // by the native client
    const char* used;
    bool reportsMissingId;
  };
  const Case kCases[] = {
      {"new identifier is stored", nullptr, "gaid-1", "gaid-1", false},
      {"empty report keeps the stored one", "gaid-old", "", "gaid-old", false},
      {"non-empty report replaces the stored one", "gaid-old", "gaid-new", "gaid-new", false},
      {"nothing anywhere", nullptr, "", "", true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // The store is emptied and filled again before `dbLocal::Create`, so each case begins with
    // exactly the identifier it names or with none.
    prefs.DeleteAll();
    if (c.stored) prefs.SetString("mk_clientID", c.stored);
    prefs.SetInt("brumo_dbLocal_6.1.1", 0);
    dbLocal::Create();
    DevInfo& d = Device();
    // Opened before `OnCreate`, because the message about a missing identifier is written during
    // that call.
    engine::LogCapture log;
    d.OnCreate(2, c.reported, "Android 14", "311");
    EXPECT_EQ(d._CLIENT_ID(), c.used);
    // The store is checked besides the object: a new identifier must also survive the next start,
    // and an empty report must not wipe out the old one.
    EXPECT_EQ(prefs.GetString("mk_clientID", ""), c.used);
    EXPECT_EQ(log.Contains("DevInfo:OnCreate:401: _clientId.Length = 0"), c.reportsMissingId);
    // taken over in every case
    EXPECT_EQ(d._CLIENT_TYPE(), 2);
    EXPECT_EQ(d._OPERATING_SYSTEM_VERSION(), "Android 14");
    EXPECT_EQ(d._BUNDLE_CODE(), "311");
    // Without these two calls the next case would keep working on the objects of this one, since
    // `DevInfo::Create` leaves an existing object alone.
    DevInfo::Destroy();
    dbLocal::Destroy();
  }
}

TEST_F(DevInfoTest, LanguageComesFromTheLocale) {
  struct Case {
    const char* locale;
    const char* code;
  };
  // The language part decides and the encoding after the dot plays no role: pt_BR gives PT, and
  // both zh_CN and zh_TW give ZH. Some codes differ from the language's own letters, such as cs to
  // CZ and da to DK. Unknown and broken values end at EN.
  const Case kCases[] = {
      {"de_DE.UTF-8", "DE"}, {"cs_CZ", "CZ"},        {"da", "DK"},          {"el_GR.UTF-8", "GR"},
      {"ja_JP.UTF-8", "JP"}, {"uk_UA", "UA"},        {"et_EE", "EE"},       {"ko_KR.eucKR", "KO"},
      {"nb_NO", "NO"},       {"pt_BR", "PT"},        {"iw_IL", "HE"},       {"sr_RS@latin", "HR"},
      {"zh_CN.UTF-8", "ZH"}, {"zh_TW", "ZH"},        {"zh", "ZH"},          {"en_GB", "EN"},
      {"eu_ES", "EN"},  // Basque has no code of its own
      {"ca_ES", "EN"},       {"hi_IN", "EN"},        {"C", "EN"},           {"POSIX", "EN"},
      {"C.UTF-8", "EN"},     {"", "EN"},             {"??_\x01garbage", "EN"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.locale);
    // Changing the sources is enough, although the object stays the same through the loop: the
    // language is worked out from the current sources on access and is not fixed at creation.
    DevInfo::SetSources(Sources({{"LANG", c.locale}}, folder.path()));
    EXPECT_EQ(Device()._DEVICE_LANGUAGE(), c.code);
  }
}

TEST_F(DevInfoTest, LanguageFollowsThePosixOrderOfLocaleVariables) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> env;
    const char* code;
  };
  // Each row takes away the variable that won the row before. The third one sets `LC_ALL` to an
  // empty text, which must not hide `LANG` behind it.
  const std::vector<Case> kCases = {
      {"LC_ALL first", {{"LC_ALL", "fr_FR"}, {"LC_MESSAGES", "it_IT"}, {"LANG", "de_DE"}}, "FR"},
      {"then LC_MESSAGES", {{"LC_MESSAGES", "it_IT"}, {"LANG", "de_DE"}}, "IT"},
      {"an empty LC_ALL counts as unset", {{"LC_ALL", ""}, {"LANG", "pl_PL"}}, "PL"},
      {"nothing set", {}, "EN"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    DevInfo::SetSources(Sources(c.env, folder.path()));
    EXPECT_EQ(Device()._DEVICE_LANGUAGE(), c.code);
  }
}

TEST_F(DevInfoTest, LanguageNumbersWithoutARowGiveEnglish) {
  // Values below the table and beyond its end must give the default and never index outside it.
  // The checks after the loop cover 0 and 41, which do have rows.
  for (int value : {-1, 42, 43, 100}) {
    SCOPED_TRACE(value);
    EXPECT_EQ(DeviceLanguageCode(value), "EN");
  }
  EXPECT_EQ(DeviceLanguageCode(41), "ZH");
  EXPECT_EQ(DeviceLanguageCode(0), "AF");
}

TEST_F(DevInfoTest, MakeAndModelAreReadOnEveryAccess) {
  // The blanks around the name and the line break belong to the file and not to the value, so both
  // are expected to be trimmed off.
  prefs_test::WriteFile(folder / "sys_vendor", "  ACME Computers \n");
  prefs_test::WriteFile(folder / "product_name", "Kid\tBook 3\n2nd line\n");
  DevInfo::SetSources(Sources({}, folder.path()));
  DevInfo& d = Device();
  EXPECT_EQ(d._MAKE(), "ACME Computers");
  EXPECT_EQ(d._MODEL(), "KidBook 3") << "control characters dropped, first line only";
  // The file changes while the device object lives on. The new value appears without `Destroy` or
  // new sources, so nothing from the first read is kept.
  prefs_test::WriteFile(folder / "sys_vendor", "Other Maker\n");
  EXPECT_EQ(d._MAKE(), "Other Maker");
}

TEST_F(DevInfoTest, MissingSourcesGiveTheDocumentedFallbacks) {
  // A folder of that name exists but cannot be read as a text file. This takes another path than a
  // missing file and must end in the same empty value.
  fs::create_directory(folder / "product_name");  // a folder where the file should be
  prefs_test::WriteFile(folder / "sys_vendor", "");
  struct Case {
    const char* name;
    DeviceSources sources;
  };
  DeviceSources none;  // no environment reader, no uname, no DMI folder
  none.dmiFolder = folder / "missing";
  none.getEnv = nullptr;
  none.osVersion = nullptr;
  // The three rows fail in different ways: an absent folder with no system version, files without
  // usable content with an empty version, and function objects that are themselves empty and must
  // not be called.
  const Case kCases[] = {
      {"no DMI folder", Sources({}, folder / "missing", std::nullopt)},
      {"empty and unreadable DMI files", Sources({}, folder.path(), std::string())},
      {"no readers at all", none},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    DevInfo::SetSources(c.sources);
    DevInfo& d = Device();
    EXPECT_EQ(d._MAKE(), "");  // left out of reports, which skip empty fields
    EXPECT_EQ(d._MODEL(), "");
    EXPECT_EQ(d._DEVICE_LANGUAGE(), "EN");
    // The client is asked directly with the same sources, since the device object alone would
    // still hold its start value, and that is "-987" as well.
    EXPECT_EQ(DesktopClient::GetClientID(c.sources)._operating_system_version, "-987");
  }
}

TEST_F(DevInfoTest, ScreenFollowsTheApplication) {
  DevInfo& d = Device();
  struct Case {
    int width, height, orientation;
  };
  // Orientation comes from comparing the sides: 600x800 is taller than wide and gives 1, 1920x1080
  // gives 3. The square 720x720 is the border case and counts with the wide ones.
  for (const Case& c : {Case{600, 800, 1}, Case{1920, 1080, 3}, Case{720, 720, 3}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    engine::Screen::NotifySize(c.width, c.height);
    EXPECT_EQ(d._SCREEN_WIDTH(), c.width);
    EXPECT_EQ(d._SCREEN_HEIGHT(), c.height);
    EXPECT_EQ(d._SCREEN_ORIENTATION(), c.orientation);
  }
}

// ---- Through the service centre

struct GetDataCall {
  std::string clientId;
  // The defaults of -1 here and `_APPLE` below differ from what the tests expect, so a value that
  // was not delivered cannot pass for a correct one.
  int clientType = -1;
  std::string storeType, osVersion, packageName, bundleCode, language;
  EStoreType eStoreType = EStoreType::_APPLE;
};

struct CentreDataTest : ::testing::Test {
  // Optional, so that a test can end the world and begin another within one run, which is how a
  // restart is played.
  std::optional<engine::World> world;
  platform::MemoryPrefs memory;
  prefs_test::TempFolder folder;
  static void SetUpTestSuite() { RegisterServiceComponents(); }
  void SetUp() override {
    platform::PlayerPrefs::Install(&memory);
    // The template carries an identifier for this store, and the tests expect it to take the place
    // of the package name.
    engine::TemplateLibrary::LoadFromText(BrumoCenter::kTemplatePath, R"({"name": "BrumoCenter", "components": [
        {"type": "BrumoCenter"},
        {"type": "ZerurEru", "eStoreType": "_HUAWEI", "huaweiAppId": "C10234567"}]})");
    DevInfo::SetSources(Sources({{"LANG", "fr_FR.UTF-8"}}, folder.path(), "Linux 6.1.0"));
    world.emplace();
  }
  void TearDown() override {
    // The world ends first, while the store and the sources that the centre works with are still
    // installed.
    world.reset();
    engine::TemplateLibrary::ClearCache();
    DevInfo::SetSources(DeviceSources::System());
    platform::PlayerPrefs::Install(nullptr);
  }
  void StartCentre() {
    BrumoCenter::Create([](EBrumoResult) {});
    // The client's answer comes on a later turn and not inside `Create`. These frames let it
    // arrive, so the device data is complete when the function returns.
    world->Tick(0.02);
    world->Tick(0.02);
  }
  // Turns the callback into a return value. This works only because the callback runs inside the
  // call: it writes to a local variable, and an empty result means that it was not called in time.
  static std::optional<GetDataCall> GetData() {
    std::optional<GetDataCall> call;
    BrumoCenter::_this()->GetData([&](const std::string& id, int type, const std::string& store,
                                      const std::string& os, const std::string& package,
                                      const std::string& bundle, const std::string& language, EStoreType e) {
      EXPECT_FALSE(call) << "delivered once";
      call = GetDataCall{id, type, store, os, package, bundle, language, e};
    });
    return call;
  }
};

TEST_F(CentreDataTest, GetDataDeliversTheDeviceDataInItsOrder) {
  StartCentre();
  std::optional<GetDataCall> call = GetData();
  ASSERT_TRUE(call) << "delivered at once";
  EXPECT_EQ(call->clientId, memory.GetString("mk_clientID", "?"));
  // The pattern is that of a random UUID: the third group starts with 4, for the version, and the
  // fourth with 8, 9, a or b, for the variant.
  EXPECT_TRUE(std::regex_match(call->clientId, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-"
                                                          "[0-9a-f]{12}")))
      << call->clientId;
  EXPECT_EQ(call->clientType, DesktopClient::kClientTypeAppMade);
  EXPECT_EQ(call->storeType, "1");
  EXPECT_EQ(call->osVersion, "Linux 6.1.0");
  EXPECT_EQ(call->packageName, "C10234567");
  EXPECT_EQ(call->bundleCode, DesktopClient::BundleCode());
  EXPECT_TRUE(std::regex_match(call->bundleCode, std::regex("[0-9]+"))) << call->bundleCode;
  EXPECT_EQ(call->language, "FR");
  EXPECT_EQ(call->eStoreType, EStoreType::_HUAWEI);

  BrumoCenter::_this()->GetData(nullptr);  // an empty callback is skipped
}

TEST_F(CentreDataTest, GetDataBeforeTheClientAnswersDeliversTheStartValues) {
  // No frame runs after this, so the client's answer is still outstanding. What comes from the
  // client has its start value, while the package name is known already because it comes from the
  // template.
  BrumoCenter::Create([](EBrumoResult) {});
  std::optional<GetDataCall> call = GetData();
  ASSERT_TRUE(call) << "the device data exists from the centre's creation";
  EXPECT_EQ(call->clientId, "");
  EXPECT_EQ(call->clientType, 0);
  EXPECT_EQ(call->osVersion, "-987");
  EXPECT_EQ(call->bundleCode, "");
  EXPECT_EQ(call->packageName, "C10234567");
}

TEST_F(CentreDataTest, ClientIdentifierIsMadeOnceAndKept) {
  const auto file = folder / "prefs.db";
  std::string first;
  {
    platform::SqlitePrefs disk(file);
    platform::PlayerPrefs::Install(&disk);
    StartCentre();
    first = GetData()->clientId;
    ASSERT_FALSE(first.empty());
    world->Tick(0.02);
    // Replacing the world destroys the old one together with its centre, so the next start has to
    // read the identifier back from the store.
    world.emplace();  // the centre goes with its world
    StartCentre();
    EXPECT_EQ(GetData()->clientId, first) << "the same identifier on the next start";
    // The centre is ended while the disk store is still open, and the memory store takes over
    // before the block closes the file. The check after the block then depends on what was really
    // written to disk.
    world.emplace();
    platform::PlayerPrefs::Install(&memory);
  }
  platform::SqlitePrefs reopened(file);
  platform::PlayerPrefs::Install(&reopened);
  StartCentre();
  EXPECT_EQ(GetData()->clientId, first) << "and after the store was closed and opened again";
}

}  // namespace
