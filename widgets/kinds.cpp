// The creation routines of the widget kinds: each adds its records, places
// them with the flow layout and creates the controls.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "kernel/kernel.h"
#include "text/text.h"
#include "veltra.h"
#include "widgets/toolkit.h"

namespace veltra::widgets {

using platform::ControlType;

// Fills the spec from the record by reading it once, so rect, text, items, value, range and
// vertical must be set before the call. Callers then adjust single spec fields such as scrolls or
// takes_focus, which changes the control to be created but not the record.
platform::ControlSpec control_spec(int index, ControlType type) {
  Toolkit& t = toolkit();
  const Record& r = t.records[index];
  veltra::platform::ControlSpec spec;
  spec.index = index;
  spec.main_index = current_main();
  spec.type = type;
  spec.x = r.rect.x;
  spec.y = r.rect.y;
  spec.width = r.rect.w;
  spec.height = r.rect.h;
  spec.text = r.text;
  spec.items = r.items;
  spec.value = r.value;
  spec.range = r.range;
  spec.vertical = r.vertical;
  // Text fields, lists and scales also get the label justification; PushButton is the one type
  // that uses the button setting.
  spec.justify = type == ControlType::PushButton ? t.settings.button_justify
                                                 : t.settings.label_justify;
  return spec;
}

namespace {

// Null becomes an empty string, and the limit counts bytes.
std::string bounded(const char* text, int n) {
  std::string s = text ? text : "";
  if (int(s.size()) > n) s.resize(n);
  return s;
}

// One and a half character heights in integer arithmetic: ch = 15 gives 45 / 2 = 22.
int button_height() { return 3 * toolkit().ch / 2; }

// The common steps of a control: record, place, create. Returns its index.
int add_widget(int parent, int kind, ControlType type, int h, const std::string& text,
               bool focusable) {
  Toolkit& t = toolkit();
  // Taken before init_widget_record, because the size at this point is the index the new record
  // will have.
  const int index = int(t.records.size());
  Record& r = init_widget_record(parent, kind);
  r.text = text;
  r.rect = compute_child_geometry(parent, h);
  // The spec is built after text and rect are stored, since control_spec reads them back from the
  // record by index.
  veltra::platform::ControlSpec spec = control_spec(index, type);
  spec.takes_focus = focusable;
  backend().add_control(spec);
  if (focusable) note_focusable(index);
  return index;
}

// Returns a selection from 1 to n unchanged. Otherwise it shows the message and returns 1, so
// creation goes on: isel = 0 or isel = 4 with three items both select the first. With n = 0 the
// result is still 1.
int checked_selection(int isel, int n, const char* caption, const char* text) {
  if (isel <= 0 || isel > n) {
    show_message(caption, text);
    return 1;
  }
  return isel;
}

// A list box or drop-down list.
int add_list(int ip, const char* items, int isel, bool drop_down) {
  const char* caption = drop_down ? "WGDLIS" : "WGLIS";
  const int parent = check_parent(ip, caption);
  if (parent < 0) return -1;
  Toolkit& t = toolkit();
  std::vector<std::string> list = split_items(items, t.settings.separator);
  const int n = int(list.size());
  isel = checked_selection(isel, n, caption, "<<<< Selected list element out of range");
  const int type = t.settings.list_type;
  // Type 1 forces scrolling, type 0 scrolls from nine items on, and any other type does not
  // scroll. swgtyp stores these numbers.
  const bool scrolls = type == 1 || (type == 0 && n > 8);
  // A list that does not scroll is one line higher than its items: three items with ch = 16 give
  // 64. Under type 0 the height stops at nine lines, because eight items need 9 * ch and longer
  // lists scroll at that same height.
  const int h = drop_down ? button_height() : scrolls ? 9 * t.ch : (n + 1) * t.ch;
  const int index = int(t.records.size());
  Record& r = init_widget_record(parent, drop_down ? kDropList : kList);
  r.items = std::move(list);
  r.value = isel;
  r.rect = compute_child_geometry(parent, h);
  veltra::platform::ControlSpec spec = control_spec(index, drop_down ? ControlType::DropDown
                                                             : ControlType::List);
  spec.scrolls = scrolls;
  backend().add_control(spec);
  // Ids handed to the program are record indices plus one, so a valid id is at least 1 and -1 can
  // report failure.
  return index + 1;
}

// Places button k (> 0) of a box below or beside the first.
Rect next_box_button(int parent, const Rect& first, const Rect& previous, int k, int n) {
  Toolkit& t = toolkit();
  const Settings& s = t.settings;
  // first.w is already the width of one button, because wgbox divided it by n. With a row 300 wide
  // and three buttons, they start at offsets 0, 100 and 200.
  if (t.settings.box_horizontal) return {first.x + k * first.w, first.y, first.w, first.h};
  // In a kVert parent every button goes through the flow layout like a separate widget.
  if (t.records[parent].layout == kVert) return compute_child_geometry(parent, t.ch);
  // In the other layouts the flow layout placed just the first button, so the rest are stacked by
  // hand. With y = 10, h = 16, vs = 4 and no margins the next button starts at 30.
  Rect r = previous;
  r.y += r.h + t.vs + s.margin_top + s.margin_bottom;
  // Raised to the lower edge of the button plus the bottom margin, since compute_child_geometry is
  // not called for it and cannot account for the space.
  t.th = std::max(t.th, r.y + r.h + s.margin_bottom);
  return r;
}

}  // namespace

}  // namespace veltra::widgets

