// The widget toolkit's windows on FLTK: one window per dialog level with a
// menu bar, and for every widget the FLTK control that behaves like it.
// The toolkit gives every rectangle; this file only creates, shows and
// reports what the user did.
#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_File_Chooser.H>
#include <FL/Fl_Hold_Browser.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Menu_Bar.H>
#include <FL/Fl_Return_Button.H>
#include <FL/Fl_Round_Button.H>
#include <FL/Fl_Scrollbar.H>
#include <FL/fl_ask.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/fltk/module.h"
#include "platform/fltk/widgets_dialogs.h"
#include "platform/widget_backend.h"

namespace veltra::fltk {

namespace {

using platform::ControlSpec;
using platform::ControlType;

constexpr Fl_Font kFont = FL_HELVETICA;
constexpr int kFontSize = 14;
// These are the same sizes metrics() reports, so the outer sizes the toolkit works out from them
// and the client sizes from client_width and client_height agree.
constexpr int kFrame = 4, kCaption = 20;

// A label as FLTK shows it literally: '@' starts a symbol, '&' a shortcut.
std::string literal_label(const std::string& text) {
  std::string out;
  for (char c : text) {
    // Doubling is FLTK's escape for both characters: "R&D" becomes "R&&D" and is drawn as "R&D".
    if (c == '@' || c == '&') out += c;
    out += c;
  }
  return out;
}

// A menu item's text without FLTK's path and shortcut syntax ('&' kept
// only where the toolkit gives it on purpose).
std::string menu_text(const std::string& text, bool keep_shortcut) {
  std::string out;
  for (char c : text) {
    // Unescaped, '/' would open a submenu and a leading '_' would draw a divider: "Save/Load"
    // becomes "Save\/Load", one entry.
    if (c == '/' || c == '\\' || c == '_') out += '\\';
    // With keep_shortcut, "&Open" stays as it is and marks the O; without it the '&' is doubled
    // and shows as a character.
    if (c == '&' && !keep_shortcut) out += '&';
    out += c;
  }
  return out;
}

class Backend;

// A dialog's window: Tab and Shift+Tab follow the toolkit's order, Return
// presses a focused push button, Escape does not close it.
class DialogWindow final : public Fl_Double_Window {
 public:
  DialogWindow(int x, int y, int w, int h, Backend& owner, int index)
      : Fl_Double_Window(x, y, w, h), owner_(owner), index_(index) {}
  int handle(int event) override;
  int index() const { return index_; }
  // Null when the dialog has no menu bar, which the menu methods test for. The bar is a child of
  // the window and is deleted with it.
  Fl_Menu_Bar* menu = nullptr;
  // Stays 0 without a menu bar. add_control passes it to make_widget, which moves every control
  // down by it.
  int top = 0;  // height of the menu bar

 private:
  Backend& owner_;
  int index_;
};

// A draw widget: a sunken frame around the picture a screen plot handed
// over, repainted from its copy; white until the first picture arrives.
class DrawArea final : public Fl_Box {
 public:
  DrawArea(int x, int y, int w, int h) : Fl_Box(FL_DOWN_BOX, x, y, w, h, nullptr) { color(FL_WHITE); }

  // The frame is taken off both sides together: with 2 pixels on each side, a widget 100 wide
  // leaves 96. A widget smaller than its frame gives 0, not a negative size.
  int inside_width() const { return std::max(w() - Fl::box_dw(box()), 0); }
  int inside_height() const { return std::max(h() - Fl::box_dh(box()), 0); }

  // The caller's rows must cover the inside size, which it can learn from area_size. The pixels
  // are copied at once, so the buffer need not outlive the call.
  void take_pixels(const unsigned char* rgb, int stride) {
    copy_picture(pixels_, rgb, stride, inside_width(), inside_height());
    redraw();
  }

  void draw() override {
    Fl_Box::draw();
    if (pixels_.empty() || !inside_width() || !inside_height()) return;
    // The line length must match the packed rows copy_picture makes: 96 pixels across are 288
    // bytes, whatever stride the caller's picture had.
    fl_draw_image(pixels_.data(), x() + Fl::box_dx(box()), y() + Fl::box_dy(box()), inside_width(),
                  inside_height(), 3, inside_width() * 3);
  }

