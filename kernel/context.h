// Plot contexts: every setting of the library lives in a context, and
// every routine acts on the calling thread's current one. A subsystem
// keeps its state in a slot of the context that it declares itself (a
// ContextSlot at namespace scope registers the slot's size and how to
// construct and destroy it before main runs); the kernel never learns the
// state's type. Threads that choose no context share the process's
// default context, as every thread shared the one state before contexts.
#pragma once

#include <atomic>
#include <cstddef>
#include <new>
#include <string>
#include <thread>

#include "veltra.h"

namespace veltra {

using SlotConstruct = void (*)(void* place);
using SlotDestroy = void (*)(void* place);

// Registers a slot and returns its offset in every context's block. Only
// during static initialisation: the layout is fixed by the first context.
std::size_t register_context_slot(std::size_t size, std::size_t align, SlotConstruct construct,
                                  SlotDestroy destroy);

}  // namespace veltra

// A plot context: one block of slots, the thread that uses it and the
// thread whose plot run is open in it.
struct veltra_context {
  std::byte* slots = nullptr;
  // The thread that has made it current; none for the default context,
  // which every thread without a context of its own shares.
  std::atomic<std::thread::id> user{};
  // The thread whose plot run (velini to velfin) is open in it.
  std::atomic<std::thread::id> run_owner{};
  bool is_default = false;
};

namespace veltra {

// The calling thread's current context and its block of slots; nullptr
// until the thread first touches the library, which then binds the
// default context. The block is kept beside the context so that a state
// access is one thread-local load and an add.
extern constinit thread_local veltra_context* t_current_context __attribute__((tls_model("initial-exec")));
extern constinit thread_local std::byte* t_current_slots __attribute__((tls_model("initial-exec")));
veltra_context* bind_default_context();

inline veltra_context& current_context() {
  veltra_context* c = t_current_context;
  return c ? *c : *bind_default_context();
}

// The state a subsystem keeps in every context.
template <class T>
class ContextSlot {
 public:
  ContextSlot() : offset_(register_context_slot(sizeof(T), alignof(T), &construct, &destroy)) {}
  ContextSlot(const ContextSlot&) = delete;
  ContextSlot& operator=(const ContextSlot&) = delete;

  T& get() const {
    std::byte* slots = t_current_slots;
    if (__builtin_expect(slots == nullptr, 0)) slots = bind_default_context()->slots;
    return *std::launder(reinterpret_cast<T*>(slots + offset_));
  }

 private:
  static void construct(void* place) { new (place) T(); }
  static void destroy(void* place) { static_cast<T*>(place)->~T(); }
  std::size_t offset_;
};

// A plot run open in the calling thread's context by another thread: the
// routine is refused (the run's state belongs to that thread).
bool run_of_another_thread();
// Claims the current context's plot run for the calling thread at velini
// (false, with a warning, while another thread's run is open in it) and
// gives it back at velfin.
bool claim_plot_run(const char* routine);
void release_plot_run();

}  // namespace veltra
