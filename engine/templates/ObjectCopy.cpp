/*
 * Copies live components in two phases that share a CopyContext. BuildCopy creates the whole tree,
 * notes each original with its copy and queues the components; CopyFields then runs the registered
 * copiers on each queued pair. The split matters because a field may refer to an object later in
 * the tree, whose copy must exist before the reference can be redirected to it. CopySettings uses
 * the second phase alone, on two existing components.
 */
#include "engine/templates/ObjectCopy.h"

#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Log.h"
#include "engine/templates/TemplateRegistry.h"

namespace engine {
namespace {

struct PendingCopy {
  const Component* from;
  Component* to;
  const ComponentTypeInfo* type;
};

void CopyFields(const ComponentTypeInfo& type, const Component& from, Component& to, const CopyContext& ctx) {
  const ComponentTypeInfo* t = &type;
  for (int depth = 0; t && depth < 16; ++depth) {  // the depth bound guards against a base cycle
    for (const FieldCopier& copy : t->copiers) copy(from, to, ctx);
    t = t->baseName.empty() ? nullptr : TemplateRegistry::Find(t->baseName);
  }
}

GameObject* BuildCopy(const GameObject& from, Transform* parent, bool top, CopyContext& ctx,
                      std::vector<PendingCopy>& pending) {
  GameObject* go = GameObject::Create(from.name(), parent);
  go->SetActive(top ? false : from.activeSelf());  // the top stays inactive until every field is set
  go->SetTag(from.tag());
  go->SetLayer(from.layer());
  const Transform* ft = from.transform();
  Transform* t = go->transform();
  t->SetLocalPosition(ft->localPosition());
  t->SetLocalRotation(ft->localRotation());
  t->SetLocalScale(ft->localScale());
  ctx.Add(&from, go);
  ctx.Add(ft, t);

  for (const auto& c : from.components()) {
    // The new object already has its transform, filled in above, so only the other components are
    // added.
    if (c.get() == ft || c->IsDestroying()) continue;
    // typeid of the dereferenced component gives its dynamic type, so a derived component is
    // looked up as itself, not as its base.
    const ComponentTypeInfo* type = TemplateRegistry::FindType(typeid(*c));
    if (!type || !type->add) {
      Log::Error("Instantiate", "copy", "'" + from.name() + "' has a component of unregistered type '" +
                                            typeid(*c).name() + "'; the copy goes without it");
      continue;
    }
    Component* copy = type->add(go);
    if (!c->enabled()) copy->SetEnabled(false);
    ctx.Add(c.get(), copy);
    pending.push_back({c.get(), copy, type});
  }
  for (int i = 0; i < ft->childCount(); ++i)
    BuildCopy(*ft->GetChild(i)->gameObject(), t, false, ctx, pending);
  return go;
}

}  // namespace

GameObject* Instantiate(const GameObject& original, Transform* parent) {
  CopyContext ctx;
  std::vector<PendingCopy> pending;
  GameObject* root = BuildCopy(original, parent, true, ctx, pending);
  for (const PendingCopy& p : pending) CopyFields(*p.type, *p.from, *p.to, ctx);
  // BuildCopy held this flag back for the top object only; the objects below already carry theirs.
  root->SetActive(original.activeSelf());
  return root;
}

bool CopySettings(const Component& from, Component& to) {
  const ComponentTypeInfo* type = TemplateRegistry::FindType(typeid(from));
  // The types must match exactly: a derived component is not copied onto one of its base type.
  if (!type || typeid(from) != typeid(to)) {
    Log::Error("CopySettings", "copy", "cannot copy '" + std::string(typeid(from).name()) + "' onto '" +
                                          typeid(to).name() + "': " +
                                          (type ? "the types differ" : "the type is not registered"));
    return false;
  }
  CopyContext ctx;  // no tree: every reference is kept
  CopyFields(*type, from, to, ctx);
  return true;
}

}  // namespace engine
