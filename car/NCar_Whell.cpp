/*
 * Lowers a wheel's local z angle by a stored step on each frame, and swaps its tyre picture from
 * the list on the car's drawing component, which it reaches through the car given to Init.
 */
#include "car/NCar_Whell.h"

#include <string>

#include "car/NCar_Draw.h"
#include "car/NCar_General.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"

namespace car {

void NCar_Whell::Update() {
  if (whellSpeed == 0) return;
  engine::Transform* t = tireTransform ? tireTransform : transform();
  engine::Vector3 e = t->localEulerAngles();
  e.z -= whellSpeed;
  t->SetLocalEulerAngles(e);
}

void NCar_Whell::SetTire(int tireId) {
  NCar_Draw* draw = carGeneral ? carGeneral->script_Draw : nullptr;
  // The entry is indexed directly below, so both bounds are checked: with 4 tyres, 0 to 3 pass,
  // while 4 is logged and the old picture stays.
  if (!draw || tireId < 0 || tireId >= static_cast<int>(draw->list_Tires.size())) {
    engine::Log::Error("NCar_Whell", "SetTire",
                       "wheel '" + gameObject()->name() + "' has no tyre " + std::to_string(tireId) +
                           (draw ? " (the car has " + std::to_string(draw->list_Tires.size()) + ")" : " (no car yet)"));
    return;
  }
  if (tireSR) tireSR->sprite = draw->list_Tires[static_cast<size_t>(tireId)];
  if (tireParticle) tireParticle->Play();
}

}  // namespace car