using namespace veltra::widgets;
using veltra::platform::ControlType;

extern "C" {

int wglab(int ip, const char* text) {
  const int parent = check_parent(ip, "WGLAB");
  if (parent < 0) return -1;
  return add_widget(parent, kLabel, ControlType::Label, toolkit().ch, bounded(text, 256), false) + 1;
}

int wgbut(int ip, const char* text, int ival) {
  const int parent = check_parent(ip, "WGBUT");
  if (parent < 0) return -1;
  Toolkit& t = toolkit();
  const int index = int(t.records.size());
  Record& r = init_widget_record(parent, kCheck);
  r.text = bounded(text, 256);
  r.value = ival != 0 ? 1 : 0;
  r.rect = compute_child_geometry(parent, t.ch);
  veltra::platform::ControlSpec spec = control_spec(index, ControlType::CheckBox);
  spec.value = ival == 1 ? 1 : 0;
  backend().add_control(spec);
  return index + 1;
}

int wgpbut(int ip, const char* text) {
  const int parent = check_parent(ip, "WGPBUT");
  if (parent < 0) return -1;
  return add_widget(parent, kPush, ControlType::PushButton, button_height(), bounded(text, 256),
                    true) + 1;
}

// The button shows text, while the record ends up holding command.
int wgcmd(int ip, const char* text, const char* command) {
  const int parent = check_parent(ip, "WGCMD");
  if (parent < 0) return -1;
  const int index = add_widget(parent, kCommandButton, ControlType::PushButton, button_height(),
                               bounded(text, 256), false);
  Record& r = toolkit().records[index];
  // Must follow add_widget: the control has been created with the caption by then, and storing the
  // command earlier would put it on the button.
  r.text = bounded(command, kTextChars);
  return index + 1;
}

int wglis(int ip, const char* items, int isel) { return add_list(ip, items, isel, false); }

int wgdlis(int ip, const char* items, int isel) { return add_list(ip, items, isel, true); }

// Creates one kRadio record and control per item, in consecutive records. The id of the first
// button stands for the whole box, and swgbox accepts no other.
int wgbox(int ip, const char* items, int isel) {
  const int parent = check_parent(ip, "WGBOX");
  if (parent < 0) return -1;
  Toolkit& t = toolkit();
  std::vector<std::string> list = split_items(items, t.settings.separator);
  const int n = int(list.size());
  isel = checked_selection(isel, n, "WGBOX", "<<<< Selected list element out of range");
  // Checked for the whole box before a record is added, so a box is never created in part. With
  // kMaxWidgets - 4 records present, five items are refused and four still fit.
  if (int(t.records.size()) + n > kMaxWidgets) {
    show_message("WGBOX", "<<<< Too many widgets!");
    return -1;
  }
  const int first = int(t.records.size());
  Rect r0 = compute_child_geometry(parent, t.ch);
  // Integer division, so a width of 100 shared by three buttons gives 33 each and leaves one unit
  // unused.
  if (t.settings.box_horizontal) r0.w /= n;
  Rect previous = r0;
  for (int k = 0; k < n; ++k) {
    const int index = int(t.records.size());
    Record& r = init_widget_record(parent, kRadio);
    r.value = isel;
    // The index of the first button, stored in all of them, ties the box together. The loops in
    // set_attribute_state and swgbox find its end where this number changes.
    r.extra = first;
    r.text = list[k];
    r.rect = k == 0 ? r0 : next_box_button(parent, r0, previous, k, n);
    previous = r.rect;
    veltra::platform::ControlSpec spec = control_spec(index, ControlType::Radio);
    // The record holds the selected position counted from 1, but a radio control takes just 0 or
    // 1.
    spec.value = k + 1 == isel ? 1 : 0;
    backend().add_control(spec);
  }
  return first + 1;
}

int wgtxt(int ip, const char* text) {
  const int parent = check_parent(ip, "WGTXT");
  if (parent < 0) return -1;
  return add_widget(parent, kText, ControlType::TextField, button_height(),
                    bounded(text, kTextChars), true) + 1;
}

int wgltxt(int ip, const char* label, const char* text, int nwth) {
  // The 2 is the number of records added here, the label and the field; wgscl passes its own count
  // in the same way.
  const int parent = check_parent(ip, "WGLTXT", 2);
  if (parent < 0) return -1;
  Toolkit& t = toolkit();
  const int label_index = int(t.records.size());
  Record& l = init_widget_record(parent, kLabel);
  l.text = bounded(label, 256);
  l.rect = compute_child_geometry(parent, button_height());
  // A copy, so that the field can be placed from the full row after another record has been added.
  const Rect whole = l.rect;
  veltra::platform::ControlSpec label_spec = control_spec(label_index, ControlType::Label);
  // Left-justified whatever swgjus has set for labels, because the field is laid over the right
  // end of the label's row.
  label_spec.justify = 0;
  backend().add_control(label_spec);
  const int index = int(t.records.size());
  Record& e = init_widget_record(parent, kLabelledText);
  e.text = bounded(text, kTextChars);
  e.label_index = label_index;
  // nwth is the field's share of the row in percent, held within 1 to 100. For a row 200 wide, 25
  // gives a field of 50 that starts at offset 150.
  const int width = int(float(std::clamp(nwth, 1, 100)) / 100.0f * float(whole.w));
  e.rect = {whole.x + whole.w - width, whole.y, width, whole.h};
  veltra::platform::ControlSpec spec = control_spec(index, ControlType::TextField);
  spec.takes_focus = true;
  backend().add_control(spec);
  note_focusable(index);
  return index + 1;
}

int wgfil(int ip, const char* label, const char* file, const char* mask) {
  const int parent = check_parent(ip, "WGFIL");
  if (parent < 0) return -1;
  Toolkit& t = toolkit();
  const int index = add_widget(parent, kFile, ControlType::TextField, button_height(),
                               bounded(file, kTextChars), true);
  Record& r = t.records[index];
  r.mask = bounded(mask, kMaskChars);
  r.label = bounded(label, 256);
  // The menu command is built from the record index, so the entry can be added only once the
  // record exists. apply_state computes the same number to enable or disable it.
  backend().add_menu_entry(current_main(), "File", r.label.c_str(),
                           veltra::platform::kCommandFileBase + index);
  t.file_menu = true;
  return index + 1;
}

// Adds an optional title label, the scale and a label for the value, in that order. The returned
// id is that of the scale. The value label has to follow the scale directly, because swgscl and
// set_attribute_state look for it at index + 1.
int wgscl(int ip, const char* label, float xmin, float xmax, float xval, int ndig) {
  const bool titled = label && veltra::trimmed_length(label) > 0;
  const int parent = check_parent(ip, "WGSCL", titled ? 3 : 2);
  if (parent < 0) return -1;
  // Written as a negated test so that NaN is refused too. Limits in the wrong order also end here,
  // since no value can satisfy both comparisons.
  if (!(xval >= xmin && xval <= xmax)) {
    show_message("WGSCL", ">>>> Value is out of range!");
    return -1;
  }
  Toolkit& t = toolkit();
  const Settings& s = t.settings;
  const int ch = t.ch;
  const bool vertical = s.scale_vertical;
  const int w0 = t.records[parent].layout == kForm && s.has_size ? s.size_w : t.W;
  // Room for title, scale and value label. With ch = 16 a titled horizontal scale gets 56: title
  // 16, gap 4, scale 16, gap 4, value 16. A vertical one with w0 = 300 gets 220, of which the
  // scale itself takes 200.
  const int h = vertical ? ch + 2 * w0 / 3 + ch / 4 : titled ? 3 * ch + ch / 2 : 2 * ch + ch / 4;
  Rect g = compute_child_geometry(parent, h);
  int label_index = -1;
  if (titled) {
    label_index = int(t.records.size());
    Record& l = init_widget_record(parent, kLabel);
    l.text = bounded(label, 256);
    l.rect = {g.x, g.y, g.w, ch};
    backend().add_control(control_spec(label_index, ControlType::Label));
    g.y += ch + ch / 4;
  }
  int range = 100;
  if (s.step > 0) {
    // The number of steps, rounded to the nearest: 0 to 10 in steps of 0.5 gives 20. A step larger
    // than the span still gives 1, and more than 10000 steps fall back to 100 after the message.
    const double n = std::floor(double(xmax - xmin) / s.step + 0.5);
    range = n > 10000 ? -1 : std::max(int(n), 1);
    if (range < 0) {
      show_message("WGSCL", ">>>> Too small step size!");
      range = 100;
    }
  }
  const double span = double(xmax) - xmin;
  // A vertical scale counts from the top, so position 0 is xmax. For 0 to 10 and a value of 7.5
  // with range 100, the position is 75 horizontally and 25 vertically. Equal limits give 0 and
  // avoid the division.
  const double f = span > 0 ? (vertical ? (xval - xmax) / -span : (xval - xmin) / span) : 0;
  const int index = int(t.records.size());
  Record& r = init_widget_record(parent, kScale);
  r.value = int(range * f + 0.5);
  r.scale_value = xval;
  r.extra = std::clamp(ndig, -1, 8);
  r.range = range;
  r.vertical = vertical;
  r.label_index = label_index;
  const int length = h - ch - ch / 4 - (titled && !vertical ? ch + ch / 4 : 0);
  r.rect = vertical ? Rect{g.x, g.y, ch, length} : Rect{g.x, g.y, g.w, length};
  backend().add_control(control_spec(index, ControlType::ScaleBar));
  Record& v = init_widget_record(parent, kLabel);
  // The limits live in the value label's record, not in the scale's; swgscl reads them from there.
  v.scale_min = xmin;
  v.scale_max = xmax;
  v.rect = vertical ? Rect{g.x + ch + t.cw, g.y + (length - ch) / 2, std::max(g.w - ch - t.cw, t.cw), ch}
                    : Rect{g.x, g.y + ch + ch / 4, g.w, ch};
  backend().add_control(control_spec(index + 1, ControlType::Label));
  // Comes last because the value label must exist before it can be refreshed.
  refresh_scale_label(index);
  return index + 1;
}

int wgok(int ip) {
  const int parent = check_parent(ip, "WGOK");
  if (parent < 0) return -1;
  return add_widget(parent, kOkButton, ControlType::PushButton, button_height(), "OK", true) + 1;
}

int wgquit(int ip) {
  const int parent = check_parent(ip, "WGQUIT");
  if (parent < 0) return -1;
  return add_widget(parent, kQuitButton, ControlType::PushButton, button_height(), "Quit", true) + 1;
}

}  // extern "C"

