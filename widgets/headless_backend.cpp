// Headless widget backend: fixed metrics, controls kept as what they show,
// and event loops that run the queued script instead of waiting.
#include <cstdio>
#include <algorithm>
#include <deque>
#include <map>

#include "widgets/headless.h"
#include "widgets/toolkit.h"

namespace veltra::widgets {

namespace {

using platform::ControlSpec;
using platform::ControlType;

// What a live control shows at the moment. State 0 accepts user actions; in any other state apply
// ignores those aimed at it.
struct Control {
  ControlSpec spec;
  int value = 0;
  std::string text;
  int state = 0;
  std::vector<unsigned char> pixels;  // draw areas: the last picture, RGB rows
};

// One queued user action. The field number depends on the kind: the item for Select, the command
// for Menu and the position for Scroll. The id is a widget id, one more than the record index.
struct Event {
  enum Kind { Select, TypeText, Press, Menu, Scroll, Close, Call } kind;
  int id = 0;
  int number = 0;
  std::string text;
  platform::ScrollCode code = platform::kLineUp;
  std::function<void()> action;

  Event(Kind k, int i = 0, int n = 0, std::string t = {}) : kind(k), id(i), number(n), text(std::move(t)) {}
};

// All that the backend and the test functions share. Queues are used up from the front. Entries in
// controls vanish with their window, while windows and created keep theirs so that a test can look
// at a dialog after it has ended.
struct Script {
  std::deque<Event> events;
  std::deque<int> posted;  // commands posted to the running window
  std::deque<std::pair<bool, std::string>> files;
  std::deque<bool> answers;
  std::vector<bool> yes_no_defaults;
  std::vector<script::Message> messages;
  std::map<int, script::Window> windows;  // by main index
  std::map<int, Control> controls;        // by index, while their window exists
  std::map<int, ControlSpec> created;     // by index, as last created
  int focus = -1;
  // -1 while no loop runs.
  int running = -1;                       // main index of the innermost loop
};

Script& state() {
  static Script s;
  return s;
}

class HeadlessWidgets final : public platform::WidgetBackend {
 public:
  void set_events(platform::WidgetEvents* events) override { events_ = events; }
  platform::WidgetMetrics metrics() override { return {1280, 1024, 4, 4, 20, 8, 16}; }
  bool select_font(const platform::FontChoice* font, int* cw, int* ch) override {
    if (!font) {
      *cw = 8;
      *ch = 16;
      return true;
    }
    if (font->face.empty()) return false;
    *cw = (font->height + 1) / 2;
    *ch = font->height + font->height / 8;
    return true;
  }
  void message(const char* caption, const char* text) override {
    std::fprintf(stdout, "%s\n%s\n", caption, text);
    std::fflush(stdout);
    state().messages.push_back({caption, text});
  }
  bool ask_yes_no(const char* title, const char* text, bool yes_default) override {
    message(title, text);
    state().yes_no_defaults.push_back(yes_default);
    auto& answers = state().answers;
    if (answers.empty()) return yes_default;
    const bool yes = answers.front();
    answers.pop_front();
    return yes;
  }
  bool choose_file(const char*, const char*, std::string& path) override {
    auto& files = state().files;
    if (files.empty()) return false;
    auto [chosen, name] = files.front();
    files.pop_front();
    if (chosen) path = name;
    return chosen;
  }
  void open_main(const platform::MainSpec& spec) override {
    script::Window w;
    w.spec = spec;
    state().windows[spec.index] = w;
  }
  void move_main(int main, int x, int y, int width, int height) override {
    auto& s = state().windows[main].spec;
    s.x = x;
    s.y = y;
    s.width = width;
    s.height = height;
  }
  void show_main(int main) override { state().windows[main].shown = true; }
  void run_main(int main) override;
  void close_main(int main) override { state().windows[main].shown = false; }
  void destroy_main(int main) override {
    // The controls go with their window; the window's record stays for the tests.
    auto& controls = state().controls;
    for (auto it = controls.begin(); it != controls.end();)
      it = it->second.spec.main_index == main ? controls.erase(it) : std::next(it);
    state().windows[main].shown = false;
  }
  void add_menu_entry(int main, const char* popup, const char* label, int command) override {
    std::string entry = *popup ? std::string(popup) + "/" + label : std::string(label);
    state().windows[main].menu.push_back(entry + "=" + std::to_string(command));
  }
  void enable_menu_entry(int, int, bool) override {}
  void add_control(const ControlSpec& spec) override {
    Control c;
    c.spec = spec;
    c.value = spec.value;
    c.text = spec.text;
    state().controls[spec.index] = c;
    state().created[spec.index] = spec;
  }
  int control_value(int index) override { return find(index).value; }
  std::string control_text(int index) override { return find(index).text; }
  void set_control_value(int index, int value) override { find(index).value = value; }
  void set_control_text(int index, const char* text) override { find(index).text = text; }
  void set_control_items(int index, const std::vector<std::string>& items, int selected) override {
    Control& c = find(index);
    c.spec.items = items;
    c.value = selected;
    state().created[index].items = items;
  }
  void set_control_state(int index, int s) override { find(index).state = s; }
  void focus_control(int index) override {
    state().focus = index;
    if (events_) events_->focused(index);
  }
  void post_command(int, int command) override { state().posted.push_back(command); }
  long control_handle(int index) override { return index + 1; }
  // A draw area has no frame here: its inside is its rectangle.
  bool area_size(int index, int* width, int* height) override {
    auto it = state().controls.find(index);
    if (it == state().controls.end() || it->second.spec.type != ControlType::DrawArea) return false;
    *width = it->second.spec.width;
    *height = it->second.spec.height;
    return true;
  }
  void show_area_pixels(int index, const unsigned char* rgb, int stride) override {
    int w, h;
    if (!area_size(index, &w, &h)) return;
    auto& pixels = state().controls[index].pixels;
    pixels.resize(size_t(w) * size_t(h) * 3);
    for (int y = 0; y < h; ++y)
      std::copy_n(rgb + size_t(stride) * size_t(y), size_t(w) * 3, pixels.data() + size_t(w) * 3 * size_t(y));
  }
  void release_click_wait() override {}
  bool display_lost() override { return false; }

