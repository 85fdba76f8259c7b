/*
 * Checks JSON values against the shapes the codecs expect, and keeps the registry of component
 * types. The parse helpers report a bad value through ParseContext::Fail and return false, leaving
 * the caller to pass the false on. The registry is two process-wide maps, one from a type's
 * template name to its entry and one from the C++ type to that name. FindType goes through both,
 * so it finds a type only after NameType and Entry have used the same name.
 */
#include "engine/templates/FieldCodec.h"

#include <cstdlib>
#include <typeindex>
#include <unordered_map>

#include "engine/templates/TemplateRegistry.h"

namespace engine {
namespace detail {

std::string Describe(const JsonView& v) {
  if (!v.exists()) return "nothing";
  std::string text = v.dump();
  // 37 characters plus three dots, so a shortened value takes exactly 40.
  if (text.size() > 40) text = text.substr(0, 37) + "...";
  return v.typeName() + " " + text;
}

bool ParseFloats(const JsonView& v, float* out, int minCount, int maxCount, ParseContext& ctx, const char* what) {
  const int n = static_cast<int>(v.size());
  // size() counts object members too, so {"x": 1, "y": 2} would pass a count check for two without
  // the isArray test.
  if (!v.isArray() || n < minCount || n > maxCount) {
    ctx.Fail(std::string("expected ") + what + ", got " + Describe(v));
    return false;
  }
  for (int i = 0; i < n; ++i) {
    if (!v[i].isNumber() || !FitsFloat<float>(v[i].asNumber())) {
      ctx.Fail(std::string("expected ") + what + " of numbers a float holds, got " + Describe(v));
      return false;
    }
    out[i] = static_cast<float>(v[i].asNumber());
  }
  return true;
}

bool ParseReferencePath(const JsonView& v, std::string& path, ParseContext& ctx) {
  const JsonView ref = v.get("ref");
  if (!v.isObject() || !ref.isString()) {
    ctx.Fail("expected a reference {\"ref\": \"path/in/template\"} or null, got " + Describe(v));
    return false;
  }
  path = ref.asString();
  if (!ctx.HasPath(path)) {
    ctx.Fail("dangling reference: no object '" + path + "' in this template");
    return false;
  }
  return true;
}

}  // namespace detail

bool FieldCodec<Color>::Parse(const JsonView& v, Parsed& out, ParseContext& ctx) {
  if (v.isString()) {
    const std::string s = v.asString();
    const bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                    s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if (!ok) return ctx.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got " + detail::Describe(v)), false;
    const unsigned long bits = std::strtoul(s.c_str() + 1, nullptr, 16);
    // The six-digit form gains an opaque alpha byte: "#FF8000" gives 0xFF8000, then 0xFF8000FF, so
    // both forms split alike below.
    const unsigned long rgba = s.size() == 7 ? (bits << 8) | 0xFF : bits;
    out = Color::FromRGBA8((rgba >> 24) & 0xFF, (rgba >> 16) & 0xFF, (rgba >> 8) & 0xFF, rgba & 0xFF);
    return true;
  }
  // Alpha starts at 1, so a colour of three numbers is opaque.
  float f[4] = {1, 1, 1, 1};
  if (!detail::ParseFloats(v, f, 3, 4, ctx, "a colour [r, g, b] or [r, g, b, a]")) return false;
  out = {f[0], f[1], f[2], f[3]};
  return true;
}

// ---------------------------------------------------------------- registry

namespace {
std::map<std::string, ComponentTypeInfo, std::less<>>& Types() {
  static std::map<std::string, ComponentTypeInfo, std::less<>> types;
  return types;
}

std::unordered_map<std::type_index, std::string>& TypeNames() {
  static std::unordered_map<std::type_index, std::string> names;
  return names;
}
}  // namespace

// A new name gets an empty entry. Map entries do not move, so pointers from Find survive later
// registrations.
ComponentTypeInfo& TemplateRegistry::Entry(const std::string& name) { return Types()[name]; }

void TemplateRegistry::NameType(const std::type_info& type, const std::string& name) { TypeNames()[type] = name; }

const ComponentTypeInfo* TemplateRegistry::FindType(const std::type_info& type) {
  auto it = TypeNames().find(type);
  return it == TypeNames().end() ? nullptr : Find(it->second);
}

const ComponentTypeInfo* TemplateRegistry::Find(std::string_view name) {
  auto it = Types().find(name);
  return it == Types().end() ? nullptr : &it->second;
}

const FieldParser* TemplateRegistry::FindField(const ComponentTypeInfo& type, std::string_view field) {
  const ComponentTypeInfo* t = &type;
  for (int depth = 0; t && depth < 16; ++depth) {  // the depth bound guards against a base cycle
    // A type's own fields are tried before its base's, so a derived type can replace a base field
    // of the same name.
    auto it = t->fields.find(field);
    if (it != t->fields.end()) return &it->second;
    t = t->baseName.empty() ? nullptr : Find(t->baseName);
  }
  return nullptr;
}

}  // namespace engine
