// Settings of the following widgets and dialogs, values set from the
// program, queries and the item-list routines.
#include <algorithm>
#include <cstring>

#include "kernel/kernel.h"
#include "text/text.h"
#include "veltra.h"
#include "widgets/toolkit.h"

namespace veltra::widgets {

namespace {

// A reference into the shared toolkit, so what the setters write here is what the creation
// routines read for the next widget.
Settings& settings() { return toolkit().settings; }

// Null is replaced by an empty string, which matches none of the keys that callers compare with
// and so ends in their error message.
std::string key3(const char* which) {
  std::string k = upcased_key(which ? which : "", 3);
  return k;
}

// True only while init_state is 1. Callers return without any change when it is false, and suffix
// just alters the end of the message.
bool in_dialog(const char* caption, const char* suffix = "!") {
  if (toolkit().init_state == 1) return true;
  show_message(caption, std::string(">>>> ") + caption + " must be used between WGINI and WGFIN" +
                            suffix);
  return false;
}

// The record of an id of one of the kinds; nullptr after the message.
Record* record_of(int id, std::initializer_list<int> kinds, const char* caption,
                  const char* message = ">>>> Not allowed ID") {
  Toolkit& t = toolkit();
  const int index = id - 1;
  // The bounds come first, so that the kind is read only from an existing record. The pointer
  // returned refers into the records themselves, so writes through it change the widget.
  if (index >= 0 && index < int(t.records.size()) &&
      std::find(kinds.begin(), kinds.end(), t.records[index].kind) != kinds.end())
    return &t.records[index];
  show_message(caption, message);
  return nullptr;
}

// Works by pointer difference, so r must point into the records array; a copy of a record has no
// index.
int index_of(const Record* r) { return int(r - toolkit().records.data()); }

// Stores the state in the record, then passes it to whatever represents the widget on the screen:
// a control, a menu entry or both.
void apply_state(int index, int state) {
  Toolkit& t = toolkit();
  Record& r = t.records[index];
  r.state = state;
  // A menu entry is either enabled or disabled, so the inactive and the invisible state both
  // disable it.
  if (r.kind == kPopupEntry) {
    backend().enable_menu_entry(current_main(), platform::kCommandPopupBase + index,
                                state == kActive);
    return;
  }
  // For these kinds the state is kept in the record and the backend is not told.
  if (r.kind == kPopup || r.kind == kMain || r.kind == kBase) return;
  backend().set_control_state(index, state);
  // A file widget has a text field and an entry in the File menu, and both must change together.
  if (r.kind == kFile)
    backend().enable_menu_entry(current_main(), platform::kCommandFileBase + index,
                                state == kActive);
}

// Applies one state to all records that make up the widget, so that its labels follow the control.
void set_attribute_state(Record& r, const char* value) {
  const int code = match_widget_keyword("ACTI+INAC+INVI", 3, value, "SWGATT");
  if (code == 0) return;
  Toolkit& t = toolkit();
  const int index = index_of(&r);
  // Keywords count from 1 and states from 0: INAC is the second keyword and becomes state 1.
  const int state = code - 1;
  if (r.kind == kRadio) {
    const int first = r.extra;
    // Any button of a box changes the whole box. The comparison of extra keeps adjoining boxes
    // apart: with boxes in records 4 to 6 and 7 to 9, the loop from 4 stops at 7, whose extra is
    // 7.
    for (int i = first; i < int(t.records.size()) && t.records[i].kind == kRadio &&
                        t.records[i].extra == first;
         ++i)
      apply_state(i, state);
    return;
  }
  apply_state(index, state);
  if (r.kind == kLabelledText && r.label_index >= 0) apply_state(r.label_index, state);
  if (t.records[index].kind == kScale) {
    // The record after the scale is its value label, as wgscl creates it. The title is optional
    // and has a label_index of -1 when absent.
    if (index + 1 < int(t.records.size())) apply_state(index + 1, state);
    const int title = t.records[index].label_index;
    if (title >= 0) apply_state(title, state);
  }
}

void set_attribute_list(Record& r, const char* items) {
  Toolkit& t = toolkit();
  r.items = split_items(items, t.settings.separator);
  // The selection stays if the new list is long enough, otherwise it goes back to the first item:
  // selection 5 with a new list of three becomes 1.
  if (r.value > int(r.items.size())) r.value = 1;
  backend().set_control_items(index_of(&r), r.items, r.value);
}

}  // namespace

}  // namespace veltra::widgets

using namespace veltra::widgets;
using veltra::upcased_key;

