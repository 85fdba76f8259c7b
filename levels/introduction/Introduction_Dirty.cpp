/*
 * Turns contact between the strip and tagged puddles into mud splashes and dirt on the car. An
 * emitter moves from list_Particles to dict_Particles when a puddle enters, follows that puddle
 * while it stays and goes to the end of the list on exit, so the pool stays full only if enters
 * and exits pair up. Enter and stay both end in UpdateSplash, which sets the emission rate and
 * raises the selected car's draw alpha, the value Introduction_General watches.
 */
#include "levels/introduction/Introduction_Dirty.h"

#include <algorithm>

#include "car/NCar_Draw.h"
#include "car/NCar_General.h"
#include "car/NCar_Move.h"
#include "car/NCarsManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "levels/introduction/Introduction_General.h"
#include "toolkit/AudioController.h"

namespace levels::introduction {

namespace {
bool IsPuddle(engine::Collider2D* other) {
  return other && other->gameObject()->CompareTag(Introduction_Dirty::kPuddleTag);
}
}  // namespace

// With the default range 0.5 to 1.5 a speed of 1 gives 0.5, and 0.5 or less gives 0. An empty
// range returns early because it would divide by zero.
float Introduction_Dirty::SpeedShare(float speedKoeff, engine::Vector2 range) {
  if (range.x == range.y) return 0;
  return std::clamp((speedKoeff - range.x) / (range.y - range.x), 0.0f, 1.0f);
}

// At speed 1 the defaults add 0.5 * 0.85 = 0.425 of alpha a second, and 0.85 at speed 1.5 or more.
float Introduction_Dirty::DirtStep(float speedKoeff, engine::Vector2 range, float dirty, float dt) {
  return SpeedShare(speedKoeff, range) * dirty * dt;
}

void Introduction_Dirty::OnTriggerEnter2D(engine::Collider2D* other) {
  if (!IsPuddle(other)) return;
  if (toolkit::AudioController* audio = toolkit::AudioController::instance)
    audio->PlaySoundOnce(toolkit::SOUND_TYPE::intro_puddle, true, 0);
  engine::GameObject* puddle = other->gameObject();
  auto it = dict_Particles.find(puddle);
  // An entry whose emitter is gone counts as no entry and gets another from the list.
  if (it == dict_Particles.end() || !it->second) {
    std::erase_if(list_Particles, [](const auto& p) { return !p; });
    if (list_Particles.empty()) return;  // every emitter is busy: the puddle splashes no mud of its own
    it = dict_Particles.insert_or_assign(puddle, list_Particles.front()).first;
    list_Particles.erase(list_Particles.begin());
  }
  it->second->emissionEnabled = true;
  if (!it->second->isPlaying()) it->second->Play();
  UpdateSplash(it->second.get());
}

void Introduction_Dirty::OnTriggerStay2D(engine::Collider2D* other) {
  if (!IsPuddle(other)) return;
  auto it = dict_Particles.find(other->gameObject());
  // A puddle that found no free emitter stops here, so it adds no dirt either.
  if (it == dict_Particles.end() || !it->second) return;
  engine::Transform* t = it->second->transform();
  const engine::Vector3 at = other->transform()->position();
  t->SetPosition({at.x, at.y, t->position().z});
  UpdateSplash(it->second.get());
}

void Introduction_Dirty::OnTriggerExit2D(engine::Collider2D* other) {
  if (!IsPuddle(other)) return;
  auto it = dict_Particles.find(other->gameObject());
  if (it == dict_Particles.end()) return;
  // Copied before the erase, which destroys the map's own Ref.
  engine::Ref<engine::ParticleSystem> emitter = it->second;
  dict_Particles.erase(it);
  if (!emitter) return;
  emitter->emissionEnabled = false;
  list_Particles.push_back(emitter);
  if (list_Particles.size() > 1)
    if (toolkit::AudioController* audio = toolkit::AudioController::instance)
      audio->StopSound(toolkit::SOUND_TYPE::intro_puddle, 0.25f);
}

void Introduction_Dirty::UpdateSplash(engine::ParticleSystem* emitter) {
  car::NCarsManager* cars = car::NCarsManager::instance;
  car::NCar_General* selected = cars ? cars->GetCarSelected() : nullptr;
  // The strip stands where the car stands on the road: while the car drives in or off it is not over the puddles.
  const bool onRoad = selected && !(selected->script_Move && selected->script_Move->IsMove());
  const float speed = Introduction_General::CurSpeedKoeff();
  const float t = onRoad ? SpeedShare(speed, speedRange) : 0.0f;
  // A share of 0 turns the splash off instead of leaving it at the lower rate of 75; at speed 1
  // the rate is 75 + 0.5 * 75 = 112.5.
  emitter->rateOverTime = t == 0 ? 0 : emissionRange.x + t * (emissionRange.y - emissionRange.x);
  if (onRoad && selected->script_Draw)
    selected->script_Draw->SetDrawAlpha(selected->script_Draw->DrawAlpha() +
                                     DirtStep(speed, speedRange, dirtySpeed, engine::Time::deltaTime()));
}

}  // namespace levels::introduction
