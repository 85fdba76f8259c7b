/*
 * Emits, moves, retires and draws the particles of one emitter, and reads its settings from
 * templates. Each frame Simulate ages and moves the live particles, drops the dead ones, then runs
 * the emission clock, which reaches Spawn through Emit; Submit turns what is alive into quads. Two
 * flags carry the life cycle: playing_ while the clock runs, and stopNoticePending_ from the end
 * of emission until the last particle is gone, when NotifyStopped clears it and tells the
 * listeners.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderComponents.h"
#include "engine/resources/Resources.h"
#include "engine/templates/TemplateRegistry.h"

namespace engine {

// The ends may come in either order; equal ends give that value without drawing a random number.
float FloatRange::Pick() const { return min == max ? min : Random::Range(std::min(min, max), std::max(min, max)); }

// One random number blends all channels together, so the result lies on the line between the two
// colours.
Color ColorRange::Pick() const {
  if (min == max) return min;
  return Color::Lerp(min, max, Random::value());
}

void ParticleSystem::Start() {
  if (playOnAwake && !playing_) Play();
}

// Particles still alive from an earlier run stay. Clearing the pending notice means a restart
// before they die does not report the old stop.
void ParticleSystem::Play() {
  if (playing_) return;
  playing_ = true;
  stopNoticePending_ = false;
  time_ = 0;
  emitDebt_ = 0;
  nextBurst_ = 0;
  // Simulate walks the bursts with a single cursor, nextBurst_, which works only when they are in
  // time order.
  std::sort(bursts.begin(), bursts.end(), [](const Burst& a, const Burst& b) { return a.time < b.time; });
}

void ParticleSystem::Stop(bool clearParticles) {
  if (clearParticles) particles_.clear();
  // Nothing ran and nothing is alive, so there is no stop to report. Particles sent out by Emit
  // without Play do get past this, and their end is then reported.
  if (!playing_ && !stopNoticePending_ && particles_.empty()) return;
  playing_ = false;
  stopNoticePending_ = true;
  if (particles_.empty()) NotifyStopped();
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) Spawn();
}

void ParticleSystem::Spawn() {
  Particle p;
  const float a = Random::Range(0.0f, 2 * Mathf::PI);
  // The square root spreads particles evenly over the disc: a random value of 0.25 gives half the
  // radius, so a quarter of them land in the inner quarter of the area. Without it they would
  // crowd the centre.
  const float r = shapeRadius * std::sqrt(Random::value());
  Vector3 local(std::cos(a) * r, std::sin(a) * r, 0);
  const float angle = (direction + Random::Range(-spread, spread)) * Mathf::Deg2Rad;
  Vector3 dir(std::cos(angle), std::sin(angle), 0);
  // Local particles are scaled by the object's matrix when drawn; world ones take the scale now, once.
  if (simulationSpace == SimulationSpace::World) {
    p.position = transform()->TransformPoint(local);
    // Normalized so that the object's scale reaches the speed once, through p.scale below.
    dir = transform()->TransformDirection(dir).normalized();
    p.scale = WorldScale();
  } else {
    p.position = local;
  }
  p.velocity = dir * (startSpeed.Pick() * p.scale);
  // The floor keeps the lifetime above zero, since Submit divides by it.
  p.lifetime = std::max(0.01f, startLifetime.Pick());
  p.size = startSize.Pick() * p.scale;
  p.rotation = startRotation.Pick();
  p.spin = angularVelocity.Pick();
  p.color = startColor.Pick();
  particles_.push_back(p);
}

float ParticleSystem::WorldScale() const {
  const Vector3 s = transform()->lossyScale();
  return 0.5f * (std::abs(s.x) + std::abs(s.y));
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

void ParticleSystem::Simulate(float dt) {
  // Written this way round so that a NaN is turned away along with zero and negative times.
  if (!(dt > 0)) return;
  // Age and move what is alive.
  const float keep = drag > 0 ? std::max(0.0f, 1.0f - drag * dt) : 1.0f;
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity.y -= gravity * p.scale * dt;
    p.velocity *= keep;
    p.position += p.velocity * dt;
    p.rotation += p.spin * dt;
  }
  // Runs before emission, so particles that die now free room under maxParticles, and new ones
  // start at age 0 without being moved in this call.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

  if (playing_) {
    // The floor makes every pass of the loop below use up some time, even with a duration of 0.
    const float cycle = std::max(duration, 0.01f);
    float step = dt;
    while (step > 0) {
      // A long step is cut at the cycle's end: with a duration of 1, a looping system splits a
      // step of 2.5 into 1, 1 and 0.5, and each cycle gets its own bursts.
      const float slice = std::min(step, cycle - time_);
      if (emissionEnabled) {
        emitDebt_ += rateOverTime * slice;
        // Whole particles go out and the fraction is carried: at 10 per second and slices of 0.016
        // the debt grows by 0.16, reaches 1.12 on the seventh, sends one and keeps 0.12. Those
        // refused by maxParticles are not owed later.
        const int n = static_cast<int>(emitDebt_);
        emitDebt_ -= static_cast<float>(n);
        Emit(n);
        while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= time_ + slice) Emit(bursts[nextBurst_++].count);
      }
      time_ += slice;
      step -= slice;
      // The tolerance closes the cycle when rounding leaves time_ just short of it.
      if (time_ >= cycle - 1e-6f) {
        if (!loop) {
          playing_ = false;
          stopNoticePending_ = true;
          break;
        }
        time_ = 0;
        nextBurst_ = 0;
      }
    }
  }
  if (stopNoticePending_ && particles_.empty()) NotifyStopped();
}

void ParticleSystem::NotifyStopped() {
  // Cleared before the callbacks, so one that calls Play or Stop starts from a settled state.
  stopNoticePending_ = false;
  if (onStopped) onStopped();
  for (const auto& c : gameObject()->components())
    if (auto* r = dynamic_cast<IParticleStoppedReceiver*>(c.get())) r->OnParticleSystemStopped();
}

Bounds ParticleSystem::bounds() const {
  const Matrix4x4& m = transform()->localToWorldMatrix();
  const bool world = simulationSpace == SimulationSpace::World;
  const float localScale = world ? 1.0f : WorldScale();
  // The box starts as a point at the object, so an emitter without particles still has a place.
  Bounds b(transform()->position(), Vector3::zero());
  for (const Particle& p : particles_) {
    const Vector3 w = world ? p.position : m.MultiplyPoint(p.position);
    const float size = p.size * localScale;
    // A full size either way, not half: a square sprite turned by 45 degrees reaches about 0.71 of
    // its size from the centre.
    b.Encapsulate(w + Vector3(size, size, 0));
    b.Encapsulate(w - Vector3(size, size, 0));
  }
  return b;
}

void ParticleSystem::Submit(DrawList& list, const Matrix4x4& toScreen) const {
  if (particles_.empty()) return;
  if (!sprite && !white_) white_ = Resources::Load<Sprite>(kWhiteSpritePath);
  const Sprite* s = sprite ? sprite.get() : white_.get();
  if (!s) return;
  const Matrix4x4 toWorld =
      simulationSpace == SimulationSpace::World ? Matrix4x4::identity() : transform()->localToWorldMatrix();
  const Matrix4x4 m = toScreen * toWorld;
  const float aspect = s->rect().height > 0 ? s->rect().width / s->rect().height : 1.0f;
  for (const Particle& p : particles_) {
    // Stays below 1, because Simulate removes a particle once its age reaches its lifetime.
    const float t = p.age / p.lifetime;
    const float size = p.size * Mathf::LerpUnclamped(1.0f, endSizeMultiplier, t);
    const Color c = Color::LerpUnclamped(p.color, p.color * endColorMultiplier, t);
    // Size is the drawn height and the width follows the sprite: a 200 by 100 sprite at size 1 is
    // 2 wide.
    const float hw = size * 0.5f * aspect, hh = size * 0.5f;
    const float cs = std::cos(p.rotation * Mathf::Deg2Rad), sn = std::sin(p.rotation * Mathf::Deg2Rad);
    auto corner = [&](float x, float y) {
      // The corner is turned around the particle's centre before the matrix applies, so local
      // particles also take the object's rotation and scale.
      const Vector3 q = m.MultiplyPoint({p.position.x + x * cs - y * sn, p.position.y + x * sn + y * cs, 0});
      return SDL_FPoint{q.x, q.y};
    };
    const SDL_FPoint quad[4] = {corner(-hw, -hh), corner(hw, -hh), corner(hw, hh), corner(-hw, hh)};
    list.Quad(s->texture().get(), quad, s->u0(), s->u1(), s->vBottom(), s->vTop(), c);
  }
}

// A single number fills both ends, making the value fixed; otherwise exactly two numbers are
// expected.
template <>
struct FieldCodec<FloatRange> {
  using Parsed = FloatRange;
  static bool Parse(const JsonView& v, Parsed& out, ParseContext& ctx) {
    if (v.isNumber()) {
      if (!detail::FitsFloat<float>(v.asNumber()))
        return ctx.Fail("number out of range: " + detail::Describe(v)), false;
      out.min = out.max = static_cast<float>(v.asNumber());
      return true;
    }
    float f[2] = {0, 0};
    if (!detail::ParseFloats(v, f, 2, 2, ctx, "a number or [min, max]")) return false;
    out = {f[0], f[1]};
    return true;
  }
  static void Apply(FloatRange& field, const Parsed& p, const InstanceContext&) { field = p; }
};

template <>
struct FieldCodec<ColorRange> {
  using Parsed = ColorRange;
  static bool Parse(const JsonView& v, Parsed& out, ParseContext& ctx) {
    // Two elements with a non-number first are a pair of colours. An array that starts with a
    // number falls through and is read as one colour.
    if (v.isArray() && v.size() == 2 && !v[0].isNumber()) {
      return FieldCodec<Color>::Parse(v[0], out.min, ctx) && FieldCodec<Color>::Parse(v[1], out.max, ctx);
    }
    if (!FieldCodec<Color>::Parse(v, out.min, ctx)) return false;
    out.max = out.min;
    return true;
  }
  static void Apply(ColorRange& field, const Parsed& p, const InstanceContext&) { field = p; }
};

template <>
struct FieldCodec<Burst> {
  using Parsed = Burst;
  static bool Parse(const JsonView& v, Parsed& out, ParseContext& ctx) {
    float f[2] = {0, 0};
    if (!detail::ParseFloats(v, f, 2, 2, ctx, "a burst [time, count]")) return false;
    // The test is phrased so that NaN fails too. A fraction is cut off: 2.7 becomes 2.
    if (!(f[1] >= 0 && f[1] <= 100000))  // the count becomes an int
      return ctx.Fail("a burst's count must be 0 to 100000, got " + detail::Describe(v)), false;
    out = {f[0], static_cast<int>(f[1])};
    return true;
  }
  static void Apply(Burst& field, const Parsed& p, const InstanceContext&) { field = p; }
};

template <>
struct EnumNames<SimulationSpace> {
  static constexpr std::pair<const char*, SimulationSpace> kNames[] = {{"Local", SimulationSpace::Local},
                                                                       {"World", SimulationSpace::World}};
};

// The names are the keys templates use, so renaming one breaks the templates that set it. The
// codecs above are specializations and must stay ahead of the code that instantiates them.
void RegisterParticleComponents() {
  TemplateRegistry::Register<ParticleSystem>("ParticleSystem")
      .Inherits("Renderer")
      .Field("duration", &ParticleSystem::duration)
      .Field("loop", &ParticleSystem::loop)
      .Field("playOnAwake", &ParticleSystem::playOnAwake)
      .Field("startLifetime", &ParticleSystem::startLifetime)
      .Field("startSpeed", &ParticleSystem::startSpeed)
      .Field("startSize", &ParticleSystem::startSize)
      .Field("startRotation", &ParticleSystem::startRotation)
      .Field("angularVelocity", &ParticleSystem::angularVelocity)
      .Field("startColor", &ParticleSystem::startColor)
      .Field("gravity", &ParticleSystem::gravity)
      .Field("simulationSpace", &ParticleSystem::simulationSpace)
      .Field("maxParticles", &ParticleSystem::maxParticles)
      .Field("emissionEnabled", &ParticleSystem::emissionEnabled)
      .Field("rateOverTime", &ParticleSystem::rateOverTime)
      .Field("bursts", &ParticleSystem::bursts)
      .Field("shapeRadius", &ParticleSystem::shapeRadius)
      .Field("direction", &ParticleSystem::direction)
      .Field("spread", &ParticleSystem::spread)
      .Field("endColorMultiplier", &ParticleSystem::endColorMultiplier)
      .Field("endSizeMultiplier", &ParticleSystem::endSizeMultiplier)
      .Field("drag", &ParticleSystem::drag)
      .Field("sprite", &ParticleSystem::sprite);
}

}  // namespace engine