 private:
  std::vector<unsigned char> pixels_;
};

// What the backend knows of one control, filed in controls_ under the toolkit's index. The widget
// belongs to its window, so erasing this record does not delete it.
struct Control {
  Fl_Widget* widget = nullptr;
  ControlType type = ControlType::Label;
  int main = 0;
  bool focusable = false;
  // Fl_Widget::label() keeps only the pointer, so this string must stay in place and unchanged for
  // as long as the widget shows it.
  std::string text;  // the label's own copy
};

// Turns the toolkit's indexes into FLTK objects and the user's input into events. Calls come in by
// index and are looked up with window() or find(); commands and scale movements go out through
// user_action, so they may be kept until run_main, while focus and close reports go straight to
// events_. window() finds nothing once the display is lost, but find() still does, so a method
// that uses find() and then touches the screen must test display_lost() itself.
class Backend final : public platform::WidgetBackend {
 public:
  // Only the pointer is kept, and it may be null: each use of events_ tests it first.
  void set_events(platform::WidgetEvents* events) override { events_ = events; }

  platform::WidgetMetrics metrics() override {
    int cw = 8, ch = 16;  // nothing is measured on a lost display
    if (!display_lost()) measure(kFont, kFontSize, &cw, &ch);
    return {Fl::w(), Fl::h(), kFrame, kFrame, kCaption, cw, ch};
  }

  bool select_font(const platform::FontChoice* font, int* cw, int* ch) override {
    // No font has a height outside these, and Xft would end the process
    // when asked for one.
    if (font && (font->height < 1 || font->height > platform::kMaxFontHeight)) return false;
    // Without a display the size is estimated and the current font stays: height 14 gives a width
    // of (14 + 1) / 2 = 7 and a line of 14 + 14 / 8 = 15.
    if (display_lost()) {
      *cw = font ? (font->height + 1) / 2 : 8;
      *ch = font ? font->height + font->height / 8 : 16;
      return true;
    }
    // Null goes back to the default font. The choice affects only controls added later, because
    // add_control reads font_ and size_ when it makes a widget.
    if (!font) {
      font_ = kFont;
      size_ = kFontSize;
      measure(font_, size_, cw, ch);
      return true;
    }
    // FL_HELVETICA is itself 0, so "some other face" needs a negative mark.
    Fl_Font base = font->face == "Arial" ? FL_HELVETICA : font->face == "Courier" ? FL_COURIER : -1;
    if (base < 0) {
      // Another face by its name, in the first free font slot; FLTK keeps
      // the name's pointer, so the name lives as long as the process.
      static std::string face;
      face = font->face;
      Fl::set_font(FL_FREE_FONT, face.c_str());
      base = FL_FREE_FONT;
    } else {
      // FLTK numbers the styles of a built-in face in a row, so they can be added: FL_COURIER plus
      // both is FL_COURIER_BOLD_ITALIC.
      base += (font->bold ? FL_BOLD : 0) + (font->italic ? FL_ITALIC : 0);
    }
    font_ = base;
    size_ = font->height;
    measure(font_, size_, cw, ch);
    return *cw > 0 && *ch > 0;
  }

  void message(const char* caption, const char* text) override {
    if (display_lost()) {
      // As the headless backend shows it.
      std::fprintf(stdout, "%s\n%s\n", caption, text);
      std::fflush(stdout);
      return;
    }
    // fl_close is FLTK's global button text. guarded_wait returns here even when the display goes
    // away inside the box, so the old text is put back in either case.
    const char* close = fl_close;
    fl_close = "OK";
    // False marks this as the module's own wait: commands that arrive while the box is up are
    // kept, not run.
    guarded_wait(false, [&] {
      fl_message_title(caption);
      // The text goes through "%s" so that a percent sign in it is not read as a format.
      fl_message("%s", text);
    });
    fl_close = close;
  }

  bool ask_yes_no(const char* title, const char* text, bool yes_default) override {
    if (display_lost()) {
      message(title, text);
      return yes_default;
    }
    bool yes = yes_default;
    // If the display goes away while the box is up, there is no answer to trust in yes, so the
    // default counts.
    if (!guarded_wait(false, [&] { yes = yes_no_box(title, text, yes_default); })) return yes_default;
    return yes;
  }

