// Fuzzes the Delaunay triangulation: the input's first byte chooses how
// the rest becomes points (raw floats, or small integers on a coarse grid
// that are collinear, cocircular and repeated all the time, or integers
// scaled to huge or tiny values), and every result must be a proper
// Delaunay triangulation: corners counter-clockwise, each directed edge
// used once, every inner edge locally Delaunay, Euler's formula.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "surfaces/predicates.h"
#include "veltra.h"

namespace {

std::vector<float> points(const std::uint8_t* data, std::size_t size) {
  std::vector<float> xy;
  if (size == 0) return xy;
  const int mode = data[0] % 3;
  ++data, --size;
  if (mode == 0) {
    xy.resize(size / 4);
    if (!xy.empty()) std::memcpy(xy.data(), data, xy.size() * 4);
  } else if (mode == 1) {
    for (std::size_t i = 0; i < size; ++i) xy.push_back(float(data[i] & 15));
  } else if (size > 0) {
    const int scale = int(data[0]) - 160;  // 2^-160 .. 2^95
    for (std::size_t i = 1; i + 1 < size; i += 2) xy.push_back(std::ldexp(float(data[i] | data[i + 1] << 8), scale));
  }
  if (xy.size() % 2) xy.pop_back();
  return xy;
}

void check(const std::vector<float>& x, const std::vector<float>& y, const int* i1, const int* i2, const int* i3,
           int nt) {
  const int n = int(x.size());
  if (nt < 0 || nt > 2 * n) std::abort();
  std::map<std::pair<int, int>, int> far;  // directed edge -> the third corner
  std::set<int> used;
  for (int t = 0; t < nt; ++t) {
    const int v[3] = {i1[t] - 1, i2[t] - 1, i3[t] - 1};
    for (int c : v)
      if (c < 0 || c >= n) std::abort();
    if (!(veltra::geometry::orient2d(x[v[0]], y[v[0]], x[v[1]], y[v[1]], x[v[2]], y[v[2]]) > 0)) std::abort();
    for (int k = 0; k < 3; ++k) {
      used.insert(v[k]);
      if (!far.emplace(std::pair{v[k], v[(k + 1) % 3]}, v[(k + 2) % 3]).second) std::abort();
    }
  }
  int boundary = 0;
  for (const auto& [edge, c] : far) {
    const auto twin = far.find({edge.second, edge.first});
    if (twin == far.end()) {
      ++boundary;
      continue;
    }
    const int a = edge.first, b = edge.second, d = twin->second;
    if (veltra::geometry::incircle(x[a], y[a], x[b], y[b], x[c], y[c], x[d], y[d]) > 0) std::abort();
  }
  if (nt > 0 && nt != 2 * int(used.size()) - 2 - boundary) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("VELTRA_HEADLESS", "1", 1);
  if (!std::freopen("/dev/null", "w", stdout)) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<float> xy = points(data, size);
  const int n = int(xy.size() / 2);
  std::vector<float> x(n), y(n);
  for (int i = 0; i < n; ++i) x[i] = xy[2 * i], y[i] = xy[2 * i + 1];
  const int nmax = 2 * n + 1;
  std::vector<int> i1(nmax), i2(nmax), i3(nmax);
  const int nt = triang(x.data(), y.data(), n, i1.data(), i2.data(), i3.data(), nmax);
  check(x, y, i1.data(), i2.data(), i3.data(), nt);
  return 0;
}