namespace {

// A popup menu or one of its entries: the parent must be of parent_kind.
int add_menu_record(int ip, const char* label, int parent_kind, const char* caption) {
  Toolkit& t = toolkit();
  if (t.init_state != 1) {
    show_message(caption, ">>>> No call to WGINI before!");
    return -1;
  }
  const int parent = ip - 1;
  const int main = current_main();
  // The parent must belong to the current main widget or come after it in the records, and it must
  // have the required kind. The bounds are tested first, so the kind is read from an existing
  // record.
  if (parent < main || parent >= int(t.records.size()) || t.records[parent].kind != parent_kind) {
    show_message(caption, ">>>> Not allowed parent ID!");
    return -1;
  }
  if (int(t.records.size()) >= kMaxWidgets) {
    show_message(caption, ">>>> Too many widgets!");
    return -1;
  }
  const int index = int(t.records.size());
  Record& r = init_widget_record(parent, parent_kind == kMain ? kPopup : kPopupEntry);
  r.text = bounded(label, 256);
  // A popup itself is just recorded. Its text reaches the backend as the menu name when an entry
  // is added, so a popup without entries adds nothing here.
  if (parent_kind == kPopup)
    backend().add_menu_entry(main, t.records[parent].text.c_str(), r.text.c_str(),
                             veltra::platform::kCommandPopupBase + index);
  return index + 1;
}

}  // namespace

extern "C" {

int wgpop(int ip, const char* label) { return add_menu_record(ip, label, kMain, "WGPOP"); }

int wgapp(int ip, const char* label) { return add_menu_record(ip, label, kPopup, "WGAPP"); }

int wgdraw(int ip) {
  const int parent = check_parent(ip, "WGDRAW");
  if (parent < 0) return -1;
  Toolkit& t = toolkit();
  // Within the window system's coordinates whatever the parent's width.
  const double h = std::clamp(double(t.settings.draw_factor) * double(t.records[parent].rect.w),
                              0.0, double(kMaxCoordinate));
  t.has_graphics = true;
  return add_widget(parent, kDraw, ControlType::DrawArea, int(h), "", false) + 1;
}

}  // extern "C"
