// The texture cache: loads the picture files of cars' layers before the cars are shown and turns them into
// sprites, and registers the sticker and common washing pictures whose paths the car painter is given.
// Entries live for the whole run; a caching run ends on a later frame with OnCacheComplete.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/render/Sprite.h"

namespace platform {
class IHttpClient;
}

namespace car {

class NCar_General;

// The common washing pictures; each name is also the picture's file name under "Images/Common".
enum class TEXTURE_TYPE : int {
  washing_dirt_brush = 0,
  washing_dirt_sprayer = 1,
  washing_dirt_wisp = 2,
  washing_foam = 3,
  washing_water = 4,
};

// One cached picture. Paths: the load path is an address the HTTP facility reads ("file://..." or
// "jar:file://...!assets/..."), the plugin path is relative to the asset folder ("Images/Stickers/x.bytes").
class NTextureInfo {
 public:
  NTextureInfo(std::string _textureName, std::string _textureFolder, std::string _texturePath);

  const std::string& TextureName() const { return textureName; }
  const std::string& TextureFolder() const { return textureFolder; }
  const std::string& TexturePath() const { return texturePath; }
  const std::string& TexturePluginPath() const { return texturePluginPath; }
  const std::vector<unsigned char>& TextureBytes() const { return textureBytes; }
  const engine::TexturePtr& Texture2D() const { return texture2D; }
  // True until a load ends without a transfer error.
  bool IsError() const { return isError; }
  // The picture was read and decoded.
  bool IsLoad() const { return isLoad; }

  // Made on the first request: the whole picture, pivot at the bottom centre, 400 pixels a world unit.
  // Null when the picture did not load.
  engine::SpritePtr TextureSprite();

  // Reads the load path through `client` (file addresses allowed), polling once a frame. A picture that cannot
  // be read or decoded leaves the entry without texture; one error in the log names the file.
  engine::Routine Load(std::shared_ptr<platform::IHttpClient> client);

 private:
  std::string textureName;
  std::string textureFolder;
  std::string texturePath;
  std::string texturePluginPath;
  std::vector<unsigned char> textureBytes;
  engine::TexturePtr texture2D;
  engine::SpritePtr textureSprite;
  bool isError = true;
  bool isLoad = false;
};

using actionTextureManager = std::function<void()>;

class NTextureManager final : public engine::Component {
 public:
  static constexpr int kStickerCount = 12;
  static constexpr const char* kStickerFolder = "Images/Stickers";
  static constexpr const char* kCommonFolder = "Images/Common";

  static NTextureManager* instance;

  // Called at the end of every caching run (also one with no cars); stays set.
  actionTextureManager OnCacheComplete;

  void Awake() override;
  void OnDestroy() override;

  // Starts a caching run for these cars (the catalogue's cars, made inactive if new): their animation clips, then
  // their layer pictures one after the other, then the stickers and common pictures. A run started while another
  // one is under way begins when that one has ended.
  void Init(int carId);
  void Init(const std::vector<int>& _list_cars_id);

  // First entries of that name, or of exactly that load path; null when none.
  NTextureInfo* GetCacheByType(TEXTURE_TYPE tType);
  NTextureInfo* GetCacheSticker(int stickID);
  NTextureInfo* GetCacheTexture(std::string_view texturePath);
  void SetCacheTexture(std::shared_ptr<NTextureInfo> tInfo);

  // Where the loads go; a desktop HTTP client is made on the first load unless one was given.
  void SetHttpClient(std::shared_ptr<platform::IHttpClient> client) { client_ = std::move(client); }

  static std::string_view GetName(TEXTURE_TYPE tType);
  static std::string StickerName(int stickID);
  // Plugin paths of the shipped pictures, which the painter can read whether or not they are cached.
  static std::string CommonPluginPath(TEXTURE_TYPE tType);
  static std::string StickerPluginPath(int stickID);

 private:
  engine::Routine CachingRun(std::vector<engine::Ref<NCar_General>> cars);
  std::vector<std::shared_ptr<NTextureInfo>> CarList(const std::vector<engine::Ref<NCar_General>>& cars);
  // Appends an entry for folder/name that is not loaded (stickers, common pictures), unless its path is cached.
  void AppendUnloaded(std::string_view folder, const std::string& name);

  std::vector<std::shared_ptr<NTextureInfo>> list_CacheTexture;
  std::shared_ptr<platform::IHttpClient> client_;
  // Runs take tickets in the order they are started and go one at a time, so two runs never load one file twice.
  long long lastTicket_ = 0;
  long long nextRun_ = 1;
};

}  // namespace car
