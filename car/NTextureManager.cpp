/*
 * Fills a list of picture entries for car layers, stickers and washing effects, and looks them up
 * by name or load path. Init resolves car identifiers through the catalogue and starts CachingRun,
 * a routine that waits for its turn, loads animation clips and layer pictures, appends the
 * unloaded entries and calls OnCacheComplete. CarList picks the pictures still to load, and
 * NTextureInfo::Load reads and decodes each one. Runs share the list, the client and the two
 * ticket counters. A car may be destroyed during a wait, so cars are checked again before use.
 */
#include "car/NTextureManager.h"

#include <algorithm>
#include <array>

#include "car/NC_Draw.h"
#include "car/NCar_Animation.h"
#include "car/NCar_General.h"
#include "car/NCar_Texture.h"
#include "car/NCar_TextureController.h"
#include "car/NCarsManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "platform/http/HttpClient.h"
#include "platform/http/HttpImage.h"
#include "platform/http/HttpRequest.h"
#include "view/UsefulFeatures.h"

namespace car {

namespace {

constexpr const char* kClass = "NTextureManager";
constexpr const char* kExtension = ".bytes";
constexpr const char* kRunRoutine = "CachingRun";
constexpr const char* kStepRoutine = "CachingStep";
// GetName indexes this by the enum's numeric value, so the order has to follow TEXTURE_TYPE: entry
// 3 is washing_foam, whose value is 3.
constexpr std::array<std::string_view, 5> kTypeNames = {"washing_dirt_brush", "washing_dirt_sprayer",
                                                         "washing_dirt_wisp", "washing_foam", "washing_water"};
constexpr std::array<TEXTURE_TYPE, 5> kTypes = {TEXTURE_TYPE::washing_dirt_brush, TEXTURE_TYPE::washing_dirt_sprayer,
                                                TEXTURE_TYPE::washing_dirt_wisp, TEXTURE_TYPE::washing_foam,
                                                TEXTURE_TYPE::washing_water};

// Adds a slash only when the folder needs one: "Images/Common" and "washing_foam" give
// "Images/Common/washing_foam.bytes", and an empty folder gives just the file name.
std::string PluginPath(std::string_view folder, std::string_view name) {
  std::string out(folder);
  if (!out.empty() && out.back() != '/') out += '/';
  out += name;
  out += kExtension;
  return out;
}

bool IsLive(const engine::Ref<NCar_General>& car) { return car && !car->gameObject()->IsDestroying(); }

}  // namespace

// ---------------------------------------------------------------- NTextureInfo

NTextureInfo::NTextureInfo(std::string _textureName, std::string _textureFolder, std::string _texturePath)
    : textureName(std::move(_textureName)),
      textureFolder(std::move(_textureFolder)),
      texturePath(std::move(_texturePath)),
      texturePluginPath(PluginPath(textureFolder, textureName)) {}

engine::SpritePtr NTextureInfo::TextureSprite() {
  // Without a texture the result is null but nothing is remembered, so a later call still builds
  // the sprite once the texture exists.
  if (!textureSprite && texture2D) {
    textureSprite = engine::Sprite::Create(texture2D, engine::Vector2{0.5f, 0.0f}, NC_Draw::PIXEL_PER_UNIT * 0.5f);
    textureSprite->SetName(textureName);
  }
  return textureSprite;
}

engine::Routine NTextureInfo::Load(std::shared_ptr<platform::IHttpClient> client) {
  auto request = platform::HttpRequest::Get(texturePath);
  request->options.allowFiles = true;
  client->Send(request);
  while (!request->isDone()) co_await engine::NextFrame{};
  // The transfer layer has logged why a read failed, naming the address; this only says what follows.
  isError = !request->succeeded();
  if (isError) {
    engine::Log::Warning(std::string(kClass) + ":Load:'" + texturePluginPath +
                         "' was not read; the layers that show it keep their template pictures");
    co_return;
  }
  textureBytes = request->bytes();
  // Checked before decoding so that a broken file gives one clear line and no stand-in picture.
  std::string why;
  // isError is already false here, so a file that was read but is not a picture ends with isError
  // and isLoad both false; callers that need the texture have to look at isLoad.
  if (!platform::CheckImage(textureBytes, platform::kDefaultMaxImagePixels, why)) {
    engine::Log::Error(kClass, "Load",
                       "'" + texturePluginPath + "' is not a picture (" + why +
                           "); the layers that show it keep their template pictures");
    co_return;
  }
  texture2D = shell::UsefulFeatures::CreateTexture2D(textureBytes, textureName);
  isLoad = true;
}

// ---------------------------------------------------------------- NTextureManager

NTextureManager* NTextureManager::instance = nullptr;

void NTextureManager::Awake() { instance = this; }

void NTextureManager::OnDestroy() {
  // A newer manager may have taken instance already, and the end of the old one must not clear it.
  if (instance == this) instance = nullptr;
}

std::string_view NTextureManager::GetName(TEXTURE_TYPE tType) {
  // A negative value turns into a huge size_t, so the single comparison below rejects values on
  // both sides of the range.
  const auto index = static_cast<size_t>(tType);
  return index < kTypeNames.size() ? kTypeNames[index] : std::string_view{};
}

std::string NTextureManager::StickerName(int stickID) { return "painting_sticker_" + std::to_string(stickID); }

std::string NTextureManager::CommonPluginPath(TEXTURE_TYPE tType) { return PluginPath(kCommonFolder, GetName(tType)); }

std::string NTextureManager::StickerPluginPath(int stickID) { return PluginPath(kStickerFolder, StickerName(stickID)); }

NTextureInfo* NTextureManager::GetCacheByType(TEXTURE_TYPE tType) {
  const std::string_view name = GetName(tType);
  // Without this, an unknown type would match an entry whose name is empty.
  if (name.empty()) return nullptr;
  for (const auto& info : list_CacheTexture)
    if (info->TextureName() == name) return info.get();
  return nullptr;
}

NTextureInfo* NTextureManager::GetCacheSticker(int stickID) {
  const std::string name = StickerName(stickID);
  for (const auto& info : list_CacheTexture)
    if (info->TextureName() == name) return info.get();
  return nullptr;
}

NTextureInfo* NTextureManager::GetCacheTexture(std::string_view texturePath) {
  for (const auto& info : list_CacheTexture)
    if (info->TexturePath() == texturePath) return info.get();
  return nullptr;
}

void NTextureManager::SetCacheTexture(std::shared_ptr<NTextureInfo> tInfo) {
  if (tInfo) list_CacheTexture.push_back(std::move(tInfo));
}

void NTextureManager::Init(int carId) { Init(std::vector<int>{carId}); }

void NTextureManager::Init(const std::vector<int>& _list_cars_id) {
  std::vector<engine::Ref<NCar_General>> cars;
  NCarsManager* catalogue = NCarsManager::instance;
  if (!catalogue && !_list_cars_id.empty())
    engine::Log::Error(kClass, "Init", "no car catalogue; only the stickers and common pictures are cached");
  for (int id : _list_cars_id) {
    if (!catalogue) break;
    NCar_General* car = catalogue->GetCar(id, false);
    if (!car) continue;
    // Different identifiers can yield one car, since GetCar maps out-of-range ones and may fall
    // back to another template. Keeping the car once avoids running its clip loading twice.
    if (std::find(cars.begin(), cars.end(), engine::Ref<NCar_General>(car)) == cars.end()) cars.emplace_back(car);
  }
  // Runs that were cut short (the object was deactivated) hold no ticket any more.
  if (!IsRoutineRunning(kRunRoutine)) nextRun_ = lastTicket_ + 1;
  // With lastTicket_ at 3 and no run alive, nextRun_ has just become 4, the ticket this new run
  // takes, so it does not wait for a run that will never end.
  StartRoutine(kRunRoutine, CachingRun(std::move(cars)));
}

std::vector<std::shared_ptr<NTextureInfo>> NTextureManager::CarList(
    const std::vector<engine::Ref<NCar_General>>& cars) {
  std::vector<std::shared_ptr<NTextureInfo>> list;
  for (const auto& car : cars) {
    if (!IsLive(car) || !car->script_TextureController) continue;
    for (NCar_Texture* layer : car->script_TextureController->List_Textures()) {
      if (!layer || layer->IsCanvas) continue;
      // The folder is set for this car before the path is read below, as the path is the key for
      // both duplicate checks.
      layer->UpdateFolder(car->carId);
      // A layer without a template picture has nothing to name; its template has logged why.
      if (layer->TextureName().empty()) continue;
      const std::string& path = layer->TexturePath();
      if (GetCacheTexture(path)) continue;
      // The cache does not know the entries gathered in this pass, so two layers or cars sharing a
      // picture are caught here.
      if (std::any_of(list.begin(), list.end(), [&](const auto& e) { return e->TexturePath() == path; })) continue;
      list.push_back(std::make_shared<NTextureInfo>(layer->TextureName(), layer->TextureFolder, path));
    }
  }
  return list;
}

void NTextureManager::AppendUnloaded(std::string_view folder, const std::string& name) {
  std::string path = shell::UsefulFeatures::GetPath(folder, name, kExtension);
  if (GetCacheTexture(path)) return;
  // The entry has a name and paths but no bytes or texture, so TextureSprite gives null and
  // IsError stays true.
  SetCacheTexture(std::make_shared<NTextureInfo>(name, std::string(folder), std::move(path)));
}

engine::Routine NTextureManager::CachingRun(std::vector<engine::Ref<NCar_General>> cars) {
  // The ticket is taken before the first wait, so runs line up in start order: of the first two,
  // ticket 2 keeps yielding until run 1 has raised nextRun_ from 1 to 2.
  const long long ticket = ++lastTicket_;
  // Always at least one frame: the end of a run is never heard inside the Init that started it.
  do {
    co_await engine::NextFrame{};
  } while (nextRun_ != ticket);

  // Animation clips: each car's own loading, run here because a car waiting in the catalogue is inactive.
  for (const auto& car : cars) {
    if (!IsLive(car) || !car->script_Animation) continue;
    // One step runs at a time under this name, so the name alone is enough to wait for it or stop
    // it.
    StartRoutine(kStepRoutine, car->script_Animation->CacheAnimationClips(car->carId));
    while (IsRoutineRunning(kStepRoutine)) {
      co_await engine::NextFrame{};
      // A car destroyed meanwhile takes its loading with it before the loading touches it again.
      if (!IsLive(car)) StopRoutine(kStepRoutine);
    }
  }

  // Car pictures, one after the other; a failed one is cached too, so it is not tried again.
  for (const std::shared_ptr<NTextureInfo>& info : CarList(cars)) {
    if (!client_) client_ = std::make_shared<platform::HttpClient>();
    StartRoutine(kStepRoutine, info->Load(client_));
    while (IsRoutineRunning(kStepRoutine)) co_await engine::NextFrame{};
    SetCacheTexture(info);
  }

  for (int n = 0; n < kStickerCount; ++n) AppendUnloaded(kStickerFolder, StickerName(n));
  for (TEXTURE_TYPE type : kTypes) AppendUnloaded(kCommonFolder, std::string(GetName(type)));

  // The turn passes on before the callback, so the counters are already up to date if the callback
  // calls Init.
  ++nextRun_;
  if (OnCacheComplete) OnCacheComplete();
}

}  // namespace car
