/*
 * Keeps one process-wide table per kind of binding, keyed by name, and hands out shared pointers
 * to constant entries. Registering builds a new entry and puts it in the slot instead of editing
 * the old one, so whoever already holds a found binding keeps the setter it found. No lock guards
 * the tables.
 */
#include "engine/anim/AnimationBindings.h"

#include <map>
#include <set>

#include "engine/core/Log.h"

namespace engine {
namespace {

struct Registry {
  std::map<std::string, std::shared_ptr<const AnimationBindings::Float>, std::less<>> floats;
  std::map<std::string, std::shared_ptr<const AnimationBindings::ColorBinding>, std::less<>> colors;
  std::map<std::string, std::shared_ptr<const AnimationBindings::Sprite>, std::less<>> sprites;
  std::set<std::string, std::less<>> reported;
};

// Built on first use, so registering works even while other static objects are still being set up.
Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

// Returns a shared copy of the entry, or null when the name is absent.
template <class Map>
auto Lookup(const Map& map, std::string_view name) -> typename Map::mapped_type {
  auto it = map.find(name);
  return it == map.end() ? nullptr : it->second;
}

}  // namespace

void AnimationBindings::RegisterFloat(std::string name, FloatSetter setter) {
  TheRegistry().floats[std::move(name)] = std::make_shared<const Float>(Float{std::move(setter)});
}

void AnimationBindings::RegisterColor(std::string name, ColorGetter getter, ColorSetter setter) {
  TheRegistry().colors[std::move(name)] =
      std::make_shared<const ColorBinding>(ColorBinding{std::move(getter), std::move(setter)});
}

void AnimationBindings::RegisterSprite(std::string name, SpriteSetter setter) {
  TheRegistry().sprites[std::move(name)] = std::make_shared<const Sprite>(Sprite{std::move(setter)});
}

std::shared_ptr<const AnimationBindings::Float> AnimationBindings::FindFloat(std::string_view name) {
  return Lookup(TheRegistry().floats, name);
}
std::shared_ptr<const AnimationBindings::ColorBinding> AnimationBindings::FindColor(std::string_view name) {
  return Lookup(TheRegistry().colors, name);
}
std::shared_ptr<const AnimationBindings::Sprite> AnimationBindings::FindSprite(std::string_view name) {
  return Lookup(TheRegistry().sprites, name);
}

// The name alone decides: a second call with the same name and another text logs nothing.
void AnimationBindings::ReportUnknown(std::string_view name, std::string_view what) {
  if (TheRegistry().reported.emplace(name).second) Log::Warning(what);
}

}  // namespace engine
