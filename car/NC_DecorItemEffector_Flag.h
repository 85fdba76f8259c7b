// The flag waves while the car drives, faster with a higher driving factor; standing, it hangs still on the
// picture it showed.
#pragma once

#include "car/NC_DecorItemEffector.h"
#include "engine/core/Object.h"
#include "toolkit/SpriteAnimator.h"

namespace car {

class NC_DecorItemEffector_Flag : public NC_DecorItemEffector {
 public:
  NC_DecorItemEffector_Flag() : NC_DecorItemEffector_Flag(6) {}

  // Scene data: its first animation is the wave.
  engine::Ref<toolkit::SpriteAnimator> sAnimator;

  // The wave's frame rate becomes the driving factor times this toy's rate and the wave plays if it stands. A
  // factor of 0 holds the current picture: the animator is paused, since it takes no frame rate of 0, and
  // plays on from that picture when the factor rises again.
  void SetAcceleration(float val) override;

 protected:
  explicit NC_DecorItemEffector_Flag(float framesPerFactor) : frameRateKoeff(framesPerFactor) {}

 private:
  float frameRateKoeff;  // frames per second at driving factor 1
};

}  // namespace car
