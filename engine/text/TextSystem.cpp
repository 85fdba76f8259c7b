/*
 * Cleans the caller's settings, packs them and the text into a byte key, and looks that key up in
 * a least-recently-used cache before doing any layout. On a miss the layouter's Build and Draw
 * produce the bitmap, which is kept if it fits the capacity. Measure reads the same cache but adds
 * nothing to it, and CharacterAdvances bypasses it. The last part chooses the font folder that
 * later text systems get by default.
 */
#include "engine/text/TextSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <list>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/TextLayout.h"

#ifndef LAVIMO_FONT_DIR
#define LAVIMO_FONT_DIR "assets/Fonts"
#endif

namespace engine::text {

namespace {

// Copies the object's bytes, so T must be trivially copyable and free of padding, or equal
// settings could give different keys.
template <typename T>
void AppendRaw(std::string& key, const T& value) {
  char bytes[sizeof(T)];
  std::memcpy(bytes, &value, sizeof(T));
  key.append(bytes, sizeof(T));
}

// Everything that changes the pixels, then the text itself.
std::string CacheKey(std::string_view text, const TextSettings& s) {
  std::string key;
  key.reserve(text.size() + 48 + s.language.size());
  AppendRaw(key, static_cast<int>(s.family));
  AppendRaw(key, s.size);
  AppendRaw(key, s.style);
  AppendRaw(key, static_cast<int>(s.align));
  AppendRaw(key, s.lineSpacing);
  AppendRaw(key, s.wrapWidth);
  AppendRaw(key, static_cast<int>(s.direction));
  AppendRaw(key, static_cast<int>(s.format));
  // Alpha-only bitmaps do not depend on the colour.
  const Color32 color = s.format == PixelFormat::Alpha8 ? Color32{} : s.color;
  AppendRaw(key, color);
  // The terminator keeps language and text apart: without it, "ja" with text "b" and "j" with text
  // "ab" would share a key.
  key.append(s.language).push_back('\0');
  key.append(text);
  return key;
}

constexpr int kMaxSize = 1024;
constexpr float kMaxLineSpacing = 10.0f;

// Settings from scene data may hold anything; out-of-range values are brought into range, and what was wrong is
// described in problems (empty when nothing was).
TextSettings Sanitised(const TextSettings& in, std::string& problems) {
  TextSettings s = in;
  if (s.size < 1 || s.size > kMaxSize) {
    s.size = std::clamp(s.size, 1, kMaxSize);
    problems += "font size " + std::to_string(in.size) + " is outside 1.." + std::to_string(kMaxSize) + "; ";
  }
  // NaN fails both range comparisons, so it needs the isfinite test. NaN and infinity become 1.0,
  // while 25 becomes 10 and -2 becomes 0.
  if (!std::isfinite(s.lineSpacing) || s.lineSpacing < 0 || s.lineSpacing > kMaxLineSpacing) {
    s.lineSpacing = std::isfinite(s.lineSpacing) ? std::clamp(s.lineSpacing, 0.0f, kMaxLineSpacing) : 1.0f;
    problems += "line spacing " + std::to_string(in.lineSpacing) + " is outside 0..10; ";
  }
  if (s.wrapWidth < 0) {
    s.wrapWidth = 0;
    problems += "wrap width " + std::to_string(in.wrapWidth) + " is negative; ";
  }
  return s;
}

void ReportProblems(const std::string& problems) {
  if (!problems.empty()) Log::Warning("TextSystem: " + problems + "using the nearest sound values");
}

// An estimate in bytes. The key counts twice because both the list entry and the index hold a
// copy.
std::size_t CostOf(const TextBitmap& bitmap, const std::string& key) {
  return bitmap.pixels.size() + key.size() * 2 + sizeof(TextBitmap) +
         bitmap.metrics.runs.size() * (sizeof(TextRun) + 24) + bitmap.metrics.lines.size() * sizeof(TextLine);
}

}  // namespace

// The index and the list hold the same keys, and stats.bytes is the sum of the entries' costs;
// code that changes one must change the others.
struct TextSystem::Impl {
  explicit Impl(std::string folder, std::size_t capacity) : library(std::move(folder)), layouter(library) {
    stats.capacityBytes = capacity;
  }

  struct Entry {
    std::string key;
    std::shared_ptr<const TextBitmap> bitmap;
    std::size_t cost = 0;
  };

  void Trim() {
    while (stats.bytes > stats.capacityBytes && !lru.empty()) {
      stats.bytes -= lru.back().cost;
      // Must come before pop_back, which destroys the key being read here.
      index.erase(lru.back().key);
      lru.pop_back();
      ++stats.evictions;
    }
    stats.entries = lru.size();
  }

