// The headless widget backend: controls exist as records of what they
// show, the event loop runs a script of user actions that a test queues,
// and returns at once when the script is empty. Message boxes print their
// caption and text on standard output and are kept for the tests.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/widget_backend.h"

namespace veltra::widgets::script {

struct Message {
  std::string caption, text;
};

// What the backend was told to create for a main window.
struct Window {
  platform::MainSpec spec;
  std::vector<std::string> menu;  // "popup/label=command", "label=command"
  bool shown = false;
};

// User actions, run in order by the event loops of wgfin and the dialogs;
// ids are widget ids (0: the first list or text field of the running window).
void select(int id, int item);                 // picks a list or drop-down item
void type(int id, const std::string& text);    // replaces a field's text
void press(int id);                            // clicks a button, check box or radio button
void menu(int command);                        // a menu entry of the running window
void scroll(int id, platform::ScrollCode code, int position = 0);
void close();                                  // the close box of the running window
void call(std::function<void()> action);       // runs inside the loop, e.g. a query
void answer_file(const std::string& path);     // the next file chooser returns path
void cancel_file();                            // the next file chooser is cancelled
void answer_yes_no(bool yes);                  // the next Yes/No box

std::vector<Message>& messages();
std::string last_message();                    // "CAPTION: text" or ""
Window* window(int main_id);                   // the window of a main widget, or nullptr
const platform::ControlSpec* control(int id);  // as last created (rectangle, items, ...)
// The last picture a screen plot showed in draw widget id (RGB rows of
// its width), or nullptr while there is none or its window is gone.
const std::vector<unsigned char>* area_pixels(int id);
int control_state(int id);
std::string control_text(int id);
int control_value(int id);
bool has_focus(int id);
// Yes/No boxes asked so far, with the default button each had.
std::vector<bool>& yes_no_defaults();
void clear();                                  // forgets the script, windows and messages

}  // namespace veltra::widgets::script