  bool choose_file(const char* title, const char* mask, std::string& path) override {
    if (display_lost()) return false;
    // FLTK's chooser separates its filters by tabs and takes the pattern from the parentheses:
    // "*.dat" gives "Mask (*.dat)", then "All Files (*)".
    std::string filter = std::string("Mask (") + mask + ")\tAll Files (*)";
    const char* chosen = nullptr;
    guarded_wait(false, [&] {
      chosen = fl_file_chooser(*title ? title : "Open", filter.c_str(), path.c_str());
    });
    // Null also means the user cancelled. path changes only on success, so the caller keeps its
    // old value otherwise.
    if (!chosen || display_lost()) return false;
    path = chosen;
    return true;
  }

  void open_main(const platform::MainSpec& spec) override {
    if (display_lost()) return;
    // The constructor makes the window FLTK's current group, so the menu bar made below becomes
    // its child without being added. The window stays unseen until show_main.
    auto* w = new DialogWindow(spec.x, spec.y, client_width(spec.width),
                               client_height(spec.height), *this, spec.index);
    w->copy_label(spec.title.c_str());
    w->color(FL_LIGHT2);
    // No child is stretched or moved when the window changes size; the toolkit alone places the
    // controls.
    w->resizable(nullptr);
    w->callback(on_close, this);
    if (spec.menu_bar) {
      w->top = kCaption;
      w->menu = new Fl_Menu_Bar(0, 0, w->w(), w->top);
      w->menu->textfont(kFont);
      w->menu->textsize(kFontSize);
    }
    // Closes the current group; otherwise the next widget made anywhere would land in this window.
    w->end();
    mains_[spec.index] = w;
  }

  void move_main(int main, int x, int y, int width, int height) override {
    DialogWindow* w = window(main);
    if (!w) return;
    w->resize(x, y, client_width(width), client_height(height));
    // With no resizable child FLTK leaves the bar at its old width, so it is fitted to the window
    // here.
    if (w->menu) w->menu->resize(0, 0, w->w(), w->top);
  }

  void show_main(int main) override {
    if (DialogWindow* w = window(main)) {
      w->show();
      Fl::check();
    }
  }

  // wgfin's loop: the program waits for the dialog, so the user's actions
  // run here, also those kept while the library was busy.
  void run_main(int main) override {
    DialogWindow* w = window(main);
    if (!w) return;
    // True marks a wait of the program: a command that arrives during Fl::wait() runs at once
    // instead of being kept.
    guarded_wait(true, [w] {
      for (;;) {
        // Kept actions come before the test and the wait, because one of them may close the
        // dialog; waiting first could block for an event that never comes.
        run_kept_actions();
        if (fltk::display_lost() || !w->shown()) break;
        Fl::wait();
      }
    });
  }

  void close_main(int main) override {
    // The window is only hidden. Its records stay, so the values and texts can still be read until
    // destroy_main.
    if (DialogWindow* w = window(main)) w->hide();
  }

  void destroy_main(int main) override {
    // Comes before the early returns, so that no action of this dialog can run later, even when
    // its window is not found or the display is lost.
    drop_kept_actions(main);
    auto found = mains_.find(main);
    if (found == mains_.end()) return;
    DialogWindow* w = found->second;
    // erase() returns the next valid iterator; stepping on from an erased entry would be
    // undefined. Only the records go here, the widgets go with their window.
    for (auto it = controls_.begin(); it != controls_.end();)
      it = it->second.main == main ? controls_.erase(it) : std::next(it);
    mains_.erase(main);
    // The window of a lost display stays as it is: hiding it is an X call.
    if (display_lost()) return;
    w->hide();
    // Deleting the window deletes its child controls too. FLTK does this from its event loop, not
    // inside this call.
    Fl::delete_widget(w);
    Fl::check();
  }