  const Entry* Find(const std::string& key) {
    auto it = index.find(key);
    if (it == index.end()) return nullptr;
    // splice relinks the node without moving it, so the iterator stored in the index stays valid.
    lru.splice(lru.begin(), lru, it->second);
    return &*it->second;
  }

  FontLibrary library;
  // Keeps a reference to library, so it must be declared after it.
  TextLayouter layouter;
  std::list<Entry> lru;  // most recently used first
  std::unordered_map<std::string, std::list<Entry>::iterator> index;
  CacheStats stats;
};

TextSystem::TextSystem(std::string fontFolder, std::size_t cacheBytes)
    : impl_(std::make_unique<Impl>(std::move(fontFolder), cacheBytes)) {}

// Defined here because unique_ptr needs the complete Impl to destroy it.
TextSystem::~TextSystem() = default;

std::shared_ptr<const TextBitmap> TextSystem::Render(std::string_view text, const TextSettings& requested) {
  std::string problems;
  const TextSettings settings = Sanitised(requested, problems);
  // Built from the cleaned settings, so sizes 5000 and 1024 share one entry.
  std::string key = CacheKey(text, settings);
  if (const Impl::Entry* entry = impl_->Find(key)) {
    ++impl_->stats.hits;
    return entry->bitmap;
  }
  ++impl_->stats.misses;
  // Reported only on a miss, so cached text with bad settings does not log again on every call.
  ReportProblems(problems);
  const Layout layout = impl_->layouter.Build(text, settings, true);
  auto bitmap = std::make_shared<const TextBitmap>(impl_->layouter.Draw(layout, settings));
  const std::size_t cost = CostOf(*bitmap, key);
  // A bitmap larger than the whole cache is returned uncached; storing it would evict everything,
  // itself included.
  if (cost <= impl_->stats.capacityBytes) {
    impl_->lru.push_front({key, bitmap, cost});
    // The key is moved only after the list entry has taken its copy.
    impl_->index.emplace(std::move(key), impl_->lru.begin());
    impl_->stats.bytes += cost;
    impl_->Trim();
  }
  return bitmap;
}

TextMetrics TextSystem::Measure(std::string_view text, const TextSettings& requested) {
  std::string problems;
  const TextSettings settings = Sanitised(requested, problems);
  // A hit here also marks the entry as recently used, but leaves the hit and miss counters alone.
  if (const Impl::Entry* entry = impl_->Find(CacheKey(text, settings))) return entry->bitmap->metrics;
  ReportProblems(problems);
  return impl_->layouter.Build(text, settings, true).metrics;
}

std::vector<CharacterAdvance> TextSystem::CharacterAdvances(std::string_view text, const TextSettings& requested) {
  std::string problems;
  const TextSettings settings = Sanitised(requested, problems);
  ReportProblems(problems);
  return impl_->layouter.Advances(impl_->layouter.Build(text, settings, false), settings);
}

TextSystem::CacheStats TextSystem::cacheStats() const { return impl_->stats; }

// Hits, misses and evictions keep counting across a clear, and bitmaps that callers still hold
// stay alive.
void TextSystem::ClearCache() {
  impl_->lru.clear();
  impl_->index.clear();
  impl_->stats.bytes = 0;
  impl_->stats.entries = 0;
}

void TextSystem::SetCacheCapacity(std::size_t bytes) {
  impl_->stats.capacityBytes = bytes;
  impl_->Trim();
}

const std::string& TextSystem::fontFolder() const { return impl_->library.folder(); }

namespace {
// Empty until SetAssetFolder runs, which DefaultFontFolder takes as no choice made.
std::string& ChosenFontFolder() {
  static std::string folder;
  return folder;
}
}  // namespace

std::string TextSystem::DefaultFontFolder() {
  const std::string& chosen = ChosenFontFolder();
  return chosen.empty() ? BuildFontFolder() : chosen;
}

std::string TextSystem::BuildFontFolder() { return LAVIMO_FONT_DIR; }

std::string TextSystem::FontFolderFor(const std::string& assetFolder) {
  const std::filesystem::path fonts = std::filesystem::path(assetFolder) / "Fonts";
  std::error_code ec;
  for (const std::string& file : FontLibrary::AllFiles()) {
    // One regular file from the list is enough. With the error_code overload a missing folder
    // gives false instead of throwing.
    if (std::filesystem::is_regular_file(fonts / file, ec)) return fonts.string();
  }
  Log::Warning("TextSystem: no fonts in " + fonts.string() + "; using the fonts the build staged in " +
               BuildFontFolder());
  return BuildFontFolder();
}

void TextSystem::SetAssetFolder(const std::string& assetFolder) { ChosenFontFolder() = FontFolderFor(assetFolder); }

}  // namespace engine::text
