/*
 * Gives a cloud piece a new look by drawing a uniform scale and then a picture from list_Clouds.
 * Awake finds the renderer and clears out empty pictures beforehand, so SetImg can use a drawn
 * entry untested.
 */
#include "parallax/Common_ParalaxItem_Clouds.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace parallax {

void Common_ParalaxItem_Clouds::Awake() {
  ParalaxItem::Awake();
  if (!cloudSpriteRenderer) cloudSpriteRenderer = gameObject()->GetComponent<engine::SpriteRenderer>();
  std::erase_if(list_Clouds, [](const engine::SpritePtr& s) { return !s; });  // pictures that did not load
}

void Common_ParalaxItem_Clouds::SetImg() {
  const float s = engine::Random::Range(cloudSize_Range.x, cloudSize_Range.y);
  // Set ahead of the check below, so the size varies even when the picture has to stay.
  transform()->SetLocalScale({s, s, 1});
  if (list_Clouds.empty() || !cloudSpriteRenderer) {
    if (!emptyListLogged) {
      emptyListLogged = true;
      engine::Log::Error("Common_ParalaxItem_Clouds", "SetImg",
                         "'" + gameObject()->name() + "' has no cloud pictures or no renderer; it keeps its picture");
    }
    return;
  }
  const int index = engine::Random::Range(0, static_cast<int>(list_Clouds.size()));
  cloudSpriteRenderer->sprite = list_Clouds[static_cast<size_t>(index)];
}

}  // namespace parallax