  void add_menu_entry(int main, const char* popup, const char* label, int command) override {
    DialogWindow* w = window(main);
    if (!w || !w->menu) return;
    // Only for commands below the popup base is an '&' in the text a shortcut mark; in the others
    // it is an ordinary character.
    const bool ours = command < platform::kCommandPopupBase;
    // The separating '/' is added after the escaping, so it alone splits the path: popup "File"
    // and label "Open/Close" give "File/Open\/Close".
    std::string path = *popup ? menu_text(popup, ours) + "/" : "";
    path += menu_text(label, ours);
    // Alt and the marked letter choose an entry of the bar itself, as
    // they open a popup.
    const char* mark = !*popup && ours ? std::strchr(label, '&') : nullptr;
    // "&Help" gives Alt+h; a label without a mark, or with '&' at its very end, gives 0, no
    // shortcut. The cast matters because tolower is undefined for negative values.
    const int shortcut = mark && mark[1] ? FL_ALT | std::tolower((unsigned char)mark[1]) : 0;
    // The number itself travels in the user data pointer, with nothing to free. on_menu turns it
    // back, and enable_menu_entry finds the entry by it.
    w->menu->add(path.c_str(), shortcut, on_menu, reinterpret_cast<void*>(long(command)));
    w->menu->redraw();
  }

  void enable_menu_entry(int main, int command, bool enabled) override {
    DialogWindow* w = window(main);
    if (!w || !w->menu) return;
    const Fl_Menu_Item* items = w->menu->menu();
    for (int i = 0; items && i < w->menu->size(); ++i) {
      auto& item = const_cast<Fl_Menu_Item&>(items[i]);
      // The array also holds the end marks of submenus, which have no label. The search does not
      // stop at a match, so all entries with this command change together.
      if (item.label() && item.user_data() == reinterpret_cast<void*>(long(command)))
        enabled ? item.activate() : item.deactivate();
    }
  }

  void add_control(const ControlSpec& spec) override;

  // Reading needs no X call, so this works on a lost display too. An unknown index, or a type
  // without a value, gives 0.
  int control_value(int index) override {
    Control* c = find(index);
    if (!c) return 0;
    switch (c->type) {
      case ControlType::CheckBox:
      case ControlType::Radio: return static_cast<Fl_Button*>(c->widget)->value();
      case ControlType::List: return static_cast<Fl_Hold_Browser*>(c->widget)->value();
      // Fl_Choice counts from 0 with -1 for nothing chosen, the browser from 1 with 0 for none.
      // Adding 1 makes them agree: the third item is 3 in both.
      case ControlType::DropDown: return static_cast<Fl_Choice*>(c->widget)->value() + 1;
      case ControlType::ScaleBar: return int(static_cast<Fl_Scrollbar*>(c->widget)->value());
      default: return 0;
    }
  }

  std::string control_text(int index) override {
    Control* c = find(index);
    if (!c) return "";
    if (c->type == ControlType::TextField) return static_cast<Fl_Input*>(c->widget)->value();
    return c->text;
  }

  // FLTK's value() setters run no callback, so a change made by the program does not come back as
  // a user action.
  void set_control_value(int index, int value) override {
    Control* c = find(index);
    if (!c || display_lost()) return;
    switch (c->type) {
      case ControlType::CheckBox:
      case ControlType::Radio: static_cast<Fl_Button*>(c->widget)->value(value); break;
      case ControlType::List: select_row(static_cast<Fl_Hold_Browser*>(c->widget), value); break;
      case ControlType::DropDown: static_cast<Fl_Choice*>(c->widget)->value(value - 1); break;
      case ControlType::ScaleBar: static_cast<Fl_Scrollbar*>(c->widget)->value(value); break;
      default: break;
    }
    c->widget->redraw();
  }

  void set_control_text(int index, const char* text) override {
    Control* c = find(index);
    if (!c || display_lost()) return;
    if (c->type == ControlType::TextField) {
      static_cast<Fl_Input*>(c->widget)->value(text);
    } else {
      c->text = literal_label(text);
      // The assignment may have moved the string's storage, so the label pointer has to be set
      // again.
      c->widget->label(c->text.c_str());
    }
    c->widget->redraw();
  }

  void set_control_items(int index, const std::vector<std::string>& items, int selected) override {
    Control* c = find(index);
    if (!c || display_lost()) return;
    fill_items(*c, items, selected);
  }

