// The display backend on FLTK: plot windows that show a picture the
// screen driver hands over, repaint it when uncovered, and end the
// end-of-page wait on a right mouse button release or a close from the
// title bar; message boxes and the display survey.
#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/fl_ask.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/backend.h"
#include "platform/fltk/module.h"

namespace veltra::fltk {

namespace {

using platform::WaitEnd;
using platform::WindowSpec;

// What the windows tell the wait.
struct WaitFlags {
  bool released = false;                    // right button released over a plot window
  bool closed[platform::kPlotSlots] = {};   // closed from the title bar
};

class PlotWindow final : public Fl_Window {
 public:
  PlotWindow(const WindowSpec& spec, WaitFlags& flags)
      : Fl_Window(spec.x, spec.y, spec.width, spec.height),
        slot_(spec.slot),
        background_(spec.background),
        flags_(flags) {
    copy_label(spec.title);
    size_range(spec.width, spec.height, spec.width, spec.height);
    callback(on_close, this);
    end();
  }

  void take_pixels(const unsigned char* rgb, int stride) {
    copy_picture(pixels_, rgb, stride, w(), h());
    redraw();
  }

  bool drawn() const { return drawn_; }

  void draw() override {
    drawn_ = true;
    if (pixels_.empty()) {
      fl_color(uchar(background_ >> 16), uchar(background_ >> 8), uchar(background_));
      fl_rectf(0, 0, w(), h());
    } else {
      fl_draw_image(pixels_.data(), 0, 0, w(), h(), 3, w() * 3);
    }
  }

  int handle(int event) override {
    switch (event) {
      case FL_PUSH:
        return 1;  // so that the release comes here
      case FL_RELEASE:
        if (Fl::event_button() == FL_RIGHT_MOUSE) flags_.released = true;
        return 1;
      case FL_KEYBOARD:
      case FL_KEYUP:
      case FL_SHORTCUT:
        return 1;  // keys never end the wait, Escape included
      default:
        return Fl_Window::handle(event);
    }
  }

 private:
  static void on_close(Fl_Widget* widget, void* data) {
    auto* window = static_cast<PlotWindow*>(data);
    if (Fl::event() != FL_CLOSE) return;
    window->flags_.closed[window->slot_] = true;
    window->hide();
  }

  int slot_;
  unsigned background_;
  WaitFlags& flags_;
  std::vector<unsigned char> pixels_;
  bool drawn_ = false;  // exposed and drawn once
};

class FltkBackend final : public platform::Backend {
 public:
  FltkBackend() { Fl::add_system_handler(on_system_event, this); }

  void message_box(const char* title, const char* text) override {
    if (fltk::display_lost()) {
      // As the headless backend shows it.
      std::fprintf(stdout, "%s\n%s\n", title, text);
      std::fflush(stdout);
      return;
    }
    guarded_wait(false, [&] {
      fl_message_title(title);
      fl_message("%s", text);
      // Gone from the screen now, not at the next event.
      Fl::check();
      XSync(fl_display, False);
    });
  }

  platform::ScreenSurvey survey_screen() override {
    // The window manager draws its frame around the client area, so the
    // caption and frame sizes are nominal.
    return {Fl::w(), Fl::h(), DefaultDepth(fl_display, fl_screen), 20, 4, 4};
  }

  bool open_plot_window(const WindowSpec& spec) override {
    if (spec.slot < 0 || spec.slot >= platform::kPlotSlots || fltk::display_lost()) return false;
    close_plot_window(spec.slot);
    for (int other = 0; other < platform::kPlotSlots; ++other) {
      if (!windows_[other] || !windows_[other]->shown()) continue;
      char title[32];
      std::snprintf(title, sizeof title, "VELTRA %d", other + 1);
      windows_[other]->copy_label(title);
    }
    flags_.closed[spec.slot] = false;
    flags_.released = false;
    auto window = std::make_unique<PlotWindow>(spec, flags_);
    PlotWindow* w = window.get();
    const bool shown = guarded_wait(false, [w] {
      w->show();
      // Mapped and exposed before drawing starts, so that no picture is
      // drawn into a window the server does not show yet.
      for (int tries = 0; tries < 250 && !w->drawn() && !fltk::display_lost(); ++tries) Fl::wait(0.02);
      if (w->shown()) Fl::check();
    });
    // A window of a lost display is never destroyed: that would be an X call.
    if (fltk::display_lost()) (void)window.release();
    if (!shown || !w->shown()) return false;
    windows_[spec.slot] = std::move(window);
    return true;
  }

