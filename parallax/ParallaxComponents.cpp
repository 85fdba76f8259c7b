/*
 * Gives the template registry the names by which scenery classes, their fields and their enum
 * values are known. The first half pairs enumerator names with values in specializations of
 * engine::EnumNames; the second half is one function that registers each component under a string,
 * ties field names to member pointers and, for some, names a parent. The specializations have to
 * stand before that function: passing an enum member to Field may instantiate the table for its
 * type, and C++ requires an explicit specialization to be declared before such a use.
 */
#include "parallax/ParallaxComponents.h"

#include "engine/templates/TemplateRegistry.h"
#include "parallax/Common_Butterfly.h"
#include "parallax/Common_ButterflyController.h"
#include "parallax/Common_ParalaxItem_Cars.h"
#include "parallax/Common_ParalaxItem_Clouds.h"
#include "engine/render/RenderComponents.h"
#include "parallax/ParalaxAutoStart.h"
#include "parallax/ParalaxController.h"
#include "parallax/ParalaxItem.h"
#include "parallax/ParalaxLayer.h"
#include "view/SharedUtilities.h"
#include "view/objectSizeGetter.h"

namespace engine {
// The tables sit in namespace engine because an explicit specialization must be declared in a
// namespace that encloses the primary template.
template <>
struct EnumNames<parallax::DIRECTION_MODE> {
  using T = parallax::DIRECTION_MODE;
  // The text is spelled exactly like the enumerator, so "horizontal" with a z has no entry in this
  // table.
  static constexpr std::pair<const char*, T> kNames[] = {{"horisontal", T::horisontal}, {"vertical", T::vertical}};
};
template <>
struct EnumNames<parallax::ITEM_MOVE_DIRECTION_MODE> {
  using T = parallax::ITEM_MOVE_DIRECTION_MODE;
  static constexpr std::pair<const char*, T> kNames[] = {{"forward", T::forward}, {"reverse", T::reverse}};
};
template <>
struct EnumNames<parallax::ParalaxLayer::ITEM_ALLIGN_MODE> {
  using T = parallax::ParalaxLayer::ITEM_ALLIGN_MODE;
  // Numbers do not carry over between the layer's enums: 3 is top and 4 is bottom here, while in
  // CAMERA_PIVOT 3 is bottom and 4 is top.
  static constexpr std::pair<const char*, T> kNames[] = {
      {"left", T::left}, {"center", T::center}, {"right", T::right}, {"top", T::top}, {"bottom", T::bottom}};
};
template <>
struct EnumNames<parallax::ParalaxLayer::ITEM_GENERATION_MODE> {
  using T = parallax::ParalaxLayer::ITEM_GENERATION_MODE;
  // A mode added to the enum needs a pair here too. Nothing ties the two lists together, so
  // leaving it out still compiles.
  static constexpr std::pair<const char*, T> kNames[] = {
      {"distance_between", T::distance_between}, {"time", T::time}, {"distance_fixed", T::distance_fixed}};
};
template <>
struct EnumNames<parallax::ParalaxLayer::ITEM_START_POSITION> {
  using T = parallax::ParalaxLayer::ITEM_START_POSITION;
  // Zero is center, not start: the enum numbers them center 0, start 1, end 2.
  static constexpr std::pair<const char*, T> kNames[] = {{"center", T::center}, {"start", T::start}, {"end", T::end}};
};
template <>
struct EnumNames<parallax::ParalaxLayer::CAMERA_PIVOT> {
  using T = parallax::ParalaxLayer::CAMERA_PIVOT;
  // Each pair carries its own value, so rows can be reordered without changing what a name stands
  // for.
  static constexpr std::pair<const char*, T> kNames[] = {
      {"left", T::left}, {"center", T::center}, {"right", T::right}, {"bottom", T::bottom}, {"top", T::top}};
};
template <>
struct EnumNames<parallax::ParalaxLayer::WATCHDOG_INTERSECT_ACTION> {
  using T = parallax::ParalaxLayer::WATCHDOG_INTERSECT_ACTION;
  static constexpr std::pair<const char*, T> kNames[] = {{"none", T::none}, {"remove_prefab", T::remove_prefab}};
};
template <>
struct EnumNames<parallax::ParalaxItem::ALLIGN_ITEM_TYPE> {
  using T = parallax::ParalaxItem::ALLIGN_ITEM_TYPE;
  static constexpr std::pair<const char*, T> kNames[] = {
      {"use_layer", T::use_layer}, {"top", T::top}, {"bottom", T::bottom}, {"fixed_position", T::fixed_position}};
};
}  // namespace engine