  void set_control_state(int index, int state) override {
    Control* c = find(index);
    if (!c || display_lost()) return;
    // State 0 is visible and usable, 1 visible but greyed, 2 hidden; any state but 0 also
    // deactivates the control.
    state == 0 ? c->widget->activate() : c->widget->deactivate();
    state == 2 ? c->widget->hide() : c->widget->show();
    // A hidden control does not paint over its old place, so the window has to.
    if (c->widget->parent()) c->widget->parent()->redraw();
  }

  void focus_control(int index) override {
    Control* c = find(index);
    if (!c || display_lost()) return;
    c->widget->take_focus();
    // Only the Focusing widgets report focus by themselves, so it is reported here for the other
    // types as well.
    if (events_) events_->focused(index);
  }

  void post_command(int main, int command) override {
    if (display_lost()) return;
    // The command is delivered from the event loop, not inside this call. on_posted owns the
    // Posted from here on and deletes it.
    Fl::add_timeout(0.0, on_posted, new Posted{main, command});
  }

  long control_handle(int index) override {
    if (display_lost()) return 0;
    // Dialogs are looked up before controls. A window that is not shown has no X window yet, hence
    // 0.
    if (DialogWindow* w = window(index)) return w->shown() ? long(fl_xid(w)) : 0;
    // One is added so that control 0 differs from "none": control 0 gives 1, control 7 gives 8.
    return find(index) ? index + 1 : 0;
  }

  bool area_size(int index, int* width, int* height) override {
    DrawArea* area = draw_area(index);
    if (!area) return false;
    *width = area->inside_width();
    *height = area->inside_height();
    return true;
  }

  void show_area_pixels(int index, const unsigned char* rgb, int stride) override {
    if (display_lost()) return;
    if (DrawArea* area = draw_area(index)) {
      area->take_pixels(rgb, stride);
      // Paints the new picture now rather than at the program's next wait; the check then handles
      // events that are pending.
      Fl::flush();
      Fl::check();
    }
  }

  void release_click_wait() override;
  // Inside this class the bare name means this member, so the namespace must be spelled out;
  // without it the function would call itself without end.
  bool display_lost() override { return fltk::display_lost(); }

  // From the windows: a command of dialog `main`, which runs the program's
  // callback, so it runs only where the program waits for it.
  void command(int main, int n) {
    // events_ is read when the action runs, which may be much later than the click, so a receiver
    // set in between gets the command.
    user_action(main, [this, n] {
      if (events_) events_->command(n);
    });
  }
  void focused(int index) {
    if (events_) events_->focused(index);
  }
  bool tab(DialogWindow& w, bool backward);
  bool press_focused_button();
  bool is_dialog(const Fl_Window* w) const {
    for (auto& [i, m] : mains_)
      if (m == w) return true;
    return false;
  }

 private:
  static void measure(Fl_Font font, int size, int* cw, int* ch) {
    fl_font(font, size);
    // The character width is the mean over these 52 letters, rounded to the nearest pixel: 390
    // pixels in all are 7.5 each, which gives 8. Change the letters and the divisor together.
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    *cw = int(fl_width(letters) / 52.0 + 0.5);
    *ch = fl_height();
  }
  static int client_width(int outer) { return std::max(outer - 2 * kFrame, 1); }
  // The toolkit gives outer sizes, FLTK wants the inside: an outer 200 x 120 becomes 192 x 92.
  // Tiny sizes stop at 1.
  static int client_height(int outer) { return std::max(outer - kCaption - 2 * kFrame, 1); }
  static void select_row(Fl_Hold_Browser* b, int row) {
    b->value(row);
    // Rows count from 1; with 0 there is no row to scroll into view.
    if (row > 0) b->middleline(row);
  }
  static void on_close(Fl_Widget* widget, void* data) {
    auto* w = static_cast<DialogWindow*>(widget);
    // FLTK also calls a window's callback for an Escape nobody used, with FL_SHORTCUT as the
    // event. The window manager's close button comes with another event and goes on below.
    if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape) return;
    w->hide();
    auto* self = static_cast<Backend*>(data);
    if (self->events_) self->events_->closed(w->index());
  }
  struct Posted {
    int main, command;
  };
  // The dialog a control or menu bar belongs to.
  static int main_of(Fl_Widget* widget) {
    // window() gives the window around a widget, not the widget itself, so a widget that is a
    // window is taken as it is.
    Fl_Window* w = widget->as_window() ? widget->as_window() : widget->window();
    for (auto& [index, m] : the()->mains_)
      if (m == w) return index;
    return -1;
  }
  static void on_menu(Fl_Widget* widget, void* data) {
    the()->command(main_of(widget), int(reinterpret_cast<long>(data)));
  }
  static void on_control(Fl_Widget* widget, void* data) {
    the()->command(main_of(widget), int(reinterpret_cast<long>(data)));
  }
  static void on_scroll(Fl_Widget* widget, void* data) {
    auto* bar = static_cast<Fl_Scrollbar*>(widget);
    // The position is read now, because a kept action may run after the bar has moved on; each
    // kept movement reports its own position.
    const int index = int(reinterpret_cast<long>(data)), position = int(bar->value());
    Backend* self = the();
    user_action(main_of(widget), [self, index, position] {
      if (self->events_) self->events_->scroll(index, platform::kThumbTrack, position);
    });
  }
  static void on_posted(void* data) {
    // Copied and freed before the command, which may run the program's callback and post further
    // commands.
    const Posted posted = *static_cast<Posted*>(data);
    delete static_cast<Posted*>(data);
    the()->command(posted.main, posted.command);
  }

