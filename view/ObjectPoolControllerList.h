// A pool of objects made from a list of templates: objects given back are put away and handed out again
// before new ones are made. An index into prefabObjectList names a template (the object identifier).
// Scenery layers derive from it and may replace how objects are made, taken and put away.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/templates/FieldCodec.h"
#include "view/ObjectPoolItemList.h"

namespace shell {

class ObjectPoolControllerList : public engine::Component {
 public:
  // How a returned object is put away: made inactive, or moved far off screen and left active.
  enum class HIDE_TYPE : int { setactive = 0, position = 1 };
  static constexpr float kHiddenPosition = 1000.0f;

  // Scene data.
  HIDE_TYPE hideType = HIDE_TYPE::setactive;
  engine::Transform* _transform = nullptr;            // parent of every pooled object; this object when unset
  std::vector<engine::TemplateRef> prefabObjectList;  // each template's root carries an ObjectPoolItemList

  // One list of idle objects per template, made on first use.
  std::vector<std::vector<engine::Ref<ObjectPoolItemList>>>& List_ObjectArray();

  // An idle object of template objectId, or a new one; active. Null (and a log line) for an unknown id.
  ObjectPoolItemList* getObject(int objectId);
  // An object of a uniformly random template.
  ObjectPoolItemList* getObject();
  // An object of the given template; null when it is not one of this pool's templates.
  ObjectPoolItemList* getObject(const engine::TemplateRef& item);

  // Puts obj away by hideType, under _transform, on the idle list of objectId. With setactive, its active
  // state becomes isActive.
  virtual void addObject(ObjectPoolItemList* obj, int objectId, bool isActive);
  virtual void addObject(ObjectPoolItemList* obj, int objectId);
  virtual void addObject(ObjectPoolItemList* obj);

  // Makes a new object of template objectId (under _transform) and marks it as this pool's.
  virtual ObjectPoolItemList* getNewObject(int objectId);

 protected:
  // Takes the first idle object of objectId off its list and makes it active.
  virtual ObjectPoolItemList* getExistObject(int objectId);

  engine::Transform* poolTransform();
  bool IsKnownId(int objectId) const;

 private:
  std::vector<std::vector<engine::Ref<ObjectPoolItemList>>> list_ObjectArray;
};

// Registers ObjectPoolControllerList and ObjectPoolItemList for templates. Idempotent.
void RegisterObjectPoolComponents();

}  // namespace shell
