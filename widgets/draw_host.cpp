// Screen plots inside a dialog: plotwg attaches a draw widget of an open
// dialog as the place where the screen devices draw, instead of a window
// of their own. The attachment ends with plotwg(0) or when the widget's
// dialog closes; a plot started after that gets its own window again.
#include "kernel/context.h"
#include "platform/platform.h"
#include "veltra.h"
#include "widgets/toolkit.h"

namespace veltra::widgets {

namespace {

class DrawWidgetHost final : public platform::PlotHost {
 public:
  int index = -1;  // record of the attached draw widget, -1 for none

  bool size(int* width, int* height) override {
    return index >= 0 && backend().area_size(index, width, height);
  }
  void show_pixels(const unsigned char* rgb, int stride) override {
    if (index >= 0) backend().show_area_pixels(index, rgb, stride);
  }
};

const ContextSlot<DrawWidgetHost> host_slot;

DrawWidgetHost& host() { return host_slot.get(); }

}  // namespace

void detach_plot_host(int from) {
  DrawWidgetHost& h = host();
  if (h.index < 0 || h.index < from) return;
  h.index = -1;
  if (platform::plot_host() == &h) platform::set_plot_host(nullptr);
}

}  // namespace veltra::widgets

using namespace veltra::widgets;

extern "C" {

void plotwg(int id) {
  if (id == 0) {
    detach_plot_host(0);
    return;
  }
  Toolkit& t = toolkit();
  const int index = id - 1;
  if (index < 0 || index >= int(t.records.size()) || t.records[index].kind != kDraw ||
      !level_open(index)) {
    show_message("PLOTWG", ">>>> Not allowed ID");
    return;
  }
  host().index = index;
  veltra::platform::set_plot_host(&host());
}

}  // extern "C"
