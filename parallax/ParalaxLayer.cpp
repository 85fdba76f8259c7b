/*
 * Keeps a strip of scenery supplied with pieces and moves them along the layer's axis. The mode
 * decides when a piece is due: when the previous one shows, when the travelled distance reaches a
 * threshold, or when a countdown ends. These paths meet in GenerateItem, which can call itself
 * again through SetShift and the show callback. list_ParalaxItem holds accepted pieces in the
 * order they were made, and its last living entry anchors the chain. Init has to come before
 * SetSpeed, because it resets the speed.
 */
#include "parallax/ParalaxLayer.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/templates/Template.h"
#include "parallax/ParalaxController.h"

namespace parallax {

using engine::Rect;
using engine::Vector2;
using engine::Vector3;

namespace {
float RandomIn(Vector2 range) { return engine::Random::Range(range.x, range.y); }
}  // namespace

// Drops dead handles from the back, so a chain continues from the newest living piece. Null means
// the chain starts afresh.
ParalaxItem* ParalaxLayer::LastLiveItem() {
  while (!list_ParalaxItem.empty() && !list_ParalaxItem.back()) list_ParalaxItem.pop_back();
  return list_ParalaxItem.empty() ? nullptr : list_ParalaxItem.back().get();
}

// Returns a piece straight to the pool, without the hide hook and callbacks that DestroyItem runs.
void ParalaxLayer::GiveBack(ParalaxItem* item) {
  if (item) addObject(item, item->ObjectPrefabId());
}

void ParalaxLayer::SetIsActiveGeneration(bool active) {
  isActiveGeneration = active;
  if (active) return;
  // Pieces already waiting outside the view would still come in: they go for good.
  for (int i = static_cast<int>(list_ParalaxItem.size()) - 1; i >= 0; --i) {
    ParalaxItem* item = list_ParalaxItem[i].get();
    if (item && item->IsShow()) continue;
    if (item) engine::Destroy(item->gameObject());
    list_ParalaxItem.erase(list_ParalaxItem.begin() + i);
  }
}

void ParalaxLayer::RemoveAllItems() {
  for (int i = static_cast<int>(list_ParalaxItem.size()) - 1; i >= 0; --i) {
    // DestroyItem makes the layer's hide callback erase from this same list, dead handles
    // included, so it can shrink by more than one entry.
    if (i >= static_cast<int>(list_ParalaxItem.size())) continue;
    if (ParalaxItem* item = list_ParalaxItem[i].get()) item->DestroyItem();
  }
  list_ParalaxItem.clear();
}

void ParalaxLayer::SetSpeed(float _speed) {
  curSpeed = speedKoef * _speed;
  // While the speed is being eased this runs again and again; the timer is not restarted, because
  // StartGenerationTimer returns when already started.
  if (curSpeed != 0) {
    StartGenerationTimer();
  } else {
    StopGenerationTimer();
  }
}

void ParalaxLayer::StartGenerationTimer() {
  if (isStartGenerationTimer) return;
  isStartGenerationTimer = true;
  // The other modes set the flag but have no countdown.
  if (itemGenerationMode != ITEM_GENERATION_MODE::time) return;
  generationTimerWaiting = true;
  generationTimerLeft = RandomIn(itemsGenerayionTime);
}

void ParalaxLayer::StopGenerationTimer() {
  isStartGenerationTimer = false;
  generationTimerWaiting = false;
}

void ParalaxLayer::OnParalaxItemShow(ParalaxItem* /*item*/) {
  // This is the link of the chain: a piece coming into view asks for its successor.
  if (itemGenerationMode == ITEM_GENERATION_MODE::distance_between) GenerateItem();
}

void ParalaxLayer::OnParalaxItemHide(ParalaxItem* item) {
  // The piece has to leave the list first, or the test for an empty list below would miss the last
  // one.
  std::erase_if(list_ParalaxItem, [item](const engine::Ref<ParalaxItem>& r) { return !r || r.get() == item; });
  if (!isActiveGeneration && list_ParalaxItem.empty() && itemGenerationMode == ITEM_GENERATION_MODE::distance_between &&
      OnParalaxLayerGenerationComplete) {
    OnParalaxLayerGenerationComplete(this);
  }
  if (OnParalaxLayerGenerationLayerDestroy) OnParalaxLayerGenerationLayerDestroy(this);
}

// Returns a template's index, or -1 when none is left. With remove_prefab the drawn index leaves
// the caller's list, so a template is tried once at most in a GenerateItem call.
int ParalaxLayer::GetParalaxItemPrefabs(std::vector<int>& list_prefabs) {
  if (list_prefabs.empty()) return -1;
  const int index = engine::Random::Range(0, static_cast<int>(list_prefabs.size()));
  const int prefab = list_prefabs[index];
  if (watchdowIntersectAction == WATCHDOG_INTERSECT_ACTION::remove_prefab) {
    list_prefabs.erase(list_prefabs.begin() + index);
  }
  return prefab;
}

ParalaxItem* ParalaxLayer::GetParalaxItem(int prefab) {
  shell::ObjectPoolItemList* obj = getObject(prefab);
  if (!obj) return nullptr;
  auto* item = dynamic_cast<ParalaxItem*>(obj);
  // The pooled component may be another one on the same object, so the piece is also looked up
  // there.
  if (!item) item = obj->gameObject()->GetComponent<ParalaxItem>();
  if (!item) {
    engine::Log::Error("ParalaxLayer", "GetParalaxItem",
                       "template " + std::to_string(prefab) + " of layer '" + gameObject()->name() +
                           "' has no ParalaxItem on its root; it is not used");
    addObject(obj, prefab);
    return nullptr;
  }
  return item;
}

// Works out where the pivot goes so that the box lands where the settings want it. Sizes come from
// the piece's present bounds, but only differences between pivot and box are used, so where it
// stands beforehand does not matter. The coordinate along the axis comes from the start point, the
// last piece or the entry border; the other one comes from the alignment settings.
Vector3 ParalaxLayer::GetItemStartPos(ParalaxItem* item, Vector2 shiftBorder, Vector2& shiftBorderUpdate) {
  shiftBorderUpdate = shiftBorder;
  const ViewBox view = CurrentView();
  const float W = view.size.x, H = view.size.y, cx = view.center.x, cy = view.center.y;
  const float k = startGeneraionKoef;
  const Vector3 pivot = item->transform()->position();
  const Rect b = item->WorldBounds();
  const float w = b.width, h = b.height;
  const float L = pivot.x - b.xMin(), R = b.xMax() - pivot.x, D = pivot.y - b.yMin(), U = b.yMax() - pivot.y;
  // Offset from box centre to pivot. A box from 2 to 6 with its pivot at 3 has L = 1, R = 3 and dx
  // = -1.
  const float dx = pivot.x - b.center().x, dy = pivot.y - b.center().y;
  const Vector3 layer = transform()->position();
  const bool forward = Forward();
  ParalaxItem* last = LastLiveItem();
  // True for distance_fixed as well as time. Both end with the coordinate along the axis
  // overwritten by the entry border, so chaining and gaps shape only distance_between.
  const bool timed = itemGenerationMode != ITEM_GENERATION_MODE::distance_between;
  Vector3 p{0, 0, layer.z};

  if (Horisontal()) {
    // Puts the box centre on the start point: k = -1 with a view 16 wide around 0 gives -8.
    p.x = cx + k * W / 2 + dx;
    switch (item->itemAllignType) {
      case ParalaxItem::ALLIGN_ITEM_TYPE::use_layer:
        p.y = layer.y;
        // Rests the box on a line half a view below the layer: with H = 10, h = 2 and the layer at
        // 0, a centred pivot goes to -4 and the box spans -5 to -3.
        if (cameraPivot == CAMERA_PIVOT::bottom) p.y += h / 2 - H / 2 + dy;
        if (cameraPivot == CAMERA_PIVOT::top) p.y += H / 2 - h / 2 + dy;
        break;
      case ParalaxItem::ALLIGN_ITEM_TYPE::top: p.y = cy + H / 2 - h / 2 + dy; break;
      case ParalaxItem::ALLIGN_ITEM_TYPE::bottom: p.y = cy + h / 2 - H / 2 + dy; break;
      case ParalaxItem::ALLIGN_ITEM_TYPE::fixed_position: p.y = item->allignItemFixedPosition; break;
    }
    // The box's top edge, not its pivot, lands on the height chosen so far; bottom does the same
    // with the lower edge.
    if (itemAllignMode == ITEM_ALLIGN_MODE::top) p.y -= U;
    if (itemAllignMode == ITEM_ALLIGN_MODE::bottom) p.y += D;
    if (!last) {
      // Moves the left edge onto the start point: a centre at -8 with a width of 4 becomes -6, and
      // the box spans -8 to -4.
      if (firstIemGenerationPosition == ITEM_START_POSITION::start) p.x += w / 2;
      if (firstIemGenerationPosition == ITEM_START_POSITION::end) p.x -= w / 2;
    } else {
      // Replaces the start point. A last pivot at 10 with R = 3 and a new L = 1 give 14, so both
      // edges meet at 13. Without isGenerationModeIncludeItemSize the spacing runs from pivot to
      // pivot.
      p.x = last->transform()->position().x;
      // A reverse chain grows to the left: the new piece's right edge meets the last one's left edge.
      if (isGenerationModeIncludeItemSize) p.x += forward ? last->R() + L : -(last->L() + R);
    }
    if (item->isStickyItem) {
      p.x += forward ? -ParalaxItem::kStickyOverlap : ParalaxItem::kStickyOverlap;
    } else if (objectGenerationCount >= 1) {
      // The layer's very first piece gets no gap, as there is nothing to stand apart from.
      const float gap = RandomIn(itemsOffsetX);
      p.x += forward ? gap : -gap;  // a gap always opens away from the last piece
    }
    p.y += RandomIn(shiftBorderUpdate);
    // The box, not the pivot, starts just outside the view on the entry side.
    if (timed) p.x = (forward ? cx + W / 2 + w / 2 : cx - W / 2 - w / 2) + dx;
  } else {
    p.x = layer.x;
    if (cameraPivot == CAMERA_PIVOT::right) p.x = cx + W / 2;
    if (cameraPivot == CAMERA_PIVOT::left) p.x = cx - W / 2;
    if (itemAllignMode == ITEM_ALLIGN_MODE::left) p.x += L;
    if (itemAllignMode == ITEM_ALLIGN_MODE::right) p.x -= R;
    // Mirrors the horizontal layer: with k = -1 a forward chain starts at the exit (bottom) border.
    p.y = forward ? cy + dy + k * H / 2 : cy + dy - k * H / 2;
    if (!last) {
      // The start edge is the lower one for forward chains and the upper one for reverse chains.
      if (firstIemGenerationPosition == ITEM_START_POSITION::start) p.y += forward ? h / 2 : -h / 2;
      if (firstIemGenerationPosition == ITEM_START_POSITION::end) p.y += forward ? -h / 2 : h / 2;
    } else {
      p.y = last->transform()->position().y;
      // Adjoining the last piece, above it for forward chains and below it for reverse ones.
      if (isGenerationModeIncludeItemSize) p.y += forward ? last->U() + D : -(last->D() + U);
    }
    if (item->isStickyItem) {
      p.y += forward ? -ParalaxItem::kStickyOverlap : ParalaxItem::kStickyOverlap;
    } else if (objectGenerationCount >= 1) {
      const float gap = RandomIn(itemsOffsetY);
      p.y += forward ? gap : -gap;
    }
    p.x += RandomIn(shiftBorderUpdate);
    // With H = 10 around 0 and h = 2, a forward box is centred at 6 and spans 5 to 7, touching the
    // view's top border from outside.
    if (timed) p.y = (forward ? cy + H / 2 + h / 2 : cy - H / 2 - h / 2) + dy;
  }
  return p;
}

std::string ParalaxLayer::TemplateName(int prefab) const {
  if (prefab >= 0 && prefab < static_cast<int>(prefabObjectList.size()) && prefabObjectList[prefab])
    return "'" + prefabObjectList[prefab]->path() + "'";
  return std::to_string(prefab);
}

bool ParalaxLayer::RefuseWithoutLength(ParalaxItem* candidate) {
  // A chain moves on by the lengths of its pieces, so one without length could keep adding pieces
  // on the same spot. The other modes do not chain.
  if (itemGenerationMode != ITEM_GENERATION_MODE::distance_between) return false;
  const Rect b = candidate->WorldBounds();
  if ((Horisontal() ? b.width : b.height) >= kMinItemLength) return false;
  const int prefab = candidate->ObjectPrefabId();
  // Remembered beyond this call, so GenerateItem leaves the template out from now on.
  refusedPrefabs.push_back(prefab);
  engine::Log::Error("ParalaxLayer", "GenerateItem",
                     "template " + TemplateName(prefab) + " of layer '" + gameObject()->name() +
                         "' makes a piece without " + (Horisontal() ? "width" : "height") +
                         " (are its pictures missing?); it is not used");
  GiveBack(candidate);
  return true;
}

// Draws a template, places the piece and tests it for overlap until one is accepted or the tries
// run out. An accepted piece is listed and given a zero shift, which may show it at once and start
// the next piece from inside this call.
void ParalaxLayer::GenerateItem() {
  if (!isActiveGeneration || prefabObjectList.empty()) return;
  // chainDepth counts the nested calls, so a chain that never reaches the entry border ends here.
  if (chainDepth >= kMaxChain) {
    if (!chainLimitLogged) {
      chainLimitLogged = true;
      engine::Log::Error("ParalaxLayer", "GenerateItem",
                         "layer '" + gameObject()->name() + "' chained " + std::to_string(kMaxChain) +
                             " pieces without filling the view; its chain stops here");
    }
    return;
  }
  // A fresh list for this call; templates removed during the retries are available again next
  // time.
  std::vector<int> candidates;
  for (int id = 0; id < static_cast<int>(prefabObjectList.size()); ++id) {
    if (std::find(refusedPrefabs.begin(), refusedPrefabs.end(), id) == refusedPrefabs.end()) candidates.push_back(id);
  }
  if (candidates.empty()) return;
  // Stopping first clears the flag that would make the start return early, so time mode draws a
  // new interval.
  StopGenerationTimer();
  StartGenerationTimer();
  Vector2 shiftBorder = Horisontal() ? itemsOffsetY : itemsOffsetX;
  const bool fixed = itemGenerationMode == ITEM_GENERATION_MODE::distance_fixed;

  ParalaxItem* candidate = nullptr;
  for (int i = 0;;) {
    // With remove_prefab a rejected piece goes back and another template is drawn. Otherwise the
    // same piece is placed again with new random offsets.
    if (i >= 1 && watchdowIntersectAction == WATCHDOG_INTERSECT_ACTION::remove_prefab && candidate) {
      GiveBack(candidate);
      candidate = nullptr;
    }
    if (candidates.empty()) break;
    // i counts overlap checks: with a limit of 3, the fourth failure ends the search.
    if (i > maxWachdogCount) {
      engine::Log::Warning("wachdog Error");
      // The threshold moves on even after a failure, or the distance test would repeat the whole
      // search on the next move.
      if (fixed) AdvanceFixedDistance(nullptr);
      GiveBack(candidate);
      return;
    }
    if (!candidate) {
      const int prefab = GetParalaxItemPrefabs(candidates);
      candidate = prefab >= 0 ? GetParalaxItem(prefab) : nullptr;
      if (!candidate) break;
      // Initialising and parenting can both change the bounds, so they come before the length test
      // and the placement.
      InitItem(candidate);
      candidate->transform()->SetParent(transform());
      if (RefuseWithoutLength(candidate)) {
        std::erase(candidates, candidate->ObjectPrefabId());
        candidate = nullptr;
        continue;
      }
    }
    candidate->GetItemStartPos_Virtual();
    Vector2 shiftBorderUpdate;
    candidate->transform()->SetPosition(GetItemStartPos(candidate, shiftBorder, shiftBorderUpdate));
    shiftBorder = shiftBorderUpdate;
    if (candidate->isCheckToIntersect) {
      // Only pieces that ask for the check use up tries; the rest are accepted at their first
      // placement.
      ++i;
      ParalaxItem* checked = nullptr;
      ParalaxController* controller = ParalaxController::instance;
      if (controller && controller->CheckItemsColliderIntersect(candidate, checked)) continue;
    }
    // Accepted.
    candidate->SetItemGenerationNum(objectGenerationCount);
    SetUsersParam(candidate);
    // Both callbacks have to be in place before the SetShift below, which can already show the
    // piece.
    candidate->OnParalaxItemShow = [this](ParalaxItem* it) { OnParalaxItemShow(it); };
    candidate->OnParalaxItemHide = [this](ParalaxItem* it) { OnParalaxItemHide(it); };
    ++objectGenerationCount;
    // Listed before SetShift as well, so that a piece chained from there finds this one as its
    // anchor.
    list_ParalaxItem.emplace_back(candidate);
    SetUsersParamAfterAddToList(candidate);
    // Tested before chaining, so a limit of 5 stops the chain at the fifth piece; 0 means no
    // limit.
    if (maxObjectGenerationCount > 0 && objectGenerationCount >= maxObjectGenerationCount) isActiveGeneration = false;
    // A hook run by SetShift may destroy the piece, and this handle then tells that it is gone.
    engine::Ref<ParalaxItem> accepted = candidate;
    ++chainDepth;
    candidate->SetShift(0, directionMode, itemMoveDirection);  // may chain the next piece at once
    --chainDepth;
    if (fixed && accepted) AdvanceFixedDistance(accepted.get());
    return;
  }
  if (fixed) AdvanceFixedDistance(nullptr);
}

// Moves the threshold by a gap plus the piece's length, or by a fifth of a gap when no piece was
// made, so the next try comes soon. A gap of 10 gives 14 for a piece 4 long and 2 after a failure.
void ParalaxLayer::AdvanceFixedDistance(ParalaxItem* accepted) {
  const float gap = RandomIn(Horisontal() ? itemsOffsetX : itemsOffsetY);
  if (!accepted) {
    nextGenerationFixedDistance += gap / 5;
    return;
  }
  const Rect b = accepted->WorldBounds();
  nextGenerationFixedDistance += gap + (Horisontal() ? b.width : b.height);
}

void ParalaxLayer::FixedDistanceTest() {
  if (itemGenerationMode != ITEM_GENERATION_MODE::distance_fixed) return;
  if (totalDistance >= nextGenerationFixedDistance) GenerateItem();
}

void ParalaxLayer::ShiftItems(float shift) {
  // Goes backwards because SetShift can erase the current piece or append new ones. Appended
  // pieces are placed against an anchor that has already moved, so they need no shift in this
  // pass.
  for (int i = static_cast<int>(list_ParalaxItem.size()) - 1; i >= 0; --i) {
    if (i >= static_cast<int>(list_ParalaxItem.size())) continue;
    ParalaxItem* item = list_ParalaxItem[i].get();
    if (!item) {  // destroyed by someone else
      list_ParalaxItem.erase(list_ParalaxItem.begin() + i);
      continue;
    }
    item->SetShift(shift, directionMode, itemMoveDirection);
  }
}

void ParalaxLayer::OnManualMoveUpdate(float dist) {
  const float shift = speedKoef * dist;
  // Distance counts along the layer's travel direction, so moving back postpones the next piece.
  totalDistance += Forward() ? -shift : shift;
  ShiftItems(shift);
  FixedDistanceTest();
}

void ParalaxLayer::Move() {
  if (engine::Time::timeScale() == 0) return;
  // selfItemSpeed is added to the common speed, so such a layer drifts while the controller stands
  // still.
  const float speed = GetCurSpeed() + selfItemSpeed;
  if (speed == 0) return;
  const float shift = speed * engine::Time::deltaTime();
  // Unlike a manual move, this adds distance whichever way the pieces go.
  totalDistance += std::fabs(shift);
  ShiftItems(shift);
  FixedDistanceTest();
}

void ParalaxLayer::Update() {
  if (generationTimerWaiting && engine::Time::timeScale() != 0) {
    generationTimerLeft -= engine::Time::deltaTime();
    if (generationTimerLeft <= 0) {
      // Cleared before generating, because GenerateItem arms the next countdown and clearing
      // afterwards would cancel it.
      generationTimerWaiting = false;
      GenerateItem();
    }
  }
  Move();
}

void ParalaxLayer::GenerateStartObjects() {
  // Pieces from an earlier run go back first, so the first new piece does not chain onto them.
  for (auto& r : list_ParalaxItem) GiveBack(r.get());
  list_ParalaxItem.clear();
  for (int id = 0; id < static_cast<int>(prefabObjectList.size()); ++id) {
    for (int n = 0; n < startGenerationPoolCount; ++n) {
      if (shell::ObjectPoolItemList* obj = getNewObject(id)) addObject(obj, id);
    }
  }
}

void ParalaxLayer::Init() {
  curSpeed = 0;
  GenerateStartObjects();
  const ViewBox view = CurrentView();
  const float size = Horisontal() ? view.size.x : view.size.y;
  totalDistance = 0;
  // The first piece comes after the layer has travelled from the start point to the entry border.
  nextGenerationFixedDistance = -startGeneraionKoef * size * 0.5f;
  switch (itemGenerationMode) {
    // Adds a fifth of a gap to the first threshold, as no piece has been made yet.
    case ITEM_GENERATION_MODE::distance_fixed: AdvanceFixedDistance(nullptr); break;
    // This single call can fill the view, since a piece that shows at once brings in the next.
    case ITEM_GENERATION_MODE::distance_between: GenerateItem(); break;
    // Nothing to do yet: the countdown begins when SetSpeed receives a speed other than 0.
    case ITEM_GENERATION_MODE::time: break;
  }
}

}  // namespace parallax
