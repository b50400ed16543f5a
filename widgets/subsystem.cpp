// The widget toolkit's place in the library: its backend, chosen once, and
// its state back to that of a new process for the tests.
#include "kernel/subsystem.h"
#include "platform/module.h"
#include "platform/platform.h"
#include "widgets/toolkit.h"

namespace veltra::widgets {

platform::WidgetBackend& headless_widget_backend();
platform::WidgetBackend& other_thread_widget_backend();

namespace {

bool force_headless = false;
platform::WidgetBackend* chosen = nullptr;

// The window-system module's widget backend, or nullptr.
platform::WidgetBackend* display_widget_backend() {
  return static_cast<platform::WidgetBackend*>(
      platform::module_interface("widgets", platform::kWidgetBackendAbi));
}

void fresh_toolkit() {
  Toolkit& t = toolkit();
  for (int i = 0; i < int(t.records.size()); ++i)
    if (t.records[i].kind == kMain && t.records[i].open && chosen) chosen->destroy_main(i);
  detach_plot_host(0);
  t = Toolkit{};
}

}  // namespace

platform::WidgetBackend& backend() {
  // Dialogs are shown only by the thread that owns the window system.
  if (!platform::window_thread()) return other_thread_widget_backend();
  if (!chosen) {
    if (!force_headless && !platform::headless()) chosen = display_widget_backend();
    if (!chosen) chosen = &headless_widget_backend();
    chosen->set_events(&toolkit_events());
  }
  return *chosen;
}

void use_headless_backend() {
  force_headless = true;
  chosen = &headless_widget_backend();
  chosen->set_events(&toolkit_events());
  toolkit().metrics_read = false;
}

}  // namespace veltra::widgets

namespace veltra {

void register_widget_subsystem() {
  register_step(Phase::Fresh, kOrderFreshWidgets, widgets::fresh_toolkit);
}

}  // namespace veltra
