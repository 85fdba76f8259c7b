// Resources by path, as the game names them ("Sounds/Car/Horn", "Images/Common/Foam"): no extension,
// relative to the staged asset folder. Each kind of resource has a loader that its module registers;
// results are cached per kind and path. A missing or broken resource returns null and logs the path once.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

class Resources {
 public:
  // Turns a path into a resource; may return null (after logging why).
  using Loader = std::function<std::shared_ptr<void>(const std::string& path)>;
  // Lists the resource paths inside a folder, in name order (for LoadAll).
  using Lister = std::function<std::vector<std::string>(const std::string& folder)>;

  template <class T>
  static void RegisterLoader(Loader loader, Lister lister = nullptr) {
    Register(std::type_index(typeid(T)), typeid(T).name(), std::move(loader), std::move(lister));
  }

  template <class T>
  static std::shared_ptr<T> Load(std::string_view path) {
    return std::static_pointer_cast<T>(LoadAny(std::type_index(typeid(T)), path));
  }
  // Every resource of this kind in the folder, in name order.
  template <class T>
  static std::vector<std::shared_ptr<T>> LoadAll(std::string_view folder) {
    std::vector<std::shared_ptr<T>> out;
    for (auto& p : LoadAllAny(std::type_index(typeid(T)), folder)) out.push_back(std::static_pointer_cast<T>(p));
    return out;
  }
  // Completes on a later frame, on the main thread (the file is read and decoded then, not on a thread:
  // decoders here need the main thread). The callback gets null on failure.
  template <class T>
  static void LoadAsync(std::string_view path, std::function<void(std::shared_ptr<T>)> done) {
    LoadAsyncAny(std::type_index(typeid(T)), path,
                 [done = std::move(done)](std::shared_ptr<void> p) { done(std::static_pointer_cast<T>(p)); });
  }

  static void SetRoot(std::string folder);
  static const std::string& root();
  // The file for a path with one of the extensions (".png", ".json", ...); empty if none exists.
  static std::string FindFile(std::string_view path, std::initializer_list<const char*> extensions);
  // Files (not folders) directly inside a folder, as resource paths without extension, in name order.
  static std::vector<std::string> ListFolder(std::string_view folder, std::initializer_list<const char*> extensions);

  static std::string LoadText(std::string_view path);  // ".txt", ".json", ".tsv", ".bytes" or no extension
  static std::vector<unsigned char> LoadBytes(std::string_view path);
  static bool ReadFile(const std::string& file, std::vector<unsigned char>& out);

  static void ClearCache();

 private:
  static void Register(std::type_index type, const char* name, Loader loader, Lister lister);
  static std::shared_ptr<void> LoadAny(std::type_index type, std::string_view path);
  static std::vector<std::shared_ptr<void>> LoadAllAny(std::type_index type, std::string_view folder);
  static void LoadAsyncAny(std::type_index type, std::string_view path, std::function<void(std::shared_ptr<void>)> done);
};

}  // namespace engine