namespace parallax {

using engine::TemplateRegistry;

void RegisterParallaxComponents() {
  // The flag is set before the registrations run, so a call that comes back here from one of them
  // returns at once instead of registering twice. It is a plain bool, which expects calls from one
  // thread at a time.
  static bool done = false;
  if (done) return;
  done = true;
  shell::RegisterSharedUtilityComponents();
  shell::RegisterObjectSizeGetter();
  // Field takes a key and a member pointer. Renaming the member leaves the key alone, while
  // editing the string changes the name the value is registered under. The parent is given as text
  // too, so the compiler cannot notice a misspelled one.
  TemplateRegistry::Register<ParalaxItem>("ParalaxItem")
      .Inherits("ObjectPoolItemList")
      .Field("script_objectSizeGetter", &ParalaxItem::script_objectSizeGetter)
      .Field("intersectCollider", &ParalaxItem::intersectCollider)
      .Field("list_IntersectColliders", &ParalaxItem::list_IntersectColliders)
      .Field("isStickyItem", &ParalaxItem::isStickyItem)
      .Field("isCheckToIntersect", &ParalaxItem::isCheckToIntersect)
      .Field("borderCheckKoef", &ParalaxItem::borderCheckKoef)
      .Field("itemAllignType", &ParalaxItem::itemAllignType)
      .Field("allignItemFixedPosition", &ParalaxItem::allignItemFixedPosition)
      .Field("isCheckToDestroy", &ParalaxItem::isCheckToDestroy);
  // Lists every member of the layer's "Scene data" block, with the members' own odd spellings as
  // keys. Running state such as curSpeed, totalDistance and objectGenerationCount is left out on
  // purpose of the split: it starts from the initialisers in the class. A new scene setting needs
  // a line here as well as in the header.
  TemplateRegistry::Register<ParalaxLayer>("ParalaxLayer")
      .Inherits("ObjectPoolControllerList")
      .Field("directionMode", &ParalaxLayer::directionMode)
      .Field("itemMoveDirection", &ParalaxLayer::itemMoveDirection)
      .Field("itemAllignMode", &ParalaxLayer::itemAllignMode)
      .Field("itemGenerationMode", &ParalaxLayer::itemGenerationMode)
      .Field("isGenerationModeIncludeItemSize", &ParalaxLayer::isGenerationModeIncludeItemSize)
      .Field("cameraPivot", &ParalaxLayer::cameraPivot)
      .Field("watchdowIntersectAction", &ParalaxLayer::watchdowIntersectAction)
      .Field("startGeneraionKoef", &ParalaxLayer::startGeneraionKoef)
      .Field("speedKoef", &ParalaxLayer::speedKoef)
      .Field("selfItemSpeed", &ParalaxLayer::selfItemSpeed)
      .Field("maxObjectGenerationCount", &ParalaxLayer::maxObjectGenerationCount)
      .Field("itemsOffsetX", &ParalaxLayer::itemsOffsetX)
      .Field("itemsOffsetY", &ParalaxLayer::itemsOffsetY)
      .Field("itemsGenerayionTime", &ParalaxLayer::itemsGenerayionTime)
      .Field("firstIemGenerationPosition", &ParalaxLayer::firstIemGenerationPosition)
      .Field("maxWachdogCount", &ParalaxLayer::maxWachdogCount)
      .Field("startGenerationPoolCount", &ParalaxLayer::startGenerationPoolCount);
  TemplateRegistry::Register<ParalaxController>("ParalaxController")
      .Field("list_ParalaxLayer", &ParalaxController::list_ParalaxLayer);
  // Adds no field of its own; list_ParalaxLayer is registered once, under the parent named here.
  TemplateRegistry::Register<ParalaxControllerColliderIntersect>("ParalaxControllerColliderIntersect")
      .Inherits("ParalaxController");
  TemplateRegistry::Register<ParalaxAutoStart>("ParalaxAutoStart")
      .Field("script_ParalaxController", &ParalaxAutoStart::script_ParalaxController)
      .Field("startSpeed", &ParalaxAutoStart::startSpeed)
      .Field("startSpeedTime", &ParalaxAutoStart::startSpeedTime)
      .Field("startSpeedEase", &ParalaxAutoStart::startSpeedEase);
  TemplateRegistry::Register<Common_Butterfly>("Common_Butterfly")
      .Field("_transform", &Common_Butterfly::_transform)
      .Field("animator", &Common_Butterfly::animator)
      .Field("flySpeedRange", &Common_Butterfly::flySpeedRange)
      .Field("sitTimeRange", &Common_Butterfly::sitTimeRange);
  TemplateRegistry::Register<Common_ButterflyController>("Common_ButterflyController")
      .Field("list_FlyPoints", &Common_ButterflyController::list_FlyPoints)
      .Field("list_Butterfly", &Common_ButterflyController::list_Butterfly);
  // The parent string has to equal the name given to Register for ParalaxItem above. Shared keys
  // such as isCheckToDestroy are listed there and not repeated for the derived pieces.
  TemplateRegistry::Register<Common_ParalaxItem_Clouds>("Common_ParalaxItem_Clouds")
      .Inherits("ParalaxItem")
      .Field("cloudSpriteRenderer", &Common_ParalaxItem_Clouds::cloudSpriteRenderer)
      .Field("cloudSize_Range", &Common_ParalaxItem_Clouds::cloudSize_Range)
      .Field("list_Clouds", &Common_ParalaxItem_Clouds::list_Clouds);
  TemplateRegistry::Register<Common_ParalaxItem_Cars>("Common_ParalaxItem_Cars")
      .Inherits("ParalaxItem")
      .Field("carContainer", &Common_ParalaxItem_Cars::carContainer);
}

}  // namespace parallax