  // The dialog's window; none once the display is lost, so that nothing
  // more is asked of it.
  DialogWindow* window(int main) {
    if (display_lost()) return nullptr;
    auto it = mains_.find(main);
    return it == mains_.end() ? nullptr : it->second;
  }
  // The pointer stays good while other controls are added, as map entries do not move, but not
  // after this control is erased by destroy_main.
  Control* find(int index) {
    auto it = controls_.find(index);
    return it == controls_.end() ? nullptr : &it->second;
  }
  DrawArea* draw_area(int index) {
    Control* c = find(index);
    return c && c->type == ControlType::DrawArea ? static_cast<DrawArea*>(c->widget) : nullptr;
  }
  Fl_Widget* make_widget(const ControlSpec& spec, int top, Control& c);
  void fill_items(Control& c, const std::vector<std::string>& items, int selected);

 public:
  static Backend* the();

 private:
  platform::WidgetEvents* events_ = nullptr;
  std::map<int, DialogWindow*> mains_;
  std::map<int, Control> controls_;
  Fl_Font font_ = kFont;
  int size_ = kFontSize;

  friend class DialogWindow;
};

Backend* Backend::the() {
  static Backend* backend = new Backend;  // never destroyed: windows die with the display
  return backend;
}

// Text fields and buttons report the focus they receive.
template <class Base>
class Focusing final : public Base {
 public:
  Focusing(int x, int y, int w, int h, int index) : Base(x, y, w, h), index_(index) {}
  int handle(int event) override {
    // The base class decides first: a widget that refuses the focus, such as an inactive one,
    // reports nothing.
    const int used = Base::handle(event);
    if (event == FL_FOCUS && used) Backend::the()->focused(index_);
    return used;
  }