extern "C" {

void swgwth(int nwth) {
  // Widths beyond the window system's coordinates would overflow the layout.
  if (nwth == 0 || nwth < -100 || nwth > kMaxWidthChars) {
    show_message("SWGWTH", ">>>> Bad value!");
    return;
  }
  settings().width_setting = nwth;
  if (toolkit().metrics_read) recompute_sizes();
}

void swgspc(float xspc, float yspc) {
  // NaN and spacings beyond the window system's coordinates are refused too.
  if (!(xspc >= -100.001f && xspc <= kMaxSpacing) || !(yspc >= -100.001f && yspc <= kMaxSpacing)) {
    show_message("SWGSPC", ">>>> Bad value!");
    return;
  }
  settings().fx = xspc;
  settings().fy = yspc;
  if (toolkit().metrics_read) recompute_sizes();
}

void swgmrg(int ival, const char* side) {
  // Entries of the keyword table are four characters wide, hence the blank after TOP. An unmatched
  // side gives 0 and changes no margin.
  const int code = match_widget_keyword("LEFT+TOP +RIGH+BOTT", 4, side, "SWGMRG");
  Settings& s = settings();
  if (code == 1) s.margin_left = ival;
  if (code == 2) s.margin_top = ival;
  if (code == 3) s.margin_right = ival;
  if (code == 4) s.margin_bottom = ival;
}

void swgjus(const char* just, const char* which) {
  const std::string w = key3(which);
  if (w != "LAB" && w != "BUT") {
    show_message("SWGJUS", std::string(">>>> Not allowed parameter ") + (which ? which : ""));
    return;
  }
  // Stored as LEFT 0, CENT 1 and RIGH 2 in the field that which selects.
  const int code = match_widget_keyword("LEFT+CENT+RIGH", 3, just, "SWGJUS");
  if (code == 0) return;
  (w == "LAB" ? settings().label_justify : settings().button_justify) = code - 1;
}

void swgtyp(const char* type, const char* which) {
  const std::string w = key3(which);
  Settings& s = settings();
  if (w == "LIS") {
    // Stored as 0, 1 and 2 in the order of the keywords, the numbers add_list tests when it
    // decides on scrolling.
    const int code = match_widget_keyword("AUTO+SCRO+NOSC", 3, type, "SWGTYP");
    if (code) s.list_type = code - 1;
  } else if (w == "BOX" || w == "SCA") {
    const int code = match_widget_keyword("VERT+HORI", 2, type, "SWGTYP");
    // The two flags have opposite senses: box_horizontal is true for HORI, scale_vertical is true
    // for VERT.
    if (code) (w == "BOX" ? s.box_horizontal : s.scale_vertical) = w == "BOX" ? code == 2 : code == 1;
  } else {
    show_message("SWGTYP", std::string(">>>> Not allowed parameter ") + (which ? which : ""));
  }
}

void swgopt(const char* opt, const char* which) {
  if (upcased_key(which ? which : "") != "POSI") {
    show_message("SWGOPT", std::string(">>>> Not allowed parameter ") + (which ? which : ""));
    return;
  }
  const int code = match_widget_keyword("STAN+CENT", 2, opt, "SWGOPT");
  // The last call decides: CENT turns centring on, and a later set_window_position turns it off
  // again.
  if (code) settings().centre = code == 2;
}

// The last three keywords switch on what the first three switch off, in the same order. NOQU is 2
// and clears menu_quit, QUIT is 5 and sets it; the other two flags keep their values.
void swgpop(const char* opt) {
  const int code = match_widget_keyword("NOOK+NOQU+NOHE+OK  +QUIT+HELP", 6, opt, "SWGPOP");
  Settings& s = settings();
  if (code == 1 || code == 4) s.menu_ok = code == 4;
  if (code == 2 || code == 5) s.menu_quit = code == 5;
  if (code == 3 || code == 6) s.menu_help = code == 6;
}

void swgmix(const char* c, const char* which) {
  if (match_widget_keyword("SEP ", 1, which, "SWGMIX") == 0) return;
  // Uses the first byte of c; null or an empty string keeps the old separator. The item-list
  // routines here and the list and box widgets split with the same character, so it must be set
  // before they are called.
  if (c && *c) settings().separator = *c;
}

void swgmod(const char* mode) {
  const int code = match_widget_keyword("AUTO+XWIN+ASCI", 3, mode, "SWGMOD");
  if (code) settings().mode = code - 1;
}

void swgstp(float step) {
  // The negated comparison refuses NaN as well as zero and negative values. A step can therefore
  // be replaced by another one here but not set back to zero.
  if (!(step > 0)) {
    show_message("SWGSTP", ">>>> Non positive paramter!");
    return;
  }
  settings().step = step;
}

void swgdrw(float factor) {
  if (!(factor > 0)) {
    show_message("SWGDRW", ">>>> Non positive paramter!");
    return;
  }
  // A draw widget higher than the window system's coordinates reach.
  if (!(factor <= kMaxDrawFactor)) {
    show_message("SWGDRW", ">>>> Bad value!");
    return;
  }
  settings().draw_factor = factor;
}

void swgfnt(const char* font, int nheight) {
  first_use();
  Toolkit& t = toolkit();
  std::string name = font ? font : "";
  std::string upper = name;
  for (char& c : upper) c = char(std::toupper((unsigned char)c));
  if (upper == "STANDARD") {
    if (!t.settings.font_active) return;
    int cw, ch;
    backend().select_font(nullptr, &cw, &ch);
    t.settings.font_active = false;
    t.cw = t.metrics.char_width;
    t.ch = t.metrics.char_height;
    recompute_sizes();
    return;
  }
  veltra::platform::FontChoice choice;
  choice.height = nheight;
  choice.bold = name.find("Bold") != std::string::npos;
  choice.italic = name.find("Italic") != std::string::npos;
  choice.face = name.find("Arial") != std::string::npos     ? "Arial"
                : name.find("Courier") != std::string::npos ? "Courier"
                                                            : name;
  int cw, ch;
  if (nheight <= 0 || nheight > veltra::platform::kMaxFontHeight ||
      !backend().select_font(&choice, &cw, &ch)) {
    show_message("SWGFNT", ">>>> Font cannot be loaded");
    return;
  }
  t.settings.font = choice;
  t.settings.font_active = true;
  t.cw = cw;
  t.ch = ch;
  recompute_sizes();
}

void set_dialog_title(const char* title) { settings().title = title ? title : ""; }

void set_dialog_help(const char* text) { settings().help = text ? text : ""; }

}  // extern "C"

