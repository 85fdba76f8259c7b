// Maps component type names used in templates to a factory and the fields a template may set.
//
//   TemplateRegistry::Register<ButtonGeneral>("ButtonGeneral")
//       .Field("clickType", &ButtonGeneral::clickType)
//       .Field("script_Animation", &ButtonGeneral::script_Animation);
//   TemplateRegistry::Register<Menu_Main>("Menu_Main").Inherits("GameMainClass");
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/templates/FieldCodec.h"
#include "engine/templates/FieldCopy.h"

namespace engine {

// Sets one parsed field on a component of a new instance.
using FieldApplier = std::function<void(Component*, const InstanceContext&)>;
// Checks a field's JSON when a template loads; returns its applier, or null after ctx.Fail.
using FieldParser = std::function<FieldApplier(const JsonView&, ParseContext&)>;
// Copies what a template may set from one live component onto another of the same type (object copies).
using FieldCopier = std::function<void(const Component& from, Component& to, const CopyContext&)>;

struct ComponentTypeInfo {
  std::string name;
  std::string baseName;  // fields of the base type are accepted too
  std::function<Component*(GameObject*)> add;
  std::map<std::string, FieldParser, std::less<>> fields;
  std::vector<FieldCopier> copiers;  // every field, setter and custom copy of this type (not its base)
};

template <class T>
class ComponentType {
 public:
  explicit ComponentType(ComponentTypeInfo& info) : info_(info) {}

  template <class M>
  ComponentType& Field(std::string name, M T::*member) {
    info_.fields[std::move(name)] = [member](const JsonView& v, ParseContext& ctx) -> FieldApplier {
      typename FieldCodec<M>::Parsed parsed{};
      if (!FieldCodec<M>::Parse(v, parsed, ctx)) return nullptr;
      return [member, parsed = std::move(parsed)](Component* c, const InstanceContext& ic) {
        FieldCodec<M>::Apply(static_cast<T*>(c)->*member, parsed, ic);
      };
    };
    info_.copiers.push_back([member](const Component& from, Component& to, const CopyContext& ctx) {
      FieldCopy<M>::Copy(static_cast<const T&>(from).*member, static_cast<T&>(to).*member, ctx);
    });
    return *this;
  }
  // A field that is set through a function, e.g. a property with a setter. What it sets is copied by a Copier.
  template <class M>
  ComponentType& Setter(std::string name, void (T::*setter)(M)) {
    using V = std::decay_t<M>;
    info_.fields[std::move(name)] = [setter](const JsonView& v, ParseContext& ctx) -> FieldApplier {
      typename FieldCodec<V>::Parsed parsed{};
      if (!FieldCodec<V>::Parse(v, parsed, ctx)) return nullptr;
      return [setter, parsed = std::move(parsed)](Component* c, const InstanceContext& ic) {
        V value{};
        FieldCodec<V>::Apply(value, parsed, ic);
        (static_cast<T*>(c)->*setter)(value);
      };
    };
    return *this;
  }
  // Copies, for object copies, what the setters of this type set (or other settings no field names).
  ComponentType& Copier(void (*copy)(const T& from, T& to)) {
    info_.copiers.push_back([copy](const Component& from, Component& to, const CopyContext&) {
      copy(static_cast<const T&>(from), static_cast<T&>(to));
    });
    return *this;
  }
  // The fields registered for a base class apply to this type too.
  ComponentType& Inherits(std::string baseName) {
    info_.baseName = std::move(baseName);
    return *this;
  }

 private:
  ComponentTypeInfo& info_;
};

class TemplateRegistry {
 public:
  template <class T>
  static ComponentType<T> Register(std::string name) {
    ComponentTypeInfo& info = Entry(name);
    info.name = name;
    info.copiers.clear();  // registering again starts the type afresh
    NameType(typeid(T), name);
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
      info.add = [](GameObject* go) -> Component* { return go->AddComponent<T>(); };
    } else {
      info.add = nullptr;  // a base type: its fields only
    }
    return ComponentType<T>(info);
  }
  static const ComponentTypeInfo* Find(std::string_view name);
  // The parser of a field on this type or one of its bases; null if none.
  static const FieldParser* FindField(const ComponentTypeInfo& type, std::string_view field);
  // The type registered for this C++ type (the most derived one of a live component); null if none.
  static const ComponentTypeInfo* FindType(const std::type_info& type);

 private:
  static ComponentTypeInfo& Entry(const std::string& name);
  static void NameType(const std::type_info& type, const std::string& name);
};

}  // namespace engine
