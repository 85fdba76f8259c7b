// Canvas-sized planes of one layer in one allocation, each starting at its own distance from a page boundary.
// Planes that one loop reads and writes pixel by pixel must not share the low 12 bits of their addresses at the
// same pixel: the CPU then takes a load from one plane for a load of the store just made to another (4K
// aliasing) and waits for it. Separate large allocations all start at the same offset into a page.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <vector>

namespace plugins::drawing {

class PlaneArena {
 public:
  // Frees the earlier planes and allocates planes of these sizes in bytes, zeroed, each on a new page plus a
  // different multiple of 320 bytes (five cache lines); returns where each starts.
  std::vector<unsigned char*> Allocate(std::initializer_list<size_t> bytes);

  template <typename T>
  static std::span<T> View(unsigned char* start, size_t count) {
    return {reinterpret_cast<T*>(start), count};
  }

 private:
  std::unique_ptr<unsigned char[]> storage_;
};

}  // namespace plugins::drawing
