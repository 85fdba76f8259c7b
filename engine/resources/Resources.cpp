/*
 * Finds asset files under one root folder and loads them through loaders registered by C++ type.
 * LoadAny is the centre: it looks in the cache, then checks the path, runs the type's loader and
 * stores the result; LoadAllAny and LoadAsyncAny go through it. The root, the kinds and the cache
 * live in one static State without a lock, so calls must not overlap on several threads. A type
 * must be registered before its first load.
 */
#include "engine/resources/Resources.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>

#include "engine/core/Dispatcher.h"
#include "engine/core/Log.h"
#include "engine/resources/AssetPath.h"

#ifndef LAVIMO_ASSET_DIR
#define LAVIMO_ASSET_DIR "assets"
#endif

namespace engine {
namespace {

struct Kind {
  std::string name;
  Resources::Loader loader;
  Resources::Lister lister;
};

struct State {
  std::string root = LAVIMO_ASSET_DIR;
  std::map<std::type_index, Kind> kinds;
  // Keyed by type as well as path, so one path can hold a result for each type. Entries keep their
  // objects alive until ClearCache.
  std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> cache;  // failures cached as null
};
State& S() {
  static State state;
  return state;
}

}  // namespace

void Resources::SetRoot(std::string folder) {
  S().root = std::move(folder);
  // Cached results, nulls included, came from the old folder under the same relative keys.
  ClearCache();
}
const std::string& Resources::root() { return S().root; }
void Resources::ClearCache() { S().cache.clear(); }

void Resources::Register(std::type_index type, const char* name, Loader loader, Lister lister) {
  S().kinds[type] = Kind{name, std::move(loader), std::move(lister)};
}

std::string Resources::FindFile(std::string_view path, std::initializer_list<const char*> extensions) {
  if (!IsSafeAssetPath(path)) return {};
  const std::string base = S().root + "/" + std::string(path);
  std::error_code ec;
  // The order of extensions decides which file wins when several exist: LoadBytes tries .bytes
  // first, LoadText .txt.
  for (const char* ext : extensions) {
    const std::string file = base + ext;
    if (std::filesystem::is_regular_file(file, ec)) return file;
  }
  return {};
}

std::vector<std::string> Resources::ListFolder(std::string_view folder, std::initializer_list<const char*> extensions) {
  std::vector<std::string> out;
  if (!folder.empty() && !IsSafeAssetPath(folder)) return out;
  const std::filesystem::path dir = std::filesystem::path(S().root) / folder;
  std::error_code ec;
  // The set sorts the names and merges files that differ only by a listed extension: with both
  // listed, a.png and a.jpg give one a.
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    if (!entry.is_regular_file(ec)) continue;
    const std::string file = entry.path().filename().string();
    for (const char* ext : extensions) {
      const std::string e(ext);
      // Strictly longer, so a file named just .png does not yield an empty name.
      if (file.size() > e.size() && file.compare(file.size() - e.size(), e.size(), e) == 0) {
        names.insert(file.substr(0, file.size() - e.size()));
        break;
      }
    }
  }
  for (const std::string& n : names) out.push_back(folder.empty() ? n : std::string(folder) + "/" + n);
  return out;
}

bool Resources::ReadFile(const std::string& file, std::vector<unsigned char>& out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

std::vector<unsigned char> Resources::LoadBytes(std::string_view path) {
  std::vector<unsigned char> bytes;
  const std::string file = FindFile(path, {".bytes", "", ".txt", ".json", ".tsv", ".png"});
  if (file.empty() || !ReadFile(file, bytes)) Log::Error("Resources: no file for '" + std::string(path) + "' in " + root());
  return bytes;
}

std::string Resources::LoadText(std::string_view path) {
  std::vector<unsigned char> bytes;
  const std::string file = FindFile(path, {".txt", ".json", ".tsv", ".bytes", ""});
  if (file.empty() || !ReadFile(file, bytes)) {
    Log::Error("Resources: no text file for '" + std::string(path) + "' in " + root());
    return {};
  }
  return std::string(bytes.begin(), bytes.end());
}

std::shared_ptr<void> Resources::LoadAny(std::type_index type, std::string_view path) {
  State& s = S();
  const std::string key(path);
  auto cached = s.cache.find({type, key});
  if (cached != s.cache.end()) return cached->second;
  auto kind = s.kinds.find(type);
  if (kind == s.kinds.end()) {
    Log::Error("Resources: no loader for this kind of resource (" + std::string(type.name()) + "), path '" + key + "'");
    // Not cached, so a load after the type is registered can succeed.
    return nullptr;
  }
  std::shared_ptr<void> result;
  if (!IsSafeAssetPath(key)) {
    Log::Error("Resources: refused path '" + key + "' (absolute or leaving the asset folder)");
  } else {
    result = kind->second.loader(key);
  }
  // Null is stored too: a path that failed is answered from the cache until ClearCache.
  s.cache[{type, key}] = result;
  return result;
}

std::vector<std::shared_ptr<void>> Resources::LoadAllAny(std::type_index type, std::string_view folder) {
  std::vector<std::shared_ptr<void>> out;
  auto kind = S().kinds.find(type);
  if (kind == S().kinds.end() || !kind->second.lister) {
    Log::Error("Resources: this kind of resource cannot be listed by folder ('" + std::string(folder) + "')");
    return out;
  }
  // Paths that fail to load are left out, so the result may be shorter than the listing.
  for (const std::string& path : kind->second.lister(std::string(folder)))
    if (auto p = LoadAny(type, path)) out.push_back(std::move(p));
  return out;
}

void Resources::LoadAsyncAny(std::type_index type, std::string_view path,
                             std::function<void(std::shared_ptr<void>)> done) {
  // The path is copied because the view may be gone by the time the task runs; done gets null on
  // failure.
  MainThreadDispatcher::Post([type, key = std::string(path), done = std::move(done)] {
    auto result = LoadAny(type, key);
    if (done) done(result);
  });
}

}  // namespace engine
