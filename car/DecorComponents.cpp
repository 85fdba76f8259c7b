// The decor places and toys a car or toy template may name.
#include "car/NC_DecorController.h"
#include "car/NC_DecorItem.h"
#include "car/NC_DecorItemEffector.h"
#include "car/NC_DecorPoint.h"
#include "car/NC_DecorPointContainer.h"
#include "car/NCarsManager.h"
#include "engine/templates/TemplateRegistry.h"
#include "view/objectSizeGetter.h"

namespace engine {
// Two users depend on this table: the decor kind fields registered below, and DecorTypeName, which
// walks the same pairs backwards from value to name.
template <>
struct EnumNames<car::NC_DecorItem::DECOR_TYPE> {
  using T = car::NC_DecorItem::DECOR_TYPE;
  // A new decor kind needs a pair here as well as its enumerator, otherwise DecorTypeName finds no
  // match for it.
  static constexpr std::pair<const char*, T> kNames[] = {
      {"air_ball", T::air_ball},         {"air_snake", T::air_snake}, {"bubble_stick", T::bubble_stick},
      {"flag", T::flag},                 {"key", T::key},             {"konfetti", T::konfetti},
      {"magic_stick", T::magic_stick},   {"music_speaker", T::music_speaker}, {"rocket", T::rocket},
      {"siren", T::siren},               {"stick", T::stick},         {"toy", T::toy}};
};
}  // namespace engine

namespace car {

// Scans the pairs in order, so T::flag is found at the fourth one and gives "flag". The result
// points at a string literal, which lives for the whole run and must not be freed.
const char* DecorTypeName(NC_DecorItem::DECOR_TYPE type) {
  for (const auto& [name, value] : engine::EnumNames<NC_DecorItem::DECOR_TYPE>::kNames)
    if (value == type) return name;
  // An unlisted value still gives a valid C string. NC_DecorController joins the result straight
  // into its warnings, where a null pointer would be undefined behaviour.
  return "";
}

void RegisterDecorComponents() {
  using engine::TemplateRegistry;
  TemplateRegistry::Register<NC_DecorController>("NC_DecorController")
      .Field("list_PointContainer", &NC_DecorController::list_PointContainer);
  // Here decorItem is a kind, not a toy: NC_DecorController compares it with a toy's decorType to
  // find the container for it.
  TemplateRegistry::Register<NC_DecorPointContainer>("NC_DecorPointContainer")
      .Field("decorItem", &NC_DecorPointContainer::decorItem)
      .Field("list_Points", &NC_DecorPointContainer::list_Points);
  // Points in different containers that stand for the same place must share a pointID, because the
  // controller uses that number to clear toys of other kinds.
  TemplateRegistry::Register<NC_DecorPoint>("NC_DecorPoint")
      .Field("_transform", &NC_DecorPoint::_transform)
      .Field("pointID", &NC_DecorPoint::pointID)
      .Field("list_SpriteRenderer", &NC_DecorPoint::list_SpriteRenderer);
  TemplateRegistry::Register<NC_DecorItem>("NC_DecorItem")
      .Field("_transform", &NC_DecorItem::_transform)
      .Field("itemId", &NC_DecorItem::itemId)
      .Field("decorType", &NC_DecorItem::decorType)
      .Field("script_sizeGetter", &NC_DecorItem::script_sizeGetter)
      .Field("script_DecorPoint", &NC_DecorItem::script_DecorPoint)
      .Field("script_Effector", &NC_DecorItem::script_Effector);
}

}  // namespace car
