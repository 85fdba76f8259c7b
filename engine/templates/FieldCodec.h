// How a component field is read from a template: a codec per field type.
// Parse checks the JSON once when the template loads; Apply sets the field on each instantiation.
// Other modules add codecs for their types (sprites, clips, ...) by specialising FieldCodec.
#pragma once

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/templates/JsonView.h"
#include "engine/tween/Ease.h"

namespace engine {

class Template;
class TemplateLibrary;
using TemplateRef = std::shared_ptr<const Template>;

// What a codec may ask while a template loads.
class ParseContext {
 public:
  virtual ~ParseContext() = default;
  // Records an error for the current field; loading fails after all fields were checked.
  virtual void Fail(std::string message) = 0;
  // Whether an object with this path (relative to the template's root) exists in the template.
  virtual bool HasPath(std::string_view path) const = 0;
  // Loads another template (for template-valued fields); null after Fail on error.
  virtual TemplateRef LoadTemplate(std::string_view path) = 0;
};

// What a codec may ask while an instance is built: objects of this instance by path.
class InstanceContext {
 public:
  explicit InstanceContext(GameObject* root) : root_(root) {}
  GameObject* Resolve(std::string_view path) const {
    Transform* t = root_->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
  }
  GameObject* root() const { return root_; }

 private:
  GameObject* root_;
};

// Names for an enumeration, so templates can write "Menu" instead of 1. Specialise with
// `static constexpr std::pair<const char*, E> kNames[] = {...};`
template <class E>
struct EnumNames;

template <class M, class Enable = void>
struct FieldCodec;

namespace detail {
std::string Describe(const JsonView& v);
template <class E, class = void>
struct HasEnumNames : std::false_type {};
template <class E>
struct HasEnumNames<E, std::void_t<decltype(EnumNames<E>::kNames)>> : std::true_type {};

// A finite number within the range of the floating type F.
template <class F>
bool FitsFloat(double d) {
  return std::isfinite(d) && d >= -static_cast<double>(std::numeric_limits<F>::max()) &&
         d <= static_cast<double>(std::numeric_limits<F>::max());
}

bool ParseFloats(const JsonView& v, float* out, int minCount, int maxCount, ParseContext& ctx, const char* what);
bool ParseReferencePath(const JsonView& v, std::string& path, ParseContext& ctx);
}  // namespace detail

template <>
struct FieldCodec<bool> {
  using Parsed = bool;
  static bool Parse(const JsonView& v, Parsed& out, ParseContext& ctx) {
    if (!v.isBool()) return ctx.Fail("expected true or false, got " + detail::Describe(v)), false;
    out = v.asBool();
    return true;
  }
  static void Apply(bool& field, const Parsed& p, const InstanceContext&) { field = p; }
};

template <class N>
struct FieldCodec<N, std::enable_if_t<std::is_arithmetic_v<N> && !std::is_same_v<N, bool>>> {
  using Parsed = N;
  static bool Parse(const JsonView& v, Parsed& out, ParseContext& ctx) {
    // A value the field cannot hold is refused: casting it would be undefined.
    if constexpr (std::is_integral_v<N>) {
      if (!v.isInteger()) return ctx.Fail("expected an integer, got " + detail::Describe(v)), false;
      const long long i = v.asInteger();
      if (!std::in_range<N>(i)) return ctx.Fail("integer out of range: " + detail::Describe(v)), false;
      out = static_cast<N>(i);
    } else {
      if (!v.isNumber()) return ctx.Fail("expected a number, got " + detail::Describe(v)), false;
      const double d = v.asNumber();
      if (!detail::FitsFloat<N>(d)) return ctx.Fail("number out of range: " + detail::Describe(v)), false;
      out = static_cast<N>(d);
    }
    return true;
  }
  static void Apply(N& field, const Parsed& p, const InstanceContext&) { field = p; }
};

// An enumeration value written as its number or, when the type has EnumNames, as its name; nullopt otherwise.
// Also for code that reads a field without a template instance (e.g. choosing among templates by a level id).
template <class E>
std::optional<E> EnumFromJson(const JsonView& v) {
  if (v.isInteger()) {
    const long long i = v.asInteger();
    if (!std::in_range<std::underlying_type_t<E>>(i)) return std::nullopt;
    return static_cast<E>(i);
  }
  if constexpr (detail::HasEnumNames<E>::value) {
    if (v.isString()) {
      for (const auto& [name, value] : EnumNames<E>::kNames)
        if (v.asString() == name) return value;
    }
  }
  return std::nullopt;
}

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  using Parsed = E;
  static bool Parse(const JsonView& v, Parsed& out, ParseContext& ctx) {
    if (auto e = EnumFromJson<E>(v)) {
      out = *e;
      return true;
    }
    if (detail::HasEnumNames<E>::value && v.isString()) return ctx.Fail("unknown name " + detail::Describe(v)), false;
    return ctx.Fail("expected an integer or a name, got " + detail::Describe(v)), false;
  }
  static void Apply(E& field, const Parsed& p, const InstanceContext&) { field = p; }
};

