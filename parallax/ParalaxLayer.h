// One scenery layer: moves its pieces along one axis at its share of the controller's speed, makes new pieces
// from its templates (taken from its pool) by one of three generation modes, and gives retired pieces back.
#pragma once

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/templates/FieldCodec.h"
#include "parallax/ParalaxItem.h"
#include "view/ObjectPoolControllerList.h"

namespace parallax {

class ParalaxLayer;
using actionParalaxLayer = std::function<void(ParalaxLayer*)>;

class ParalaxLayer : public shell::ObjectPoolControllerList {
 public:
  using DIRECTION_MODE = parallax::DIRECTION_MODE;
  using ITEM_MOVE_DIRECTION_MODE = parallax::ITEM_MOVE_DIRECTION_MODE;
  enum class ITEM_ALLIGN_MODE : int { left = 0, center = 1, right = 2, top = 3, bottom = 4 };
  // distance_between: a new piece when the previous one is shown (a chain); time: every random interval;
  // distance_fixed: each time the layer has travelled a random distance.
  enum class ITEM_GENERATION_MODE : int { distance_between = 0, time = 1, distance_fixed = 2 };
  enum class ITEM_START_POSITION : int { center = 0, start = 1, end = 2 };
  enum class CAMERA_PIVOT : int { left = 0, center = 1, right = 2, bottom = 3, top = 4 };
  // none: place the same piece anew; remove_prefab: give it back and try another template.
  enum class WATCHDOG_INTERSECT_ACTION : int { none = 0, remove_prefab = 1 };

  actionParalaxLayer OnParalaxLayerGenerationComplete;
  actionParalaxLayer OnParalaxLayerGenerationLayerDestroy;

  // Scene data.
  DIRECTION_MODE directionMode = DIRECTION_MODE::horisontal;
  ITEM_MOVE_DIRECTION_MODE itemMoveDirection = ITEM_MOVE_DIRECTION_MODE::forward;
  ITEM_ALLIGN_MODE itemAllignMode = ITEM_ALLIGN_MODE::center;
  ITEM_GENERATION_MODE itemGenerationMode = ITEM_GENERATION_MODE::distance_between;
  bool isGenerationModeIncludeItemSize = true;  // chained pieces edge to edge rather than pivot on pivot
  CAMERA_PIVOT cameraPivot = CAMERA_PIVOT::center;
  WATCHDOG_INTERSECT_ACTION watchdowIntersectAction = WATCHDOG_INTERSECT_ACTION::none;
  float startGeneraionKoef = -1;  // where the first piece lies, in half view sizes from the camera
  float speedKoef = 1;
  float selfItemSpeed = 0;
  int maxObjectGenerationCount = -1;  // -1: unlimited
  engine::Vector2 itemsOffsetX = {0, 0};
  engine::Vector2 itemsOffsetY = {0, 0};
  engine::Vector2 itemsGenerayionTime = {0, 0};
  ITEM_START_POSITION firstIemGenerationPosition = ITEM_START_POSITION::center;
  int maxWachdogCount = 5;
  int startGenerationPoolCount = 2;

  // Pieces shorter than this along the axis are refused in a chain; a chain stops after kMaxChain pieces made
  // at once (a sane view is filled by a handful).
  static constexpr float kMinItemLength = 1e-4f;
  static constexpr int kMaxChain = 256;

  const std::vector<engine::Ref<ParalaxItem>>& List_ParalaxItem() const { return list_ParalaxItem; }
  bool IsActiveGeneration() const { return isActiveGeneration; }
  void SetIsActiveGeneration(bool active);
  int ObjectGenerationCount() const { return objectGenerationCount; }
  float TotalDistance() const { return totalDistance; }
  float NextGenerationFixedDistance() const { return nextGenerationFixedDistance; }
  bool IsStartGenerationTimer() const { return isStartGenerationTimer; }

  void RemoveAllItems();

  virtual void SetSpeed(float _speed);
  virtual void OnParalaxItemShow(ParalaxItem* item);
  virtual void OnParalaxItemHide(ParalaxItem* item);
  // The start position of a new piece; shiftBorderUpdate receives the cross-axis jitter range used.
  virtual engine::Vector3 GetItemStartPos(ParalaxItem* item, engine::Vector2 shiftBorder,
                                          engine::Vector2& shiftBorderUpdate);
  // A template index from the candidates (removed from them under remove_prefab); -1 when there is none.
  virtual int GetParalaxItemPrefabs(std::vector<int>& list_prefabs);
  virtual ParalaxItem* GetParalaxItem(int prefab);
  virtual void SetUsersParam(ParalaxItem* item) { item->SetUserParam(); }
  virtual void SetUsersParamAfterAddToList(ParalaxItem* /*item*/) {}
  virtual void InitItem(ParalaxItem* item) { item->Init(); }
  virtual void GenerateItem();
  virtual void OnManualMoveUpdate(float dist);
  virtual float GetCurSpeed() const { return curSpeed; }
  virtual void Move();
  virtual void GenerateStartObjects();
  virtual void Init();

  void Update() override;

 protected:
  std::vector<engine::Ref<ParalaxItem>> list_ParalaxItem;  // live pieces, oldest first
  bool isStartGenerationTimer = false;
  bool isActiveGeneration = true;
  float curSpeed = 0;
  int objectGenerationCount = 0;
  float totalDistance = 0;
  float nextGenerationFixedDistance = std::numeric_limits<float>::max();

 private:
  bool Horisontal() const { return directionMode == DIRECTION_MODE::horisontal; }
  bool Forward() const { return itemMoveDirection == ITEM_MOVE_DIRECTION_MODE::forward; }
  ParalaxItem* LastLiveItem();
  void ShiftItems(float shift);
  void FixedDistanceTest();
  void AdvanceFixedDistance(ParalaxItem* accepted);  // null: after a failure, a fifth of a gap
  void StartGenerationTimer();
  void StopGenerationTimer();
  void GiveBack(ParalaxItem* item);
  // Whether a chained piece would cover no length along the layer's axis; such a template is refused for good
  // (logged once), since a chain of them never fills the view.
  bool RefuseWithoutLength(ParalaxItem* candidate);
  std::string TemplateName(int prefab) const;
  float generationTimerLeft = 0;
  bool generationTimerWaiting = false;  // the timer's current wait; it ends by calling GenerateItem
  std::vector<int> refusedPrefabs;      // templates whose pieces have no length along the axis
  int chainDepth = 0;                   // pieces chained by one generation (each shown piece makes the next)
  bool chainLimitLogged = false;
};


}  // namespace parallax
