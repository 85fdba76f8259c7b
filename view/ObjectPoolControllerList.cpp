/*
 * Lends out pooled objects and takes them back, keeping one idle list per template at the same
 * index as in prefabObjectList. getObject checks the id, drops dead entries from that list, then
 * hands out an idle object through getExistObject or builds one through getNewObject, which stamps
 * it with its pool and template index. addObject uses that stamp to hide the object, reparent it
 * and file it on the matching list. An object is on an idle list only between addObject and the
 * next getObject.
 */
#include "view/ObjectPoolControllerList.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/templates/Template.h"
#include "engine/templates/TemplateRegistry.h"

namespace engine {
// The specialization has to stand ahead of any code that would instantiate EnumNames for
// HIDE_TYPE. A new hide type needs a name here and a case in addObject.
template <>
struct EnumNames<shell::ObjectPoolControllerList::HIDE_TYPE> {
  using T = shell::ObjectPoolControllerList::HIDE_TYPE;
  static constexpr std::pair<const char*, T> kNames[] = {{"setactive", T::setactive}, {"position", T::position}};
};
}  // namespace engine

namespace shell {

using engine::Log;

void ObjectPoolItemList::SetObjectPool(ObjectPoolControllerList* pool) { objectPool = pool; }

std::vector<std::vector<engine::Ref<ObjectPoolItemList>>>& ObjectPoolControllerList::List_ObjectArray() {
  // Only ever grows, so templates appended later get their own list while existing indices keep
  // theirs. Growing can move the lists, so a reference taken earlier may no longer be valid.
  if (list_ObjectArray.size() < prefabObjectList.size()) list_ObjectArray.resize(prefabObjectList.size());
  return list_ObjectArray;
}

engine::Transform* ObjectPoolControllerList::poolTransform() {
  // An unset parent is replaced for good by the pool's own transform on first use.
  if (!_transform) _transform = transform();
  return _transform;
}

bool ObjectPoolControllerList::IsKnownId(int objectId) const {
  return objectId >= 0 && objectId < static_cast<int>(prefabObjectList.size());
}

ObjectPoolItemList* ObjectPoolControllerList::getObject(int objectId) {
  if (!IsKnownId(objectId)) {
    Log::Error("ObjectPoolControllerList", "getObject",
               "no template " + std::to_string(objectId) + " in '" + gameObject()->name() + "' (it has " +
                   std::to_string(prefabObjectList.size()) + ")");
    return nullptr;
  }
  auto& idle = List_ObjectArray()[objectId];
  // An idle object destroyed by someone else is simply forgotten.
  std::erase_if(idle, [](const engine::Ref<ObjectPoolItemList>& r) { return !r || r->IsDestroying(); });
  ObjectPoolItemList* obj = idle.empty() ? getNewObject(objectId) : getExistObject(objectId);
  if (obj && !obj->gameObject()->activeSelf()) obj->gameObject()->SetActive(true);
  return obj;
}

ObjectPoolItemList* ObjectPoolControllerList::getObject() {
  // With no templates, whatever index is drawn fails IsKnownId, so the result is null plus the log
  // line.
  return getObject(engine::Random::Range(0, static_cast<int>(prefabObjectList.size())));
}

ObjectPoolItemList* ObjectPoolControllerList::getObject(const engine::TemplateRef& item) {
  // A null item skips the search, so it cannot match an empty entry in the list. A template listed
  // twice resolves to its lower index.
  auto it = item ? std::find(prefabObjectList.begin(), prefabObjectList.end(), item) : prefabObjectList.end();
  if (it == prefabObjectList.end()) return nullptr;
  return getObject(static_cast<int>(it - prefabObjectList.begin()));
}

// Expects an id already checked by the caller, since it indexes the lists directly.
ObjectPoolItemList* ObjectPoolControllerList::getExistObject(int objectId) {
  auto& idle = List_ObjectArray()[objectId];
  if (idle.empty()) return nullptr;
  ObjectPoolItemList* obj = idle.front().get();
  // Taking from the front while addObject appends at the back hands out the object that has been
  // idle longest.
  idle.erase(idle.begin());
  if (obj && !obj->gameObject()->activeSelf()) obj->gameObject()->SetActive(true);
  return obj;
}

ObjectPoolItemList* ObjectPoolControllerList::getNewObject(int objectId) {
  if (!IsKnownId(objectId)) return nullptr;
  const engine::TemplateRef& t = prefabObjectList[objectId];
  engine::GameObject* go = engine::Instantiate(t, poolTransform());
  if (!go) {
    Log::Error("ObjectPoolControllerList", "getNewObject",
               "template " + std::to_string(objectId) + " of '" + gameObject()->name() + "' is missing");
    return nullptr;
  }
  auto* item = go->GetComponent<ObjectPoolItemList>();
  if (!item) {
    // The pool still works with a template that forgot its pooled-object component.
    Log::Error("ObjectPoolControllerList", "getNewObject",
               "template '" + t->path() + "' has no ObjectPoolItemList on its root; one is added");
    item = go->AddComponent<ObjectPoolItemList>();
  }
  item->_transform = go->transform();
  item->objectPool = this;
  // The index defaults to 0, so without this stamp the one-argument addObject would file every
  // object under the first template.
  item->objectPrefabId = objectId;
  return item;
}

void ObjectPoolControllerList::addObject(ObjectPoolItemList* obj, int objectId, bool isActive) {
  if (!obj || obj->IsDestroying()) return;
  engine::GameObject* go = obj->gameObject();
  switch (hideType) {
    case HIDE_TYPE::setactive:
      if (go->activeSelf() != isActive) go->SetActive(isActive);
      break;
    case HIDE_TYPE::position:
      // Here isActive is ignored and the object keeps its active state. It also comes back out
      // still at the hidden position, so whoever takes it must place it.
      go->transform()->SetPosition({kHiddenPosition, kHiddenPosition, kHiddenPosition});
      break;
  }
  // Hiding and reparenting come before the id check, so an object returned under a bad id is put
  // away too.
  go->transform()->SetParent(poolTransform());
  if (!IsKnownId(objectId)) {
    // Kept under the pool (it dies with it) but never handed out again.
    Log::Error("ObjectPoolControllerList", "addObject",
               "'" + go->name() + "' given back under unknown template " + std::to_string(objectId));
    return;
  }
  auto& idle = List_ObjectArray()[objectId];
  // Given back twice, it must still be handed out only once.
  if (std::find(idle.begin(), idle.end(), obj) == idle.end()) idle.emplace_back(obj);
}

void ObjectPoolControllerList::addObject(ObjectPoolItemList* obj, int objectId) { addObject(obj, objectId, false); }

// Both short forms end in the virtual three-argument version, so overriding that one also changes
// them.
void ObjectPoolControllerList::addObject(ObjectPoolItemList* obj) {
  if (obj) addObject(obj, obj->objectPrefabId, false);
}

void RegisterObjectPoolComponents() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::TemplateRegistry::Register<ObjectPoolControllerList>("ObjectPoolControllerList")
      .Field("hideType", &ObjectPoolControllerList::hideType)
      .Field("_transform", &ObjectPoolControllerList::_transform)
      .Field("prefabObjectList", &ObjectPoolControllerList::prefabObjectList);
  engine::TemplateRegistry::Register<ObjectPoolItemList>("ObjectPoolItemList");
}

}  // namespace shell
