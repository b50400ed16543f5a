// The widget table, the flow layout and the dialog levels: wgini, wgbas,
// wgfin, reawgt.
#include <algorithm>
#include <cstring>

#include "kernel/context.h"
#include "kernel/kernel.h"
#include "kernel/subsystem.h"
#include "platform/platform.h"
#include "veltra.h"
#include "widgets/toolkit.h"

namespace veltra::widgets {

namespace {
const ContextSlot<Toolkit> toolkit_slot;
}  // namespace

Toolkit& toolkit() { return toolkit_slot.get(); }

void show_message(const char* caption, const char* text) { backend().message(caption, text); }
void show_message(const char* caption, const std::string& text) {
  backend().message(caption, text.c_str());
}

// Positive settings count characters and negative ones are percentages of the screen width, for
// the vertical gap too. With cw 8, a width of 20 gives 160 pixels; on a 1920 pixel screen, -25
// gives 480.
void recompute_sizes() {
  Toolkit& t = toolkit();
  const Settings& s = t.settings;
  const int sw = t.metrics.screen_width;
  t.W = s.width_setting > 0 ? s.width_setting * t.cw : -s.width_setting * sw / 100;
  t.hs = s.fx < -0.001f ? int(-s.fx * float(sw) / 100) : int(s.fx * float(t.cw));
  t.vs = s.fy < -0.001f ? int(-s.fy * float(sw) / 100) : int(s.fy * float(t.ch));
  // The gaps are narrowed to 16 bits, so a gap of 40000 wraps to -25536.
  t.hs = int(short(t.hs));
  t.vs = int(short(t.vs));
}

// The metrics are read once, until use_headless_backend clears the flag. While a chosen font is
// active its cw and ch stay in force, but the derived sizes are recomputed on each call because
// the settings may have changed.
void first_use() {
  Toolkit& t = toolkit();
  if (!t.metrics_read) {
    t.metrics = backend().metrics();
    t.metrics_read = true;
  }
  if (!t.settings.font_active) {
    t.cw = t.metrics.char_width;
    t.ch = t.metrics.char_height;
  }
  recompute_sizes();
}

// Entries in the list are four characters plus a separator, hence the step of 5. In
// "VERT+HORI+FORM", HORI starts at offset 5 and returns 2. Longer words are cut to four
// characters, shorter ones padded with blanks, and a null word counts as empty. n must not exceed
// the number of entries.
int match_widget_keyword(const char* list, int n, const char* word, const char* caption) {
  std::string key = upcased_key(word ? word : "");
  key.resize(4, ' ');
  for (int i = 0; i < n; ++i) {
    if (std::strncmp(list + 5 * i, key.c_str(), 4) == 0) return i + 1;
  }
  show_message(caption, std::string(">>>> Not allowed parameter ") + (word ? word : ""));
  return 0;
}

int current_main() {
  Toolkit& t = toolkit();
  if (t.dialog_main >= 0) return t.dialog_main;
  // At depth 0 slot 1 is used, so after the outermost dialog has closed its main record is still
  // found.
  return t.main_of_depth[std::max(t.depth, 1)];
}

// The plot host is detached while the records still exist. The vector can only shrink here: a
// start at or past its end leaves it as it is.
void discard_records(int from) {
  Toolkit& t = toolkit();
  detach_plot_host(from);
  if (from < int(t.records.size())) t.records.resize(std::max(from, 0));
}

// Whether the widget's window still exists (its dialog level is open).
bool level_open(int index) {
  Toolkit& t = toolkit();
  // Walks back to the nearest main of the same depth, passing over records of nested dialogs that
  // lie between a widget and its own main.
  for (int m = index; m >= 0; --m)
    if (t.records[m].kind == kMain && t.records[m].depth == t.records[index].depth)
      return t.records[m].open;
  return false;
}

// Returns the parent's index, not its ID. The room for several records is tested before the caller
// appends one: with 199 in the table, a request for 2 is refused, so no widget is left half made.
int check_parent(int parent_id, const char* caption, int records) {
  Toolkit& t = toolkit();
  if (t.init_state != 1) {
    show_message(caption, ">>>> No call to WGINI before!");
    return -1;
  }
  const int index = parent_id - 1;
  const int count = int(t.records.size());
  // Only a parent of the dialog being built takes children.
  if (index < t.main_of_depth[t.depth] || index >= count ||
      (t.records[index].kind != kMain && t.records[index].kind != kBase)) {
    show_message(caption, ">>>> Not allowed parent ID!");
    return -1;
  }
  if (count + records > kMaxWidgets) {
    show_message(caption, ">>>> Too many widgets!");
    return -1;
  }
  return index;
}

// The reference holds only until the next append, which may move the vector's storage. Callers
// fetch other records after this call, as wgbas does with its parent.
Record& init_widget_record(int parent_index, int kind) {
  Toolkit& t = toolkit();
  Record r;
  r.kind = kind;
  r.parent = parent_index;
  r.depth = t.depth;
  t.records.push_back(std::move(r));
  return t.records.back();
}

namespace {

// The client origin of a parent: main widgets place children from their
// client area's corner, bases from their own position.
void parent_origin(const Record& p, int* x, int* y) {
  *x = p.kind == kMain ? 0 : p.rect.x;
  *y = p.kind == kMain ? 0 : p.rect.y;
}

// Keeps the room a base's children take, for the parents that place
// something after the base.
void grow_extents(int parent_index, int right, int bottom) {
  Toolkit& t = toolkit();
  // A child widens its base and the bases around that one, up to the main. For a base at x 40, a
  // child ending at 200 needs a width of 160.
  for (int i = parent_index; i >= 0 && t.records[i].kind == kBase; i = t.records[i].parent) {
    Record& b = t.records[i];
    b.extent_w = std::max(b.extent_w, right - b.rect.x);
    b.extent_h = std::max(b.extent_h, bottom - b.rect.y);
    if (b.parent == i) break;
  }
}

// Moves a parent's next position past its most recent child when that
// child is a base, so that what follows never overlaps the base.
void advance_past_base(Record& parent) {
  Toolkit& t = toolkit();
  const int last = parent.last_base;
  // Cleared first, so one base moves the position once, whatever the checks below decide.
  parent.last_base = -1;
  if (last < 0 || last >= int(t.records.size())) return;
  const Record& c = t.records[last];
  // A base placed by explicit position takes no room in the flow.
  if (c.kind != kBase || c.explicitly_placed) return;
  if (parent.layout == kVert)
    parent.next_y = std::max(parent.next_y, c.rect.y + std::max(c.rect.h, c.extent_h) + t.vs);
  else if (parent.layout == kHori)
    parent.next_x = std::max(parent.next_x, c.rect.x + std::max(c.rect.w, c.extent_w) + t.hs);
}

// These maxima become the window size in lay_out_and_show when the main has no explicit size.
void raise_extent(int x, int y, int w, int h) {
  Toolkit& t = toolkit();
  t.tw = std::max(t.tw, x + w + t.settings.margin_right);
  t.th = std::max(t.th, y + h + t.settings.margin_bottom);
}

}  // namespace

// Placing a child also moves the parent's next position, so call this once per child and in the
// order they should appear. In a form the flow position is not used, and the margins count towards
// the extents but do not shift the child.
Rect compute_child_geometry(int parent_index, int h) {
  Toolkit& t = toolkit();
  const Settings& s = t.settings;
  Record& p = t.records[parent_index];
  Rect r;
  if (p.layout == kForm) {
    int ox, oy;
    parent_origin(p, &ox, &oy);
    r.x = (s.has_position ? s.pos_x : 0) + ox;
    r.y = (s.has_position ? s.pos_y : 0) + oy;
    r.w = s.has_size ? s.size_w : t.W;
    r.h = s.has_size ? s.size_h : h;
  } else {
    advance_past_base(p);
    r.x = p.next_x;
    r.y = p.next_y;
    r.h = h;
    // With h 16, a gap of 8 and no margins this is 24, so a child at y 8 puts the next one at 32.
    const int vertical_room = h + t.vs + s.margin_top + s.margin_bottom;
    if (p.layout == kVert) {
      r.w = p.rect.w;
      p.next_y += vertical_room;
    } else {
      r.w = t.W;
      p.next_x += r.w + t.hs + s.margin_left + s.margin_right;
      // A row inside a vertical parent pushes that parent's next position below the row, using the
      // tallest child so far.
      if (p.kind == kBase) {
        Record& g = t.records[p.parent];
        if (g.layout == kVert) g.next_y = std::max(g.next_y, r.y + vertical_room);
      }
    }
    // The margins are added after the next position was advanced by both sides, so they are not
    // counted twice.
    r.x += s.margin_left;
    r.y += s.margin_top;
  }
  raise_extent(r.x, r.y, r.w, r.h);
  grow_extents(parent_index, r.x + r.w + s.margin_right, r.y + r.h + s.margin_bottom);
  return r;
}

namespace {

void build_menu_bar(int main_index) {
  Toolkit& t = toolkit();
  const Settings& s = t.settings;
  platform::WidgetBackend& b = backend();
  if (s.menu_ok) b.add_menu_entry(main_index, "&Exit", "&OK", platform::kCommandOk);
  if (s.menu_quit) b.add_menu_entry(main_index, "&Exit", "&Quit", platform::kCommandQuit);
  if (s.menu_help) b.add_menu_entry(main_index, "", "&Help", platform::kCommandHelp);
}

// Starts a new dialog level; false (after the message) at the ninth.
bool enter_level() {
  Toolkit& t = toolkit();
  if (t.init_state == 1) {
    if (t.depth >= kMaxDepth) {
      show_message("WGINI", ">>>> Too many nested widgets");
      return false;
    }
    // Widgets of an earlier nested dialog at the next depth go; a level
    // that is still being built keeps all of its own.
    if (t.in_loop[t.depth]) discard_records(t.saved_count[t.depth]);
    ++t.depth;
  } else {
    // The finished dialog's records were kept so that its values could be read; a new outermost
    // dialog starts from an empty table.
    if (t.init_state == 2) discard_records(0);
    t.depth = 1;
  }
  t.in_loop[t.depth] = false;
  // Marks where the level's own records begin; wgfin later moves it to their end. Hence
  // enter_level may discard down to it only when in_loop is set, or it would remove the level's
  // own widgets.
  t.saved_count[t.depth] = int(t.records.size());
  return true;
}

void place_main(Record& m) {
  Toolkit& t = toolkit();
  const Settings& s = t.settings;
  if (s.has_position) {
    m.rect.x = s.pos_x;
    m.rect.y = s.pos_y;
  } else if (t.depth > 1) {
    const Rect& outer = t.records[t.main_of_depth[t.depth - 1]].rect;
    m.rect.x = outer.x + 3 * outer.w / 4;
    m.rect.y = outer.y + 2 * outer.h / 3;
  }
  m.callback_form = s.has_size ? 1 : 0;
  m.rect.w = s.has_size ? s.size_w : t.W;
  m.rect.h = s.has_size ? s.size_h : t.ch;
  m.next_x = m.layout == kForm ? 0 : t.hs / 2;
  m.next_y = m.layout == kForm ? 0 : t.vs;
  // Centring comes last and overrides an explicit position.
  if (s.centre) {
    m.rect.x = (t.metrics.screen_width - m.rect.w) / 2;
    m.rect.y = (t.metrics.screen_height - m.rect.h) / 2;
  }
}

}  // namespace

int open_main_widget(const char* layout, const char* caption, bool menu_bar) {
  Toolkit& t = toolkit();
  first_use();
  const int outer_depth = t.depth;
  if (!enter_level()) return -1;
  const int index = int(t.records.size());
  Record& m = init_widget_record(-1, kMain);
  m.parent = 0;
  t.main_of_depth[t.depth] = index;
  const int code = match_widget_keyword("VERT+HORI+FORM", 3, layout, caption);
  // A bad layout word takes back both the record and the level, so the outer dialog can go on
  // being built.
  if (code == 0) {
    discard_records(index);
    t.depth = outer_depth;
    return -1;
  }
  m.layout = code == 1 ? kVert : code == 2 ? kHori : kForm;
  place_main(m);
  // The outer level's extents and flags are saved before the reset below; run_level puts them back
  // when this level closes.
  if (t.depth > 1)
    t.outer_levels[t.depth - 1] = {t.tw, t.th, t.shown, t.file_menu, t.has_graphics, t.first_focus};
  t.tw = t.th = 0;
  t.shown = false;
  t.file_menu = false;
  t.has_graphics = false;
  t.first_focus = -1;
  platform::MainSpec spec;
  spec.index = index;
  spec.x = m.rect.x;
  spec.y = m.rect.y;
  spec.width = m.rect.w;
  spec.height = m.rect.h;
  spec.title = t.settings.title;
  spec.menu_bar = menu_bar;
  backend().open_main(spec);
  m.open = true;
  if (menu_bar) build_menu_bar(index);
  t.init_state = 1;
  return index + 1;
}

void note_focusable(int index) {
  Toolkit& t = toolkit();
  if (t.first_focus < 0) {
    t.first_focus = index;
    t.focus_index = index;
  }
}

namespace {

// Sizes and shows the window of the current level.
void lay_out_and_show() {
  Toolkit& t = toolkit();
  const int main = current_main();
  Record& m = t.records[main];
  const platform::WidgetMetrics& mt = t.metrics;
  // Measured once, before the first showing. With tw 176, hs 32 and a frame of 4, the width is 176
  // + 16 + 8 = 200. Centring is repeated because the size has changed.
  if (!m.callback_form && !t.shown) {
    m.rect.w = t.tw + t.hs / 2 + 2 * mt.frame_width;
    m.rect.h = t.th + t.vs + 2 * mt.caption_height + 2 * mt.frame_height;
    if (t.settings.centre) {
      m.rect.x = (mt.screen_width - m.rect.w) / 2;
      m.rect.y = (mt.screen_height - m.rect.h) / 2;
    }
    backend().move_main(main, m.rect.x, m.rect.y, m.rect.w, m.rect.h);
  }
  if (!t.shown) {
    backend().show_main(main);
    if (t.first_focus >= 0) backend().focus_control(t.first_focus);
    t.shown = true;
  }
}

}  // namespace

void copy_texts_of_level(int main) {
  Toolkit& t = toolkit();
  if (!t.records[main].open) return;
  const int depth = t.records[main].depth;
  for (int i = main + 1; i < int(t.records.size()); ++i) {
    Record& r = t.records[i];
    // The depth test skips nested dialogs' records, whose controls belong to another window.
    if (r.depth != depth || (r.kind != kText && r.kind != kLabelledText && r.kind != kFile))
      continue;
    r.text = backend().control_text(i).substr(0, kTextChars);
  }
}

void warn_if_display_lost(const char* routine) {
  if (backend().display_lost()) veltra::warn_display_lost(routine);
}

// Runs the current level's window until it closes, then leaves the level.
void run_level() {
  Toolkit& t = toolkit();
  const int level = t.depth;
  const int main = current_main();
  t.settings.has_size = t.settings.has_position = false;
  t.in_loop[level] = true;
  if (!t.quitting) backend().run_main(main);
  warn_if_display_lost("wgfin");
  // The texts as they were when the window closed stay readable.
  copy_texts_of_level(main);
  backend().destroy_main(main);
  detach_plot_host(main);
  t.records[main].open = false;
  t.in_loop[level] = false;
  t.depth = std::max(t.depth - 1, 0);
  t.settings.has_size = t.settings.has_position = false;
  t.settings.margin_left = t.settings.margin_top = 0;
  t.settings.margin_right = t.settings.margin_bottom = 0;
  if (t.depth == 0) {
    t.init_state = 2;
    t.quitting = false;
    if (t.settings.font_active) {
      int cw, ch;
      backend().select_font(nullptr, &cw, &ch);
      t.settings.font_active = false;
    }
  } else {
    const LevelState& outer = t.outer_levels[t.depth];
    t.tw = outer.tw;
    t.th = outer.th;
    t.shown = outer.shown;
    t.file_menu = outer.file_menu;
    t.has_graphics = outer.has_graphics;
    t.first_focus = outer.first_focus;
  }
}

}  // namespace veltra::widgets

