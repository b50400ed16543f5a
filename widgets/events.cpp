// What the user's actions mean: commands of controls and menu entries,
// scale movements, focus and Tab order, and the callbacks they run.
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "kernel/context.h"
#include "text/text.h"
#include "veltra.h"
#include "widgets/toolkit.h"

// POSIX leaves the declaration of this variable to the program. run_command passes it on, so a
// started command inherits the current environment.
extern char** environ;

namespace veltra::widgets {

namespace {

using OneArgument = void (*)(int);
using OneAddress = void (*)(int*);
using TwoArguments = void (*)(int, void*);
using TwoAddresses = void (*)(int*, void*);

bool is_text_kind(int kind) { return kind == kText || kind == kLabelledText || kind == kFile; }

// The kinds at which Tab stops; next_focus passes over the others, such as lists, check boxes and
// scales.
bool takes_tab_focus(int kind) {
  return is_text_kind(kind) || kind == kPush || kind == kOkButton || kind == kQuitButton;
}

// The words of a command; "..." keeps blanks inside a word.
std::vector<std::string> command_words(const std::string& command) {
  // The text edit "my file" x gives three words: edit, my file and x. A quote cannot be escaped,
  // and one left open runs to the end of the command.
  std::vector<std::string> words;
  std::string word;
  bool quoted = false, any = false;
  for (char c : command) {
    if (c == '"') {
      quoted = !quoted;
      // Marks a word as begun even if it has no characters, so that "" yields an empty word
      // instead of nothing.
      any = true;
    } else if ((c == ' ' || c == '\t') && !quoted) {
      if (any) words.push_back(word);
      word.clear();
      any = false;
    } else {
      word += c;
      any = true;
    }
  }
  if (any) words.push_back(word);
  return words;
}

// The commands started and not yet reaped; kept apart from the widget
// table, which a reset clears.
const ContextSlot<std::vector<pid_t>> started_commands_slot;

std::vector<pid_t>& started_commands() { return started_commands_slot.get(); }

// Collects the commands that have ended, so that none stays a zombie.
void reap_commands() {
  auto& pids = started_commands();
  // With WNOHANG, waitpid returns 0 for a command that still runs; that one stays in the list. An
  // ended command and an error both drop the entry.
  std::erase_if(pids, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

// Starts a command without a shell and without waiting for it.
bool run_command(const std::string& command) {
  reap_commands();
  std::vector<std::string> words = command_words(command);
  if (words.empty()) return false;
  // The pointers lead into the strings of words, which must stay unchanged until the spawn call is
  // done. The list has to end with a null pointer.
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  pid_t pid;
  // Looks the program up in PATH. The result tells only whether the start succeeded; the exit
  // status of the command is not reported to anyone.
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
  started_commands().push_back(pid);
  return true;
}

// Quit: every open dialog level closes; each wgfin returns in turn.
void quit_all() {
  Toolkit& t = toolkit();
  // Set before the first window closes, so that code resuming after its event loop already finds
  // it.
  t.quitting = true;
  for (int i = 0; i < int(t.records.size()); ++i)
    if (t.records[i].kind == kMain && t.records[i].open) backend().close_main(i);
}

void show_help() {
  const Settings& s = toolkit().settings;
  if (s.help.empty()) return;
  backend().message(s.title.c_str(), with_line_breaks(s.help.c_str(), s.separator).c_str());
}

// A radio group is a run of neighbouring records whose extra holds the index of its first record.
// That first record keeps the 1-based choice for the group: with first = 4, pressing record 6
// switches 4 and 5 off and stores 3 in record 4.
void press_radio(int n) {
  Toolkit& t = toolkit();
  const int first = t.records[n].extra;
  int position = 0;
  for (int i = first; i < int(t.records.size()) && t.records[i].kind == kRadio &&
                      t.records[i].extra == first;
       ++i) {
    backend().set_control_value(i, i == n ? 1 : 0);
    if (i == n) position = i - first + 1;
  }
  t.records[first].value = position;
}

void choose_file_for(int index) {
  Toolkit& t = toolkit();
  if (index < 0 || index >= int(t.records.size()) || t.records[index].kind != kFile) return;
  std::string path = backend().control_text(index);
  // The chooser is titled with the entry the user picked.
  const Record& r = t.records[index];
  if (backend().choose_file(r.label.c_str(), r.mask.c_str(), path))
    backend().set_control_text(index, path.substr(0, kTextChars).c_str());
}

// Updates a control's value from the window and acts by its kind; false
// when the command is one that calls no callback.
bool act_on_control(int n) {
  // The value must be stored here before handle_command runs the callback, which can then query
  // the new state. OK and Quit return false because they close windows instead of running a
  // callback.
  Toolkit& t = toolkit();
  Record& r = t.records[n];
  switch (r.kind) {
    case kCheck: r.value = backend().control_value(n) ? 1 : 0; break;
    case kList:
    // Item numbers start at 1, so a control that reports no selection counts as showing its first
    // item.
    case kDropList: r.value = std::max(backend().control_value(n), 1); break;
    case kRadio: press_radio(n); break;
    case kCommandButton:
      // A failed start is reported, but the button's callback still runs.
      if (!run_command(r.text)) show_message("WGCMD", "Command '" + r.text + "' failed!");
      break;
    case kOkButton: accept_dialog(); return false;
    case kQuitButton: quit_all(); return false;
    default: break;
  }
  return true;
}

}  // namespace

std::string with_line_breaks(const char* text, char separator) {
  std::string s = text ? text : "";
  std::replace(s.begin(), s.end(), separator, '\n');
  return s;
}

std::vector<std::string> split_items(const char* list, char separator) {
  // Starting with one empty item means the result is never empty: a null or empty list gives one
  // item, and "a||b" gives a, an empty item and b.
  std::vector<std::string> items(1);
  for (const char* c = list ? list : ""; *c; ++c) {
    if (*c == separator)
      items.emplace_back();
    else
      items.back() += *c;
  }
  for (auto& item : items)
    if (item.size() > size_t(kItemChars)) item.resize(kItemChars);
  return items;
}

// Turns a record index into the widget id, which is one higher, and calls the routine in the form
// it was registered with. Records without a routine are skipped.
void dispatch_callback(int index) {
  Toolkit& t = toolkit();
  if (index < 0 || index >= int(t.records.size())) return;
  const Record& r = t.records[index];
  if (!r.callback) return;
  int id = index + 1;
  // Everything needed from the record is read before the call, since the routine itself may change
  // the record table.
  void* data = r.user_data;
  AnyCallback f = r.callback;
  const bool with_data = r.callback_form == 0;
  // Mode 1 passes the id by value, mode 0 passes its address. The cast must match the routine's
  // real signature, so the mode has to suit the routines that were registered.
  if (t.settings.callback_mode == 1) {
    if (with_data)
      reinterpret_cast<TwoArguments>(f)(id, data);
    else
      reinterpret_cast<OneArgument>(f)(id);
  } else {
    // The address is that of a local, so the routine must not keep it beyond the call.
    int copy = id;
    if (with_data)
      reinterpret_cast<TwoAddresses>(f)(&copy, data);
    else
      reinterpret_cast<OneAddress>(f)(&copy);
  }
}

// One number carries several meanings, tested in this order: the fixed Quit, OK and Help commands,
// a plain record index, a popup entry and a file button. The last two are a base plus a record
// index, so kCommandPopupBase + 5 runs the callback of record 5.
void handle_command(int n) {
  Toolkit& t = toolkit();
  const int count = int(t.records.size());
  if (n == platform::kCommandQuit) {
    quit_all();
  } else if (n == platform::kCommandOk) {
    accept_dialog();
  } else if (n == platform::kCommandHelp) {
    show_help();
  } else if (n >= 0 && n < count) {
    // Commands of controls that are not active are dropped, with neither a value change nor a
    // callback.
    if (t.records[n].state != kActive) return;
    if (act_on_control(n)) dispatch_callback(n);
  } else if (n >= platform::kCommandPopupBase && n < platform::kCommandPopupBase + count) {
    // A popup entry has no value to update, so its callback runs directly.
    dispatch_callback(n - platform::kCommandPopupBase);
  } else if (n >= platform::kCommandFileBase && n < platform::kCommandFileBase + count) {
    choose_file_for(n - platform::kCommandFileBase);
  }
}

namespace {

void show_scale_value(int index) {
  Toolkit& t = toolkit();
  const Record& r = t.records[index];
  char text[40];
  format_number(r.scale_value, r.extra, text, 39);
  // A scale's label is the record right after the scale, hence index + 1. The scale's extra gives
  // the digits, and the text is cut at 39 characters to leave room for the terminator.
  backend().set_control_text(index + 1, text);
}

// Works from the stored position: a line step is 1, a page step 10, and the result is held within
// the range. With value 95 and range 100, a page down gives 105 and then 100.
int scrolled_position(const Record& r, platform::ScrollCode code, int given, bool* moved) {
  int pos = r.value;
  *moved = true;
  switch (code) {
    case platform::kLineUp: pos -= 1; break;
    case platform::kLineDown: pos += 1; break;
    case platform::kPageUp: pos -= 10; break;
    case platform::kPageDown: pos += 10; break;
    case platform::kThumbPosition:
    case platform::kThumbTrack: pos = given; break;
    // Both branches lead to the upper limit, because a vertical scale has it at position 0 and a
    // horizontal one at the end of its range.
    case platform::kTop: pos = r.vertical ? 0 : r.range; break;
    case platform::kBottom: pos = r.vertical ? r.range : 0; break;
    default: *moved = false; break;
  }
  return std::clamp(pos, 0, r.range);
}

}  // namespace

// The record after the scale must exist too, since it holds the limits and shows the value.
void scale_scrolled(int index, platform::ScrollCode code, int given) {
  Toolkit& t = toolkit();
  if (index < 0 || index + 1 >= int(t.records.size()) || t.records[index].kind != kScale) return;
  Record& r = t.records[index];
  if (r.state != kActive) return;
  bool moved;
  const int pos = scrolled_position(r, code, given, &moved);
  if (!moved) return;
  // Position, scale value and label are all updated before the callback, so the routine sees the
  // new state. A step against an end leaves the position alone but still runs the callback.
  r.value = pos;
  const float lo = t.records[index + 1].scale_min, hi = t.records[index + 1].scale_max;
  const float f = float(pos) / float(r.range);
  // With limits 0 to 10, range 100 and position 25, a horizontal scale gives 2.5 and a vertical
  // one 7.5.
  r.scale_value = r.vertical ? hi + (lo - hi) * f : lo + (hi - lo) * f;
  backend().set_control_value(index, pos);
  show_scale_value(index);
  dispatch_callback(index);
}

// Rewrites the label from the stored value, without moving the scale or running its callback.
void refresh_scale_label(int index) { show_scale_value(index); }

// Collects the focusable, active records of the current level in table order and steps from one to
// the next, wrapping at the ends. With 3, 5 and 8 in the list, forward from 8 gives 3 and backward
// from 3 gives 8. The starting index need not be in the list; -1 means there is nothing to focus.
int next_focus(int from, bool backward) {
  Toolkit& t = toolkit();
  const int main = current_main();
  std::vector<int> order;
  for (int i = main + 1; i < int(t.records.size()); ++i) {
    const Record& r = t.records[i];
    if (r.depth == t.records[main].depth && takes_tab_focus(r.kind) && r.state == kActive)
      order.push_back(i);
  }
  if (order.empty()) return -1;
  if (backward) {
    auto it = std::find_if(order.rbegin(), order.rend(), [&](int i) { return i < from; });
    return it == order.rend() ? order.back() : *it;
  }
  auto it = std::find_if(order.begin(), order.end(), [&](int i) { return i > from; });
  return it == order.end() ? order.front() : *it;
}

namespace {

// Passes the backend's reports on to the functions above, so a backend needs to know only the
// WidgetEvents interface.
class ToolkitEvents final : public platform::WidgetEvents {
 public:
  void command(int n) override { handle_command(n); }
  void scroll(int index, platform::ScrollCode code, int position) override {
    scale_scrolled(index, code, position);
  }
  void focused(int index) override { toolkit().focus_index = index; }
  int next_focus(int from, bool backward) override {
    // The qualified name is needed: a plain next_focus would be this member again and recurse
    // without end.
    return widgets::next_focus(from, backward);
  }
  void closed(int main_index) override {}
};

}  // namespace

platform::WidgetEvents& toolkit_events() {
  static ToolkitEvents events;
  return events;
}

// Stores the routine in the record, where dispatch_callback finds it. Form 0 passes data along,
// form 1 only the id. A null routine removes the callback, as the dispatcher skips empty ones.
void register_callback(int id, AnyCallback routine, void* data, int form) {
  Toolkit& t = toolkit();
  if (t.init_state != 1) {
    show_message("SWGCB", ">>>> No call to WGINI!");
    return;
  }
  const int index = id - 1;
  if (index < 0 || index >= int(t.records.size())) {
    show_message("SWGCB", ">>>> Not allowed ID!");
    return;
  }
  const int kind = t.records[index].kind;
  if (kind == kMain || kind == kBase) {
    show_message("SWGCB", ">>>> Callbacks cannot be defined for Parent widgets!");
    return;
  }
  if (kind == kLabel) {
    show_message("SWGCB", ">>>> Callbacks cannot be defined for Label widgets!");
    return;
  }
  auto store = [&](Record& r) {
    r.callback = routine;
    r.user_data = data;
    r.callback_form = form;
  };
  if (kind != kRadio) {
    store(t.records[index]);
    return;
  }
  // Any button's id registers the routine for its whole group. The routine later receives the id
  // of the button pressed, which may differ from the one given here.
  const int first = t.records[index].extra;
  for (int i = first; i < int(t.records.size()) && t.records[i].kind == kRadio &&
                      t.records[i].extra == first;
       ++i)
    store(t.records[i]);
}

}  // namespace veltra::widgets

using namespace veltra::widgets;

extern "C" {

void swgcb(int id, VeltraCallback routine) {
  register_callback(id, reinterpret_cast<AnyCallback>(routine), nullptr, 1);
}

// Only the pointer is stored, so what it points to must live as long as the callback can run.
void swgcb_data(int id, VeltraDataCallback routine, void* data) {
  register_callback(id, reinterpret_cast<AnyCallback>(routine), data, 0);
}

void set_callback_mode(int mode) { toolkit().settings.callback_mode = mode == 0 ? 0 : 1; }

void accept_dialog(void) {
  Toolkit& t = toolkit();
  // Needs either an open WGINI level or a running ready-made dialog; otherwise there is no window
  // to close.
  if (t.init_state != 1 && t.dialog_main < 0) return;
  const int main = current_main();
  // The texts must be fetched before the window closes: dwgtxt reads its answer from the record
  // once the loop has ended.
  copy_texts_of_level(main);
  // Tells dwgtxt that its dialog ended with OK and not with the close box.
  if (t.dialog_main >= 0) t.dialog_accepted = true;
  backend().close_main(main);
}

void send_mouse_click(void) { backend().release_click_wait(); }

}  // extern "C"