 private:
  Control& find(int index) {
    static Control none;
    auto it = state().controls.find(index);
    if (it != state().controls.end()) return it->second;
    none = Control{};
    return none;
  }
  int target(const Event& e) const;
  void apply(const Event& e);

  platform::WidgetEvents* events_ = nullptr;
};

// The widget an event means: its id, or for id 0 the first list or text
// field of the running window.
int HeadlessWidgets::target(const Event& e) const {
  if (e.id > 0) return e.id - 1;
  // The map is sorted by index, so the first match is the list or field created earliest in the
  // table. Controls of outer windows are skipped.
  for (auto& [index, c] : state().controls) {
    if (c.spec.main_index != state().running) continue;
    if (c.spec.type == ControlType::List || c.spec.type == ControlType::TextField) return index;
  }
  return -1;
}

// Plays one action as a user would cause it: change the control first, then report to the toolkit,
// which reads the new value back. An action for a missing or inactive control is dropped without
// notice.
void HeadlessWidgets::apply(const Event& e) {
  const int index = target(e);
  auto it = state().controls.find(index);
  Control* c = it == state().controls.end() ? nullptr : &it->second;
  switch (e.kind) {
    case Event::Select:
      if (!c || c->state != 0) return;
      c->value = e.number;
      events_->command(index);
      break;
    case Event::TypeText:
      if (!c || c->state != 0) return;
      // An edit field takes at most 132 characters, as the controls do.
      c->text = e.text.substr(0, kTextChars);
      // Typing reports only the focus and runs no command; the toolkit reads the text later, for
      // instance when accept_dialog copies the texts of the level.
      events_->focused(index);
      break;
    case Event::Press:
      if (!c || c->state != 0) return;
      // Toggled before the report, since act_on_control asks for the value while handling the
      // command.
      if (c->spec.type == ControlType::CheckBox) c->value = !c->value;
      events_->command(index);
      break;
    // Sent as it stands, without a look at any control.
    case Event::Menu: events_->command(e.number); break;
    case Event::Scroll:
      if (c && c->state == 0) events_->scroll(index, e.code, e.number);
      break;
    case Event::Close:
      close_main(state().running);
      events_->closed(state().running);
      break;
    case Event::Call: e.action(); break;
  }
}

// Runs posted commands and scripted actions until the window is closed or the script is empty.
// Loops can nest: an action or callback may open a dialog, whose own loop then draws on the same
// queues.
void HeadlessWidgets::run_main(int main) {
  Script& s = state();
  const int outer = s.running;
  s.running = main;
  auto open = [&] { return s.windows[main].shown; };
  while (open()) {
    // Posted commands are finished before the next user action starts.
    if (!s.posted.empty()) {
      const int command = s.posted.front();
      s.posted.pop_front();
      events_->command(command);
      continue;
    }
    if (s.events.empty()) break;
    Event e = std::move(s.events.front());
    // Removed before it is applied; otherwise a nested loop would find the same action at the
    // front and run it again.
    s.events.pop_front();
    apply(e);
  }
  // An empty script closes the window, as a user would.
  if (open()) close_main(main);
  // Gives the outer loop its window back, so that id 0 and the close box refer to that one again.
  s.running = outer;
}

// Only stores the action; nothing happens until the next event loop runs, so a test queues its
// script before calling wgfin or a dialog.
void queue(Event e) { state().events.push_back(std::move(e)); }

}  // namespace

platform::WidgetBackend& headless_widget_backend() {
  static HeadlessWidgets backend;
  return backend;
}

namespace script {

void select(int id, int item) { queue(Event(Event::Select, id, item)); }
void type(int id, const std::string& text) { queue(Event(Event::TypeText, id, 0, text)); }
void press(int id) { queue(Event(Event::Press, id)); }
void menu(int command) { queue(Event(Event::Menu, 0, command)); }
void scroll(int id, platform::ScrollCode code, int position) {
  Event e(Event::Scroll, id, position);
  e.code = code;
  queue(e);
}
void close() { queue(Event(Event::Close)); }
// The action may itself open a dialog; the entries queued behind it then go to that dialog first.
void call(std::function<void()> action) {
  Event e(Event::Call);
  e.action = std::move(action);
  queue(std::move(e));
}
// Shares one queue with cancel_file, so the choosers get their answers in the order queued.
void answer_file(const std::string& path) { state().files.push_back({true, path}); }
void cancel_file() { state().files.push_back({false, ""}); }
void answer_yes_no(bool yes) { state().answers.push_back(yes); }

std::vector<Message>& messages() { return state().messages; }
std::string last_message() {
  auto& m = state().messages;
  return m.empty() ? "" : m.back().caption + ": " + m.back().text;
}
// The pointer stays valid until clear(), but a later window with the same index overwrites what it
// shows.
Window* window(int main_id) {
  auto it = state().windows.find(main_id - 1);
  return it == state().windows.end() ? nullptr : &it->second;
}
// Still answers after the window has been destroyed, unlike the query functions below, which look
// at live controls.
const platform::ControlSpec* control(int id) {
  auto it = state().created.find(id - 1);
  return it == state().created.end() ? nullptr : &it->second;
}
const std::vector<unsigned char>* area_pixels(int id) {
  auto it = state().controls.find(id - 1);
  return it == state().controls.end() || it->second.pixels.empty() ? nullptr : &it->second.pixels;
}
// -1 means that no such control exists now, either because it was not created or because its
// window is gone.
int control_state(int id) {
  auto it = state().controls.find(id - 1);
  return it == state().controls.end() ? -1 : it->second.state;
}
std::string control_text(int id) {
  auto it = state().controls.find(id - 1);
  return it == state().controls.end() ? "" : it->second.text;
}
int control_value(int id) {
  auto it = state().controls.find(id - 1);
  return it == state().controls.end() ? -1 : it->second.value;
}
bool has_focus(int id) { return state().focus == id - 1; }
std::vector<bool>& yes_no_defaults() { return state().yes_no_defaults; }
// Drops the focus and the queued answers as well. Pointers obtained from window(), control() or
// area_pixels() are invalid afterwards.
void clear() { state() = Script{}; }

}  // namespace script

}  // namespace veltra::widgets
