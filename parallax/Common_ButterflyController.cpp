/*
 * Shares out resting points so that no two butterflies are sent to the same one. GetFlyPoint takes
 * a point out of list_FlyPoints, and OnButterfly_FlyStart puts the old point back once the
 * butterfly has left for the next.
 */
#include "parallax/Common_ButterflyController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "parallax/ParalaxItem.h"

namespace parallax {

void Common_ButterflyController::Start() { Init(); }

void Common_ButterflyController::Init() {
  // Start may follow an explicit Init; a second pass would draw new points without returning the
  // first ones.
  if (initDone) return;
  initDone = true;
  // Dead handles would be drawn like points; drop them once here.
  std::erase_if(list_FlyPoints, [](const engine::Ref<engine::Transform>& p) { return !p; });
  int butterflies = 0;
  for (const auto& bf : list_Butterfly) butterflies += bf ? 1 : 0;
  // Equal numbers are reported too: 4 points for 4 butterflies leave none free to fly to, while 5
  // leave one.
  if (static_cast<int>(list_FlyPoints.size()) <= butterflies) {
    engine::Log::Error("Common_ButterflyController", "Init",
                       "'" + gameObject()->name() + "' has " + std::to_string(list_FlyPoints.size()) +
                           " resting points for " + std::to_string(butterflies) +
                           " butterflies; it needs more points than butterflies, so some stay put");
  }
  for (const auto& ref : list_Butterfly) {
    Common_Butterfly* bf = ref.get();
    if (!bf) continue;
    bf->OnButterfly_FlyStart = [this](Common_Butterfly* b, engine::Transform* p) { OnButterfly_FlyStart(b, p); };
    bf->Init(GetFlyPoint());
  }
}

engine::Transform* Common_ButterflyController::GetFlyPoint() {
  std::erase_if(list_FlyPoints, [](const engine::Ref<engine::Transform>& p) { return !p; });
  if (list_FlyPoints.empty()) return nullptr;
  const float halfW = CurrentView().size.x / 2;
  const int count = static_cast<int>(list_FlyPoints.size());
  // The limit ends the search when no free point lies within the width.
  for (int i = 0; i < kMaxFlyPointDraws; ++i) {
    const int index = engine::Random::Range(0, count);
    engine::Transform* point = list_FlyPoints[static_cast<size_t>(index)].get();
    const float x = point->position().x;
    if (x >= -halfW && x <= halfW) {
      list_FlyPoints.erase(list_FlyPoints.begin() + index);
      return point;
    }
  }
  engine::Transform* first = list_FlyPoints.front().get();
  list_FlyPoints.erase(list_FlyPoints.begin());
  return first;
}

void Common_ButterflyController::OnButterfly_FlyStart(Common_Butterfly* bf, engine::Transform* flyPoint) {
  int n = 0;
  // The caller is resting and not counted. With 0, 1 or 2 others in the air the offset below is
  // -0.1, 0 or 0.1, which spreads the flyers in depth.
  for (const auto& b : list_Butterfly) n += (b && b->IsFly()) ? 1 : 0;
  // Drawn before the old point returns to the list, so the butterfly is not sent to where it
  // already sits.
  engine::Transform* next = GetFlyPoint();
  if (!next) {
    // No free point (too few for the butterflies): keep resting on the own point.
    bf->OnMove_Complete();
    return;
  }
  bf->SetPoint(next, (1 - n) * -0.1f);
  if (flyPoint) list_FlyPoints.emplace_back(flyPoint);
}

}  // namespace parallax