  void set_window_title(int slot, const char* title) override {
    if (PlotWindow* w = window(slot)) {
      w->copy_label(title);
      Fl::check();
    }
  }

  void show_pixels(int slot, const unsigned char* rgb, int stride) override {
    if (PlotWindow* w = window(slot)) {
      w->take_pixels(rgb, stride);
      Fl::flush();
      Fl::check();
    }
  }

  bool window_open(int slot) override {
    if (fltk::display_lost()) return false;
    Fl::check();
    PlotWindow* w = window(slot);
    return w && w->shown() && !flags_.closed[slot];
  }

  void close_plot_window(int slot) override {
    if (slot < 0 || slot >= platform::kPlotSlots || !windows_[slot] || fltk::display_lost()) return;
    windows_[slot]->hide();
    windows_[slot].reset();
    Fl::check();
  }

  WaitEnd wait_for_release(int slot) override {
    PlotWindow* w = window(slot);
    if (!w || !w->shown()) return WaitEnd::NoWindow;
    // A release since the window opened counts: it waited in the queue,
    // and the title had asked for it. The dialogs answer meanwhile.
    const bool kept = guarded_wait(true, [&] {
      while (!flags_.released && !flags_.closed[slot] && w->shown() && !fltk::display_lost())
        Fl::wait(0.5);
      if (flags_.closed[slot] && w->shown() && !fltk::display_lost()) w->hide();
    });
    if (!kept) return WaitEnd::NoWindow;
    return flags_.released ? WaitEnd::RightButton : WaitEnd::Closed;
  }

  bool read_window(int slot, unsigned char* rgb, int width, int height) override {
    PlotWindow* w = window(slot);
    if (!w || !w->shown() || width > w->w() || height > w->h() || fltk::display_lost()) return false;
    XSync(fl_display, False);
    Fl::check();
    Fl::flush();
    w->make_current();
    return fl_read_image(rgb, 0, 0, width, height) != nullptr;
  }

  bool headless() const override { return false; }
  bool display_lost() const override { return fltk::display_lost(); }

 private:
  // A window destroyed by another client (not closed through the window
  // manager) ends the wait as a close does.
  static int on_system_event(void* event, void* data) {
    const XEvent* e = static_cast<const XEvent*>(event);
    if (e->type != DestroyNotify) return 0;
    auto* self = static_cast<FltkBackend*>(data);
    for (int slot = 0; slot < platform::kPlotSlots; ++slot) {
      PlotWindow* w = self->windows_[slot].get();
      if (w && w->shown() && fl_xid(w) == e->xdestroywindow.window) self->flags_.closed[slot] = true;
    }
    return 0;
  }

  // The slot's window; none once the display is lost, so that nothing
  // more is asked of it.
  PlotWindow* window(int slot) {
    if (fltk::display_lost()) return nullptr;
    return slot >= 0 && slot < platform::kPlotSlots ? windows_[slot].get() : nullptr;
  }

  WaitFlags flags_;
  std::unique_ptr<PlotWindow> windows_[platform::kPlotSlots];
};

void* make_display_backend() {
  if (!display_ready()) return nullptr;
  // Never destroyed: its windows must not outlive the display at exit.
  static FltkBackend* backend = new FltkBackend;
  return static_cast<platform::Backend*>(backend);
}

}  // namespace

VELTRA_MODULE_INTERFACE("display", platform::kBackendAbi, make_display_backend);

}  // namespace veltra::fltk
