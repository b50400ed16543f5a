// The Yes/No box: FLTK's own choice box answers its first button on
// Escape, which would be Yes whenever No is the default.
#include "platform/fltk/widgets_dialogs.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Return_Button.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <type_traits>

#include "platform/fltk/module.h"

namespace veltra::fltk {

namespace {

// Shows a modal box sized to its text and runs the event loop until there is an answer. The
// callbacks share one Answer on the stack of the box function, and a value written there ends the
// loop. Escape and the close box reach the window's own callback, so they count as No whichever
// button is the default.
struct Answer {
  int value = -1;  // -1 while open, 0 No, 1 Yes
};

void answer_yes(Fl_Widget*, void* data) { static_cast<Answer*>(data)->value = 1; }
void answer_no(Fl_Widget*, void* data) { static_cast<Answer*>(data)->value = 0; }

void closed(Fl_Widget*, void* data) { static_cast<Answer*>(data)->value = 0; }

}  // namespace

bool yes_no_box(const char* title, const char* text, bool yes_default) {
  fl_font(FL_HELVETICA, 14);
  int tw = 0, th = 0;
  fl_measure(text, tw, th, 0);
  const int bw = 90, bh = 26, pad = 14;
  const int w = std::max(tw + 2 * pad, 2 * bw + 3 * pad), h = th + bh + 3 * pad;
  // On the heap: a lost display unwinds past this frame (guarded_wait), and
  // then the window must stay, as every window of a lost display does.
  auto* window = new Fl_Window((Fl::w() - w) / 2, (Fl::h() - h) / 2, w, h);
  window->copy_label(title);
  auto* message = new Fl_Box(pad, pad, w - 2 * pad, th);
  message->copy_label(text);
  message->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_TOP | FL_ALIGN_WRAP);
  static_assert(std::is_trivially_destructible_v<Answer>);
  Answer result;
  const int y = h - pad - bh;
  Fl_Button* yes = yes_default ? new Fl_Return_Button(w - 2 * (bw + pad), y, bw, bh, "Yes")
                               : new Fl_Button(w - 2 * (bw + pad), y, bw, bh, "Yes");
  Fl_Button* no = yes_default ? new Fl_Button(w - bw - pad, y, bw, bh, "No")
                              : new Fl_Return_Button(w - bw - pad, y, bw, bh, "No");
  yes->callback(answer_yes, &result);
  no->callback(answer_no, &result);
  window->callback(closed, &result);
  window->end();
  window->set_modal();
  window->show();
  (yes_default ? yes : no)->take_focus();
  while (result.value < 0 && window->shown() && !display_lost()) Fl::wait();
  if (display_lost()) return false;
  window->hide();
  delete window;
  return result.value == 1;
}

}  // namespace veltra::fltk
