/*
 * Produces all random values from one global 256-bit state, which InitState fills from a seed and
 * each NextBits call advances. The ranges and value() take one draw each, so the order of calls
 * decides who gets which number. There is no lock, so calls must not run concurrently.
 */
#include "engine/core/Random.h"

namespace engine {
namespace {
// xoshiro256** seeded through splitmix64: small, fast, and the same everywhere.
uint64_t g_state[4];
bool g_seeded = false;

uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
// k must be 1 to 63; a shift by 64 would be undefined.
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::InitState(uint64_t seed) {
  for (auto& s : g_state) s = SplitMix(seed);
  g_seeded = true;
}

uint64_t Random::NextBits() {
  // Without an explicit seed, each run yields the same sequence.
  if (!g_seeded) InitState(0x1A2B3C4Dull);
  const uint64_t result = Rotl(g_state[1] * 5, 7) * 9;
  const uint64_t t = g_state[1] << 17;
  g_state[2] ^= g_state[0];
  g_state[3] ^= g_state[1];
  g_state[1] ^= g_state[2];
  g_state[0] ^= g_state[3];
  g_state[2] ^= t;
  g_state[3] = Rotl(g_state[3], 45);
  return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
  // An empty range returns without using a draw.
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widened to 64 bits because the full int range would overflow. Range(3, 7) has span 4, so bits
  // of 10 give 3 + 2 = 5.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  return static_cast<int>(minInclusive + static_cast<int64_t>(NextBits() % span));
}

// Keeps the top 24 bits, which a float holds exactly; dividing by the largest such value makes 1
// reachable.
float Random::value() { return static_cast<float>(NextBits() >> 40) / static_cast<float>((1u << 24) - 1); }

float Random::Range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * value();
}

}  // namespace engine
