// Canvas-sized planes of one layer in one allocation, each starting at its own distance from a page boundary.
// Planes that one loop reads and writes pixel by pixel must not share the low 12 bits of their addresses at the
// same pixel: the CPU then takes a load from one plane for a load of the store just made to another (4K
// aliasing) and waits for it. Separate large allocations all start at the same offset into a page.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

namespace plugins::drawing {

// A view of count elements of one plane.
template <typename T>
struct Plane {
  T* pixels = nullptr;
  size_t count = 0;

  T& operator[](size_t i) { return pixels[i]; }
  const T& operator[](size_t i) const { return pixels[i]; }
  T* data() { return pixels; }
  const T* data() const { return pixels; }
  T* begin() { return pixels; }
  T* end() { return pixels + count; }
  const T* begin() const { return pixels; }
  const T* end() const { return pixels + count; }
  size_t size() const { return count; }
};

class PlaneArena {
 public:
  // Frees the earlier planes and allocates planes of these sizes in bytes, zeroed, each on a new page plus a
  // different multiple of 320 bytes (five cache lines); returns where each starts.
  std::vector<unsigned char*> Allocate(std::initializer_list<size_t> bytes);

  template <typename T>
  static Plane<T> View(unsigned char* start, size_t count) {
    return {reinterpret_cast<T*>(start), count};
  }

 private:
  std::unique_ptr<unsigned char[]> storage_;
};

}  // namespace plugins::drawing
