// What a child must reach on a level, on every screen shape from a phone held upright to an ultra-wide window: the
// eight shapes, the drawn box of an object, and the checks that a target is large enough for a small finger, inside
// the view, apart from the other targets and above the bottom strip that a hand holding the device covers.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace levels_test {

using engine::Bounds;

struct Shape {
  const char* name;
  int width, height;
};

inline const Shape kShapes[] = {
    {"portrait_9_21", 450, 1050}, {"portrait_9_16", 720, 1280},   {"tablet_3_4", 720, 960},
    {"square", 800, 800},         {"tablet_4_3", 960, 720},       {"landscape_16_9", 1280, 720},
    {"landscape_2_1", 1440, 720}, {"ultrawide_21_9", 1680, 720},
};

inline std::string ShapeName(const ::testing::TestParamInfo<Shape>& info) { return info.param.name; }
inline void PrintTo(const Shape& shape, std::ostream* os) { *os << shape.name; }

// The boxes of the pictures under an object whose name starts with one of the prefixes (all when none is given):
// the buttons' breathing idle pictures at their size of the moment, a car's body and wheels. Particles (exhaust
// puffs, mud drops, foam) fly where they like and are left out.
inline Bounds BoxOf(engine::Transform* t, const std::vector<std::string>& prefixes = {}) {
  Bounds all;
  bool any = false;
  for (engine::Renderer* r : t->gameObject()->GetComponentsInChildren<engine::Renderer>()) {
    if (dynamic_cast<engine::ParticleSystem*>(r)) continue;
    const std::string& name = r->gameObject()->name();
    bool named = prefixes.empty();
    for (const std::string& p : prefixes) named = named || name.rfind(p, 0) == 0;
    if (!named) continue;
    const Bounds b = r->bounds();
    if (b.size().x <= 0 || b.size().y <= 0) continue;
    if (any) {
      all.Encapsulate(b);
    } else {
      all = b;
      any = true;
    }
  }
  return all;
}
// A car as a child sees it: its body and its wheels.
inline Bounds CarBox(engine::Component* car) { return BoxOf(car->transform(), {"Body", "Wheel"}); }

inline std::string Text(const Bounds& b) {
  std::ostringstream out;
  out << "[" << b.min().x << ", " << b.min().y << " .. " << b.max().x << ", " << b.max().y << "]";
  return out.str();
}

inline bool Apart(const Bounds& a, const Bounds& b) {
  return a.max().x <= b.min().x || b.max().x <= a.min().x || a.max().y <= b.min().y || b.max().y <= a.min().y;
}

// Something a child touches: its name for the messages, its drawn box, and the least share of the screen's height
// its width and height may have.
struct Target {
  std::string name;
  Bounds box;
  float minShare = 1.0f / 8;
};

// Every target large enough, inside the view, above the bottom 6 % of the screen, and apart from every other one.
inline void ExpectReachable(const std::vector<Target>& targets) {
  engine::Camera* camera = engine::Camera::main();
  ASSERT_NE(camera, nullptr);
  const Bounds view = camera->visibleBounds();
  const float height = view.size().y;
  constexpr float kEps = 1e-3f;
  for (const Target& t : targets) {
    const Bounds& b = t.box;
    SCOPED_TRACE(t.name + " " + Text(b) + " in the view " + Text(view));
    EXPECT_GE(b.size().x, height * t.minShare) << "too narrow for the screen's height";
    EXPECT_GE(b.size().y, height * t.minShare) << "too low for the screen's height";
    EXPECT_GE(b.min().x, view.min().x - kEps) << "sticks out on the left";
    EXPECT_LE(b.max().x, view.max().x + kEps) << "sticks out on the right";
    EXPECT_LE(b.max().y, view.max().y + kEps) << "sticks out at the top";
    EXPECT_GE(b.min().y, view.min().y + 0.06f * height - kEps) << "reaches into the bottom 6 % of the screen";
  }
  for (size_t i = 0; i < targets.size(); ++i)
    for (size_t j = i + 1; j < targets.size(); ++j)
      EXPECT_TRUE(Apart(targets[i].box, targets[j].box))
          << targets[i].name << " " << Text(targets[i].box) << " lies on " << targets[j].name << " "
          << Text(targets[j].box);
}

// Something shown whole in the view (a car, a tool at its place).
inline void ExpectInView(const std::string& what, const Bounds& b) {
  const Bounds view = engine::Camera::main()->visibleBounds();
  constexpr float kEps = 1e-3f;
  SCOPED_TRACE(what + " " + Text(b) + " in the view " + Text(view));
  EXPECT_GT(b.size().x, 0) << what << " has nothing to show";
  EXPECT_GE(b.min().x, view.min().x - kEps) << what << " sticks out on the left";
  EXPECT_LE(b.max().x, view.max().x + kEps) << what << " sticks out on the right";
  EXPECT_GE(b.min().y, view.min().y - kEps) << what << " sticks out at the bottom";
  EXPECT_LE(b.max().y, view.max().y + kEps) << what << " sticks out at the top";
}

}  // namespace levels_test
