// Plot contexts: the slot layout, the default context, creating, freeing
// and choosing contexts, and the plot run's owning thread.
#include "kernel/context.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_set>
#include <vector>

#include "kernel/kernel.h"
#include "kernel/state.h"

namespace veltra {

constinit thread_local veltra_context* t_current_context __attribute__((tls_model("initial-exec"))) = nullptr;
constinit thread_local std::byte* t_current_slots __attribute__((tls_model("initial-exec"))) = nullptr;

namespace {

void set_current(veltra_context* c) {
  t_current_context = c;
  t_current_slots = c ? c->slots : nullptr;
}

struct SlotType {
  std::size_t offset;
  SlotConstruct construct;
  SlotDestroy destroy;
};

// Written only during static initialisation, read-only afterwards.
struct SlotLayout {
  std::vector<SlotType> slots;
  std::size_t size = 0;
  std::size_t align = alignof(std::max_align_t);
};

SlotLayout& layout() {
  static SlotLayout l;
  return l;
}

// The contexts alive now, so that a freed or foreign pointer is refused
// rather than followed.
struct LiveContexts {
  std::mutex lock;
  std::unordered_set<const veltra_context*> contexts;
};

LiveContexts& live() {
  static LiveContexts* l = new LiveContexts;  // outlives every thread's last call
  return *l;
}

bool is_live(const veltra_context* c) {
  LiveContexts& l = live();
  std::lock_guard<std::mutex> hold(l.lock);
  return l.contexts.count(c) != 0;
}

veltra_context* make_context(bool is_default) {
  const SlotLayout& l = layout();
  auto* c = new veltra_context;
  c->is_default = is_default;
  const std::size_t size = (l.size + l.align - 1) / l.align * l.align;
  c->slots = static_cast<std::byte*>(::operator new(size ? size : l.align, std::align_val_t(l.align)));
  // Zeroed first, as static storage was: members a constructor leaves
  // alone start at zero.
  std::memset(c->slots, 0, size);
  for (const SlotType& s : l.slots) s.construct(c->slots + s.offset);
  LiveContexts& live_set = live();
  std::lock_guard<std::mutex> hold(live_set.lock);
  live_set.contexts.insert(c);
  return c;
}

void destroy_context(veltra_context* c) {
  {
    LiveContexts& l = live();
    std::lock_guard<std::mutex> hold(l.lock);
    l.contexts.erase(c);
  }
  const SlotLayout& l = layout();
  for (auto s = l.slots.rbegin(); s != l.slots.rend(); ++s) s->destroy(c->slots + s->offset);
  ::operator delete(c->slots, std::align_val_t(l.align));
  delete c;
}

veltra_context* default_context() {
  // Never destroyed: threads may still call the library while the
  // process's static objects are destroyed.
  static veltra_context* const c = make_context(true);
  return c;
}

// Gives a thread's context back when the thread ends, so another thread
// may take it.
struct ThreadRelease {
  ~ThreadRelease() {
    veltra_context* c = t_current_context;
    if (c && !c->is_default) c->user.store(std::thread::id{});
    set_current(nullptr);
  }
};
thread_local ThreadRelease t_release;

void context_warning(const char* routine, const char* text) { warning_in(routine, text); }

}  // namespace

std::size_t register_context_slot(std::size_t size, std::size_t align, SlotConstruct construct,
                                  SlotDestroy destroy) {
  SlotLayout& l = layout();
  const std::size_t offset = (l.size + align - 1) / align * align;
  l.slots.push_back({offset, construct, destroy});
  l.size = offset + size;
  if (align > l.align) l.align = align;
  return offset;
}

veltra_context* bind_default_context() {
  set_current(default_context());
  return t_current_context;
}

bool run_of_another_thread() {
  const std::thread::id owner = current_context().run_owner.load(std::memory_order_acquire);
  return owner != std::thread::id{} && owner != std::this_thread::get_id();
}

bool claim_plot_run(const char* routine) {
  std::thread::id none{};
  veltra_context& c = current_context();
  if (c.run_owner.compare_exchange_strong(none, std::this_thread::get_id())) return true;
  if (none == std::this_thread::get_id()) return true;
  report_foreign_run(routine);
  return false;
}

void release_plot_run() {
  current_context().run_owner.store(std::thread::id{}, std::memory_order_release);
}

}  // namespace veltra

using namespace veltra;

extern "C" {

veltra_context* veltra_context_new(void) { return make_context(false); }

void veltra_context_free(veltra_context* context) {
  if (!context) return;
  if (!is_live(context)) {
    context_warning("veltra_context_free", "Not a context of the library, or freed before");
    return;
  }
  if (context->is_default) {
    context_warning("veltra_context_free", "The default context cannot be freed");
    return;
  }
  const std::thread::id user = context->user.load();
  const bool current_here = t_current_context == context;
  if (user != std::thread::id{} && !current_here) {
    context_warning("veltra_context_free", "The context is in use by another thread");
    return;
  }
  veltra_context* const previous = current_here ? nullptr : t_current_context;
  // Its open plot run, if any, ends as velfin would end it.
  set_current(context);
  if (g().kernel.level != 0 && !run_of_another_thread()) velfin();
  set_current(previous);
  destroy_context(context);
  if (current_here)
    context_warning("veltra_context_free", "The current context was freed; the default context is used");
}

veltra_context* veltra_context_use(veltra_context* context) {
  veltra_context* const old = &current_context();
  veltra_context* const previous = old->is_default ? nullptr : old;
  veltra_context* const next = context ? context : default_context();
  if (next == old) return previous;
  if (context && !is_live(context)) {
    context_warning("veltra_context_use", "Not a context of the library, or freed before");
    return previous;
  }
  const std::thread::id self = std::this_thread::get_id();
  if (!next->is_default) {
    std::thread::id none{};
    if (!next->user.compare_exchange_strong(none, self) && none != self) {
      context_warning("veltra_context_use", "The context is in use by another thread");
      return previous;
    }
  }
  if (!old->is_default) old->user.store(std::thread::id{});
  (void)&t_release;  // the thread's release at its end
  set_current(next);
  return previous;
}

}  // extern "C"
