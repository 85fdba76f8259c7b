/*
 * Describes the touch components to the template registry, so that their fields can be reached by
 * name. The EnumNames tables pair the text of each listed enumerator with its value, and
 * RegisterTouchComponents then lists the fields of four component types. Nothing is registered
 * until that function is called. The tables stand first because a template specialisation must be
 * declared before the first use that would instantiate it.
 */
#include "touch/TouchComponents.h"

#include "engine/templates/TemplateRegistry.h"
#include "touch/TouchController.h"
#include "touch/TouchController_ObjectSort.h"
#include "touch/TouchObject.h"
#include "touch/TouchObject_Lifter.h"

namespace engine {
// The texts are separate from the enumerators: renaming one in C++ leaves its text as it was, and
// a new enumerator has no name here until it gets a pair of its own.
template <>
struct EnumNames<touch::TOUCH_OBJECT_TAG> {
  using T = touch::TOUCH_OBJECT_TAG;
  static constexpr std::pair<const char*, T> kNames[] = {
      {"none", T::none}, {"def", T::def}, {"popup", T::popup}, {"ui", T::ui}, {"all", T::all}};
};
// Each of the three sources appears twice, alone and with a list_ prefix, matching the single and
// list_ fields registered for TouchObject below.
template <>
struct EnumNames<touch::TouchObject::TOUCH_REGESTRATION_TYPE> {
  using T = touch::TouchObject::TOUCH_REGESTRATION_TYPE;
  static constexpr std::pair<const char*, T> kNames[] = {{"none", T::none},
                                                         {"spriteRenderer", T::spriteRenderer},
                                                         {"collider2D", T::collider2D},
                                                         {"objectSize", T::objectSize},
                                                         {"list_spriteRenderer", T::list_spriteRenderer},
                                                         {"list_collider2D", T::list_collider2D},
                                                         {"list_objectSize", T::list_objectSize}};
};
template <>
struct EnumNames<touch::TouchObject::CAMERA_USING_TYPE> {
  using T = touch::TouchObject::CAMERA_USING_TYPE;
  static constexpr std::pair<const char*, T> kNames[] = {{"Main", T::Main}, {"UI", T::UI}};
};
template <>
struct EnumNames<touch::TouchObject::COORDINATE_USING_TYPE> {
  using T = touch::TouchObject::COORDINATE_USING_TYPE;
  static constexpr std::pair<const char*, T> kNames[] = {
      {"viewportPoint", T::viewportPoint}, {"worldPoint", T::worldPoint}, {"screenPoint", T::screenPoint}};
};
template <>
struct EnumNames<touch::TouchObject::ENDED_EVENT_TYPE> {
  using T = touch::TouchObject::ENDED_EVENT_TYPE;
  static constexpr std::pair<const char*, T> kNames[] = {
      {"none", T::none}, {"start_pos", T::start_pos}, {"start_z_order", T::start_z_order}};
};
template <>
struct EnumNames<touch::TouchController_ObjectSort::OBJECT_RETURN_MODE> {
  using T = touch::TouchController_ObjectSort::OBJECT_RETURN_MODE;
  static constexpr std::pair<const char*, T> kNames[] = {
      {"all", T::all}, {"z_order_front", T::z_order_front}, {"distance_min", T::distance_min}};
};
}  // namespace engine

namespace touch {

// Each Register call starts a chain, and the Field calls up to the semicolon belong to that type,
// so a line moved past a semicolon would describe another component.
void RegisterTouchComponents() {
  using engine::TemplateRegistry;
  TemplateRegistry::Register<TouchController>("TouchController")
      .Field("isUseMultitouch", &TouchController::isUseMultitouch)
      .Field("script_ObjectSort", &TouchController::script_ObjectSort);
  TemplateRegistry::Register<TouchController_ObjectSort>("TouchController_ObjectSort")
      .Field("objectReturnMode", &TouchController_ObjectSort::objectReturnMode);
  // touchObjectTag is read with load() and written through SetTouchObjectTag, so unlike its
  // neighbours it is registered with a Setter instead of a member pointer. The Copier carries it
  // from one object to another by the same route: a source tagged popup has the value loaded and
  // handed to the target's setter.
  TemplateRegistry::Register<TouchObject>("TouchObject")
      .Field("_transform", &TouchObject::_transform)
      .Field("objectEventReceiver", &TouchObject::objectEventReceiver)
      .Field("parentComponent", &TouchObject::parentComponent)
      .Setter("touchObjectTag", &TouchObject::SetTouchObjectTag)
      .Field("touchRegType", &TouchObject::touchRegType)
      .Field("cameraUsingType", &TouchObject::cameraUsingType)
      .Field("isCanMove", &TouchObject::isCanMove)
      .Field("selfSpriteRenderer", &TouchObject::selfSpriteRenderer)
      .Field("selfCollider2D", &TouchObject::selfCollider2D)
      .Field("selfSizeGetter", &TouchObject::selfSizeGetter)
      .Field("list_SelfSpriteRenderer", &TouchObject::list_SelfSpriteRenderer)
      .Field("list_SelfCollider2D", &TouchObject::list_SelfCollider2D)
      .Field("list_SelfSizeGetter", &TouchObject::list_SelfSizeGetter)
      .Field("moveCoordUsing", &TouchObject::moveCoordUsing)
      .Field("moveTransform", &TouchObject::moveTransform)
      .Field("endedEventType", &TouchObject::endedEventType)
      .Field("script_Lifter", &TouchObject::script_Lifter)
      .Field("objectMoveZOrder", &TouchObject::objectMoveZOrder)
      .Copier([](const TouchObject& from, TouchObject& to) { to.SetTouchObjectTag(from.touchObjectTag.load()); });
  // The texts match the member names letter for letter, tapPostionShift included; respelling only
  // the text would change the name under which the field is registered.
  TemplateRegistry::Register<TouchObject_Lifter>("TouchObject_Lifter")
      .Field("transformContainer", &TouchObject_Lifter::transformContainer)
      .Field("tapPostionShift", &TouchObject_Lifter::tapPostionShift)
      .Field("shiftMoveSpeed", &TouchObject_Lifter::shiftMoveSpeed);
}

}  // namespace touch