namespace {

// Positions and sizes beyond the window system's 16-bit coordinates are
// refused, so that the layout's sums never overflow.
bool window_value_ok(int value, const char* caption) {
  if (value >= -kMaxCoordinate && value <= kMaxCoordinate) return true;
  show_message(caption, ">>>> Bad value!");
  return false;
}

void store_position(int nx, int ny) {
  Settings& s = settings();
  s.pos_x = nx;
  s.pos_y = ny;
  s.has_position = true;
  s.centre = false;
}

void store_size(int nw, int nh) {
  Settings& s = settings();
  s.size_w = std::max(nw, 0);
  s.size_h = std::max(nh, 0);
  s.has_size = true;
}

}  // namespace

extern "C" {

void set_window_position(int nx, int ny) {
  if (window_value_ok(nx, "SET_WINDOW_POSITION") && window_value_ok(ny, "SET_WINDOW_POSITION"))
    store_position(nx, ny);
}

void set_window_size(int nw, int nh) {
  if (window_value_ok(nw, "SET_WINDOW_SIZE") && window_value_ok(nh, "SET_WINDOW_SIZE"))
    store_size(nw, nh);
}

void set_window_geometry(int nx, int ny, int nw, int nh) {
  for (int value : {nx, ny, nw, nh})
    if (!window_value_ok(value, "SET_WINDOW_GEOMETRY")) return;
  store_position(nx, ny);
  store_size(nw, nh);
}

void swgbut(int id, int ival) {
  if (!in_dialog("SWGBUT")) return;
  Record* r = record_of(id, {kCheck, kPush}, "SWGBUT");
  // A wrong id has already been reported by record_of; a widget that is not active is left
  // unchanged without a message.
  if (!r || r->state != kActive) return;
  const int index = index_of(r);
  if (r->kind == kPush) {
    // A push button has no value to store. A value of 1 posts its command, and other values do
    // nothing.
    if (ival == 1) backend().post_command(current_main(), index);
    return;
  }
  r->value = ival == 1 ? 1 : 0;
  backend().set_control_value(index, r->value);
}

void swglis(int id, int isel) {
  if (!in_dialog("SWGLIS")) return;
  Record* r = record_of(id, {kList, kDropList}, "SWGLIS");
  if (!r || r->state != kActive) return;
  // Unlike add_list, which falls back to the first item, this keeps the current selection when
  // isel is out of range.
  if (isel < 1 || isel > int(r->items.size())) {
    show_message("SWGLIS", "<<<< Selected list element out of range");
    return;
  }
  r->value = isel;
  backend().set_control_value(index_of(r), isel);
}

void swgbox(int id, int isel) {
  if (!in_dialog("SWGBOX")) return;
  Toolkit& t = toolkit();
  Record* r = record_of(id, {kRadio}, "SWGBOX", ">>>> Not allowed ID!");
  // Only the first button has extra equal to its own index, so just the id returned by wgbox is
  // accepted. The inner test avoids a second message when record_of has already shown one.
  if (!r || r->extra != index_of(r)) {
    if (r) show_message("SWGBOX", ">>>> Not allowed ID!");
    return;
  }
  if (r->state != kActive) return;
  const int first = index_of(r);
  // The number of buttons is not stored, so it is counted from the run of radio records that share
  // extra.
  int n = 0;
  while (first + n < int(t.records.size()) && t.records[first + n].kind == kRadio &&
         t.records[first + n].extra == first)
    ++n;
  if (isel < 1 || isel > n) {
    show_message("SWGBOX", "<<<< Selected list element out of range");
    return;
  }
  // Every button is set, so the previous one is cleared: selection 2 of three sends 0, 1, 0. The
  // selection is then kept in the first record, where gwgbox reads it.
  for (int k = 0; k < n; ++k) backend().set_control_value(first + k, k + 1 == isel ? 1 : 0);
  t.records[first].value = isel;
}

void swgscl(int id, float xval) {
  if (!in_dialog("SWGSCL", "")) return;
  Toolkit& t = toolkit();
  Record* r = record_of(id, {kScale}, "SWGSCL");
  if (!r || r->state != kActive) return;
  const int index = index_of(r);
  // wgscl stored the limits in the record after the scale, so the two must stay next to each
  // other.
  const float lo = t.records[index + 1].scale_min, hi = t.records[index + 1].scale_max;
  if (!(xval >= lo && xval <= hi)) {
    show_message("SWGSCL", ">>>> Value is out of range!");
    return;
  }
  const double span = double(hi) - lo;
  // Reversed for a vertical scale, as in wgscl: 2.5 on a scale from 0 to 10 with range 100 is
  // position 25 horizontally and 75 vertically.
  const double f = span > 0 ? (r->vertical ? (hi - xval) / span : (xval - lo) / span) : 0;
  r->value = int(r->range * f);
  // The value itself is kept beside the position, so gwgscl returns it without the loss of
  // precision from the scale's steps.
  r->scale_value = xval;
  backend().set_control_value(index, r->value);
  refresh_scale_label(index);
}

void swgtxt(int id, const char* text) {
  if (!in_dialog("SWGTXT", "")) return;
  Record* r = record_of(id, {kText, kLabelledText}, "SWGTXT");
  if (!r || r->state != kActive) return;
  // Null clears the field, and longer text is cut to kTextChars bytes in both record and control.
  r->text = std::string(text ? text : "").substr(0, kTextChars);
  backend().set_control_text(index_of(r), r->text.c_str());
}

void swgfil(int id, const char* file) {
  if (!in_dialog("SWGFIL", "")) return;
  Record* r = record_of(id, {kFile}, "SWGFIL");
  if (!r || r->state != kActive) return;
  r->text = std::string(file ? file : "").substr(0, kTextChars);
  backend().set_control_text(index_of(r), r->text.c_str());
}

void swgfoc(int id) {
  if (!in_dialog("SWGFOC")) return;
  // These are the kinds that the creation routines pass to note_focusable; a new focusable kind
  // has to be added here as well.
  Record* r = record_of(id, {kPush, kText, kLabelledText, kFile, kOkButton, kQuitButton}, "SWGFOC",
                        ">>>> Not allowed ID!");
  if (!r || r->state != kActive) return;
  toolkit().focus_index = index_of(r);
  backend().focus_control(index_of(r));
}

void swgatt(int id, const char* value, const char* opt) {
  if (!in_dialog("SWGATT", "")) return;
  Toolkit& t = toolkit();
  const int code = match_widget_keyword("STAT+LIST", 2, opt, "SWGATT");
  if (code == 0) return;
  if (code == 1) {
    // The first record cannot be changed here, so ids start at 2. STAT takes any kind of widget,
    // while LIST requires a list or drop-down list.
    if (id < 2 || id > int(t.records.size())) {
      show_message("SWGATT", ">>>> Not allowed ID");
      return;
    }
    set_attribute_state(t.records[id - 1], value);
    return;
  }
  Record* r = record_of(id, {kList, kDropList}, "SWGATT");
  if (r) set_attribute_list(*r, value);
}

}  // extern "C"

