// The window-system side of the widget toolkit. The toolkit (widgets/)
// keeps the widget table, computes every position and size and decides
// what each user action means; a backend only creates the controls at the
// rectangles it is given, reports user actions back as commands, and
// answers questions about what the user changed.
//
// Coordinates of controls are client coordinates of their main window,
// below its menu bar; main windows are given by their outer rectangle
// (frame, caption and menu bar included), as the toolkit's arithmetic
// computes it.
#pragma once

#include <string>
#include <vector>

namespace veltra::platform {

// The version of this interface; the module's "widgets" interface is
// looked up with it, so a module built from other sources is not used.
constexpr int kWidgetBackendAbi = 3;

// The tallest dialog font, in pixels; the window system is never asked for
// a taller one (no font has one, and a text of it would not fit the
// window system's 16-bit coordinates).
constexpr int kMaxFontHeight = 1000;

struct WidgetMetrics {
  int screen_width, screen_height;
  int frame_width, frame_height, caption_height;
  int char_width, char_height;  // of the standard dialog font
};

// Commands a main window receives, besides the table index of a control.
enum WidgetCommand {
  kCommandQuit = 900,
  kCommandOk = 901,
  kCommandHelp = 999,
  kCommandPopupBase = 1000,  // + index of a popup menu entry
  kCommandFileBase = 2000,   // + index of a file field: its "File" menu entry
};

// Scroll codes of a scale, as the toolkit interprets them.
enum ScrollCode { kLineUp, kLineDown, kPageUp, kPageDown, kThumbPosition, kThumbTrack, kTop,
                  kBottom, kScrollEnd };

// What kind of control to create; the toolkit's widget kinds map to these.
enum class ControlType {
  Label, CheckBox, PushButton, List, DropDown, Radio, TextField, ScaleBar, DrawArea,
};

struct ControlSpec {
  int index = 0;       // table index; also the command the control sends
  int main_index = 0;  // table index of its main window
  ControlType type = ControlType::Label;
  int x = 0, y = 0, width = 0, height = 0;
  std::string text;
  std::vector<std::string> items;  // lists and drop-down lists
  int value = 0;                   // check state, 1-based selection, scale position
  int range = 100;                 // scale: positions 0..range
  int justify = 0;                 // 0 left, 1 centre, 2 right (labels, push buttons)
  bool scrolls = false;            // list: with a scroll bar
  bool vertical = false;           // scale bar orientation
  bool default_button = false;     // pressed by Return anywhere in the window
  bool takes_focus = false;        // in the Tab order of the toolkit
};

struct MainSpec {
  int index = 0;
  int x = 0, y = 0, width = 0, height = 0;  // outer rectangle
  std::string title;
  bool menu_bar = true;
};

struct FontChoice {
  std::string face;  // "Arial", "Courier" or a font name
  int height = 0;
  bool bold = false, italic = false;
};

// User actions, reported by the backend while a dialog runs.
class WidgetEvents {
 public:
  virtual ~WidgetEvents() = default;
  virtual void command(int n) = 0;
  virtual void scroll(int index, ScrollCode code, int position) = 0;
  virtual void focused(int index) = 0;
  // Tab or Shift+Tab in a main window: the index to give the focus to, or -1.
  virtual int next_focus(int from, bool backward) = 0;
  // The main window was closed by the window system (its close box).
  virtual void closed(int main_index) = 0;
};

class WidgetBackend {
 public:
  virtual ~WidgetBackend() = default;
  virtual void set_events(WidgetEvents* events) = 0;
  virtual WidgetMetrics metrics() = 0;
  // Selects a dialog font (nullptr: the standard font) and returns its
  // average character width and its height with leading; false when the
  // font cannot be loaded.
  virtual bool select_font(const FontChoice* font, int* char_width, int* char_height) = 0;

  virtual void message(const char* caption, const char* text) = 0;
  // Yes/No box; true for Yes.
  virtual bool ask_yes_no(const char* title, const char* text, bool yes_default) = 0;
  // File-open dialog; `path` holds the start name and receives the choice.
  virtual bool choose_file(const char* title, const char* mask, std::string& path) = 0;

  virtual void open_main(const MainSpec& spec) = 0;
  virtual void move_main(int main_index, int x, int y, int width, int height) = 0;
  virtual void show_main(int main_index) = 0;
  // Runs events until the main window is closed (by close_main or its close box).
  virtual void run_main(int main_index) = 0;
  virtual void close_main(int main_index) = 0;
  // Frees the window and its controls after its loop has ended.
  virtual void destroy_main(int main_index) = 0;

  // Menu bar: entries under a popup (popup "" puts the entry in the bar itself).
  virtual void add_menu_entry(int main_index, const char* popup, const char* label,
                              int command) = 0;
  virtual void enable_menu_entry(int main_index, int command, bool enabled) = 0;

  virtual void add_control(const ControlSpec& spec) = 0;
  virtual int control_value(int index) = 0;  // check state, 1-based selection
  virtual std::string control_text(int index) = 0;
  virtual void set_control_value(int index, int value) = 0;
  virtual void set_control_text(int index, const char* text) = 0;
  virtual void set_control_items(int index, const std::vector<std::string>& items,
                                 int selected) = 0;
  // 0 active, 1 inactive (greyed), 2 invisible.
  virtual void set_control_state(int index, int state) = 0;
  virtual void focus_control(int index) = 0;
  // Simulated press: the command reaches the toolkit from the event loop.
  virtual void post_command(int main_index, int command) = 0;
  virtual long control_handle(int index) = 0;
  // A draw area's inside (its frame excluded) in pixels; false when the
  // control is no draw area or is gone.
  virtual bool area_size(int index, int* width, int* height) = 0;
  // Shows an RGB picture of the area's inside size (rows `stride` bytes
  // apart); the area repaints from its copy.
  virtual void show_area_pixels(int index, const unsigned char* rgb, int stride) = 0;
  // Ends the screen driver's wait for a click, if it is waiting.
  virtual void release_click_wait() = 0;
  // Whether the display went away while the process used it: the dialogs
  // then show nothing and their loops return at once.
  virtual bool display_lost() = 0;
};

}  // namespace veltra::platform
