// Text for every interface language: UTF-8 in, a bitmap and its metrics out, with a cache so that text that does
// not change costs nothing per frame. Main thread only.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/TextTypes.h"

namespace engine::text {

class TextSystem {
 public:
  static constexpr std::size_t kDefaultCacheBytes = 32u << 20;

  // fontFolder holds the font files (the build copies them to <build>/assets/Fonts; an installed game keeps them
  // in its asset folder's Fonts/).
  explicit TextSystem(std::string fontFolder = DefaultFontFolder(), std::size_t cacheBytes = kDefaultCacheBytes);
  ~TextSystem();
  TextSystem(const TextSystem&) = delete;
  TextSystem& operator=(const TextSystem&) = delete;

  // The drawn text; the same text and settings give the same object back until it is evicted. Never null.
  std::shared_ptr<const TextBitmap> Render(std::string_view text, const TextSettings& settings);
  // Layout only (no pixels); answered from the cache when the text was rendered.
  TextMetrics Measure(std::string_view text, const TextSettings& settings);
  // The advance of each character as shaped, in source order, with wrapping ignored; a line break advances 0.
  // The advances of a line add up to its width.
  std::vector<CharacterAdvance> CharacterAdvances(std::string_view text, const TextSettings& settings);

  struct CacheStats {
    std::size_t entries = 0, bytes = 0, capacityBytes = 0;
    std::size_t hits = 0, misses = 0, evictions = 0;
  };
  CacheStats cacheStats() const;
  void ClearCache();
  // Evicts least recently used results until the cache fits.
  void SetCacheCapacity(std::size_t bytes);

  const std::string& fontFolder() const;
  // The folder text systems open their fonts from unless told otherwise: the one SetAssetFolder chose, else
  // BuildFontFolder().
  static std::string DefaultFontFolder();
  // Where the build staged the fonts (its own asset folder's Fonts/).
  static std::string BuildFontFolder();
  // The font folder of an asset folder: its Fonts/ when that holds any font of the chain; otherwise the build's
  // staged fonts, with a log line saying so.
  static std::string FontFolderFor(const std::string& assetFolder);
  // Makes FontFolderFor(assetFolder) the default for text systems made from now on (main thread only).
  static void SetAssetFolder(const std::string& assetFolder);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::text
