/*
 * Works out each plane's offset first, then makes one zeroed allocation with a spare page, so the
 * offsets still fit after the base moves up to a page boundary.
 */
#include "plugins/drawing/PlaneArena.h"

namespace plugins::drawing {

namespace {
constexpr size_t kPage = 4096, kStagger = 320;
size_t RoundUp(size_t v, size_t to) { return (v + to - 1) / to * to; }
}  // namespace

std::vector<unsigned char*> PlaneArena::Allocate(std::initializer_list<size_t> bytes) {
  std::vector<size_t> offsets;
  size_t end = 0;
  for (const size_t size : bytes) {
    // After a first plane of 5000 bytes, the second starts at 8192 + 320 = 8512.
    const size_t start = RoundUp(end, kPage) + (offsets.size() * kStagger) % kPage;
    offsets.push_back(start);
    end = start + size;
  }
  storage_ = std::make_unique<unsigned char[]>(end + kPage);  // value-initialised: all zero
  const uintptr_t raw = reinterpret_cast<uintptr_t>(storage_.get());
  unsigned char* base = storage_.get() + (RoundUp(raw, kPage) - raw);
  std::vector<unsigned char*> starts;
  starts.reserve(offsets.size());
  for (const size_t offset : offsets) starts.push_back(base + offset);
  return starts;
}

}  // namespace plugins::drawing