using namespace veltra::widgets;

extern "C" {

int wgini(const char* layout) { return open_main_widget(layout, "WGINI", true); }

int wgbas(int ip, const char* layout) {
  const int parent = check_parent(ip, "WGBAS");
  if (parent < 0) return -1;
  const int code = match_widget_keyword("VERT+HORI+FORM", 3, layout, "WGBAS");
  if (code == 0) return -1;
  Toolkit& t = toolkit();
  const Settings& s = t.settings;
  const int index = int(t.records.size());
  Record& b = init_widget_record(parent, kBase);
  b.layout = code == 1 ? kVert : code == 2 ? kHori : kForm;
  Record& p = t.records[parent];
  // In a form, the parent base's position is added only if that base was itself placed explicitly.
  if (p.layout == kForm) {
    const bool offset = p.kind == kBase && p.explicitly_placed;
    b.rect.x = (s.has_position ? s.pos_x : 0) + (offset ? p.rect.x : 0);
    b.rect.y = (s.has_position ? s.pos_y : 0) + (offset ? p.rect.y : 0);
    b.rect.w = s.has_size ? s.size_w : t.W;
    b.rect.h = s.has_size ? s.size_h : 0;
    b.explicitly_placed = true;
  } else {
    advance_past_base(p);
    // Height starts at 0 and the children's extents supply it. A base left empty moves a vertical
    // parent on by just the gap.
    b.rect = {p.next_x, p.next_y, t.W, 0};
  }
  b.next_x = b.rect.x;
  b.next_y = b.rect.y;
  t.records[parent].last_base = index;
  return index + 1;
}

void wgfin(void) {
  if (shown_elsewhere("WGFIN")) return;
  Toolkit& t = toolkit();
  if (t.init_state != 1) {
    if (t.init_state == 0) show_message("WGFIN", ">>>> No call to WGINI");
    return;
  }
  t.saved_count[t.depth] = int(t.records.size());
  lay_out_and_show();
  run_level();
}

// Shows the window early without running it. The level stays open for more widgets, but wgfin will
// then neither resize nor show it again.
void reawgt(void) {
  Toolkit& t = toolkit();
  if (t.init_state != 1) {
    if (t.init_state == 0) show_message("REAWGT", ">>>> No call to WGINI");
    return;
  }
  lay_out_and_show();
}

}  // extern "C"
