// Ear clipping: cut off one convex corner with no other corner inside its triangle, until three are left.
// Quadratic in the number of corners, which is fine for collider outlines of a few dozen points.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/geometry/BoostAdapt.h"
#include "engine/geometry/Polygon2D.h"

namespace engine::geometry {

namespace {
struct P {
  double x, y;
};

double Cross(P o, P a, P b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Inside or on the edges of the counter-clockwise triangle a, b, c.
bool InTriangle(P p, P a, P b, P c) { return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0; }

bool Straight(P a, P b, P c) {
  const double e1 = std::hypot(b.x - a.x, b.y - a.y), e2 = std::hypot(c.x - b.x, c.y - b.y);
  return std::fabs(Cross(a, b, c)) <= 1e-9 * e1 * e2;
}
}  // namespace

std::vector<std::array<int, 3>> Triangulate(std::span<const Vector2> polygon) {
  detail::Ring ring;
  if (!detail::MakeRing(polygon, ring) || boost::geometry::intersects(ring)) return {};

  // Corners without repeated neighbours, counter-clockwise.
  std::vector<int> v;
  for (int i = 0; i < static_cast<int>(polygon.size()); ++i)
    if (v.empty() || !(polygon[v.back()] == polygon[i])) v.push_back(i);
  while (v.size() > 1 && polygon[v.front()] == polygon[v.back()]) v.pop_back();
  auto at = [&](int index) { return P{polygon[index].x, polygon[index].y}; };
  double twiceArea = 0;
  for (size_t i = 0; i < v.size(); ++i) {
    const P a = at(v[i]), b = at(v[(i + 1) % v.size()]);
    twiceArea += a.x * b.y - b.x * a.y;
  }
  if (twiceArea < 0) std::reverse(v.begin(), v.end());

  std::vector<std::array<int, 3>> triangles;
  while (v.size() > 3) {
    const size_t n = v.size();
    bool cut = false;
    for (size_t k = 0; k < n && !cut; ++k) {
      const int i0 = v[(k + n - 1) % n], i1 = v[k], i2 = v[(k + 1) % n];
      const P a = at(i0), b = at(i1), c = at(i2);
      if (Straight(a, b, c)) {  // a corner that is no corner: drop it
        v.erase(v.begin() + static_cast<long>(k));
        cut = true;
        break;
      }
      if (Cross(a, b, c) < 0) continue;  // reflex corner
      bool empty = true;
      for (int j : v) {
        if (j == i0 || j == i1 || j == i2) continue;
        const P p = at(j);
        if (InTriangle(p, a, b, c) && !(polygon[j] == polygon[i0] || polygon[j] == polygon[i2])) {
          empty = false;
          break;
        }
      }
      if (!empty) continue;
      triangles.push_back({i0, i1, i2});
      v.erase(v.begin() + static_cast<long>(k));
      cut = true;
    }
    if (!cut) return {};  // only for outlines the validity check let through by rounding
  }
  if (v.size() == 3 && !Straight(at(v[0]), at(v[1]), at(v[2]))) triangles.push_back({v[0], v[1], v[2]});
  return triangles;
}

}  // namespace engine::geometry
