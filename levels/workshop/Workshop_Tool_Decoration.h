// The decoration tool: it slides in holding a fresh copy of the toy chosen on the board. While it is held the
// car shows its free places for that kind of toy; let go over one, the toy is attached and the tool is empty,
// otherwise it glides back still holding the toy. Touched on a toy already on the car, it takes that toy off
// into the tool so it can go elsewhere.
#pragma once

#include <vector>

#include "car/NC_DecorItem.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/templates/FieldCodec.h"
#include "levels/workshop/Workshop_Tool_General.h"
#include "view/objectSizeGetter.h"

namespace car {
class NC_DecorController;
}

namespace levels::workshop {

class Workshop_Tool_Decoration final : public Workshop_Tool_General {
 public:
  // Half the held toy's height, at least this much: the holder hangs that far below the tool.
  static constexpr float kMinHalfHeight = 0.15f;

  // Scene data.
  engine::Transform* decortaionContainer = nullptr;    // the holder the toy hangs under; a child of the tool
  std::vector<engine::TemplateRef> list_DecorItems;    // every toy that can be chosen, found by its `itemId`

  // The toy held now; the tool owns it until the car takes it.
  engine::Ref<car::NC_DecorItem> selectDecoration;

  // A decor choice: hold a fresh toy `itemId` and wait hidden, so the following show slides it in.
  void InitDecoration(int itemId);
  // Destroys the toy held and holds a new one; holds nothing when no template has this `itemId`.
  void CreateItem(int itemId);

 protected:
  void Init_Virtual() override;
  void OnTouch_Down_Virtual(const std::vector<engine::Touch>& touches) override;
  void OnTouch_UpUniversal_Virtual() override;

 private:
  car::NC_DecorController* DecorController() const;
  toolkit::ObjectPosition* Place() const;
  void DestroyHeld();

  // The tool's own measurer, given back to its placement when the car takes the toy.
  engine::Ref<shell::objectSizeGetter> m_ownSizeGetter;
};

}  // namespace levels::workshop
