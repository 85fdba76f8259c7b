// Frame time of the running world, read like the engine's static Time class.
#pragma once

namespace engine {

struct Clock {
  double time = 0;              // scaled seconds since start
  double unscaledTime = 0;      // real seconds since start (of the frame loop)
  float deltaTime = 0;          // scaled seconds of the current frame
  float unscaledDeltaTime = 0;  // real seconds of the current frame
  float timeScale = 1;
  float maximumDeltaTime = 1.0f / 3.0f;  // a long stall (breakpoint, suspend) counts as at most this
  long long frameCount = 0;
};

class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  static float time();
  static float unscaledTime();
  static double timeAsDouble();
  static double unscaledTimeAsDouble();
  static float timeScale();
  static void SetTimeScale(float scale);
  static long long frameCount();
  // Seconds since the process started, from the system clock (not frame-bound).
  static double realtimeSinceStartup();
};

}  // namespace engine
