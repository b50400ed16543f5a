// The widget toolkit's table, settings and layout. Everything here is
// independent of the window system: positions and sizes are computed from
// the character metrics the backend reports, and the tests read them from
// the table without a display.
#pragma once

#include <string>
#include <vector>

#include "platform/widget_backend.h"

namespace veltra::widgets {

constexpr int kMaxWidgets = 200;
constexpr int kMaxDepth = 8;
constexpr int kTextChars = 132;  // text buffers: 132 characters and a zero
constexpr int kMaskChars = 80;
constexpr int kItemChars = 100;
// Window positions and sizes fit the window system's 16-bit coordinates.
constexpr int kMaxCoordinate = 32767;
// The largest height of draw widgets, as a factor of their parent's width.
constexpr float kMaxDrawFactor = 100.0f;
// The widest dialog width (swgwth, in characters) and spacing (swgspc):
// beyond them the layout would leave the window system's coordinates.
constexpr int kMaxWidthChars = 1000;
constexpr float kMaxSpacing = 1000.0f;

enum Kind {
  kMain = 0, kBase = 1, kLabel = 2, kCheck = 3, kPush = 4, kCommandButton = 5, kList = 6,
  kDropList = 7, kRadio = 8, kText = 9, kLabelledText = 10, kFile = 11, kScale = 13,
  kOkButton = 14, kQuitButton = 15, kPopup = 16, kPopupEntry = 17, kDraw = 18,
};
enum Layout { kHori = 0, kVert = 1, kForm = 2 };
enum State { kActive = 0, kInactive = 1, kInvisible = 2 };

using AnyCallback = void (*)();

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
};

struct Record {
  int kind = 0;
  int layout = kVert;
  int callback_form = 1;   // 1: id only, 0: id and user data; main: 1 = explicit size
  int depth = 1;
  int parent = 0;          // index of the parent record
  int value = 0;           // check state, 1-based selection, scale position
  float scale_value = 0;
  std::string text;        // text, file name or command buffer
  std::string mask;        // file mask
  int extra = 0;           // box: index of its first button; scale: digits
  AnyCallback callback = nullptr;
  void* user_data = nullptr;
  int state = kActive;
  Rect rect;               // where the control stands (main: outer window rectangle)
  int next_x = 0, next_y = 0;     // parents: where the next child goes
  int extent_w = 0, extent_h = 0; // bases: room their children take
  bool explicitly_placed = false;
  int last_base = -1;      // parents: their latest base child, until something follows it
  std::vector<std::string> items;
  float scale_min = 0, scale_max = 0;  // kept on the value label after a scale
  int range = 100;
  bool vertical = false;
  int label_index = -1;    // scale: its title label; labelled text: its label
  std::string label;       // file field: its menu entry
  bool open = false;       // main: its window exists
};

struct Settings {
  int width_setting = 20;
  float fx = 4.0f, fy = 0.5f;
  int margin_left = 0, margin_top = 0, margin_right = 0, margin_bottom = 0;
  int label_justify = 0;
  int button_justify = 1;  // push buttons centre their text unless set otherwise
  int list_type = 0;       // 0 AUTO, 1 SCRO, 2 NOSC
  bool box_horizontal = false, scale_vertical = false;
  bool centre = false;
  bool menu_ok = true, menu_quit = true, menu_help = true;
  std::string title, help;
  char separator = '|';
  int callback_mode = 1;
  int mode = 0;
  float step = 0;          // 0: no step set
  float draw_factor = 1.0f;
  bool has_position = false, has_size = false;
  int pos_x = 0, pos_y = 0, size_w = 0, size_h = 0;
  bool font_active = false;
  platform::FontChoice font;
};

// What a level keeps of its own while a nested level runs.
struct LevelState {
  int tw = 0, th = 0;
  bool shown = false, file_menu = false, has_graphics = false;
  int first_focus = -1;
};

struct Toolkit {
  int init_state = 0;
  int depth = 0;
  std::vector<Record> records;
  int main_of_depth[kMaxDepth + 1] = {};
  int saved_count[kMaxDepth + 1] = {};
  bool in_loop[kMaxDepth + 1] = {};
  LevelState outer_levels[kMaxDepth + 1];
  int focus_index = 0;
  int first_focus = -1;    // first focusable widget of the dialog being built
  int tw = 0, th = 0;
  platform::WidgetMetrics metrics{};
  bool metrics_read = false;
  int cw = 8, ch = 16;
  int hs = 32, vs = 8;
  int W = 160;
  bool shown = false;
  bool file_menu = false;  // the current level's "File" popup exists
  bool has_graphics = false;
  bool quitting = false;   // a Quit action closes every open level
  int dialog_main = -1;    // main record of a ready-made dialog while it runs
  bool dialog_accepted = false;  // its OK button was pressed
  Settings settings;
  // What dwgtxt, dwgfil and itmstr return.
  char text_answer[kTextChars + 1] = "";
  char file_answer[257] = "";
  char item_answer[kItemChars + 2] = "";
};

Toolkit& toolkit();
// True, with a warning, in a thread other than the one that owns the
// window system: the dialog or message box is not shown.
bool shown_elsewhere(const char* routine);
platform::WidgetBackend& backend();
// Tests: the headless backend from now on, whatever the display offers.
void use_headless_backend();

// Internal services of the creation routines.
void first_use();
void recompute_sizes();
void show_message(const char* caption, const char* text);
void show_message(const char* caption, const std::string& text);
// -1 after the message when the dialog or the parent cannot take a child
// (room for `records` more widgets).
int check_parent(int parent_id, const char* caption, int records = 1);
Record& init_widget_record(int parent_index, int kind);
// Places a child of natural height h; returns its rectangle.
Rect compute_child_geometry(int parent_index, int h);
int match_widget_keyword(const char* list, int n, const char* word, const char* caption);
void dispatch_callback(int index);
int open_main_widget(const char* layout, const char* caption, bool menu_bar);
void run_level();
// After a dialog's wait: a display lost before or during it is warned
// about in `routine`.
void warn_if_display_lost(const char* routine);
void handle_command(int n);
// Reads the texts of the text fields of a main window's level into their buffers.
void copy_texts_of_level(int main);
void register_callback(int id, AnyCallback routine, void* data, int form);
void scale_scrolled(int index, platform::ScrollCode code, int position);
void refresh_scale_label(int index);
int next_focus(int from, bool backward);
platform::WidgetEvents& toolkit_events();
// Creates the control of a record with the given rectangle.
platform::ControlSpec control_spec(int index, platform::ControlType type);
void note_focusable(int index);
int current_main();

// Item lists with the separator character.
std::vector<std::string> split_items(const char* list, char separator);
std::string with_line_breaks(const char* text, char separator);

// Discards the records from `from` on.
void discard_records(int from);
// Whether the widget's window still exists (its dialog level is open).
bool level_open(int index);
// Screen plots stop going into a draw widget of index `from` or later
// (its window is gone or its record discarded).
void detach_plot_host(int from);

}  // namespace veltra::widgets
