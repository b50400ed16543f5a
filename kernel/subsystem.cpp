// The registry of subsystem steps and reset groups.
#include "kernel/subsystem.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "kernel/context.h"
#include "kernel/state.h"

namespace veltra {

namespace {

struct OrderedStep {
  int order;
  Step step;
};

struct ResetEntry {
  const char* keyword;
  Step restore;
};

struct Registry {
  std::vector<OrderedStep> phases[int(Phase::Count)];
  std::vector<ResetEntry> resets;
};

Registry& registry() {
  static Registry r;
  return r;
}

// Registration runs once, on the first use of the registry, also when
// threads in contexts of their own make their first calls at once: the
// initialisation of a local static is thread-safe.
Registry& registered() {
  static const bool done = [] {
    register_library_subsystems();
    return true;
  }();
  (void)done;
  return registry();
}

}  // namespace

void register_step(Phase phase, int order, Step step) {
  std::vector<OrderedStep>& steps = registry().phases[int(phase)];
  // Stable: steps of equal order keep the order of registration.
  const auto at = std::upper_bound(steps.begin(), steps.end(), order,
                                   [](int o, const OrderedStep& s) { return o < s.order; });
  steps.insert(at, {order, step});
}

void register_reset(const char* keyword, Step restore) {
  registry().resets.push_back({keyword, restore});
}

void run_phase(Phase phase) {
  for (const OrderedStep& s : registered().phases[int(phase)]) s.step();
}

bool run_reset(const char* keyword) {
  bool known = false;
  for (const ResetEntry& e : registered().resets) {
    if (std::strcmp(e.keyword, keyword) != 0) continue;
    known = true;
    if (e.restore) e.restore();
  }
  return known;
}

void reset_all_state() {
  release_plot_run();
  g() = State{};
  run_phase(Phase::Fresh);
}

}  // namespace veltra
