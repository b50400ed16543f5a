// The widget backend of threads other than the one that owns the window
// system: dialogs built there are never shown. Opening a dialog or a
// message box gives one warning each; the dialog returns at once with its
// defaults, as a dialog closed by its close box does.
#include "kernel/kernel.h"
#include "platform/widget_backend.h"

namespace veltra::widgets {

namespace {

void refuse(const char* routine) {
  warning_in(routine, "Windows and dialogs belong to the thread that used them first; not shown");
}

class OtherThreadWidgets final : public platform::WidgetBackend {
 public:
  void set_events(platform::WidgetEvents*) override {}
  platform::WidgetMetrics metrics() override { return {1280, 1024, 4, 4, 20, 8, 16}; }
  bool select_font(const platform::FontChoice*, int* cw, int* ch) override {
    *cw = 8;
    *ch = 16;
    return true;
  }
  void message(const char* caption, const char*) override { refuse(caption); }
  bool ask_yes_no(const char* title, const char*, bool yes_default) override {
    refuse(title);
    return yes_default;
  }
  bool choose_file(const char* title, const char*, std::string&) override {
    refuse(title);
    return false;
  }
  void open_main(const platform::MainSpec&) override { refuse("wgfin"); }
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
};

}  // namespace

platform::WidgetBackend& other_thread_widget_backend() {
  static OtherThreadWidgets backend;  // holds nothing: one serves every thread
  return backend;
}

}  // namespace veltra::widgets