namespace {

// The record of a query; nullptr after the message.
Record* queried(int id, std::initializer_list<int> kinds, const char* caption) {
  // Refused only in state 0, so queries also work in states where the setters, which demand 1, do
  // not.
  if (toolkit().init_state == 0) {
    show_message(caption, ">>>> No call to WGFIN before!");
    return nullptr;
  }
  return record_of(id, kinds, caption, "<<<< Not allowed ID");
}

void copy_text_out(int id, char* out, int kind, const char* caption) {
  // The kinds list needs two entries: a file query names kFile twice, a text query accepts plain
  // and labelled text fields.
  Record* r = queried(id, {kind == kFile ? kFile : kText, kind == kFile ? kFile : kLabelledText},
                      caption);
  // Tested after the query, so a wrong id is reported even without a buffer. With a buffer, a
  // wrong id yields an empty string.
  if (!out) return;
  if (!r) {
    out[0] = '\0';
    return;
  }
  const int index = index_of(r);
  // While the level is open the control holds the current text, which is copied into the record
  // first. After that the record's last text is used.
  if (level_open(index)) r->text = backend().control_text(index).substr(0, kTextChars);
  veltra::copy_bounded(out, r->text.c_str(), kTextChars);
}

}  // namespace

extern "C" {

int gwgxid(int id) {
  Record* r = queried(id, {kMain, kBase, kLabel, kCheck, kPush, kCommandButton, kList, kDropList,
                           kRadio, kText, kLabelledText, kFile, kScale, kOkButton, kQuitButton,
                           kPopup, kPopupEntry, kDraw},
                      "GWGXID");
  return r ? int(backend().control_handle(index_of(r))) : -1;
}

int gwgbut(int id) {
  Record* r = queried(id, {kCheck}, "GWGBUT");
  return r ? r->value : -1;
}

int gwglis(int id) {
  Record* r = queried(id, {kList, kDropList}, "GWGLIS");
  return r ? r->value : -1;
}

int gwgbox(int id) {
  Record* r = queried(id, {kRadio}, "GWGBOX");
  if (!r) return -1;
  // Any button of the box will do, because extra leads to the first record, which holds the
  // selection.
  return toolkit().records[r->extra].value;
}

float gwgscl(int id) {
  Record* r = queried(id, {kScale}, "GWGSCL");
  return r ? r->scale_value : -1.0f;
}

void gwgtxt(int id, char* text) { copy_text_out(id, text, kText, "GWGTXT"); }

void gwgfil(int id, char* file) { copy_text_out(id, file, kFile, "GWGFIL"); }

int gwgatt(int id, const char* opt) {
  Toolkit& t = toolkit();
  if (t.init_state != 1) {
    show_message("GWGATT", ">>>> GWGATT must be used between WGINI and WGFIN");
    return -1;
  }
  if (match_widget_keyword("STAT", 1, opt, "GWGATT") == 0) return -1;
  if (id < 2 || id > int(t.records.size())) {
    show_message("GWGATT", "<<<< Not allowed ID");
    return -1;
  }
  // The number counts from 0 in the order of swgatt's keywords, so 0 stands for ACTI.
  return t.records[id - 1].state;
}

const char* itmstr(const char* list, int n) {
  char* item = toolkit().item_answer;
  std::vector<std::string> items = split_items(list, settings().separator);
  if (n < 1 || n > int(items.size())) {
    show_message("ITMSTR", "<<<< Not allowed index");
    n = int(items.size());
  }
  veltra::copy_bounded(item, items[n - 1].c_str(), kItemChars + 1);
  return item;
}

int item_count(const char* list) {
  if (!list) return 1;
  // One more than the number of separators, so a separator at the end counts as one further item.
  // A null list also counts as one.
  return int(std::count(list, list + std::strlen(list), settings().separator)) + 1;
}

// Appends in place and returns the length of the added item, not of the list. On -1 the list is
// unchanged.
int append_item(char* list, int size, const char* item) {
  if (!list || size <= 0) return -1;
  const int used = veltra::trimmed_length(list);
  const int length = item ? veltra::trimmed_length(item) : 0;
  const int needed = used + (used > 0 ? 1 : 0) + length;
  // Equality is refused because the terminator needs a byte. With 3 characters in the list and an
  // item of 4, needed is 3 + 1 + 4 = 8, so size must be at least 9.
  if (needed >= size) return -1;
  int at = used;
  // The first item gets no separator in front, which keeps item_count from counting an empty item.
  if (used > 0) list[at++] = settings().separator;
  std::memcpy(list + at, item, size_t(length));
  list[at + length] = '\0';
  return length;
}

}  // extern "C"
