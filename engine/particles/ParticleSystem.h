// Particle effects: foam, bubbles, drops, mud, sparkles, smoke and confetti. An emitter sends out particles
// with random start values; they fly, fall, turn, fade and shrink, and the system says when it has fully stopped.
// Sizes, speeds, gravity and the shape's radius are given at scale 1: under a scaled object (a car at 0.6) the
// effect is drawn in proportion. Local particles follow the object's scale as it changes; world particles keep
// the scale they were born with, as they keep the place.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

struct FloatRange {
  float min = 0, max = 0;
  float Pick() const;
};

struct ColorRange {
  Color min = Color::white(), max = Color::white();
  Color Pick() const;
};

struct Burst {
  float time = 0;  // seconds after Play
  int count = 10;
};

enum class SimulationSpace { Local, World };

// Components on the same object may derive this to hear that the effect has fully stopped.
class IParticleStoppedReceiver {
 public:
  virtual ~IParticleStoppedReceiver() = default;
  virtual void OnParticleSystemStopped() = 0;
};

class ParticleSystem final : public Renderer {
 public:
  // Main settings.
  float duration = 1.0f;  // seconds of emission per cycle
  bool loop = true;
  bool playOnAwake = true;
  FloatRange startLifetime{1, 1};
  FloatRange startSpeed{1, 1};    // world units per second
  FloatRange startSize{0.1f, 0.1f};
  FloatRange startRotation{0, 0};  // degrees
  FloatRange angularVelocity{0, 0};  // degrees per second
  ColorRange startColor;
  float gravity = 0;  // world units per second squared, pulling down
  SimulationSpace simulationSpace = SimulationSpace::World;
  int maxParticles = 500;
  // Emission.
  bool emissionEnabled = true;
  float rateOverTime = 10;  // particles per second
  std::vector<Burst> bursts;
  // Shape: particles start within a circle and fly in a direction with some spread.
  float shapeRadius = 0;
  float direction = 90;  // degrees, 90 = up
  float spread = 30;     // degrees either side of the direction
  // Over the lifetime.
  Color endColorMultiplier = Color(1, 1, 1, 0);  // colour at death relative to the start colour
  float endSizeMultiplier = 1;
  float drag = 0;  // fraction of speed lost per second
  SpritePtr sprite;  // null: a plain square tinted by the particle colour

  std::function<void()> onStopped;

  void Play();
  void Stop(bool clearParticles = false);  // no new particles; live ones finish unless cleared
  void Clear();
  void Emit(int count);
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return playing_ && emissionEnabled; }
  bool isStopped() const { return !playing_ && particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }

  void Start() override;
  void Update() override;
  Bounds bounds() const override;
  void Submit(DrawList& list, const Matrix4x4& toScreen) const override;

  // Advances by dt seconds (Update calls it with the frame's time).
  void Simulate(float dt);

 private:
  struct Particle {
    Vector3 position, velocity;
    float age = 0, lifetime = 1, size = 0.1f, rotation = 0, spin = 0;
    float scale = 1;  // world particles: the emitter's world scale at birth, already in size and velocity
    Color color;
  };
  void Spawn();
  void NotifyStopped();
  // One number for the object's world scale in the drawing plane (the mean of x and y, sign dropped).
  float WorldScale() const;

  std::vector<Particle> particles_;
  bool playing_ = false;
  bool stopNoticePending_ = false;
  float time_ = 0;        // within the current cycle
  float emitDebt_ = 0;    // fractional particles owed
  size_t nextBurst_ = 0;
  mutable SpritePtr white_;
};

void RegisterParticleComponents();

}  // namespace engine
