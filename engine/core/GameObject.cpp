/*
 * Creates, finds and destroys game objects, leaving registration, activation and deletion to the
 * world. Create and AttachComponent both finish the links between objects first and activate last,
 * so code run by the activation finds its object and parent in place. Destroy files a request with
 * the world, while DestroyImmediate has it delete at once. The lookups walk down from the world's
 * roots and return active objects only.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(std::string name) {
  name_ = std::move(name);
  auto transform = std::make_unique<Transform>();
  transform->gameObject_ = this;
  // The transform bypasses AttachComponent, so its owner and awoken_ are set by hand. components_
  // owns it; transform_ is a plain pointer to it.
  transform->awoken_ = true;
  transform_ = transform.get();
  components_.push_back(std::move(transform));
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
  World& world = World::Get();
  auto* go = new GameObject(std::move(name));
  world.Register(go);
  // A parent that is being destroyed is not used; the new object becomes a root instead.
  if (parent && !parent->IsDestroying() && !parent->gameObject()->IsDestroying()) {
    parent->AttachChild(go->transform_, parent->childCount());
    world.PropagateActive(go, parent->gameObject()->activeInHierarchy());
  } else {
    world.AddRoot(go);
    world.PropagateActive(go, true);
  }
  return go;
}

void GameObject::SetActive(bool active) {
  activeSelf_ = active;
  Transform* parent = transform_->parent();
  // A root is treated as if its parent were active. Under an inactive parent, activeSelf_ is
  // remembered but the object stays inactive.
  World::Get().PropagateActive(this, parent ? parent->gameObject()->activeInHierarchy() : true);
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> component, bool wantsUpdate, bool wantsLateUpdate) {
  // Taken before the move below, which leaves the unique_ptr empty.
  Component* c = component.get();
  c->gameObject_ = this;
  c->wantsUpdate_ = wantsUpdate;
  c->wantsLateUpdate_ = wantsLateUpdate;
  components_.push_back(std::move(component));
  World& world = World::Get();
  world.OnComponentAdded(c);
  if (activeInHierarchy_) world.ActivateComponent(c);
  return c;
}

namespace {
GameObject* FindIn(GameObject* go, std::string_view name) {
  // Ends the whole branch, as nothing below an inactive object is active. The search is depth
  // first, an object before its children.
  if (!go->activeInHierarchy() || go->IsDestroying()) return nullptr;
  if (go->name() == name) return go;
  Transform* t = go->transform();
  for (int i = 0; i < t->childCount(); ++i)
    if (GameObject* found = FindIn(t->GetChild(i)->gameObject(), name)) return found;
  return nullptr;
}
void CollectTagged(GameObject* go, std::string_view tag, std::vector<GameObject*>& out) {
  if (!go->activeInHierarchy() || go->IsDestroying()) return;
  if (go->CompareTag(tag)) out.push_back(go);
  Transform* t = go->transform();
  for (int i = 0; i < t->childCount(); ++i) CollectTagged(t->GetChild(i)->gameObject(), tag, out);
}
}  // namespace

GameObject* GameObject::Find(std::string_view name) {
  // A path ("Canvas/Panel") is looked up from a root of that first name.
  if (auto slash = name.find('/'); slash != std::string_view::npos) {
    // "Canvas/Panel" looks for "Panel" under an active root "Canvas"; if that fails, the next root
    // of the same name is tried.
    for (GameObject* root : World::Get().roots())
      if (root->name() == name.substr(0, slash) && root->activeInHierarchy())
        if (Transform* t = root->transform()->Find(name.substr(slash + 1)))
          if (t->gameObject()->activeInHierarchy()) return t->gameObject();
    return nullptr;
  }
  for (GameObject* root : World::Get().roots())
    if (GameObject* found = FindIn(root, name)) return found;
  return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  for (GameObject* root : World::Get().roots()) CollectTagged(root, tag, out);
  return out;
}

void Destroy(Object* object, float delaySeconds) {
  if (!object) return;
  World& world = World::Get();
  if (delaySeconds > 0) {
    // Due by the world clock: a delay of 2.5 at time 10 falls due at 12.5. Zero or less goes
    // straight to the request below.
    world.delayedDestroys_.push_back({object, object->life_, world.clock().time + delaySeconds});
    return;
  }
  world.RequestDestroy(object);
}

void DestroyImmediate(Object* object) {
  if (!object) return;
  World& world = World::Get();
  object->destroying_ = true;
  // Game objects and components are deleted by different calls; another kind of Object is only
  // marked.
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    world.DestroyNow(go);
  } else if (auto* c = dynamic_cast<Component*>(object)) {
    world.DestroyComponentNow(c);
  }
}

void DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  Transform* root = object->transform()->root();
  if (root != object->transform())
    Log::Warning("DontDestroyOnLoad: '" + object->name() + "' is not a root; its root '" +
                 root->gameObject()->name() + "' is kept instead");
  // The flag goes on the root, so asking for a child keeps the tree it belongs to.
  root->gameObject()->persistent_ = true;
}

}  // namespace engine
