// Ready-made modal dialogs: a message, a yes/no question, a choice from a
// list, a text input and a file chooser.
#include <algorithm>
#include <cstring>

#include "kernel/kernel.h"
#include "veltra.h"
#include "widgets/toolkit.h"

namespace veltra::widgets {

namespace {

using platform::ControlType;

// Refuses while a dialog built with wgini is open.
bool refused(const char* name) {
  if (shown_elsewhere(name)) return true;
  // State 1 lasts from WGINI to WGFIN. A ready-made dialog would append its records to the same
  // table as the dialog being built.
  if (toolkit().init_state != 1) return false;
  show_message(name, std::string(">>>> ") + name + " cannot be used between WGINI and WGFIN");
  return true;
}

int separators(const char* text) {
  const char sep = toolkit().settings.separator;
  // A text with n separators has n + 1 lines, which the height formulas of the callers allow for.
  return text ? int(std::count(text, text + std::strlen(text), sep)) : 0;
}

// A centred window without menu for a ready-made dialog; its records are
// added after the table's records and removed when it ends.
struct DialogWindow {
  int first = 0;  // the main record
  int main = 0;

  DialogWindow(int width, int height) {
    Toolkit& t = toolkit();
    // The table size before the call is the index of the record that init_widget_record appends;
    // everything from here on belongs to this dialog.
    first = main = int(t.records.size());
    Record& m = init_widget_record(-1, kMain);
    m.parent = 0;
    m.callback_form = 1;
    m.rect = {(t.metrics.screen_width - width) / 2, (t.metrics.screen_height - height) / 2, width,
              height};
    m.open = true;
    platform::MainSpec spec;
    spec.index = main;
    spec.x = m.rect.x;
    spec.y = m.rect.y;
    spec.width = width;
    spec.height = height;
    spec.title = t.settings.title;
    spec.menu_bar = false;
    backend().open_main(spec);
    t.dialog_main = main;
    // Cleared for each dialog, so that an earlier OK does not count as the answer to this one.
    t.dialog_accepted = false;
  }

  // Makes only the record and returns its index. The caller fills in items and value first and
  // then passes control_spec to the backend, which creates the control.
  int add(int kind, ControlType type, Rect rect, const std::string& text) {
    Toolkit& t = toolkit();
    const int index = int(t.records.size());
    Record& r = init_widget_record(main, kind);
    r.rect = rect;
    r.text = text;
    return index;
  }

  // Prompt lines from y = vs down; returns the y below them.
  int prompt(const char* text) {
    Toolkit& t = toolkit();
    int y = t.vs;
    for (const std::string& line : split_items(text, t.settings.separator)) {
      const int i = add(kLabel, ControlType::Label, {t.hs / 2, y, t.W, t.ch}, line);
      backend().add_control(control_spec(i, ControlType::Label));
      y += t.ch;
    }
    return y;
  }

  void run(const char* routine) {
    backend().show_main(main);
    backend().run_main(main);
    // The callers read the answer from the records right after this returns, so the dialog must
    // have ended by then, while the records still exist.
    warn_if_display_lost(routine);
  }

  // The window goes before its records, and the records from first to the end of the table go
  // last. Widget records added by others during the dialog would be dropped with them.
  ~DialogWindow() {
    Toolkit& t = toolkit();
    backend().destroy_main(main);
    t.dialog_main = -1;
    discard_records(first);
  }
};

int window_width() {
  const Toolkit& t = toolkit();
  // 2 * (hs / 2) is not the same as hs: with hs = 5 the controls start at x = 2, and the sum of
  // both margins is 4.
  return t.W + 2 * t.metrics.frame_width + 2 * (t.hs / 2);
}

int window_chrome() {
  const Toolkit& t = toolkit();
  // The height besides the content; prompt starts its first line below the upper vs.
  return 2 * (t.vs + t.metrics.caption_height + t.metrics.frame_height);
}

}  // namespace

}  // namespace veltra::widgets

using namespace veltra::widgets;
using veltra::platform::ControlType;

extern "C" {

}  // extern "C"

namespace {

void show_message_box(const char* text, const char* routine) {
  // The level and state checks are left to the callers, which report under their own names.
  first_use();
  const Settings& s = toolkit().settings;
  backend().message(s.title.c_str(), with_line_breaks(text, s.separator).c_str());
  warn_if_display_lost(routine);
}

}  // namespace

