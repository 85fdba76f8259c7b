/*
 * Turns the rotor by lowering its z angle each frame: with the default 5, a factor of 2 takes off
 * 10 degrees.
 */
#include "car/NC_DecorItemEffector_Stick.h"

namespace car {

void NC_DecorItemEffector_Stick::Update() {
  if (rotationSpeed == 0) return;
  engine::Transform* rotor = rotorTransform.get();
  if (!rotor) return;
  const float z = rotor->localEulerAngles().z;
  rotor->SetLocalEulerAngles({0, 0, z - rotationSpeed * rotationKoeff});
}

}  // namespace car
