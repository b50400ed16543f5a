// Threads other than the one that owns the window system: their dialogs
// and message boxes are refused with a warning where they would be shown,
// and the widget backend they see shows nothing. A dialog returns at once
// with its defaults, as one closed by its close box does.
#include "kernel/kernel.h"
#include "platform/platform.h"
#include "platform/widget_backend.h"
#include "widgets/toolkit.h"

namespace veltra::widgets {

namespace {


class OtherThreadWidgets final : public platform::WidgetBackend {
 public:
  void set_events(platform::WidgetEvents*) override {}
  platform::WidgetMetrics metrics() override { return {1280, 1024, 4, 4, 20, 8, 16}; }
  bool select_font(const platform::FontChoice*, int* cw, int* ch) override {
    *cw = 8;
    *ch = 16;
    return true;
  }
  // The toolkit's messages about misuse reach the caller as notices.
  void message(const char* caption, const char* text) override {
    emit_warning(0, caption, text, std::string(text) + "\n");
  }
  bool ask_yes_no(const char*, const char*, bool yes_default) override { return yes_default; }
  bool choose_file(const char*, const char*, std::string&) override { return false; }
  void open_main(const platform::MainSpec&) override {}
  void move_main(int, int, int, int, int) override {}
  void show_main(int) override {}
  void run_main(int) override {}
  void close_main(int) override {}
  void destroy_main(int) override {}
  void add_menu_entry(int, const char*, const char*, int) override {}
  void enable_menu_entry(int, int, bool) override {}
  void add_control(const platform::ControlSpec&) override {}
  int control_value(int) override { return 0; }
  std::string control_text(int) override { return {}; }
  void set_control_value(int, int) override {}
  void set_control_text(int, const char*) override {}
  void set_control_items(int, const std::vector<std::string>&, int) override {}
  void set_control_state(int, int) override {}
  void focus_control(int) override {}
  void post_command(int, int) override {}
  long control_handle(int) override { return 0; }
  bool area_size(int, int*, int*) override { return false; }
  void show_area_pixels(int, const unsigned char*, int) override {}
  void release_click_wait() override {}
  bool display_lost() override { return false; }
};

}  // namespace

bool shown_elsewhere(const char* routine) {
  if (platform::window_thread()) return false;
  warning_in(routine, "Windows and dialogs belong to the thread that used them first; not shown");
  return true;
}

platform::WidgetBackend& other_thread_widget_backend() {
  static OtherThreadWidgets backend;  // holds nothing: one serves every thread
  return backend;
}

}  // namespace veltra::widgets