template <>
struct FieldCodec<std::string> {
  using Parsed = std::string;
  static bool Parse(const JsonView& v, Parsed& out, ParseContext& ctx) {
    if (!v.isString()) return ctx.Fail("expected a string, got " + detail::Describe(v)), false;
    out = v.asString();
    return true;
  }
  static void Apply(std::string& field, const Parsed& p, const InstanceContext&) { field = p; }
};

template <>
struct FieldCodec<Vector2> {
  using Parsed = Vector2;
  static bool Parse(const JsonView& v, Parsed& out, ParseContext& ctx) {
    float f[2] = {0, 0};
    if (!detail::ParseFloats(v, f, 2, 2, ctx, "[x, y]")) return false;
    out = {f[0], f[1]};
    return true;
  }
  static void Apply(Vector2& field, const Parsed& p, const InstanceContext&) { field = p; }
};

template <>
struct FieldCodec<Vector3> {
  using Parsed = Vector3;
  static bool Parse(const JsonView& v, Parsed& out, ParseContext& ctx) {
    float f[3] = {0, 0, 0};
    if (!detail::ParseFloats(v, f, 2, 3, ctx, "[x, y] or [x, y, z]")) return false;
    out = {f[0], f[1], f[2]};
    return true;
  }
  static void Apply(Vector3& field, const Parsed& p, const InstanceContext&) { field = p; }
};

// Colours: [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldCodec<Color> {
  using Parsed = Color;
  static bool Parse(const JsonView& v, Parsed& out, ParseContext& ctx);
  static void Apply(Color& field, const Parsed& p, const InstanceContext&) { field = p; }
};

template <>
struct FieldCodec<Ease> {
  using Parsed = Ease;
  static bool Parse(const JsonView& v, Parsed& out, ParseContext& ctx) {
    if (auto e = v.isString() ? EaseFromName(v.asString()) : std::nullopt) {
      out = *e;
      return true;
    }
    return ctx.Fail("expected an ease name such as \"InOutSine\", got " + detail::Describe(v)), false;
  }
  static void Apply(Ease& field, const Parsed& p, const InstanceContext&) { field = p; }
};

// References to objects of the same template: {"ref": "Panel/Play"} ("" is the root), or null.
template <class T>
struct FieldCodec<T*, std::enable_if_t<std::is_base_of_v<Component, T> || std::is_same_v<T, GameObject>>> {
  struct Parsed {
    bool isNull = true;
    std::string path;
  };
  static bool Parse(const JsonView& v, Parsed& out, ParseContext& ctx) {
    if (v.isNull()) return true;
    out.isNull = false;
    return detail::ParseReferencePath(v, out.path, ctx);
  }
  static void Apply(T*& field, const Parsed& p, const InstanceContext& ic) {
    field = nullptr;
    if (p.isNull) return;
    GameObject* go = ic.Resolve(p.path);
    if (!go) return;
    if constexpr (std::is_same_v<T, GameObject>) {
      field = go;
    } else {
      field = go->GetComponent<T>();
    }
  }
};

template <class T>
struct FieldCodec<Ref<T>> {
  using Inner = FieldCodec<T*>;
  using Parsed = typename Inner::Parsed;
  static bool Parse(const JsonView& v, Parsed& out, ParseContext& ctx) { return Inner::Parse(v, out, ctx); }
  static void Apply(Ref<T>& field, const Parsed& p, const InstanceContext& ic) {
    T* raw = nullptr;
    Inner::Apply(raw, p, ic);
    field = raw;
  }
};

// Another template, by resource path ("Levels/Menu"), or null.
template <>
struct FieldCodec<TemplateRef> {
  using Parsed = TemplateRef;
  static bool Parse(const JsonView& v, Parsed& out, ParseContext& ctx) {
    if (v.isNull()) return true;
    if (!v.isString()) return ctx.Fail("expected a template path, got " + detail::Describe(v)), false;
    out = ctx.LoadTemplate(v.asString());
    return out != nullptr;
  }
  static void Apply(TemplateRef& field, const Parsed& p, const InstanceContext&) { field = p; }
};

template <class E>
struct FieldCodec<std::vector<E>> {
  using Inner = FieldCodec<E>;
  using Parsed = std::vector<typename Inner::Parsed>;
  static bool Parse(const JsonView& v, Parsed& out, ParseContext& ctx) {
    if (!v.isArray()) return ctx.Fail("expected a list, got " + detail::Describe(v)), false;
    bool ok = true;
    out.resize(v.size());
    for (size_t i = 0; i < v.size(); ++i) ok = Inner::Parse(v[i], out[i], ctx) && ok;
    return ok;
  }
  static void Apply(std::vector<E>& field, const Parsed& p, const InstanceContext& ic) {
    field.resize(p.size());
    for (size_t i = 0; i < p.size(); ++i) Inner::Apply(field[i], p[i], ic);
  }
};

}  // namespace engine
