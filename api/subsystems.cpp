// The subsystems the library is made of. A new subsystem adds its files
// and one line here; the kernel runs whatever is registered.
#include "kernel/state.h"
#include "kernel/subsystem.h"

namespace veltra {

void register_draw_subsystem();
void register_text_subsystem();
void register_chart_subsystem();
void register_surface_subsystem();
void register_colour_plot_subsystem();
void register_map_subsystem();
void register_map_data_subsystem();
void register_widget_subsystem();

void register_library_subsystems() {
  register_kernel_steps();
  register_reset_keywords();
  register_draw_subsystem();
  register_text_subsystem();
  register_chart_subsystem();
  register_surface_subsystem();
  register_colour_plot_subsystem();
  register_map_subsystem();
  register_map_data_subsystem();
  register_widget_subsystem();
}

}  // namespace veltra
