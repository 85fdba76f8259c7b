// Registers the animation components for templates:
//   {"type": "Animator", "controller": "Animation/Controllers/Car", "overrides": {"Wonder": "Animation/car_1/Wonder"},
//    "speed": 1, "keepAnimatorStateOnDisable": false}
//   {"type": "Animation", "clips": ["Animation/Tools/Shake"], "playAutomatically": false, "wrapMode": "loop"}
#pragma once

namespace engine {

// Safe to call more than once.
void RegisterAnimationComponents();

}  // namespace engine