extern "C" {

void message_box(const char* text) {
  // Unlike dwgmsg this does not go through refused, so the message may also appear between WGINI
  // and WGFIN.
  if (shown_elsewhere("MESSAGE_BOX")) return;
  show_message_box(text, "message_box");
}

void dwgmsg(const char* text) {
  if (refused("DWGMSG")) return;
  show_message_box(text, "dwgmsg");
}

int dwgbut(const char* text, int ival) {
  // The result is -1 when refused, 1 for yes and 0 for no; ival counts only as zero or not zero.
  if (refused("DWGBUT")) return -1;
  first_use();
  const Settings& s = toolkit().settings;
  const bool yes =
      backend().ask_yes_no(s.title.c_str(), with_line_breaks(text, s.separator).c_str(), ival != 0);
  warn_if_display_lost("dwgbut");
  return yes ? 1 : 0;
}

int dwglis(const char* text, const char* items, int isel) {
  if (refused("DWGLIS")) return -1;
  first_use();
  Toolkit& t = toolkit();
  const int lines = separators(text);
  std::vector<std::string> list = split_items(items, t.settings.separator);
  const int n = int(list.size());
  // An element out of range is reported and replaced by the first, and the dialog still opens.
  if (isel < 1 || isel > n) {
    show_message("DWGLIS", ">>>> Selected list element out of range");
    isel = 1;
  }
  // One row more than the items, up to 12: 3 items give 4 rows, 20 items give 12 and the rest is
  // reached by scrolling.
  const int rows = std::min(n + 1, 12);
  const int height = window_chrome() + t.vs + t.ch * (lines + rows + 2);
  DialogWindow window(window_width(), height);
  int y = window.prompt(text) + t.vs;
  const int list_index = window.add(kList, ControlType::List, {t.hs / 2, y, t.W, rows * t.ch}, "");
  // This reference is used only until the next add, which appends to the same table; afterwards
  // the record is reached by its index.
  Record& l = t.records[list_index];
  l.items = std::move(list);
  l.value = isel;
  veltra::platform::ControlSpec spec = control_spec(list_index, ControlType::List);
  spec.scrolls = true;
  backend().add_control(spec);
  y += rows * t.ch;
  const int ok = window.add(kOkButton, ControlType::PushButton, {t.hs / 2, y, t.W, 3 * t.ch / 2}, "OK");
  spec = control_spec(ok, ControlType::PushButton);
  spec.default_button = true;
  spec.takes_focus = true;
  backend().add_control(spec);
  backend().focus_control(list_index);
  window.run("dwglis");
  // The value is copied out before the destructor of window discards the record.
  return t.records[list_index].value;
}

const char* dwgtxt(const char* text, const char* cdef) {
  // The caller gets a pointer to this buffer, which the next call overwrites; it must not be
  // freed.
  static char result[kTextChars + 1];
  // Filled before the refusal test, so a refused call returns the default text; a null cdef gives
  // an empty one.
  veltra::copy_bounded(result, cdef ? cdef : "", kTextChars);
  if (refused("DWGTXT")) return result;
  first_use();
  Toolkit& t = toolkit();
  const int lines = separators(text);
  const int height = window_chrome() + t.ch * (lines + 5) + t.vs;
  DialogWindow window(window_width(), height);
  int y = window.prompt(text) + t.vs;
  const int field = window.add(kText, ControlType::TextField, {t.hs / 2, y, t.W, 3 * t.ch / 2}, result);
  veltra::platform::ControlSpec spec = control_spec(field, ControlType::TextField);
  spec.takes_focus = true;
  backend().add_control(spec);
  // The field is 3/2 character heights high, which leaves one height free above the button.
  y += 5 * t.ch / 2;
  // The button is 6 cw wide and centred in W: with W = 100 and cw = 5 it is 30 wide and starts 35
  // right of the margin.
  const int ok = window.add(kOkButton, ControlType::PushButton,
                            {t.hs / 2 + (t.W - 6 * t.cw) / 2, y, 6 * t.cw, 3 * t.ch / 2}, "OK");
  spec = control_spec(ok, ControlType::PushButton);
  spec.default_button = true;
  spec.takes_focus = true;
  backend().add_control(spec);
  backend().focus_control(field);
  window.run("dwgtxt");
  // Closed with its close box: the default text stays the answer.
  if (t.dialog_accepted) veltra::copy_bounded(result, t.records[field].text.c_str(), kTextChars);
  return result;
}

const char* dwgfil(const char* title, const char* file, const char* mask) {
  static char result[257];
  veltra::copy_bounded(result, file ? file : "", 256);
  if (refused("DWGFIL")) return result;
  first_use();
  std::string path = result;
  std::string m = mask ? mask : "";
  if (m.size() > size_t(kMaskChars)) m.resize(kMaskChars);
  // path carries the default in and the choice out. Without a choice result keeps the default; a
  // longer path is cut to 256 characters.
  if (backend().choose_file(title ? title : "", m.c_str(), path))
    veltra::copy_bounded(result, path.c_str(), 256);
  warn_if_display_lost("dwgfil");
  return result;
}

}  // extern "C"
