/*
 * Answers frame-time queries from the current world's clock, so results change only when that
 * clock does; World::Get aborts if no world exists. realtimeSinceStartup is apart from this and
 * reads a steady clock that needs no world.
 */
#include "engine/core/Time.h"

#include <chrono>

#include "engine/core/World.h"

namespace engine {

float Time::deltaTime() { return World::Get().clock().deltaTime; }
float Time::unscaledDeltaTime() { return World::Get().clock().unscaledDeltaTime; }
float Time::time() { return static_cast<float>(World::Get().clock().time); }
float Time::unscaledTime() { return static_cast<float>(World::Get().clock().unscaledTime); }
double Time::timeAsDouble() { return World::Get().clock().time; }
double Time::unscaledTimeAsDouble() { return World::Get().clock().unscaledTime; }
float Time::timeScale() { return World::Get().clock().timeScale; }
// Zero freezes scaled time while unscaled time runs on; a negative scale becomes 0.
void Time::SetTimeScale(float scale) { World::Get().clock().timeScale = scale < 0 ? 0 : scale; }
long long Time::frameCount() { return World::Get().clock().frameCount; }

double Time::realtimeSinceStartup() {
  static const auto start = std::chrono::steady_clock::now();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace engine
