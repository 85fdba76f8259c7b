/*
 * Keeps at most one toy on the tool and hands it back and forth with the car. CreateItem is the
 * one way in, used both for a board choice and for a toy lifted off the car; a successful Connect
 * on release is the way out. The placement's size measurer follows `selectDecoration`: it is the
 * toy's while one is held and the tool's own otherwise, so the two are changed together.
 */
#include "levels/workshop/Workshop_Tool_Decoration.h"

#include <algorithm>
#include <string>

#include "car/NC_DecorController.h"
#include "car/NCar_General.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/templates/Template.h"
#include "touch/TouchController.h"
#include "touch/TouchObject_Lifter.h"

namespace levels::workshop {

car::NC_DecorController* Workshop_Tool_Decoration::DecorController() const {
  return carGeneral ? carGeneral->script_DecorController : nullptr;
}

toolkit::ObjectPosition* Workshop_Tool_Decoration::Place() const {
  return script_ObjectAnimation ? script_ObjectAnimation->script_ObjectPosition.get() : nullptr;
}

void Workshop_Tool_Decoration::Init_Virtual() {
  // Remembered before any toy replaces it, since DestroyHeld and a successful Connect both restore
  // this measurer.
  if (toolkit::ObjectPosition* place = Place()) m_ownSizeGetter = place->script_objectSizeGetter;
  if (!decortaionContainer)
    engine::Log::Error("Workshop_Tool_Decoration", "Init", "'" + gameObject()->name() + "' has no holder for its toy");
}

void Workshop_Tool_Decoration::DestroyHeld() {
  if (car::NC_DecorItem* held = selectDecoration.get()) {
    // Taken off the tool at once: a destroyed toy lingers until the end of the frame.
    held->Root()->SetParent(nullptr, true);
    held->gameObject()->SetActive(false);
    engine::Destroy(held->gameObject());
  }
  selectDecoration = nullptr;
  // The placement must not keep pointing at the measurer of a toy that is being destroyed.
  if (toolkit::ObjectPosition* place = Place()) place->script_objectSizeGetter = m_ownSizeGetter;
}

void Workshop_Tool_Decoration::CreateItem(int itemId) {
  // Emptying the tool first means that both error returns below leave it holding nothing, with its
  // own measurer restored.
  DestroyHeld();
  const auto found = std::find_if(list_DecorItems.begin(), list_DecorItems.end(), [itemId](const engine::TemplateRef& t) {
    if (!t) return false;
    // The id is read from the template's root data, so no toy has to be instantiated just to be
    // compared; a missing or non-integer id does not match.
    const engine::JsonView id = t->RootField("itemId");
    return id.isInteger() && id.asInteger() == itemId;
  });
  if (found == list_DecorItems.end()) {
    engine::Log::Error("Workshop_Tool_Decoration", "CreateItem",
                       "'" + gameObject()->name() + "' has no toy " + std::to_string(itemId));
    return;
  }
  engine::GameObject* go = engine::Instantiate(*found);
  car::NC_DecorItem* item = go ? go->GetComponent<car::NC_DecorItem>() : nullptr;
  shell::objectSizeGetter* size = item ? item->script_sizeGetter.get() : nullptr;
  if (!item || !size) {
    engine::Log::Error("Workshop_Tool_Decoration", "CreateItem",
                       "toy " + std::to_string(itemId) + " ('" + (*found)->path() + "') is not a measured decor item");
    if (go) engine::Destroy(go);
    return;
  }
  selectDecoration = item;
  size->ReInit();
  const engine::Vector3 d = size->GetLocalDistance(0, 0);
  // A toy 0.8 high gives h = 0.4, while one 0.2 high would give 0.1 and is raised to 0.15.
  const float h = std::max(size->Size().y / 2, kMinHalfHeight);
  engine::Transform* holder = decortaionContainer ? decortaionContainer : Self();
  if (decortaionContainer) decortaionContainer->SetLocalPosition({0, -h, 0});
  engine::Transform* root = item->Root();
  root->SetParent(holder, false);
  // The holder went down by h and the toy goes up by the same h, so with an unscaled, unrotated
  // holder the toy sits at `d` from the tool. With no holder it hangs on the tool directly and
  // needs no correction.
  root->SetLocalPosition({d.x, d.y + (decortaionContainer ? h : 0), 0});
  root->SetLocalRotation(engine::Quaternion::identity());
  // The tool's show and hide places now account for the toy it holds.
  size->_transform = Self();
  // The measurer has just been given another transform, so one that does not have
  // `isUpdateCalculation` set is initialised again here.
  if (!size->isUpdateCalculation) size->ReInit();
  if (toolkit::ObjectPosition* place = Place()) place->script_objectSizeGetter = size;
}

void Workshop_Tool_Decoration::InitDecoration(int itemId) {
  CreateItem(itemId);
  // The placement is initialised after CreateItem so that it works with the new toy's measurer,
  // and before SetHide, which puts the tool in its hidden state.
  if (toolkit::ObjectPosition* place = Place()) place->Init();
  if (script_ObjectAnimation) script_ObjectAnimation->SetHide();
}

void Workshop_Tool_Decoration::OnTouch_Down_Virtual(const std::vector<engine::Touch>& touches) {
  touch::TouchController* controller = touch::TouchController::instance;
  const touch::TouchStruct* finger =
      controller && !touches.empty() ? controller->GetSimpleTouchStruct(touches.front().fingerId) : nullptr;
  car::NC_DecorController* decor = DecorController();
  // Without a known finger the tool's position stands in, and no toy is looked up on the car.
  const engine::Vector3 p = finger ? finger->curPositionStruct.WorldPos() : Self()->position();
  car::NC_DecorItem* under = decor && finger ? decor->GetItem(p) : nullptr;
  if (!selectDecoration && !under) return;
  if (under) {
    // The attached toy is not moved across: it is disconnected, a fresh copy with the same
    // `itemId` is made on the tool, and the old one is destroyed. A different toy already held is
    // destroyed by CreateItem. `under` must stay alive until its id has been read.
    decor->Disconnect(under);
    CreateItem(under->itemId);
    if (toolkit::ObjectPosition* place = Place()) {
      // The copy may differ in size from what the tool held before, so both places are worked out
      // again.
      place->CalculateShowPos();
      place->CalculateHidePos();
    }
    if (script_TouchObject && script_TouchObject->script_Lifter) script_TouchObject->script_Lifter->OnTouch_Down(p);
    // Switched off at once, so the old toy and its copy are not both seen before the destruction
    // takes effect.
    under->gameObject()->SetActive(false);
    engine::Destroy(under->gameObject());
  }
  if (decor && selectDecoration) decor->Show(selectDecoration->decorType);
}

void Workshop_Tool_Decoration::OnTouch_UpUniversal_Virtual() {
  car::NC_DecorController* decor = DecorController();
  if (!decor) return;
  // When Connect refuses, the toy stays in `selectDecoration` and travels back with the tool,
  // whose glide the base class has already started.
  if (car::NC_DecorItem* held = selectDecoration.get(); held && decor->Connect(held)) {
    // The car owns the toy from now on.
    selectDecoration = nullptr;
    if (toolkit::ObjectPosition* place = Place()) place->script_objectSizeGetter = m_ownSizeGetter;
  }
  // The free places shown on touch down are hidden whether or not the toy was attached.
  decor->Hide();
}

}  // namespace levels::workshop