 private:
  int index_;
};

// Must run between the window's begin() and end(), since the new widget joins FLTK's current
// group. Fonts, callbacks and contents are set by add_control.
Fl_Widget* Backend::make_widget(const ControlSpec& s, int top, Control& c) {
  // Positions count from below the menu bar: y 10 under a bar of 20 becomes 30. A zero or negative
  // size becomes 1.
  const int x = s.x, y = s.y + top, w = std::max(s.width, 1), h = std::max(s.height, 1);
  const Fl_Align justify =
      s.justify == 1 ? FL_ALIGN_CENTER : s.justify == 2 ? FL_ALIGN_RIGHT : FL_ALIGN_LEFT;
  switch (s.type) {
    case ControlType::Label: {
      auto* b = new Fl_Box(x, y, w, h);
      // Without FL_ALIGN_INSIDE FLTK would draw a left or right label beside the box, outside its
      // rectangle.
      b->align(justify | FL_ALIGN_INSIDE | FL_ALIGN_CLIP);
      return b;
    }
    case ControlType::CheckBox: return new Fl_Check_Button(x, y, w, h);
    case ControlType::PushButton: {
      Fl_Button* b = s.default_button ? new Focusing<Fl_Return_Button>(x, y, w, h, s.index)
                                      : static_cast<Fl_Button*>(new Focusing<Fl_Button>(x, y, w, h, s.index));
      if (s.justify != 1) b->align(justify | FL_ALIGN_INSIDE | FL_ALIGN_CLIP);
      return b;
    }
    case ControlType::List: {
      auto* b = new Fl_Hold_Browser(x, y, w, h);
      // Turns off the browser's '@' formatting codes, so list items need no literal_label.
      b->format_char(0);
      b->has_scrollbar(s.scrolls ? Fl_Browser_::VERTICAL_ALWAYS : Fl_Browser_::BOTH);
      b->when(FL_WHEN_CHANGED);
      return b;
    }
    case ControlType::DropDown: return new Fl_Choice(x, y, w, h);
    case ControlType::Radio: {
      auto* b = new Fl_Round_Button(x, y, w, h);
      // FL_RADIO_BUTTON would switch off every other radio button in the same parent. All controls
      // of a dialog share one parent, so separate groups would act as one.
      b->type(FL_TOGGLE_BUTTON);
      return b;
    }
    case ControlType::TextField: {
      auto* in = new Focusing<Fl_Input>(x, y, w, h, s.index);
      in->maximum_size(132);
      // Return is left to the window: it presses the default or focused button.
      in->when(FL_WHEN_RELEASE);
      return in;
    }
    case ControlType::ScaleBar: {
      auto* bar = new Fl_Scrollbar(x, y, w, h);
      bar->type(s.vertical ? FL_VERTICAL : FL_HORIZONTAL);
      bar->bounds(0, s.range);
      bar->step(1);
      bar->linesize(1);
      bar->slider_size(0.1);
      bar->value(s.value);
      return bar;
    }
    case ControlType::DrawArea: return new DrawArea(x, y, w, h);
  }
  return new Fl_Box(x, y, w, h);
}

void Backend::fill_items(Control& c, const std::vector<std::string>& items, int selected) {
  if (c.type == ControlType::List) {
    auto* b = static_cast<Fl_Hold_Browser*>(c.widget);
    b->clear();
    for (const std::string& item : items) b->add(item.c_str());
    // clear() drops the selection along with the rows, so it is set after the refill.
    select_row(b, selected);
  } else if (c.type == ControlType::DropDown) {
    auto* choice = static_cast<Fl_Choice*>(c.widget);
    choice->clear();
    // An empty item still takes its place in the list.
    for (const std::string& item : items) choice->add(item.empty() ? " " : menu_text(item, false).c_str());
    // Position 1 is FLTK's 0, and 0 becomes -1, nothing chosen.
    choice->value(selected - 1);
  }
  c.widget->redraw();
}

void Backend::add_control(const ControlSpec& s) {
  DialogWindow* w = window(s.main_index);
  if (!w) return;
  Control c;
  c.type = s.type;
  c.main = s.main_index;
  c.focusable = s.takes_focus;
  w->begin();
  c.widget = make_widget(s, w->top, c);
  w->end();
  Fl_Widget* widget = c.widget;
  widget->labelfont(font_);
  widget->labelsize(size_);
  if (s.type == ControlType::ScaleBar) {
    widget->callback(on_scroll, reinterpret_cast<void*>(long(s.index)));
  } else if (s.type != ControlType::Label && s.type != ControlType::DrawArea) {
    // The control's index doubles as its command number: on_control sends it on unchanged.
    widget->callback(on_control, reinterpret_cast<void*>(long(s.index)));
  }
  if (s.type == ControlType::TextField) {
    auto* in = static_cast<Fl_Input*>(widget);
    in->textfont(font_);
    in->textsize(size_);
    in->value(s.text.c_str());
  } else if (s.type == ControlType::List || s.type == ControlType::DropDown) {
    if (s.type == ControlType::List) {
      static_cast<Fl_Hold_Browser*>(widget)->textfont(font_);
      static_cast<Fl_Hold_Browser*>(widget)->textsize(size_);
    } else {
      static_cast<Fl_Choice*>(widget)->textfont(font_);
      static_cast<Fl_Choice*>(widget)->textsize(size_);
    }
  } else if (s.type != ControlType::ScaleBar && s.type != ControlType::DrawArea) {
    c.text = literal_label(s.text);
  }
  if (s.type == ControlType::CheckBox || s.type == ControlType::Radio)
    static_cast<Fl_Button*>(widget)->value(s.value);
  auto [it, fresh] = controls_.insert_or_assign(s.index, std::move(c));
  Control& kept = it->second;
  // The label is set only once the record is in the map: moving a short string copies its
  // characters to a new address, and a pointer taken before would dangle.
  if (!kept.text.empty()) kept.widget->label(kept.text.c_str());
  if (s.type == ControlType::List || s.type == ControlType::DropDown)
    fill_items(kept, s.items, s.value);
  // A list stays focusable whatever the toolkit says, as its arrow keys work only with the focus.
  if (!s.takes_focus && s.type != ControlType::List) kept.widget->clear_visible_focus();
  w->redraw();
}

bool Backend::tab(DialogWindow& w, bool backward) {
  if (!events_) return false;
  // Stays -1 when the focus is on none of this dialog's controls; the search for the next one then
  // starts from the dialog's own index.
  int from = -1;
  for (auto& [index, c] : controls_)
    if (c.main == w.index() && c.widget == Fl::focus()) from = index;
  const int next = events_->next_focus(from < 0 ? w.index() : from, backward);
  if (next < 0) return false;
  focus_control(next);
  return true;
}

bool Backend::press_focused_button() {
  for (auto& [index, c] : controls_) {
    if (c.widget != Fl::focus() || c.type != ControlType::PushButton) continue;
    // A greyed button does nothing, and false lets the key go on to FLTK's usual handling.
    if (!c.widget->active()) return false;
    c.widget->do_callback();
    return true;
  }
  return false;
}

int DialogWindow::handle(int event) {
  if (event == FL_KEYBOARD) {
    const int key = Fl::event_key();
    if (key == FL_Tab && owner_.tab(*this, Fl::event_state(FL_SHIFT))) return 1;
    if ((key == FL_Enter || key == FL_KP_Enter) && owner_.press_focused_button()) return 1;
  }
  // Reached when the owner did not use the key. The base class has Tab navigation of its own,
  // which goes by the order of the children, so the toolkit's order has to be tried first.
  return Fl_Double_Window::handle(event);
}

// Ends the screen driver's wait: a right-button release sent to every plot
// window (every window of the module that is no dialog).
void Backend::release_click_wait() {
  if (display_lost()) return;
  for (Fl_Window* w = Fl::first_window(); w; w = Fl::next_window(w)) {
    // Message boxes and the file chooser are no dialogs in mains_ either; the modal test keeps the
    // false click away from them.
    if (is_dialog(w) || !w->shown() || w->modal()) continue;
    XEvent e{};
    e.xbutton.type = ButtonRelease;
    e.xbutton.display = fl_display;
    e.xbutton.window = fl_xid(w);
    e.xbutton.root = RootWindow(fl_display, fl_screen);
    e.xbutton.x = w->w() / 2;
    e.xbutton.y = w->h() / 2;
    e.xbutton.button = Button3;
    // In X the state tells which buttons were down just before the event, so a release of button 3
    // carries its own mask.
    e.xbutton.state = Button3Mask;
    e.xbutton.same_screen = True;
    XSendEvent(fl_display, fl_xid(w), True, ButtonReleaseMask, &e);
  }
  // XSendEvent only queues the requests; without the flush they could sit in Xlib's buffer.
  XFlush(fl_display);
}

void* make_widget_backend() {
  if (!display_ready()) return nullptr;
  // The pointer travels as void*, so it must be the address of the WidgetBackend part, which need
  // not be that of the whole object.
  return static_cast<platform::WidgetBackend*>(Backend::the());
}

}  // namespace

// This only files the factory when the module is loaded. The display is not opened until "widgets"
// is first asked for with the matching version.
VELTRA_MODULE_INTERFACE("widgets", platform::kWidgetBackendAbi, make_widget_backend);

}  // namespace veltra::fltk
